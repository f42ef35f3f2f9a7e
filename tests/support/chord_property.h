#pragma once

// The promise of every transposition, checked from the outside: each chord's root and bass
// move by the semitones, the rest of its name stays as written, every other token stays as
// it is, and each token keeps its column while one space remains before it (else it stands
// one space after the token before it). Shared by the tests and the chords fuzz target.

#include "chords/chords.h"
#include "text/unicode_text.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace lirovan::test {

struct PlacedToken {
    QStringView text;
    qsizetype column = 0; // in code points
};

inline QList<PlacedToken> placed_tokens(QStringView line) {
    QList<PlacedToken> tokens;
    for_each_word(line, [&](QStringView word) {
        const qsizetype start = word.data() - line.data();
        tokens.append(PlacedToken{word, code_point_count(line.first(start))});
    });
    return tokens;
}

// The chord name of a token: its edge marks (| , ; :) and trailing . and * set aside.
inline QStringView chord_part(QStringView token, qsizetype& start) {
    start = 0;
    qsizetype end = token.size();
    while (start < end && QStringView(u"|,;:").contains(token[start])) {
        ++start;
    }
    while (end > start && QStringView(u"|,;:.*").contains(token[end - 1])) {
        --end;
    }
    return token.sliced(start, end - start);
}

inline int moved_pitch(int pitch, int semitones) {
    return (((pitch + semitones) % 12) + 12) % 12;
}

// The pitch of a note name written alone, or -1. Read as a bass, where a lowercase letter
// may stand too, after a root of the kind the note is written in: a Latin song may hold
// letter chords, which its notation reads too.
inline int note_pitch(QStringView name, ChordNames names, NoteName::Kind kind) {
    const QString as_bass =
        (kind == NoteName::Kind::latin ? QStringLiteral("Do/") : QStringLiteral("C/")) +
        name.toString();
    const std::optional<ChordName> chord = read_chord(as_bass, names);
    return chord && chord->bass && chord->after_bass.isEmpty() ? chord->bass->pitch : -1;
}

// Empty when the moved chord is the chord moved by the semitones, else what is wrong.
inline QString chord_fault(const ChordName& chord, QStringView moved, int semitones,
                           ChordNames names) {
    if (!moved.endsWith(chord.after_bass)) {
        return QStringLiteral("the remark after the bass changed");
    }
    QStringView head = moved.first(moved.size() - chord.after_bass.size());
    if (chord.bass) {
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash < 0 || note_pitch(head.sliced(slash + 1), names, chord.bass->kind) !=
                             moved_pitch(chord.bass->pitch, semitones)) {
            return QStringLiteral("the bass did not move by the semitones");
        }
        head = head.first(slash);
    }
    // After a root that lost its sign, a leading alteration is set apart: B(b5), not Bb5;
    // F(B2), not FB2.
    QString rest = chord.rest;
    if (!head.endsWith(rest) && !rest.isEmpty() &&
        QStringView(u"bB#\u266D\u266F").contains(rest[0])) {
        qsizetype end = 1;
        while (end < rest.size() && rest[end].isDigit()) {
            ++end;
        }
        rest = u'(' + rest.first(end) + u')' + rest.sliced(end);
    }
    if (!head.endsWith(rest)) {
        return QStringLiteral("the rest of the name changed");
    }
    const QStringView root = head.first(head.size() - rest.size());
    if (note_pitch(root, names, chord.root.kind) != moved_pitch(chord.root.pitch, semitones)) {
        return QStringLiteral("the root did not move by the semitones");
    }
    return {};
}

// The chord a token names, or the chords of a run joined by dashes ("D-Dsus"), played one
// after the other; nothing when it is neither.
inline std::optional<QList<ChordName>> chords_of_token(QStringView name, ChordNames names) {
    if (const std::optional<ChordName> chord = read_chord(name, names)) {
        return QList<ChordName>{*chord};
    }
    if (!name.contains(u'-')) {
        return std::nullopt;
    }
    QList<ChordName> chords;
    for (const QStringView part : name.split(u'-')) {
        const std::optional<ChordName> chord = read_chord(part, names);
        if (!chord) {
            return std::nullopt;
        }
        chords.append(*chord);
    }
    return chords;
}

// Empty when every chord of a run moved as promised, each part in its place.
inline QString run_fault(const QList<ChordName>& chords, QStringView moved, int semitones,
                         ChordNames names) {
    const QList<QStringView> parts =
        chords.size() == 1 ? QList<QStringView>{moved} : moved.split(u'-');
    if (parts.size() != chords.size()) {
        return QStringLiteral("a run of chords lost or gained a chord");
    }
    for (qsizetype i = 0; i < chords.size(); ++i) {
        if (const QString fault = chord_fault(chords[i], parts[i], semitones, names);
            !fault.isEmpty()) {
            return fault;
        }
    }
    return {};
}

// Empty when moved is line moved by the semitones as promised, else what broke.
inline QString transposition_fault(QStringView line, QStringView moved, int semitones,
                                   ChordNames names) {
    const QList<PlacedToken> before = placed_tokens(line);
    const QList<PlacedToken> after = placed_tokens(moved);
    if (before.size() != after.size()) {
        return QStringLiteral("the number of tokens changed");
    }
    qsizetype written_end = -1;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const qsizetype column =
            i == 0 ? before[i].column : std::max(before[i].column, written_end + 1);
        if (after[i].column != column) {
            return QStringLiteral("token %1 is not at column %2").arg(i + 1).arg(column);
        }
        written_end = column + code_point_count(after[i].text);
        qsizetype start = 0;
        qsizetype moved_start = 0;
        const QStringView name = chord_part(before[i].text, start);
        const QStringView moved_name = chord_part(after[i].text, moved_start);
        const std::optional<QList<ChordName>> chords = chords_of_token(name, names);
        if (!chords) {
            if (after[i].text != before[i].text) {
                return QStringLiteral("a token that is no chord changed");
            }
            continue;
        }
        if (before[i].text.first(start) != after[i].text.first(moved_start) ||
            before[i].text.sliced(start + name.size()) !=
                after[i].text.sliced(moved_start + moved_name.size())) {
            return QStringLiteral("the marks around a chord changed");
        }
        if (const QString fault = run_fault(*chords, moved_name, semitones, names);
            !fault.isEmpty()) {
            return fault;
        }
    }
    return {};
}

} // namespace lirovan::test
