#pragma once

// The one model a song passes through: cleaned lines as places in texts the table keeps
// alive, each with its class, judged once and carried through cleaning, grouping and
// layout. The public functions (normalize_text, remove_chord_lines, make_units,
// paginate_text) are built on it and give their line lists only at the end.

#include "clean/chord_rules.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lirovan {

// Marks at the start of a line whose class the song states (a converted ChordPro song): a
// chord line, and a comment. Control characters, which no song shows, so that no lyric can
// carry one.
inline constexpr QChar CHORD_LINE_MARK = QChar(u'\x01');
inline constexpr QChar COMMENT_MARK = QChar(u'\x02');
// Ends an annotation in a stated chord line ("Coda" + mark), in the column of a space: no
// chord reading takes the annotation for a chord, and a space stands there once the chords
// are moved.
inline constexpr QChar ANNOTATION_MARK = QChar(u'\x03');

// A line of the table in six bytes: where its text starts in the table's text, its length
// and its class. A song of one-letter lines holds three of these for each byte it has, so a
// line is kept as small as its place and class allow; its text is read through the table.
class Line {
public:
    enum Flag : std::uint8_t {
        SECTION = 1,     // is_section_line holds
        CHORD = 2,       // is_chord_line holds
        CLASSIFIED = 4,  // CHORD has been judged (SECTION always is)
        UNMOVED = 8,     // looks like chords, but the line rule left it out of a transposition
        CUE = 16,        // a stated song's comment: a cue for what follows it
        UNIT_START = 32, // the first line of lines that pagination keeps together
    };

    std::uint8_t flags() const { return std::uint8_t(word_ & FLAG_MASK); }
    void set_flags(std::uint8_t flags) {
        word_ = std::uint16_t((word_ & ~FLAG_MASK) | (flags & FLAG_MASK));
    }
    bool section() const { return (word_ & SECTION) != 0; }
    bool cue() const { return (word_ & CUE) != 0; }
    bool starts_unit() const { return (word_ & UNIT_START) != 0; }
    bool empty() const { return (word_ >> FLAG_BITS) == 0; }

    Line() = default; // an empty line

private:
    friend class LineTable;
    static constexpr int FLAG_BITS = 6;
    static constexpr std::uint16_t FLAG_MASK = (1U << FLAG_BITS) - 1;
    // A size field this large says that the line's place and size are in the table's list
    // of long lines, at the line's place.
    static constexpr std::uint32_t LONG = (1U << (16 - FLAG_BITS)) - 1;

    Line(std::uint32_t at, std::uint32_t size_field, std::uint8_t flags)
        : at_low_(std::uint16_t(at)), at_high_(std::uint16_t(at >> 16)),
          word_(std::uint16_t((size_field << FLAG_BITS) | (flags & FLAG_MASK))) {}
    std::uint32_t at() const { return std::uint32_t(at_low_) | (std::uint32_t(at_high_) << 16); }
    std::uint32_t size_field() const { return std::uint32_t(word_ >> FLAG_BITS); }

    // Halves rather than one 32-bit place, so that a line needs no more than 2-byte alignment.
    std::uint16_t at_low_ = 0;
    std::uint16_t at_high_ = 0;
    std::uint16_t word_ = 0; // the size field above the flags
};

static_assert(sizeof(Line) == 6);

class LineTable {
public:
    LineTable();

    // Keeps text alive; the lines may be views into it.
    void keep(const QString& text);
    // A line that exists nowhere else (a title, tabs as spaces, a merged chord block): a short
    // one is copied into the table's blocks, a long one kept as it is.
    QStringView own(QString text);
    // The same for a line written in a buffer the caller reuses: its characters are copied
    // into blocks the table keeps, so that a table of many such lines makes few allocations.
    QStringView own_copy(QStringView text);

    // A line of text, which must lie in what the table keeps (a kept text or an owned line).
    Line line(QStringView text, std::uint8_t flags);
    void append(QStringView text, std::uint8_t flags) { lines.push_back(line(text, flags)); }
    // Another text for a line, its class kept.
    void set_text(Line& at, QStringView text) { at = line(text, at.flags()); }

    QStringView view(const Line& line) const {
        if (line.size_field() == Line::LONG) {
            const LongLine& long_line = long_lines_[line.at()];
            return QStringView(place(long_line.at), long_line.size);
        }
        return QStringView(place(line.at()), qsizetype(line.size_field()));
    }
    QStringView view(std::size_t index) const { return view(lines[index]); }
    qsizetype length(const Line& line) const {
        return line.size_field() == Line::LONG ? qsizetype(long_lines_[line.at()].size)
                                               : qsizetype(line.size_field());
    }

    // Judges the chord class of a line once; the section class came with the line.
    bool is_chord(std::size_t index) {
        const std::uint8_t flags = lines[index].flags();
        return (flags & Line::CLASSIFIED) != 0 ? (flags & Line::CHORD) != 0 : classify(index);
    }

    std::vector<Line> lines;
    // The notation and section words the classes are judged by.
    LineRules rules;
    // What the chord class found of each short chord name (or token) so far.
    TokenVerdicts verdicts;
    // Set once the page labels are out of the lines: how many there were.
    std::optional<qsizetype> removed_page_labels;
    // Every line's class came with the text (a ChordPro song): none is judged by a rule, and
    // no lines are merged.
    bool stated = false;

private:
    // Every text the table keeps has its run of places, a page of them at a time: a place is
    // found from its page's start in one step, and a line needs four bytes for it.
    static constexpr int PAGE_BITS = 12;
    static constexpr std::uint32_t PAGE_MASK = (1U << PAGE_BITS) - 1;

    struct Run {
        const QChar* begin;
        qsizetype size;
        std::uint32_t at;
    };
    struct LongLine {
        std::uint32_t at;
        std::uint32_t size;
    };

    const QChar* place(std::uint32_t at) const {
        return pages_[at >> PAGE_BITS] + (at & PAGE_MASK);
    }
    std::uint32_t place_of(QStringView text) const;
    void add_run(const QChar* begin, qsizetype size);
    bool classify(std::size_t index);

    std::vector<QString> kept_; // moving a QString never moves its characters
    // own_copy's blocks, the last one filled up to copied_; a table is moved, never copied.
    std::vector<std::unique_ptr<QChar[]>> copies_;
    qsizetype copied_ = 0;
    qsizetype copy_room_ = 0;
    std::vector<const QChar*> pages_; // where each page of places starts
    std::vector<Run> runs_;
    std::map<const QChar*, std::size_t> runs_by_start_; // to find the run of a line's text
    mutable std::size_t last_run_ = 0; // lines come mostly one after another from one text
    std::vector<LongLine> long_lines_;
};

// normalize_text's rules, the lines with their header class.
void clean_into(LineTable& table, const QString& text, bool normalize_smart);

// A text of stated lines into the table: the smart replacements, tabs as spaces and blank
// lines compacted, but no cleaning rule; each line's class from its mark. Comment lines stay
// only with show_comments.
void take_stated_lines(LineTable& table, const QString& text, bool normalize_smart,
                       bool show_comments);

// remove_chord_lines's rules, in place.
void drop_chord_lines(LineTable& table);

// A table of lines given as a list, each with its header class; the list is kept alive.
LineTable table_of_lines(const QStringList& lines, const LineRules& rules);

} // namespace lirovan
