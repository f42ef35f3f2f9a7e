#pragma once

// The choices of one conversion, from the command line or the window to the stage that
// needs them.

#include "chords/chords.h"

#include <QString>
#include <optional>

namespace lirovan {

constexpr int MIN_LINES_PER_PAGE = 6;
constexpr int MAX_LINES_PER_PAGE = 40;

// New options join here with defaults that keep the output exactly as it was without them.
struct PaginationOptions {
    int lines_per_page = 16;
    int max_characters = 55;
    bool normalize_smart = true;
    bool show_chords = true;
    // A form feed is a forced page break rather than a line end (a converted ChordPro song).
    bool form_feed_breaks_page = false;
    bool wrap = false;   // cut over-long lines, a chord line together with its lyric
    int wrap_indent = 2; // spaces before each continuation piece
    int transpose = 0;   // semitones, -11 to +11, on chord lines only
    Spelling spelling = Spelling::automatic;
    ChordNames chord_names = ChordNames::letters;
    bool sounding = false; // adds the capo to transpose: the chords as they sound
    // A capo and key the song states elsewhere than in its text (ChordPro's {capo} and {key}),
    // taken in place of a capo or key line.
    std::optional<int> stated_capo = std::nullopt;
    QString stated_key = {};
    // The text is a converted ChordPro song: its lines carry the classes the song states
    // (CHORD_LINE_MARK, COMMENT_MARK), and no rule for pasted web pages cleans them.
    bool stated_lines = false;
    bool show_comments = true; // a stated song's comments, its cues to the player

    friend bool operator==(const PaginationOptions&, const PaginationOptions&) = default;
};

} // namespace lirovan
