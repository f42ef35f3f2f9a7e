#include "layout/wrap.h"

#include "clean/classify.h"
#include "text/unicode_text.h"

#include <QVarLengthArray>
#include <algorithm>

namespace lirovan {

namespace {

// A line seen column by column, a column being one code point as the long-line test counts.
// Most lines hold no surrogate pair; their columns are their UTF-16 units, with no table.
class Columns {
public:
    // size: the line's code points, when the caller has counted them already.
    Columns(QStringView text, qsizetype size) : text_(text), size_(size) {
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
    explicit Columns(QStringView text) : Columns(text, code_point_count(text)) {}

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

// Where a piece ends: the lyric at one column, the chords at the same or, when the last
// chord reaches over the start of the next word, at that chord's end.
struct PieceEnd {
    qsizetype lyric = 0;
    qsizetype chords = 0;
};

// Finds the cuts of one pair; a lone line is a pair with an empty chord line. A piece
// ends at the last clean cut that fits, else at a word of the lyric whose start a chord
// reaches over (the chord ends the piece's chord line, the word starts the next piece's
// lyric), else at the last syllable cut that fits, else at the first cut of any kind, long
// as that piece is. Since "fits" only turns false once, the
// search looks back from the first column that no longer fits: it reads a few columns
// around each cut, not every column of the line.
class Cutter {
public:
    Cutter(const Columns& chords, const Columns& lyric)
        : chords_(chords), lyric_(lyric), width_(std::max(chords.size(), lyric.size())) {}

    qsizetype width() const { return width_; }

    // Chords before this column went with an earlier piece.
    void chords_taken_before(qsizetype column) { chords_from_ = column; }

    // Where the next piece starts when one starts at from with room columns; width() when
    // the rest is one piece.
    PieceEnd piece_end(qsizetype from, qint64 room) const {
        const qsizetype end = cut_end(from, room);
        return PieceEnd{end, std::max(end, chords_from_)};
    }

    PieceEnd split_or_cut_end(qsizetype from, qint64 room) const {
        const qsizetype limit = next_content(qsizetype(std::max<qint64>(from, from + room)));
        if (limit != width_ && !clean_cut_fits(from, limit)) {
            if (const std::optional<PieceEnd> split = split_end(from, limit, room)) {
                return *split;
            }
        }
        return piece_end(from, room);
    }

private:
    bool clean_cut_fits(qsizetype from, qsizetype limit) const {
        const qsizetype first_content = next_content(from);
        unsigned char here = shows(limit);
        for (qsizetype column = limit; column > first_content; --column) {
            const unsigned char before = shows(column - 1);
            if (cut_at(column, before, here) == Cut::Clean) {
                return true;
            }
            here = before;
        }
        return false;
    }

    // The last word start of the lyric that a chord reaches over, that chord ending within
    // the room and some lyric before it: the chord stays with this piece, above its
    // character, and the word begins the next one.
    std::optional<PieceEnd> split_end(qsizetype from, qsizetype limit, qint64 room) const {
        const qsizetype first_content = next_content(from);
        for (qsizetype column = std::min(limit, width_ - 1); column > first_content; --column) {
            const bool word_starts = lyric_.blank_at(column - 1) && !lyric_.blank_at(column);
            if (!word_starts || !shows_chord(column - 1) || !shows_chord(column)) {
                continue;
            }
            qsizetype chord_end = column;
            while (shows_chord(chord_end)) {
                ++chord_end;
            }
            if (chord_end - from <= room && has_lyric(from, column)) {
                return PieceEnd{column, chord_end};
            }
        }
        return std::nullopt;
    }

    // A piece with a chord line alone and its lyric all in the next would be no help.
    bool has_lyric(qsizetype from, qsizetype to) const {
        for (qsizetype column = from; column < to; ++column) {
            if (!lyric_.blank_at(column)) {
                return true;
            }
        }
        return false;
    }

    qsizetype cut_end(qsizetype from, qint64 room) const {
        // The piece fits up to the first content at or past its room.
        const qsizetype limit = next_content(qsizetype(std::max<qint64>(from, from + room)));
        if (limit == width_) {
            return width_; // the rest fits
        }
        // A piece starts with something to show: no cut before its first content.
        const qsizetype first_content = next_content(from);
        qsizetype best_syllable = -1;
        unsigned char here = shows(limit);
        for (qsizetype column = limit; column > first_content; --column) {
            const unsigned char before = shows(column - 1);
            const Cut cut = cut_at(column, before, here);
            if (cut == Cut::Clean) {
                return column;
            }
            if (cut == Cut::Syllable && best_syllable < 0) {
                best_syllable = column;
            }
            here = before;
        }
        if (best_syllable >= 0) {
            return best_syllable;
        }
        // Nothing fits: the shortest piece that can be cut off, long as it is.
        for (qsizetype column = limit + 1; column < width_; ++column) {
            if (cut_at(column, shows(column - 1), shows(column)) != Cut::None) {
                return column;
            }
        }
        return width_;
    }

    static constexpr unsigned char CHORD = 1;
    static constexpr unsigned char LYRIC = 2;

    enum class Cut { None, Clean, Syllable };

    bool shows_chord(qsizetype column) const {
        return column >= chords_from_ && !chords_.blank_at(column);
    }

    unsigned char shows(qsizetype column) const {
        return (shows_chord(column) ? CHORD : 0) | (lyric_.blank_at(column) ? 0 : LYRIC);
    }

    // The first column from at that shows something; width() when none does.
    qsizetype next_content(qsizetype at) const {
        while (at < width_ && shows(at) == 0) {
            ++at;
        }
        return std::min(at, width_);
    }

    // Whether a piece may start at column, which follows some content of the piece; before
    // and here are what shows in the column before it and in it.
    Cut cut_at(qsizetype column, unsigned char before, unsigned char here) const {
        if (here == 0) {
            return Cut::None;
        }
        // Between two words of the lyric and not through a chord name.
        if ((before & here) == 0) {
            return Cut::Clean;
        }
        return syllable(column, before, here) ? Cut::Syllable : Cut::None;
    }

    // A chord starts here inside a word, and reaches over a space of the lyric: cutting
    // before it is the only way to keep it whole and above its syllable.
    bool syllable(qsizetype column, unsigned char before, unsigned char here) const {
        if ((before & CHORD) != 0 || (here & CHORD) == 0) {
            return false;
        }
        unsigned char previous = here;
        for (qsizetype at = column + 1;; ++at) {
            const unsigned char next = shows(at);
            if ((next & CHORD) == 0) {
                return false;
            }
            if ((previous & LYRIC) == 0 && (next & LYRIC) != 0) {
                return true;
            }
            previous = next;
        }
    }

    const Columns& chords_;
    const Columns& lyric_;
    qsizetype width_;
    qsizetype chords_from_ = 0;
};

// One piece as views into the source lines, without the indent a continuation gets; the
// chords start chords_pad columns after the piece's column when its first columns held the
// end of a chord that went with the piece before.
struct PieceView {
    qsizetype column = 0;
    QStringView chords;
    QStringView lyric;
    qsizetype chords_pad = 0;
};

template <typename Visit>
void for_each_piece(const Columns& chords, const Columns& lyric, int max_characters, int indent,
                    Visit visit) {
    Cutter cutter(chords, lyric);
    const int spaces = std::max(indent, 0);
    qsizetype from = 0;
    qsizetype chords_from = 0;
    while (from < cutter.width()) {
        const qint64 room = qint64(max_characters) - (from == 0 ? 0 : spaces);
        const PieceEnd to = cutter.split_or_cut_end(from, room);
        const qsizetype chords_start = std::max(from, chords_from);
        const QStringView piece_chords = chords.slice(chords_start, to.chords);
        visit(PieceView{from, piece_chords, lyric.slice(from, to.lyric),
                        piece_chords.isEmpty() ? 0 : chords_start - from});
        from = to.lyric;
        chords_from = to.chords;
        cutter.chords_taken_before(chords_from);
    }
}

QString piece_text(QStringView text, qsizetype column, const QString& indent, qsizetype pad = 0) {
    if (text.isEmpty()) {
        return QString();
    }
    if (column == 0) {
        return text.toString();
    }
    QString indented;
    indented.reserve(indent.size() + pad + text.size());
    indented.append(indent);
    indented.append(QString(pad, u' '));
    indented.append(text);
    return indented;
}

// The pieces of a pair (or a lone line, chord_source unused) as lines of out, with a break
// before every piece but the first, so that whatever precedes a cut line stays with its
// first piece.
void add_pieces(CutUnit& out, const Columns& chords, const Columns& lyric, qsizetype chord_source,
                qsizetype lyric_source, int max_characters, int indent) {
    qsizetype chord_pieces = 0;
    qsizetype lyric_pieces = 0;
    const std::size_t first_line = out.lines.size();
    for_each_piece(chords, lyric, max_characters, indent, [&](const PieceView& piece) {
        if (out.lines.size() > first_line) {
            out.breaks.push_back(qsizetype(out.lines.size()));
        }
        const bool indented = piece.column != 0;
        if (!piece.chords.isEmpty()) {
            out.lines.push_back(CutLine{piece.chords, std::int32_t(chord_source),
                                        std::int32_t(piece.chords_pad), indented});
            ++chord_pieces;
        }
        if (!piece.lyric.isEmpty()) {
            out.lines.push_back(CutLine{piece.lyric, std::int32_t(lyric_source), 0, indented});
            ++lyric_pieces;
        }
    });
    out.wrapped_lines += (chord_pieces > 1 ? 1 : 0) + (lyric_pieces > 1 ? 1 : 0);
}

bool has_long_line(const QStringList& unit, int max_characters) {
    return std::any_of(unit.cbegin(), unit.cend(), [max_characters](const QString& line) {
        return is_long_line(line, max_characters);
    });
}

// A line of a cut unit as a string of its own; a whole source line is shared, not copied.
QString line_text(const CutLine& line, const QStringList& unit, const QString& indent) {
    if (line.indented) {
        return piece_text(line.text, 1, indent, line.pad);
    }
    const QString& source = unit[line.source];
    return line.text.size() == source.size() ? source : line.text.toString();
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
    const QString indent_text(std::max(indent, 0), u' ');
    QList<WrapPiece> pieces;
    for_each_piece(
        Columns(chords), Columns(lyric), max_characters, indent, [&](const PieceView& piece) {
            pieces.append({piece.column,
                           piece_text(piece.chords, piece.column, indent_text, piece.chords_pad),
                           piece_text(piece.lyric, piece.column, indent_text)});
        });
    return pieces;
}

QList<WrapPiece> wrap_line(QStringView line, int max_characters, int indent) {
    return wrap_pair(QStringView(), line, max_characters, indent);
}

void cut_unit(std::span<const QStringView> unit, std::span<const LinePart> parts,
              int max_characters, int indent, CutUnit& out) {
    out.lines.clear();
    out.breaks.clear();
    out.wrapped_lines = 0;
    out.cut = false;
    // Code points of the lines the length test has to count; -1 where the UTF-16 length
    // already shows the line is short.
    QVarLengthArray<qsizetype, 16> counted(qsizetype(unit.size()));
    const auto is_long_at = [&](std::size_t i) { return counted[qsizetype(i)] > max_characters; };
    const auto columns_at = [&](std::size_t i) {
        const qsizetype count = counted[qsizetype(i)];
        return Columns(unit[i], count >= 0 ? count : code_point_count(unit[i]));
    };
    const auto cuts_at = [&](std::size_t i) {
        if (parts[i] == LinePart::PairChords) {
            return is_long_at(i) || is_long_at(i + 1);
        }
        return parts[i] == LinePart::Alone && is_long_at(i) && !trimmed(unit[i]).isEmpty();
    };
    for (std::size_t i = 0; i < unit.size(); ++i) {
        counted[qsizetype(i)] = unit[i].size() > max_characters ? code_point_count(unit[i]) : -1;
    }
    for (std::size_t i = 0; i < unit.size() && !out.cut; ++i) {
        out.cut = cuts_at(i);
    }
    if (!out.cut) {
        return; // the unit stays as it is
    }
    out.lines.reserve(unit.size() * 2);
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const bool pair = parts[i] == LinePart::PairChords;
        if (cuts_at(i)) {
            const Columns lyric = columns_at(pair ? i + 1 : i);
            add_pieces(out, pair ? columns_at(i) : Columns(QStringView(), 0), lyric, qsizetype(i),
                       qsizetype(pair ? i + 1 : i), max_characters, indent);
        } else {
            // headers stay as they are, long or not, and so do pairs that fit
            out.lines.push_back(CutLine{unit[i], std::int32_t(i)});
            if (pair) {
                out.lines.push_back(CutLine{unit[i + 1], std::int32_t(i + 1)});
            }
        }
        if (pair) {
            ++i;
        }
    }
}

WrappedUnits wrap_units(const Units& units, int max_characters, int indent, int lines_per_page) {
    qsizetype line_count = 0;
    for (const QStringList& unit : units.units) {
        line_count += unit.size();
    }
    const bool parts_given = units.parts.size() == line_count;
    const QString indent_text(std::max(indent, 0), u' ');
    WrappedUnits result;
    result.units.reserve(units.units.size());
    CutUnit cut;
    QVarLengthArray<QStringView, 16> views;
    qsizetype first_line = 0;
    for (const QStringList& unit : units.units) {
        const qsizetype unit_start = first_line;
        first_line += unit.size();
        if (!has_long_line(unit, max_characters)) {
            result.units.append(unit);
            continue;
        }
        const QList<LinePart> parts =
            parts_given ? units.parts.mid(unit_start, unit.size()) : unit_parts(unit);
        views.clear();
        for (const QString& line : unit) {
            views.append(line);
        }
        cut_unit(std::span(views.constData(), std::size_t(views.size())),
                 std::span(parts.constData(), std::size_t(parts.size())), max_characters, indent,
                 cut);
        if (!cut.cut) {
            result.units.append(unit);
            continue;
        }
        result.wrapped_lines += cut.wrapped_lines;
        for_each_run(cut, lines_per_page, [&](qsizetype start, qsizetype size) {
            QStringList lines;
            lines.reserve(size);
            for (qsizetype k = start; k < start + size; ++k) {
                lines.append(line_text(cut.lines[std::size_t(k)], unit, indent_text));
            }
            result.units.append(std::move(lines));
        });
    }
    return result;
}

} // namespace lirovan
