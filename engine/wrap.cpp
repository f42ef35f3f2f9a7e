#include "wrap.h"

#include "classify.h"
#include "unicode_text.h"

#include <QVarLengthArray>
#include <algorithm>

namespace lirovan {

namespace {

// A line seen column by column, a column being one code point as the long-line test counts.
// Most lines hold no surrogate pair; their columns are their UTF-16 units, with no table.
class Columns {
public:
    explicit Columns(QStringView text) : text_(text), size_(code_point_count(text)) {
        if (size_ == text.size()) {
            return;
        }
        starts_.reserve(size_ + 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == 0 || !text[i].isLowSurrogate() || !text[i - 1].isHighSurrogate()) {
                starts_.append(i);
            }
        }
        starts_.append(text.size());
    }

    qsizetype size() const { return size_; }

    // Columns before the first and past the last are blank, so nothing straddles the edges.
    bool blank_at(qsizetype column) const {
        return column < 0 || column >= size_ || is_space(text_[start(column)]);
    }

    // Columns [from, to), clipped to the line, without trailing whitespace.
    QStringView slice(qsizetype from, qsizetype to) const {
        const qsizetype first = start(std::min(from, size_));
        return right_trimmed(text_.sliced(first, start(std::min(to, size_)) - first));
    }

private:
    qsizetype start(qsizetype column) const { return starts_.isEmpty() ? column : starts_[column]; }

    QStringView text_;
    qsizetype size_;
    QList<qsizetype> starts_;
};

// Finds the cuts of one pair; a lone line is a pair with an empty chord line. What shows
// in each column is looked up once: the scan asks it several times per column.
class Cutter {
public:
    Cutter(const Columns& chords, const Columns& lyric)
        : width_(std::max(chords.size(), lyric.size())) {
        shows_.resize(width_);
        for (qsizetype column = 0; column < width_; ++column) {
            shows_[column] =
                (chords.blank_at(column) ? 0 : CHORD) | (lyric.blank_at(column) ? 0 : LYRIC);
        }
    }

    qsizetype width() const { return width_; }

    // Where the next piece starts when one starts at from with room columns; width() when
    // the rest is one piece.
    qsizetype piece_end(qsizetype from, qint64 room) const {
        qsizetype last_content = -1;
        qsizetype best_clean = -1;
        qsizetype best_syllable = -1;
        qsizetype first_cut = -1;
        for (qsizetype column = from + 1; column <= width_; ++column) {
            if (!blank(column - 1)) {
                last_content = column - 1;
            }
            const bool fits = last_content < 0 || last_content - from + 1 <= room;
            if (column == width_) {
                if (fits) {
                    return width_;
                }
                break;
            }
            if (!fits && first_cut >= 0) {
                break;
            }
            // A piece starts with something to show and leaves something behind.
            if (last_content < 0 || blank(column)) {
                continue;
            }
            const bool is_clean = clean(column);
            if (!is_clean && !syllable(column)) {
                continue;
            }
            first_cut = first_cut < 0 ? column : first_cut;
            if (fits) {
                (is_clean ? best_clean : best_syllable) = column;
            }
        }
        if (best_clean >= 0) {
            return best_clean;
        }
        if (best_syllable >= 0) {
            return best_syllable;
        }
        // Nothing fits: the shortest piece that can be cut off, long as it is.
        return first_cut >= 0 ? first_cut : width_;
    }

private:
    static constexpr unsigned char CHORD = 1;
    static constexpr unsigned char LYRIC = 2;

    unsigned char shows(qsizetype column) const {
        return column < 0 || column >= width_ ? 0 : shows_[column];
    }

    bool blank(qsizetype column) const { return shows(column) == 0; }

    bool straddled(qsizetype column, unsigned char line) const {
        return (shows(column - 1) & shows(column) & line) != 0;
    }

    // Between two words of the lyric and not through a chord name.
    bool clean(qsizetype column) const { return !straddled(column, CHORD | LYRIC); }

    // A chord starts here inside a word, and reaches over a space of the lyric: cutting
    // before it is the only way to keep it whole and above its syllable.
    bool syllable(qsizetype column) const {
        if ((shows(column - 1) & CHORD) != 0 || (shows(column) & CHORD) == 0) {
            return false;
        }
        for (qsizetype at = column + 1; (shows(at) & CHORD) != 0; ++at) {
            if ((shows(at - 1) & LYRIC) == 0 && (shows(at) & LYRIC) != 0) {
                return true;
            }
        }
        return false;
    }

    qsizetype width_;
    QVarLengthArray<unsigned char, 256> shows_;
};

QString piece_text(const Columns& line, qsizetype from, qsizetype to, const QString& indent) {
    const QStringView text = line.slice(from, to);
    if (text.isEmpty()) {
        return QString();
    }
    return from == 0 ? text.toString() : indent + text.toString();
}

bool is_long(const QString& line, int max_characters) {
    // Code points never outnumber UTF-16 units, so most lines need no counting.
    return line.size() > max_characters && code_point_count(line) > max_characters;
}

bool has_long_line(const QStringList& unit, int max_characters) {
    return std::any_of(unit.cbegin(), unit.cend(), [max_characters](const QString& line) {
        return is_long(line, max_characters);
    });
}

qsizetype cut_lines(const QList<WrapPiece>& pieces) {
    const auto count = [&pieces](QString WrapPiece::*line) {
        return std::count_if(pieces.cbegin(), pieces.cend(),
                             [line](const WrapPiece& piece) { return !(piece.*line).isEmpty(); });
    };
    return (count(&WrapPiece::chords) > 1 ? 1 : 0) + (count(&WrapPiece::lyric) > 1 ? 1 : 0);
}

// A unit's lines with the places a page break may fall: before every piece but the first,
// so that whatever precedes a cut line stays with its first piece.
class Blocks {
public:
    void add_line(const QString& line) { lines_.append(line); }

    void add_pieces(const QList<WrapPiece>& pieces) {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                breaks_.append(lines_.size());
            }
            if (!pieces[i].chords.isEmpty()) {
                lines_.append(pieces[i].chords);
            }
            if (!pieces[i].lyric.isEmpty()) {
                lines_.append(pieces[i].lyric);
            }
        }
        wrapped_lines_ += cut_lines(pieces);
    }

    qsizetype wrapped_lines() const { return wrapped_lines_; }

    // Kept whole when it fits a page, else in page-sized runs that each end at a break.
    QList<QStringList> units(int lines_per_page) const {
        if (lines_.size() <= lines_per_page || breaks_.isEmpty()) {
            return {lines_};
        }
        QList<QStringList> units;
        qsizetype start = 0;
        qsizetype last_break = 0;
        for (const qsizetype at : breaks_) {
            if (at - start > lines_per_page && last_break > start) {
                units.append(lines_.mid(start, last_break - start));
                start = last_break;
            }
            last_break = at;
        }
        if (lines_.size() - start > lines_per_page && last_break > start) {
            units.append(lines_.mid(start, last_break - start));
            start = last_break;
        }
        units.append(lines_.mid(start));
        return units;
    }

private:
    QStringList lines_;
    QList<qsizetype> breaks_;
    qsizetype wrapped_lines_ = 0;
};

QList<QStringList> wrap_unit(const QStringList& unit, const QList<LinePart>& parts,
                             int max_characters, int indent, int lines_per_page,
                             qsizetype& wrapped_lines) {
    Blocks blocks;
    for (qsizetype i = 0; i < unit.size(); ++i) {
        if (parts[i] == LinePart::PairChords) {
            const QString& lyric = unit[i + 1];
            if (is_long(unit[i], max_characters) || is_long(lyric, max_characters)) {
                blocks.add_pieces(wrap_pair(unit[i], lyric, max_characters, indent));
            } else {
                blocks.add_line(unit[i]);
                blocks.add_line(lyric);
            }
            ++i;
        } else if (parts[i] == LinePart::Alone && is_long(unit[i], max_characters) &&
                   !trimmed(unit[i]).isEmpty()) {
            blocks.add_pieces(wrap_line(unit[i], max_characters, indent));
        } else {
            blocks.add_line(unit[i]); // headers stay as they are, long or not
        }
    }
    wrapped_lines += blocks.wrapped_lines();
    return blocks.units(lines_per_page);
}

} // namespace

QList<LinePart> unit_parts(const QStringList& unit) {
    QList<LinePart> parts;
    parts.reserve(unit.size());
    qsizetype at = 0;
    while (at < unit.size()) {
        const QString& line = unit[at];
        const qsizetype next = at + 1;
        if (is_chord_line(line) && next < unit.size() && !trimmed(unit[next]).isEmpty() &&
            !is_chord_line(unit[next]) && !is_section_line(unit[next])) {
            parts.append(LinePart::PairChords);
            parts.append(LinePart::PairLyric);
            at += 2;
        } else {
            parts.append(is_section_line(line) ? LinePart::Header : LinePart::Alone);
            ++at;
        }
    }
    return parts;
}

QList<WrapPiece> wrap_pair(QStringView chords, QStringView lyric, int max_characters, int indent) {
    const Columns chord_columns(chords);
    const Columns lyric_columns(lyric);
    const Cutter cutter(chord_columns, lyric_columns);
    const int spaces = std::max(indent, 0);
    const QString indent_text(spaces, u' ');
    QList<WrapPiece> pieces;
    qsizetype from = 0;
    while (from < cutter.width()) {
        const qint64 room = qint64(max_characters) - (from == 0 ? 0 : spaces);
        const qsizetype to = cutter.piece_end(from, room);
        pieces.append({from, piece_text(chord_columns, from, to, indent_text),
                       piece_text(lyric_columns, from, to, indent_text)});
        from = to;
    }
    return pieces;
}

QList<WrapPiece> wrap_line(QStringView line, int max_characters, int indent) {
    return wrap_pair(QStringView(), line, max_characters, indent);
}

WrappedUnits wrap_units(const Units& units, int max_characters, int indent, int lines_per_page) {
    qsizetype line_count = 0;
    for (const QStringList& unit : units.units) {
        line_count += unit.size();
    }
    const bool parts_given = units.parts.size() == line_count;
    WrappedUnits result;
    result.units.reserve(units.units.size());
    qsizetype first_line = 0;
    for (const QStringList& unit : units.units) {
        if (has_long_line(unit, max_characters)) {
            const QList<LinePart> parts =
                parts_given ? units.parts.mid(first_line, unit.size()) : unit_parts(unit);
            result.units += wrap_unit(unit, parts, max_characters, indent, lines_per_page,
                                      result.wrapped_lines);
        } else {
            result.units.append(unit);
        }
        first_line += unit.size();
    }
    return result;
}

} // namespace lirovan
