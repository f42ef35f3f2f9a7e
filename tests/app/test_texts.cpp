/*
 * Checks the table of interface texts and the mapping between languages and their codes. Selected
 * texts are compared letter by letter, and a sweep over all languages and keys then catches empty,
 * damaged or repeated entries that the selection misses. The remaining tests fix the language
 * codes, the two orders of the languages, the application name and the fret placeholder. They only
 * look things up and change no shared state, so they do not depend on the order in which they run.
 */
#include "texts.h"

#include <QSet>
#include <QTest>

using namespace lirovan;

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void spot_checks_data();
    void spot_checks();
    void every_key_has_its_own_text_in_every_language();
    void code_maps_to_language_and_back_data();
    void code_maps_to_language_and_back();
    void unknown_code_is_reported_data();
    void unknown_code_is_reported();
    void orders_of_the_languages();
    void app_name_is_the_dutch_title();
    void capo_line_names_the_fret_in_every_language();
};

// The rows favour texts with accents, quotation marks or a space before the colon, where a slip in
// copying is easy to overlook. A deliberate change to one of these texts has to be made here as
// well.
void TestTexts::spot_checks_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<TextKey>("key");
    QTest::addColumn<QString>("expected");
    // Non-ASCII letters written as universal character names, so a source read in the wrong
    // charset cannot make both sides wrong in the same way.
    QTest::newRow("nl hide") << Language::nl << TextKey::hide << u"VERBERG ROVAVAZIV"_qs;
    QTest::newRow("nl cal_help")
        << Language::nl << TextKey::cal_help
        << u"Laad dit op de Yamaha. Het nummer van de laatste zichtbare regel op pagina 1 is "
           u"het juiste 'Regels per Yamaha-pagina'-getal."_qs;
    QTest::newRow("en title") << Language::en << TextKey::title << u"Quorvel Text & Chords"_qs;
    QTest::newRow("en open_first")
        << Language::en << TextKey::open_first << u"Open a song text file first."_qs;
    QTest::newRow("de open") << Language::de << TextKey::open << u"TEXTDATEI \u00d6FFNEN"_qs;
    QTest::newRow("de save") << Language::de << TextKey::save << u"F\u00dcR YAMAHA SPEICHERN"_qs;
    QTest::newRow("fr preview") << Language::fr << TextKey::preview
                                << u"APER\u00c7U DE PAGE YAMAHA"_qs;
    QTest::newRow("fr lines, space before the colon")
        << Language::fr << TextKey::lines << u"Lignes :"_qs;
    QTest::newRow("fr save_error")
        << Language::fr << TextKey::save_error << u"\u00c9chec de l'enregistrement :"_qs;
    QTest::newRow("es lines") << Language::es << TextKey::lines << u"L\u00edneas:"_qs;
    QTest::newRow("es calibrate") << Language::es << TextKey::calibrate
                                  << u"CREAR ARCHIVO DE CALIBRACI\u00d3N"_qs;
    QTest::newRow("it unchanged") << Language::it << TextKey::unchanged
                                  << u"Il file originale non \u00e8 stato modificato."_qs;
    QTest::newRow("it page") << Language::it << TextKey::page << u"PAGINA"_qs;
    QTest::newRow("pt_BR calibrate")
        << Language::pt_BR << TextKey::calibrate << u"CRIAR ARQUIVO DE CALIBRA\u00c7\u00c3O"_qs;
    QTest::newRow("pt_BR cal_title") << Language::pt_BR << TextKey::cal_title
                                     << u"Salvar arquivo de calibra\u00e7\u00e3o Yamaha"_qs;
    QTest::newRow("de names_german")
        << Language::de << TextKey::names_german << u"Deutsch (H, und B f\u00fcr Bb)"_qs;
    QTest::newRow("fr transpose, space before the colon")
        << Language::fr << TextKey::transpose << u"Transposer :"_qs;
    QTest::newRow("es names_latin")
        << Language::es << TextKey::names_latin << u"Latina (Do, Lam, Sol7)"_qs;
    QTest::newRow("pt_BR sounding")
        << Language::pt_BR << TextKey::sounding << u"MOSTRAR OS ACORDES REAIS"_qs;
    QTest::newRow("pt_BR open_error") << Language::pt_BR << TextKey::open_error
                                      << u"N\u00e3o foi poss\u00edvel abrir o arquivo:"_qs;
    QTest::newRow("nl chordpro_files")
        << Language::nl << TextKey::chordpro_files << u"ChordPro-bestanden"_qs;
    QTest::newRow("de chordpro_files")
        << Language::de << TextKey::chordpro_files << u"ChordPro-Dateien"_qs;
    QTest::newRow("fr chordpro_files")
        << Language::fr << TextKey::chordpro_files << u"Fichiers ChordPro"_qs;
}

void TestTexts::spot_checks() {
    QFETCH(Language, language);
    QFETCH(TextKey, key);
    QFETCH(QString, expected);
    QCOMPARE(text(language, key), expected);
}

void TestTexts::every_key_has_its_own_text_in_every_language() {
    for (const Language language : all_languages()) {
        // A new set for each language, because two languages may well share a word; uniqueness is
        // asked for within one language only.
        QSet<QString> seen;
        for (std::size_t k = 0; k < TEXT_KEY_COUNT; ++k) {
            // The cast relies on the TextKey values running from 0 to TEXT_KEY_COUNT - 1 without
            // gaps. A key given a value outside that range would not be visited.
            const QString value = text(language, static_cast<TextKey>(k));
            // Names the place in a failure message, for example "de key 3", since the loop has no
            // data rows to do so.
            const QByteArray where =
                language_code(language).toUtf8() + " key " + QByteArray::number(k);
            QVERIFY2(!value.trimmed().isEmpty(), where);
            // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding it means
            // that a text was damaged on its way in.
            QVERIFY2(!value.contains(QChar::ReplacementCharacter), where);
            seen.insert(value);
        }
        // Within a language no two keys share a text, so a row pasted twice shows up here.
        QCOMPARE(std::size_t(seen.size()), TEXT_KEY_COUNT);
    }
}

// The codes are written out by hand and not taken from language_code(). They are what the settings
// file stores, so a renamed code would no longer match files saved earlier.
void TestTexts::code_maps_to_language_and_back_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<Language>("language");
    QTest::newRow("nl") << u"nl"_qs << Language::nl;
    QTest::newRow("en") << u"en"_qs << Language::en;
    QTest::newRow("de") << u"de"_qs << Language::de;
    QTest::newRow("fr") << u"fr"_qs << Language::fr;
    QTest::newRow("es") << u"es"_qs << Language::es;
    QTest::newRow("it") << u"it"_qs << Language::it;
    QTest::newRow("pt_BR") << u"pt_BR"_qs << Language::pt_BR;
}

void TestTexts::code_maps_to_language_and_back() {
    QFETCH(QString, code);
    QFETCH(Language, language);
    // The lookup gives an optional, so the expected language is wrapped in one to give both sides
    // the same type.
    QCOMPARE(language_from_code(code), std::optional<Language>(language));
    QCOMPARE(language_code(language), code);
}

// The match is exact: case, hyphen or underscore, a missing region and a leading space all matter.
// There is no fallback to a near match, and the caller gets nullopt and has to choose a default.
void TestTexts::unknown_code_is_reported_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("unknown") << u"xx"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("upper case") << u"NL"_qs;
    QTest::newRow("lower-case region") << u"pt_br"_qs;
    QTest::newRow("hyphen") << u"pt-BR"_qs;
    QTest::newRow("language without region") << u"pt"_qs;
    QTest::newRow("surrounding space") << u" nl"_qs;
}

void TestTexts::unknown_code_is_reported() {
    QFETCH(QString, code);
    QCOMPARE(language_from_code(code), std::nullopt);
}

// There are two orders, and they differ in the first two places: all_languages() starts with nl
// and language_list_order() with en. Both are spelled out, so a new language has to be added to
// each array.
void TestTexts::orders_of_the_languages() {
    const std::array<Language, LANGUAGE_COUNT> table = {Language::nl,   Language::en, Language::de,
                                                        Language::fr,   Language::es, Language::it,
                                                        Language::pt_BR};
    const std::array<Language, LANGUAGE_COUNT> list = {Language::en,   Language::nl, Language::de,
                                                       Language::fr,   Language::es, Language::it,
                                                       Language::pt_BR};
    QVERIFY(all_languages() == table);
    QVERIFY(language_list_order() == list);
}

void TestTexts::app_name_is_the_dutch_title() {
    QCOMPARE(APP_NAME, u"Quorvel Text & Rovavaziv"_qs);
    // The name is tied to the Dutch title in particular; the English title is a different text.
    QCOMPARE(text(Language::nl, TextKey::title), APP_NAME);
}

void TestTexts::capo_line_names_the_fret_in_every_language() {
    for (const Language language : all_languages()) {
        // The number replaces the placeholder in the text. A text without a placeholder would lack
        // the 7, and one with a second, different placeholder would still show a percent sign, so
        // the two conditions together ask for exactly one kind.
        const QString line = text(language, TextKey::capo).arg(7);
        QVERIFY2(line.contains(u'7') && !line.contains(u'%'), qPrintable(line));
    }
}

// No GUI application is created, since looking up texts needs neither a window nor a display.
QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
