// The converter's output, byte for byte, for a fixed set of inputs under several option
// sets, compared with checksums recorded from an engine known to be right. Any change to
// the engine's internals must leave every checksum as it is.
//
// The inputs are a committed corpus (data/golden/corpus, named one by one in the checksum
// file, never found by listing a folder) and songs made by a seeded generator of its own,
// rich in what the line rules look at. To record the checksums afresh, on purpose only:
//   LIROVAN_WRITE_CHECKSUMS=<file> test_golden
#include "clean/clean.h"
#include "generated_songs.h"
#include "layout/paginator.h"
#include "page_fill.h"
#include "read/decode.h"
#include "write/encode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <array>
#include <optional>

using namespace lirovan;
using lirovan::test::generated_song;

namespace {

struct OptionSet {
    const char* name;
    PaginationOptions options;
    const char* encoding;
};

const std::array<OptionSet, 6> OPTION_SETS = {{
    {"16-55-smart-chords-cp1252", {16, 55, true, true}, "cp1252"},
    {"6-30-smart-hidden-utf8", {6, 30, true, false}, "utf-8"},
    {"40-20-plain-chords-utf8", {40, 20, false, true}, "utf-8"},
    {"7-1-plain-hidden-cp1252", {7, 1, false, false}, "cp1252"},
    {"12-80-smart-hidden-cp1252", {12, 80, true, false}, "cp1252"},
    {"23-55-plain-chords-cp1252", {23, 55, false, true}, "cp1252"},
}};

constexpr int GENERATED_SONGS = 10'000;
constexpr int SONGS_PER_GROUP = 1'000;

// Everything the converter shows or writes for one text under one option set.
void add_result(QCryptographicHash& hash, const QString& text, const OptionSet& set) {
    const PaginationResult result = paginate_text(text, set.options);
    const EncodedOutput output =
        encode_output_checked(result.lines, QString::fromLatin1(set.encoding));
    hash.addData(output.bytes);
    QList<qsizetype> figures = {result.pages.size(),
                                result.chord_pairs,
                                result.padding_lines,
                                result.removed_page_labels,
                                output.replaced,
                                output.first_replaced_line,
                                result.long_line_numbers.size()};
    figures.append(result.long_line_numbers);
    for (const QStringList& page : result.pages) {
        figures.append(page.size());
    }
    for (const qsizetype figure : figures) {
        hash.addData(QByteArray::number(figure) + ',');
    }
    hash.addData(QByteArrayView("\n"));
}

// The stages' own answers too: a wrap stage and other callers build on them.
void add_stages(QCryptographicHash& hash, const QString& text, bool smart) {
    const QStringList cleaned = normalize_text(text, smart);
    const QStringList chord_free = remove_chord_lines(cleaned);
    for (const QStringList* lines : {&cleaned, &chord_free}) {
        hash.addData(lines->join(u'\n').toUtf8() + '\x01');
        const Units units = make_units(*lines);
        QByteArray shape = QByteArray::number(units.chord_pairs) + ':' +
                           QByteArray::number(units.removed_page_labels) + ':';
        for (const QStringList& unit : units.units) {
            shape += QByteArray::number(unit.size()) + ',';
            hash.addData(unit.join(u'\n').toUtf8() + '\x02');
        }
        hash.addData(shape);
    }
}

// The text as decode_text gives it back, with its label or the failure's message.
void add_decoded(QCryptographicHash& hash, const QByteArray& bytes) {
    try {
        const DecodedText decoded = decode_text(bytes);
        hash.addData(decoded.encoding.toUtf8() + '\x03' + decoded.text.toUtf8() + '\x03');
    } catch (const DecodeError& error) {
        hash.addData(QByteArray("error:") + error.what() + '\x03');
    }
}

// A generated song as a file: UTF-8, with a mark, in Windows-1252 or as UTF-16.
QByteArray as_file(const QString& song, quint64 seed) {
    switch (seed % 5) {
    case 0:
        return QByteArray("\xEF\xBB\xBF") + song.toUtf8();
    case 1: {
        QByteArray bytes;
        for (const QChar c : song) {
            bytes.append(c.unicode() < 0x100 ? char(c.unicode()) : char(0x80 + seed % 32));
        }
        return bytes;
    }
    case 2: {
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(song.utf16()), song.size() * 2);
        return bytes;
    }
    default:
        return song.toUtf8();
    }
}

struct Entry {
    QString input;
    QString option_set;
    QString checksum;
};

QString data_path(const QString& relative) {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/golden/"_qs + relative;
}

QByteArray read_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("unreadable:") + path.toUtf8();
    }
    return file.readAll();
}

QString corpus_checksum(const QString& name, const OptionSet& set) {
    const QByteArray bytes = read_bytes(data_path(u"corpus/"_qs + name));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    add_decoded(hash, bytes);
    QString text;
    try {
        text = decode_text(bytes).text;
    } catch (const DecodeError&) {
        text = QString::fromUtf8(bytes); // the engine still meets such text from elsewhere
    }
    add_result(hash, text, set);
    add_stages(hash, text, set.options.normalize_smart);
    return QString::fromLatin1(hash.result().toHex());
}

QString generated_checksum(int first_song, const OptionSet& set) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int song = first_song; song < first_song + SONGS_PER_GROUP; ++song) {
        const quint64 seed = 0x5EED0000ull + quint64(song);
        const QString text = generated_song(seed);
        add_result(hash, text, set);
        // The stages and the decoder do not depend on every option; once per song is enough.
        if (&set == &OPTION_SETS[0]) {
            add_stages(hash, text, song % 2 == 0);
            add_decoded(hash, as_file(text, seed));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<OptionSet> option_set(const QString& name) {
    for (const OptionSet& set : OPTION_SETS) {
        if (name == QLatin1String(set.name)) {
            return set;
        }
    }
    return std::nullopt;
}

const OptionSet& option_set_ref(const QString& name) {
    for (const OptionSet& set : OPTION_SETS) {
        if (name == QLatin1String(set.name)) {
            return set;
        }
    }
    qFatal("unknown option set");
}

QString generated_input_name(int first_song) {
    return u"generated/%1-%2"_qs.arg(first_song, 5, 10, QLatin1Char('0'))
        .arg(first_song + SONGS_PER_GROUP - 1, 5, 10, QLatin1Char('0'));
}

QString checksum_of(const Entry& entry) {
    const OptionSet& set = option_set_ref(entry.option_set);
    if (entry.input.startsWith(u"corpus/"_qs)) {
        return corpus_checksum(entry.input.mid(7), set);
    }
    const int first_song = entry.input.mid(10, 5).toInt();
    return generated_checksum(first_song, set);
}

QList<Entry> read_entries() {
    QList<Entry> entries;
    QFile file(data_path(u"checksums.txt"_qs));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return entries;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u' ');
        if (fields.size() == 3) {
            entries.append(Entry{fields[0], fields[1], fields[2]});
        }
    }
    return entries;
}

// Only when recording: every corpus file and every group under every option set.
void write_entries(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("# input option-set sha256 (see test_golden.cpp)\n");
    const QStringList corpus = QDir(data_path(u"corpus"_qs)).entryList(QDir::Files, QDir::Name);
    for (const OptionSet& set : OPTION_SETS) {
        for (const QString& name : corpus) {
            file.write(QStringLiteral("corpus/%1 %2 %3\n")
                           .arg(name, QLatin1String(set.name), corpus_checksum(name, set))
                           .toUtf8());
        }
        for (int first = 0; first < GENERATED_SONGS; first += SONGS_PER_GROUP) {
            file.write(QStringLiteral("%1 %2 %3\n")
                           .arg(generated_input_name(first), QLatin1String(set.name),
                                generated_checksum(first, set))
                           .toUtf8());
        }
    }
}

} // namespace

class TestGolden : public QObject {
    Q_OBJECT

private slots:
    void every_input_under_every_option_set_is_as_recorded_data();
    void every_input_under_every_option_set_is_as_recorded();
    void the_record_covers_every_option_set_and_every_song();
    void the_generator_reaches_what_the_rules_look_at();
    void the_public_stages_compose_into_paginate_text();
};

void TestGolden::every_input_under_every_option_set_is_as_recorded_data() {
    const QString write_to = qEnvironmentVariable("LIROVAN_WRITE_CHECKSUMS");
    if (!write_to.isEmpty()) {
        write_entries(write_to);
    }
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("option_set");
    QTest::addColumn<QString>("checksum");
    for (const Entry& entry : read_entries()) {
        QTest::newRow(qPrintable(entry.input + u' ' + entry.option_set))
            << entry.input << entry.option_set << entry.checksum;
    }
}

void TestGolden::every_input_under_every_option_set_is_as_recorded() {
    QFETCH(QString, input);
    QFETCH(QString, option_set);
    QFETCH(QString, checksum);
    QVERIFY2(::option_set(option_set), qPrintable(option_set));
    QCOMPARE(checksum_of(Entry{input, option_set, QString()}), checksum);
}

// A record that lost its lines would pass the comparison above without checking anything.
void TestGolden::the_record_covers_every_option_set_and_every_song() {
    const QList<Entry> entries = read_entries();
    for (const OptionSet& set : OPTION_SETS) {
        qsizetype corpus = 0;
        qsizetype groups = 0;
        for (const Entry& entry : entries) {
            if (entry.option_set == QLatin1String(set.name)) {
                corpus += entry.input.startsWith(u"corpus/"_qs) ? 1 : 0;
                groups += entry.input.startsWith(u"generated/"_qs) ? 1 : 0;
            }
        }
        QVERIFY2(corpus >= 100, set.name);
        QCOMPARE(groups, qsizetype(GENERATED_SONGS / SONGS_PER_GROUP));
    }
    for (int first = 0; first < GENERATED_SONGS; first += SONGS_PER_GROUP) {
        const QString name = generated_input_name(first);
        QVERIFY2(std::ranges::any_of(entries, [&](const Entry& e) { return e.input == name; }),
                 qPrintable(name));
    }
}

// The songs are worth their time only when the rules fire: titles, headers, labels, chord
// pairs, dropped chord lines, replaced characters and long lines all occur.
void TestGolden::the_generator_reaches_what_the_rules_look_at() {
    qsizetype pairs = 0;
    qsizetype labels = 0;
    qsizetype padding = 0;
    qsizetype long_lines = 0;
    qsizetype replaced = 0;
    qsizetype titles = 0;
    for (int song = 0; song < 500; ++song) {
        const QString text = generated_song(0x5EED0000ull + quint64(song));
        const PaginationResult result = paginate_text(text, OPTION_SETS[0].options);
        pairs += result.chord_pairs;
        labels += result.removed_page_labels;
        padding += paginate_text(text, OPTION_SETS[1].options).padding_lines;
        long_lines += result.long_line_numbers.size();
        replaced += encode_output_checked(result.lines, u"cp1252"_qs).replaced;
        titles += text.contains(u"chords by"_qs, Qt::CaseInsensitive) ? 1 : 0;
    }
    QVERIFY(pairs > 500);
    QVERIFY(labels > 20);
    QVERIFY(padding > 50);
    QVERIFY(long_lines > 30);
    QVERIFY(replaced > 50);
    QVERIFY(titles > 50);
}

// paginate_text and the converter's straight way to bytes carry each line's class through
// internally; the public stages one after the other must give the very same.
void TestGolden::the_public_stages_compose_into_paginate_text() {
    for (int song = 0; song < 600; ++song) {
        const QString text = generated_song(0x5EED0000ull + quint64(song));
        const OptionSet& set = OPTION_SETS[song % OPTION_SETS.size()];
        const PaginationOptions& options = set.options;
        QStringList cleaned = normalize_text(text, options.normalize_smart);
        if (!options.show_chords) {
            cleaned = remove_chord_lines(cleaned);
        }
        const PaginationResult expected =
            test::filled(make_units(cleaned), options.lines_per_page, options.max_characters);
        const PaginationResult actual = paginate_text(text, options);
        const QByteArray context = QByteArray::number(song);
        QVERIFY2(actual.lines == expected.lines, context);
        QVERIFY2(actual.pages == expected.pages, context);
        QVERIFY2(actual.chord_pairs == expected.chord_pairs, context);
        QVERIFY2(actual.padding_lines == expected.padding_lines, context);
        QVERIFY2(actual.removed_page_labels == expected.removed_page_labels, context);
        QVERIFY2(actual.long_line_numbers == expected.long_line_numbers, context);

        const QString encoding = QString::fromLatin1(set.encoding);
        const EncodedOutput listed = encode_output_checked(actual.lines, encoding);
        const PaginatedOutput direct = paginate_to_output(text, options, encoding);
        QVERIFY2(direct.encoded.bytes == listed.bytes, context);
        QVERIFY2(direct.encoded.replaced == listed.replaced, context);
        QVERIFY2(direct.encoded.first_replaced_line == listed.first_replaced_line, context);
        QVERIFY2(direct.long_line_numbers == actual.long_line_numbers, context);
    }
}

QTEST_GUILESS_MAIN(TestGolden)
#include "test_golden.moc"
