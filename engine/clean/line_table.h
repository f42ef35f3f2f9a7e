#pragma once

// The one model a song passes through: cleaned lines as views into texts the table keeps
// alive, each with its class, judged once and carried through cleaning, grouping and
// layout. The public functions (normalize_text, remove_chord_lines, make_units,
// paginate_text) are built on it and give their line lists only at the end.

#include "clean/chord_rules.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>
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

struct Line {
    enum Flag : std::uint8_t {
        SECTION = 1,    // is_section_line holds
        CHORD = 2,      // is_chord_line holds
        CLASSIFIED = 4, // CHORD has been judged (SECTION always is)
        UNMOVED = 8,    // looks like chords, but the line rule left it out of a transposition
        CUE = 16,       // a stated song's comment: a cue for what follows it
    };

    const QChar* text = nullptr;
    std::int32_t size = 0;
    std::uint8_t flags = 0;

    QStringView view() const { return QStringView(text, size); }
    bool section() const { return (flags & SECTION) != 0; }
    bool cue() const { return (flags & CUE) != 0; }
};

class LineTable {
public:
    // Keeps text alive; the lines may be views into it.
    void keep(const QString& text) { kept_.push_back(text); }
    // Keeps every line of a list alive (sharing, not copying, their characters).
    void keep_lines(const QStringList& lines) { kept_lists_.push_back(lines); }
    // A line that exists nowhere else (a title, tabs as spaces, a merged chord block).
    QStringView own(QString text);
    // The same for a line written in a buffer the caller reuses: its characters are copied
    // into blocks the table keeps, so that a table of many such lines makes few allocations.
    QStringView own_copy(QStringView text);

    void append(QStringView text, std::uint8_t flags) {
        lines.push_back(Line{text.data(), static_cast<std::int32_t>(text.size()), flags});
    }
    // Judges the chord class of a line once; the section class came with the line.
    bool is_chord(std::size_t index) {
        const Line& line = lines[index];
        return (line.flags & Line::CLASSIFIED) != 0 ? (line.flags & Line::CHORD) != 0
                                                    : classify(index);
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
    bool classify(std::size_t index);

    std::vector<QString> kept_; // moving a QString never moves its characters
    std::vector<QStringList> kept_lists_;
    // own_copy's blocks, the last one filled up to copied_; a table is moved, never copied.
    std::vector<std::unique_ptr<QChar[]>> copies_;
    qsizetype copied_ = 0;
    qsizetype copy_room_ = 0;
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
