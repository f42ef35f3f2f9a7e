/*
 * Holds the window's texts in seven languages as one constant table and hands them out as
 * QStrings. A lookup takes the language's number as the row and the key's number as the position
 * within it, so nothing is searched and the order of the rows has to equal the order of the
 * enumerators. The static_asserts below the table check that order while compiling, which is why
 * the lookups themselves check nothing. Only the way back, from a language code to a Language,
 * walks the rows and can fail. The table never changes, so no call depends on an earlier one.
 */
#include "texts.h"

#include <string_view>

namespace lirovan {

namespace {

// One caption in one language. It stays a plain aggregate without constructors, so that a table
// row can be written as a braced pair and the whole table can be a compile-time constant.
struct Text {
    // Not used to find a text: text() goes by position alone. The key is there for
    // table_is_complete(), which compares it with the position the row ended up in.
    TextKey key;
    // A view of a string literal, which lives as long as the program, so nothing is owned or freed
    // here. Its size counts bytes, not characters: "PÁGINA" has 6 characters and 7 bytes.
    // from_utf8() decodes these bytes as UTF-8, so the compiler has to read and store the literals
    // in this file as UTF-8 too. A string_view can be part of a constexpr table, where a QString
    // would have to be built at run time.
    std::string_view utf8;
};

// One row of the table: a language with its code and its captions. The texts sit inside the row
// itself, not behind a pointer, so a copy of a row copies the views of all its captions; loops
// should take rows by reference.
struct LanguageTexts {
    // Has to equal the row's own position in LANGUAGES, as the lookups by language go by position.
    // language_from_code() returns this field once the code beside it matches.
    Language language;
    // The short name that language_code() gives out and language_from_code() recognises. Keep it
    // plain ASCII, since one function decodes it as UTF-8 and the other compares it as Latin-1,
    // and these agree only for ASCII. Keep it unique as well: with two equal codes the first row
    // would win. After a change, text that still holds the old code is no longer recognised.
    std::string_view code;
    // In the order of TextKey, one entry for each key. The rows need double braces, the outer pair
    // for std::array and the inner pair for the plain array inside it. Too many entries do not
    // compile; too few do, and are left for table_is_complete() to find. Placeholders such as %1
    // are part of the text and are checked by nobody: a translation has to keep the same set as
    // the other languages, though it may place them elsewhere in the sentence.
    std::array<Text, TEXT_KEY_COUNT> texts;
};

// The row of a language in LANGUAGES. It is constexpr because the static_asserts below use it as
// well as the lookups, so both sides go by the same numbering. Language::nl is 0 and
// Language::pt_BR is 6.
constexpr std::size_t index_of(Language language) {
    // No range check: a Language made by a cast from some other number gives a position outside
    // the table. Such a number has to be checked before the cast.
    return static_cast<std::size_t>(language);
}
// The position of a key within a language's texts. The result is a bare number that no longer
// tells which enumeration it came from, so take care to use this one for texts and the overload
// above for LANGUAGES; the compiler would accept them the other way round.
constexpr std::size_t index_of(TextKey key) {
    // Inserting a key in the middle of TextKey moves the number of each later key. That is fine as
    // long as the new row goes to the same place in all seven languages.
    return static_cast<std::size_t>(key);
}

// UTF-8 literals; each entry names its key so that a shifted row cannot compile.
constexpr std::array<LanguageTexts, LANGUAGE_COUNT> LANGUAGES = {{
    LanguageTexts{
        Language::nl,
        "nl",
        {{
            {TextKey::language, "Taal"},
            {TextKey::title, "Quorvel Text & Rovavaziv"},
            {TextKey::subtitle, "Houdt akkoorden en songtekst samen op iedere Yamaha-pagina"},
            {TextKey::open, "OPEN TEKSTBESTAND"},
            {TextKey::none, "Nog geen bestand gekozen"},
            {TextKey::lines, "Regels:"},
            {TextKey::chars, "Tekens:"},
            {TextKey::format, "Formaat:"},
            {TextKey::smart, "Slimme aanhalingstekens Yamaha-veilig maken"},
            {TextKey::hide, "VERBERG ROVAVAZIV"},
            {TextKey::show, "TOON ROVAVAZIV"},
            {TextKey::save, "OPSLAAN VOOR YAMAHA"},
            {TextKey::calibrate, "MAAK KALIBRATIEBESTAND"},
            {TextKey::original, "ORIGINEEL"},
            {TextKey::preview, "YAMAHA PAGINAVOORBEELD"},
            {TextKey::page, "PAGINA"},
            {TextKey::choose, "Kies een songtekst"},
            {TextKey::text_files, "Tekstbestanden"},
            {TextKey::all_files, "Alle bestanden"},
            {TextKey::open_error, "Het bestand kon niet worden geopend:"},
            {TextKey::preview_error, "Preview kon niet worden gemaakt:"},
            {TextKey::open_first, "Open eerst een songtekstbestand."},
            {TextKey::save_title, "Bewaar Yamaha-klare tekst"},
            {TextKey::saved, "Yamaha-klare tekst opgeslagen:"},
            {TextKey::unchanged, "Het originele bestand is niet gewijzigd."},
            {TextKey::save_error, "Opslaan is mislukt:"},
            {TextKey::cal_title, "Bewaar Yamaha-kalibratiebestand"},
            {TextKey::cal_done, "Kalibratiebestand aangemaakt."},
            {TextKey::cal_help, "Laad dit op de Yamaha. Het nummer van de laatste zichtbare regel "
                                "op pagina 1 is het juiste 'Regels per Yamaha-pagina'-getal."},
            {TextKey::set_list, "SETLIST"},
            {TextKey::move_up, "Omhoog"},
            {TextKey::move_down, "Omlaag"},
            {TextKey::number_files, "Bestanden nummeren in setlistvolgorde"},
            {TextKey::save_all, "ALLES OPSLAAN VOOR YAMAHA"},
            {TextKey::choose_folder, "Kies de map voor de Yamaha-bestanden"},
            {TextKey::already_there, "Deze bestanden staan al in de map:"},
            {TextKey::replace_them, "Allemaal vervangen? Anders wordt niets opgeslagen."},
            {TextKey::saved_all, "Opgeslagen voor Yamaha in:"},
            {TextKey::not_saved, "Niet opgeslagen:"},
            {TextKey::same_name, "een ander nummer uit de setlist krijgt dezelfde naam"},
            {TextKey::is_source,
             "dit is een bronbestand van de setlist, dat nooit wordt overschreven"},
            {TextKey::open_failed_list, "Deze bestanden konden niet worden geopend:"},
            {TextKey::unchanged_all, "De originele bestanden zijn niet gewijzigd."},
            {TextKey::replaced_characters,
             "tekens die Windows-1252 niet kent, als \"?\" geschreven: %1"},
            {TextKey::chordpro_files, "ChordPro-bestanden"},
            {TextKey::website_error, "De website kon niet worden geopend: er is geen webbrowser "
                                     "gevonden. Kopieer dit adres naar uw browser:"},
            {TextKey::lines_tip, "Hoeveel regels het Yamaha-display op één pagina toont."},
            {TextKey::chars_tip, "Regels met meer tekens dan dit passen niet op het display en "
                                 "worden oranje gemarkeerd."},
            {TextKey::format_tip, "Tekencodering van het opgeslagen bestand: cp1252 (Windows-1252) "
                                  "past bij de meeste Yamaha-keyboards, utf-8 bewaart elk teken."},
            {TextKey::loss_question,
             "Tekens die Windows-1252 niet kent: %1. Het keyboard krijgt voor elk daarvan een "
             "\"?\". Het eerste staat op pagina %2, regel %3:\n%4\n\nLiever als UTF-8 opslaan, "
             "toch met \"?\" opslaan, of annuleren?"},
            {TextKey::loss_utf8, "Als UTF-8 opslaan"},
            {TextKey::loss_replace, "Met \"?\" opslaan"},
            {TextKey::drop_several, "Sleep één songtekstbestand tegelijk naar het venster."},
            {TextKey::drop_folder,
             "Een map kan niet worden geopend. Sleep één songtekstbestand naar het venster."},
            {TextKey::drop_not_file, "Alleen een songtekstbestand kan worden geopend. Sleep een "
                                     "bestand uit een map naar het venster."},
            {TextKey::wrap, "Lange regels afbreken (akkoorden blijven boven de tekst)"},
            {TextKey::cause_is_directory, "is een map"},
            {TextKey::cause_not_regular, "is geen gewoon bestand"},
            {TextKey::cause_symbolic_link, "is een symbolische koppeling; niet geschreven"},
            {TextKey::cause_too_large_mb,
             "is te groot voor een songtekst (%1 MB; de grens is %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "is te groot voor een songtekst (%1 bytes; de grens is %2 bytes)"},
            {TextKey::cause_too_large_stream, "is te groot voor een songtekst (meer dan %1 MB)"},
            {TextKey::cause_not_text, "is geen tekstbestand (het bevat NUL-tekens)"},
            {TextKey::cause_bad_encoding,
             "bevat ongeldige %1 na de byte-order-markering (bij byte %2)"},
            {TextKey::cause_source_file,
             "is het bronbestand van het nummer, dat nooit wordt overschreven"},
            {TextKey::transpose, "Transponeren:"},
            {TextKey::capo, "Capo op fret %1: deze akkoorden zijn gitaargrepen."},
            {TextKey::sounding, "TOON KLINKENDE AKKOORDEN"},
            {TextKey::chord_names, "Akkoordnamen:"},
            {TextKey::names_letters, "Letters (C, Am, G7)"},
            {TextKey::names_extended, "Letters, uitgebreid (A7sus4, C6/9)"},
            {TextKey::names_german, "Duits (H, en B voor bes)"},
            {TextKey::names_latin, "Latijns (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "ChordPro-opdrachten die het keyboard niet kan tonen, zijn weggelaten: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords, "Akkoordregels die niet zijn meegetransponeerd: %1 (de "
                                      "eerste is regel %2 van de uitvoer)."},
            {TextKey::hint_latin, "De akkoorden lijken Latijnse namen (Do, Re, Mi)."},
            {TextKey::hint_german, "De akkoorden lijken Duitse namen (H, Fis, Es)."},
            {TextKey::hint_button, "GEBRUIK DEZE AKKOORDNAMEN"},
            {TextKey::write_chords, "Akkoorden schrijven als:"},
            {TextKey::write_as_song, "Zoals in het nummer"},
            {TextKey::write_nashville, "Nashville-nummers (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::en,
        "en",
        {{
            {TextKey::language, "Language"},
            {TextKey::title, "Quorvel Text & Chords"},
            {TextKey::subtitle, "Keeps chords and lyrics together on every Yamaha page"},
            {TextKey::open, "OPEN TEXT FILE"},
            {TextKey::none, "No file selected"},
            {TextKey::lines, "Lines:"},
            {TextKey::chars, "Characters:"},
            {TextKey::format, "Format:"},
            {TextKey::smart, "Make smart quotation marks Yamaha-safe"},
            {TextKey::hide, "HIDE CHORDS"},
            {TextKey::show, "SHOW CHORDS"},
            {TextKey::save, "SAVE FOR YAMAHA"},
            {TextKey::calibrate, "CREATE CALIBRATION FILE"},
            {TextKey::original, "ORIGINAL"},
            {TextKey::preview, "YAMAHA PAGE PREVIEW"},
            {TextKey::page, "PAGE"},
            {TextKey::choose, "Choose song lyrics"},
            {TextKey::text_files, "Text files"},
            {TextKey::all_files, "All files"},
            {TextKey::open_error, "The file could not be opened:"},
            {TextKey::preview_error, "The preview could not be created:"},
            {TextKey::open_first, "Open a song text file first."},
            {TextKey::save_title, "Save Yamaha-ready text"},
            {TextKey::saved, "Yamaha-ready text saved:"},
            {TextKey::unchanged, "The original file was not changed."},
            {TextKey::save_error, "Saving failed:"},
            {TextKey::cal_title, "Save Yamaha calibration file"},
            {TextKey::cal_done, "Calibration file created."},
            {TextKey::cal_help, "Load it on the Yamaha. The number of the last visible line on "
                                "page 1 is the correct 'Lines per Yamaha page' value."},
            {TextKey::set_list, "SET LIST"},
            {TextKey::move_up, "Move up"},
            {TextKey::move_down, "Move down"},
            {TextKey::number_files, "Number the files in set list order"},
            {TextKey::save_all, "SAVE ALL FOR YAMAHA"},
            {TextKey::choose_folder, "Choose the folder for the Yamaha files"},
            {TextKey::already_there, "These files are already in the folder:"},
            {TextKey::replace_them, "Replace them all? Otherwise nothing is saved."},
            {TextKey::saved_all, "Saved for Yamaha in:"},
            {TextKey::not_saved, "Not saved:"},
            {TextKey::same_name, "another song of the set list gets the same name"},
            {TextKey::is_source, "it is a source file of the set list, which is never written"},
            {TextKey::open_failed_list, "These files could not be opened:"},
            {TextKey::unchanged_all, "The original files were not changed."},
            {TextKey::replaced_characters, "characters Windows-1252 lacks, written as \"?\": %1"},
            {TextKey::chordpro_files, "ChordPro files"},
            {TextKey::website_error, "The website could not be opened: no web browser was found. "
                                     "Copy this address into your browser:"},
            {TextKey::lines_tip, "How many lines the Yamaha display shows on one page."},
            {TextKey::chars_tip, "Lines with more characters than this do not fit on the display "
                                 "and are marked orange."},
            {TextKey::format_tip, "Character encoding of the saved file: cp1252 (Windows-1252) "
                                  "suits most Yamaha keyboards, utf-8 keeps every character."},
            {TextKey::loss_question,
             "Characters that Windows-1252 cannot hold: %1. The keyboard gets a \"?\" for each of "
             "them. The first is on page %2, line %3:\n%4\n\nSave as UTF-8 instead, save with "
             "\"?\" anyway, or cancel?"},
            {TextKey::loss_utf8, "Save as UTF-8"},
            {TextKey::loss_replace, "Save with \"?\""},
            {TextKey::drop_several, "Drop one song text file at a time onto the window."},
            {TextKey::drop_folder,
             "A folder cannot be opened. Drop one song text file onto the window."},
            {TextKey::drop_not_file,
             "Only a song text file can be opened. Drop a file from a folder onto the window."},
            {TextKey::wrap, "Wrap long lines (chords stay above the lyrics)"},
            {TextKey::cause_is_directory, "is a directory"},
            {TextKey::cause_not_regular, "is not a regular file"},
            {TextKey::cause_symbolic_link, "is a symbolic link; not written"},
            {TextKey::cause_too_large_mb,
             "is too large for a song text (%1 MB; the limit is %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "is too large for a song text (%1 bytes; the limit is %2 bytes)"},
            {TextKey::cause_too_large_stream, "is too large for a song text (more than %1 MB)"},
            {TextKey::cause_not_text, "is not a text file (it holds NUL characters)"},
            {TextKey::cause_bad_encoding,
             "holds invalid %1 after the byte-order mark (at byte %2)"},
            {TextKey::cause_source_file, "is the song's source file, which is never written"},
            {TextKey::transpose, "Transpose:"},
            {TextKey::capo, "Capo on fret %1: these chords are guitar shapes."},
            {TextKey::sounding, "SHOW SOUNDING CHORDS"},
            {TextKey::chord_names, "Chord names:"},
            {TextKey::names_letters, "Letters (C, Am, G7)"},
            {TextKey::names_extended, "Letters, extended (A7sus4, C6/9)"},
            {TextKey::names_german, "German (H, and B for B flat)"},
            {TextKey::names_latin, "Latin (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "ChordPro directives the keyboard cannot show were left out: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Chord lines that were not transposed: %1 (the first is output line %2)."},
            {TextKey::hint_latin, "The chords look like Latin names (Do, Re, Mi)."},
            {TextKey::hint_german, "The chords look like German names (H, Fis, Es)."},
            {TextKey::hint_button, "USE THESE CHORD NAMES"},
            {TextKey::write_chords, "Write chords as:"},
            {TextKey::write_as_song, "As in the song"},
            {TextKey::write_nashville, "Nashville numbers (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::de,
        "de",
        {{
            {TextKey::language, "Sprache"},
            {TextKey::title, "Quorvel Text & Akkorde"},
            {TextKey::subtitle, "Hält Akkorde und Liedtext auf jeder Yamaha-Seite zusammen"},
            {TextKey::open, "TEXTDATEI ÖFFNEN"},
            {TextKey::none, "Keine Datei ausgewählt"},
            {TextKey::lines, "Zeilen:"},
            {TextKey::chars, "Zeichen:"},
            {TextKey::format, "Format:"},
            {TextKey::smart, "Typografische Anführungszeichen Yamaha-sicher machen"},
            {TextKey::hide, "AKKORDE AUSBLENDEN"},
            {TextKey::show, "AKKORDE ANZEIGEN"},
            {TextKey::save, "FÜR YAMAHA SPEICHERN"},
            {TextKey::calibrate, "KALIBRIERUNGSDATEI ERSTELLEN"},
            {TextKey::original, "ORIGINAL"},
            {TextKey::preview, "YAMAHA-SEITENVORSCHAU"},
            {TextKey::page, "SEITE"},
            {TextKey::choose, "Liedtext auswählen"},
            {TextKey::text_files, "Textdateien"},
            {TextKey::all_files, "Alle Dateien"},
            {TextKey::open_error, "Die Datei konnte nicht geöffnet werden:"},
            {TextKey::preview_error, "Die Vorschau konnte nicht erstellt werden:"},
            {TextKey::open_first, "Öffnen Sie zuerst eine Liedtextdatei."},
            {TextKey::save_title, "Yamaha-fertigen Text speichern"},
            {TextKey::saved, "Yamaha-fertiger Text gespeichert:"},
            {TextKey::unchanged, "Die Originaldatei wurde nicht geändert."},
            {TextKey::save_error, "Speichern fehlgeschlagen:"},
            {TextKey::cal_title, "Yamaha-Kalibrierungsdatei speichern"},
            {TextKey::cal_done, "Kalibrierungsdatei erstellt."},
            {TextKey::cal_help,
             "Laden Sie sie auf das Yamaha. Die Nummer der letzten sichtbaren Zeile auf Seite 1 "
             "ist der richtige Wert für 'Zeilen pro Yamaha-Seite'."},
            {TextKey::set_list, "SETLISTE"},
            {TextKey::move_up, "Nach oben"},
            {TextKey::move_down, "Nach unten"},
            {TextKey::number_files, "Dateien nach der Setliste nummerieren"},
            {TextKey::save_all, "ALLE FÜR YAMAHA SPEICHERN"},
            {TextKey::choose_folder, "Ordner für die Yamaha-Dateien wählen"},
            {TextKey::already_there, "Diese Dateien gibt es im Ordner schon:"},
            {TextKey::replace_them, "Alle ersetzen? Sonst wird nichts gespeichert."},
            {TextKey::saved_all, "Für Yamaha gespeichert in:"},
            {TextKey::not_saved, "Nicht gespeichert:"},
            {TextKey::same_name, "ein anderer Song der Setliste bekommt denselben Namen"},
            {TextKey::is_source,
             "das ist eine Quelldatei der Setliste, die nie überschrieben wird"},
            {TextKey::open_failed_list, "Diese Dateien konnten nicht geöffnet werden:"},
            {TextKey::unchanged_all, "Die Originaldateien wurden nicht geändert."},
            {TextKey::replaced_characters,
             "Zeichen, die Windows-1252 nicht kennt, als \"?\" geschrieben: %1"},
            {TextKey::chordpro_files, "ChordPro-Dateien"},
            {TextKey::website_error,
             "Die Website konnte nicht geöffnet werden: Es wurde kein Webbrowser gefunden. "
             "Kopieren Sie diese Adresse in Ihren Browser:"},
            {TextKey::lines_tip, "Wie viele Zeilen das Yamaha-Display auf einer Seite zeigt."},
            {TextKey::chars_tip,
             "Zeilen mit mehr Zeichen passen nicht auf das Display und werden orange markiert."},
            {TextKey::format_tip,
             "Zeichenkodierung der gespeicherten Datei: cp1252 (Windows-1252) passt zu den meisten "
             "Yamaha-Keyboards, utf-8 behält jedes Zeichen."},
            {TextKey::loss_question,
             "Zeichen, die es in Windows-1252 nicht gibt: %1. Das Keyboard erhält für jedes davon "
             "ein \"?\". Das erste steht auf Seite %2, Zeile %3:\n%4\n\nStattdessen als UTF-8 "
             "speichern, trotzdem mit \"?\" speichern oder abbrechen?"},
            {TextKey::loss_utf8, "Als UTF-8 speichern"},
            {TextKey::loss_replace, "Mit \"?\" speichern"},
            {TextKey::drop_several,
             "Ziehen Sie bitte nur eine Liedtextdatei auf einmal in das Fenster."},
            {TextKey::drop_folder, "Ein Ordner kann nicht geöffnet werden. Ziehen Sie eine "
                                   "Liedtextdatei in das Fenster."},
            {TextKey::drop_not_file, "Nur eine Liedtextdatei kann geöffnet werden. Ziehen Sie eine "
                                     "Datei aus einem Ordner in das Fenster."},
            {TextKey::wrap, "Lange Zeilen umbrechen (Akkorde bleiben über dem Text)"},
            {TextKey::cause_is_directory, "ist ein Ordner"},
            {TextKey::cause_not_regular, "ist keine normale Datei"},
            {TextKey::cause_symbolic_link, "ist eine symbolische Verknüpfung; nicht geschrieben"},
            {TextKey::cause_too_large_mb,
             "ist zu groß für einen Liedtext (%1 MB; die Grenze liegt bei %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "ist zu groß für einen Liedtext (%1 Byte; die Grenze liegt bei %2 Byte)"},
            {TextKey::cause_too_large_stream, "ist zu groß für einen Liedtext (mehr als %1 MB)"},
            {TextKey::cause_not_text, "ist keine Textdatei (sie enthält NUL-Zeichen)"},
            {TextKey::cause_bad_encoding,
             "enthält ungültiges %1 nach der Byte-Order-Markierung (bei Byte %2)"},
            {TextKey::cause_source_file,
             "ist die Quelldatei des Liedes, die nie überschrieben wird"},
            {TextKey::transpose, "Transponieren:"},
            {TextKey::capo, "Kapodaster im %1. Bund: Diese Akkorde sind Gitarrengriffe."},
            {TextKey::sounding, "KLINGENDE AKKORDE ZEIGEN"},
            {TextKey::chord_names, "Akkordnamen:"},
            {TextKey::names_letters, "Buchstaben, international (C, Am, G7)"},
            {TextKey::names_extended, "Buchstaben, erweitert (A7sus4, C6/9)"},
            {TextKey::names_german, "Deutsch (H, und B für Bb)"},
            {TextKey::names_latin, "Romanisch (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "ChordPro-Anweisungen, die das Keyboard nicht anzeigen kann, wurden ausgelassen: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Nicht transponierte Akkordzeilen: %1 (die erste ist Zeile %2 der Ausgabe)."},
            {TextKey::hint_latin, "Die Akkorde sehen nach lateinischen Namen aus (Do, Re, Mi)."},
            {TextKey::hint_german, "Die Akkorde sehen nach deutschen Namen aus (H, Fis, Es)."},
            {TextKey::hint_button, "DIESE AKKORDNAMEN VERWENDEN"},
            {TextKey::write_chords, "Akkorde schreiben als:"},
            {TextKey::write_as_song, "Wie im Lied"},
            {TextKey::write_nashville, "Nashville-Zahlen (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::fr,
        "fr",
        {{
            {TextKey::language, "Langue"},
            {TextKey::title, "Quorvel Texte & Accords"},
            {TextKey::subtitle, "Garde les accords et les paroles ensemble sur chaque page Yamaha"},
            {TextKey::open, "OUVRIR LE FICHIER TEXTE"},
            {TextKey::none, "Aucun fichier sélectionné"},
            {TextKey::lines, "Lignes :"},
            {TextKey::chars, "Caractères :"},
            {TextKey::format, "Format :"},
            {TextKey::smart, "Rendre les guillemets compatibles Yamaha"},
            {TextKey::hide, "MASQUER LES ACCORDS"},
            {TextKey::show, "AFFICHER LES ACCORDS"},
            {TextKey::save, "ENREGISTRER POUR YAMAHA"},
            {TextKey::calibrate, "CRÉER LE FICHIER D'ÉTALONNAGE"},
            {TextKey::original, "ORIGINAL"},
            {TextKey::preview, "APERÇU DE PAGE YAMAHA"},
            {TextKey::page, "PAGE"},
            {TextKey::choose, "Choisir les paroles"},
            {TextKey::text_files, "Fichiers texte"},
            {TextKey::all_files, "Tous les fichiers"},
            {TextKey::open_error, "Impossible d'ouvrir le fichier :"},
            {TextKey::preview_error, "Impossible de créer l'aperçu :"},
            {TextKey::open_first, "Ouvrez d'abord un fichier de paroles."},
            {TextKey::save_title, "Enregistrer le texte pour Yamaha"},
            {TextKey::saved, "Texte Yamaha enregistré :"},
            {TextKey::unchanged, "Le fichier original n'a pas été modifié."},
            {TextKey::save_error, "Échec de l'enregistrement :"},
            {TextKey::cal_title, "Enregistrer le fichier d'étalonnage Yamaha"},
            {TextKey::cal_done, "Fichier d'étalonnage créé."},
            {TextKey::cal_help,
             "Chargez-le sur le Yamaha. Le numéro de la dernière ligne visible de la page 1 est la "
             "bonne valeur pour les lignes par page Yamaha."},
            {TextKey::set_list, "LISTE DES MORCEAUX"},
            {TextKey::move_up, "Monter"},
            {TextKey::move_down, "Descendre"},
            {TextKey::number_files, "Numéroter les fichiers selon la liste"},
            {TextKey::save_all, "TOUT ENREGISTRER POUR YAMAHA"},
            {TextKey::choose_folder, "Choisir le dossier des fichiers Yamaha"},
            {TextKey::already_there, "Ces fichiers existent déjà dans le dossier :"},
            {TextKey::replace_them, "Les remplacer tous ? Sinon, rien n'est enregistré."},
            {TextKey::saved_all, "Enregistrés pour Yamaha dans :"},
            {TextKey::not_saved, "Non enregistrés :"},
            {TextKey::same_name, "un autre morceau de la liste reçoit le même nom"},
            {TextKey::is_source, "c'est un fichier source de la liste, qui n'est jamais modifié"},
            {TextKey::open_failed_list, "Impossible d'ouvrir ces fichiers :"},
            {TextKey::unchanged_all, "Les fichiers originaux n'ont pas été modifiés."},
            {TextKey::replaced_characters, "caractères absents de Windows-1252, écrits « ? » : %1"},
            {TextKey::chordpro_files, "Fichiers ChordPro"},
            {TextKey::website_error, "Impossible d'ouvrir le site web : aucun navigateur n'a été "
                                     "trouvé. Copiez cette adresse dans votre navigateur :"},
            {TextKey::lines_tip, "Nombre de lignes que l'écran du Yamaha affiche sur une page."},
            {TextKey::chars_tip, "Les lignes qui dépassent ce nombre de caractères ne tiennent pas "
                                 "sur l'écran et sont marquées en orange."},
            {TextKey::format_tip,
             "Encodage des caractères du fichier enregistré : cp1252 (Windows-1252) convient à la "
             "plupart des claviers Yamaha, utf-8 garde tous les caractères."},
            {TextKey::loss_question,
             "Caractères absents de Windows-1252 : %1. Le clavier reçoit un « ? » pour chacun "
             "d'eux. Le premier se trouve page %2, ligne %3 :\n%4\n\nEnregistrer plutôt en UTF-8, "
             "enregistrer quand même avec « ? », ou annuler ?"},
            {TextKey::loss_utf8, "Enregistrer en UTF-8"},
            {TextKey::loss_replace, "Enregistrer avec « ? »"},
            {TextKey::drop_several, "Déposez un seul fichier de paroles à la fois sur la fenêtre."},
            {TextKey::drop_folder,
             "Un dossier ne peut pas être ouvert. Déposez un fichier de paroles sur la fenêtre."},
            {TextKey::drop_not_file, "Seul un fichier de paroles peut être ouvert. Déposez sur la "
                                     "fenêtre un fichier provenant d'un dossier."},
            {TextKey::wrap,
             "Couper les lignes trop longues (les accords restent au-dessus du texte)"},
            {TextKey::cause_is_directory, "est un dossier"},
            {TextKey::cause_not_regular, "n'est pas un fichier ordinaire"},
            {TextKey::cause_symbolic_link, "est un lien symbolique ; rien n'a été écrit"},
            {TextKey::cause_too_large_mb,
             "est trop volumineux pour un texte de chanson (%1 Mo ; la limite est de %2 Mo)"},
            {TextKey::cause_too_large_bytes, "est trop volumineux pour un texte de chanson (%1 "
                                             "octets ; la limite est de %2 octets)"},
            {TextKey::cause_too_large_stream,
             "est trop volumineux pour un texte de chanson (plus de %1 Mo)"},
            {TextKey::cause_not_text,
             "n'est pas un fichier texte (il contient des caractères NUL)"},
            {TextKey::cause_bad_encoding,
             "contient du %1 non valide après la marque d'ordre des octets (à l'octet %2)"},
            {TextKey::cause_source_file,
             "est le fichier source de la chanson, qui n'est jamais modifié"},
            {TextKey::transpose, "Transposer :"},
            {TextKey::capo, "Capodastre en case %1 : ces accords sont des doigtés de guitare."},
            {TextKey::sounding, "AFFICHER LES ACCORDS RÉELS"},
            {TextKey::chord_names, "Noms d'accords :"},
            {TextKey::names_letters, "Lettres (C, Am, G7)"},
            {TextKey::names_extended, "Lettres, étendues (A7sus4, C6/9)"},
            {TextKey::names_german, "Allemande (H, et B pour si bémol)"},
            {TextKey::names_latin, "Latine (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "Directives ChordPro que le clavier ne peut pas afficher, omises : %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Lignes d'accords non transposées : %1 (la première est la ligne %2 du résultat)."},
            {TextKey::hint_latin, "Les accords semblent écrits en notation latine (Do, Ré, Mi)."},
            {TextKey::hint_german,
             "Les accords semblent écrits en notation allemande (H, Fis, Es)."},
            {TextKey::hint_button, "UTILISER CETTE NOTATION"},
            {TextKey::write_chords, "Écrire les accords en :"},
            {TextKey::write_as_song, "Comme dans la chanson"},
            {TextKey::write_nashville, "Chiffrage Nashville (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::es,
        "es",
        {{
            {TextKey::language, "Idioma"},
            {TextKey::title, "Quorvel Texto y Acordes"},
            {TextKey::subtitle, "Mantiene acordes y letra juntos en cada página Yamaha"},
            {TextKey::open, "ABRIR ARCHIVO DE TEXTO"},
            {TextKey::none, "Ningún archivo seleccionado"},
            {TextKey::lines, "Líneas:"},
            {TextKey::chars, "Caracteres:"},
            {TextKey::format, "Formato:"},
            {TextKey::smart, "Hacer las comillas compatibles con Yamaha"},
            {TextKey::hide, "OCULTAR ACORDES"},
            {TextKey::show, "MOSTRAR ACORDES"},
            {TextKey::save, "GUARDAR PARA YAMAHA"},
            {TextKey::calibrate, "CREAR ARCHIVO DE CALIBRACIÓN"},
            {TextKey::original, "ORIGINAL"},
            {TextKey::preview, "VISTA PREVIA YAMAHA"},
            {TextKey::page, "PÁGINA"},
            {TextKey::choose, "Elegir letra de canción"},
            {TextKey::text_files, "Archivos de texto"},
            {TextKey::all_files, "Todos los archivos"},
            {TextKey::open_error, "No se pudo abrir el archivo:"},
            {TextKey::preview_error, "No se pudo crear la vista previa:"},
            {TextKey::open_first, "Abra primero un archivo de letra."},
            {TextKey::save_title, "Guardar texto preparado para Yamaha"},
            {TextKey::saved, "Texto Yamaha guardado:"},
            {TextKey::unchanged, "El archivo original no se modificó."},
            {TextKey::save_error, "Error al guardar:"},
            {TextKey::cal_title, "Guardar archivo de calibración Yamaha"},
            {TextKey::cal_done, "Archivo de calibración creado."},
            {TextKey::cal_help, "Cárguelo en el Yamaha. El número de la última línea visible en la "
                                "página 1 es el valor correcto de líneas por página Yamaha."},
            {TextKey::set_list, "LISTA DE CANCIONES"},
            {TextKey::move_up, "Subir"},
            {TextKey::move_down, "Bajar"},
            {TextKey::number_files, "Numerar los archivos según la lista"},
            {TextKey::save_all, "GUARDAR TODO PARA YAMAHA"},
            {TextKey::choose_folder, "Elegir la carpeta para los archivos Yamaha"},
            {TextKey::already_there, "Estos archivos ya están en la carpeta:"},
            {TextKey::replace_them, "¿Reemplazarlos todos? Si no, no se guarda nada."},
            {TextKey::saved_all, "Guardados para Yamaha en:"},
            {TextKey::not_saved, "No guardados:"},
            {TextKey::same_name, "otra canción de la lista recibe el mismo nombre"},
            {TextKey::is_source, "es un archivo original de la lista, que nunca se sobrescribe"},
            {TextKey::open_failed_list, "No se pudieron abrir estos archivos:"},
            {TextKey::unchanged_all, "Los archivos originales no se modificaron."},
            {TextKey::replaced_characters,
             "caracteres que Windows-1252 no tiene, escritos como «?»: %1"},
            {TextKey::chordpro_files, "Archivos ChordPro"},
            {TextKey::website_error, "No se pudo abrir el sitio web: no se encontró ningún "
                                     "navegador. Copie esta dirección en su navegador:"},
            {TextKey::lines_tip, "Cuántas líneas muestra la pantalla del Yamaha en una página."},
            {TextKey::chars_tip, "Las líneas con más caracteres que este número no caben en la "
                                 "pantalla y se marcan en naranja."},
            {TextKey::format_tip,
             "Codificación de caracteres del archivo guardado: cp1252 (Windows-1252) sirve para la "
             "mayoría de los teclados Yamaha; utf-8 conserva todos los caracteres."},
            {TextKey::loss_question,
             "Caracteres que Windows-1252 no admite: %1. El teclado recibe un \"?\" por cada uno. "
             "El primero está en la página %2, línea %3:\n%4\n\n¿Guardar en UTF-8, guardar "
             "igualmente con \"?\" o cancelar?"},
            {TextKey::loss_utf8, "Guardar en UTF-8"},
            {TextKey::loss_replace, "Guardar con \"?\""},
            {TextKey::drop_several, "Arrastre un solo archivo de letra a la vez a la ventana."},
            {TextKey::drop_folder,
             "No se puede abrir una carpeta. Arrastre un archivo de letra a la ventana."},
            {TextKey::drop_not_file, "Solo se puede abrir un archivo de letra. Arrastre a la "
                                     "ventana un archivo de una carpeta."},
            {TextKey::wrap, "Dividir las líneas largas (los acordes quedan sobre la letra)"},
            {TextKey::cause_is_directory, "es una carpeta"},
            {TextKey::cause_not_regular, "no es un archivo normal"},
            {TextKey::cause_symbolic_link, "es un enlace simbólico; no se ha escrito"},
            {TextKey::cause_too_large_mb,
             "es demasiado grande para una letra de canción (%1 MB; el límite es %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "es demasiado grande para una letra de canción (%1 bytes; el límite es %2 bytes)"},
            {TextKey::cause_too_large_stream,
             "es demasiado grande para una letra de canción (más de %1 MB)"},
            {TextKey::cause_not_text, "no es un archivo de texto (contiene caracteres NUL)"},
            {TextKey::cause_bad_encoding,
             "contiene %1 no válido tras la marca de orden de bytes (en el byte %2)"},
            {TextKey::cause_source_file,
             "es el archivo de origen de la canción, que nunca se sobrescribe"},
            {TextKey::transpose, "Transportar:"},
            {TextKey::capo, "Cejilla en el traste %1: estos acordes son posiciones de guitarra."},
            {TextKey::sounding, "MOSTRAR LOS ACORDES REALES"},
            {TextKey::chord_names, "Nombres de acordes:"},
            {TextKey::names_letters, "Letras (C, Am, G7)"},
            {TextKey::names_extended, "Letras, ampliadas (A7sus4, C6/9)"},
            {TextKey::names_german, "Alemana (H, y B para si bemol)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "Se omitieron las directivas ChordPro que el teclado no puede mostrar: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Líneas de acordes sin transportar: %1 (la primera es la línea %2 del resultado)."},
            {TextKey::hint_latin, "Los acordes parecen escritos en cifrado latino (Do, Re, Mi)."},
            {TextKey::hint_german, "Los acordes parecen escritos en cifrado alemán (H, Fis, Es)."},
            {TextKey::hint_button, "USAR ESTE CIFRADO"},
            {TextKey::write_chords, "Escribir los acordes en:"},
            {TextKey::write_as_song, "Como en la canción"},
            {TextKey::write_nashville, "Números Nashville (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::it,
        "it",
        {{
            {TextKey::language, "Lingua"},
            {TextKey::title, "Quorvel Testo e Accordi"},
            {TextKey::subtitle, "Mantiene accordi e testo insieme in ogni pagina Yamaha"},
            {TextKey::open, "APRI FILE DI TESTO"},
            {TextKey::none, "Nessun file selezionato"},
            {TextKey::lines, "Righe:"},
            {TextKey::chars, "Caratteri:"},
            {TextKey::format, "Formato:"},
            {TextKey::smart, "Rendi le virgolette compatibili con Yamaha"},
            {TextKey::hide, "NASCONDI ACCORDI"},
            {TextKey::show, "MOSTRA ACCORDI"},
            {TextKey::save, "SALVA PER YAMAHA"},
            {TextKey::calibrate, "CREA FILE DI CALIBRAZIONE"},
            {TextKey::original, "ORIGINALE"},
            {TextKey::preview, "ANTEPRIMA PAGINA YAMAHA"},
            {TextKey::page, "PAGINA"},
            {TextKey::choose, "Scegli il testo della canzone"},
            {TextKey::text_files, "File di testo"},
            {TextKey::all_files, "Tutti i file"},
            {TextKey::open_error, "Impossibile aprire il file:"},
            {TextKey::preview_error, "Impossibile creare l'anteprima:"},
            {TextKey::open_first, "Apri prima un file di testo."},
            {TextKey::save_title, "Salva testo pronto per Yamaha"},
            {TextKey::saved, "Testo Yamaha salvato:"},
            {TextKey::unchanged, "Il file originale non è stato modificato."},
            {TextKey::save_error, "Salvataggio non riuscito:"},
            {TextKey::cal_title, "Salva file di calibrazione Yamaha"},
            {TextKey::cal_done, "File di calibrazione creato."},
            {TextKey::cal_help, "Caricalo sulla Yamaha. Il numero dell'ultima riga visibile a "
                                "pagina 1 è il valore corretto delle righe per pagina Yamaha."},
            {TextKey::set_list, "SCALETTA"},
            {TextKey::move_up, "Sposta su"},
            {TextKey::move_down, "Sposta giù"},
            {TextKey::number_files, "Numera i file secondo la scaletta"},
            {TextKey::save_all, "SALVA TUTTO PER YAMAHA"},
            {TextKey::choose_folder, "Scegli la cartella per i file Yamaha"},
            {TextKey::already_there, "Questi file sono già nella cartella:"},
            {TextKey::replace_them, "Sostituirli tutti? Altrimenti non viene salvato nulla."},
            {TextKey::saved_all, "Salvati per Yamaha in:"},
            {TextKey::not_saved, "Non salvati:"},
            {TextKey::same_name, "un altro brano della scaletta riceve lo stesso nome"},
            {TextKey::is_source,
             "è un file originale della scaletta, che non viene mai sovrascritto"},
            {TextKey::open_failed_list, "Impossibile aprire questi file:"},
            {TextKey::unchanged_all, "I file originali non sono stati modificati."},
            {TextKey::replaced_characters,
             "caratteri assenti in Windows-1252, scritti come \"?\": %1"},
            {TextKey::chordpro_files, "File ChordPro"},
            {TextKey::website_error, "Impossibile aprire il sito web: non è stato trovato nessun "
                                     "browser. Copia questo indirizzo nel tuo browser:"},
            {TextKey::lines_tip, "Quante righe mostra il display della Yamaha in una pagina."},
            {TextKey::chars_tip, "Le righe con più caratteri di questo numero non entrano nel "
                                 "display e sono segnate in arancione."},
            {TextKey::format_tip,
             "Codifica dei caratteri del file salvato: cp1252 (Windows-1252) va bene per la "
             "maggior parte delle tastiere Yamaha, utf-8 conserva ogni carattere."},
            {TextKey::loss_question,
             "Caratteri che Windows-1252 non contiene: %1. La tastiera riceve un \"?\" per ognuno. "
             "Il primo è a pagina %2, riga %3:\n%4\n\nSalvare invece in UTF-8, salvare comunque "
             "con \"?\" o annullare?"},
            {TextKey::loss_utf8, "Salva in UTF-8"},
            {TextKey::loss_replace, "Salva con \"?\""},
            {TextKey::drop_several, "Trascina nella finestra un solo file di testo alla volta."},
            {TextKey::drop_folder,
             "Non è possibile aprire una cartella. Trascina nella finestra un file di testo."},
            {TextKey::drop_not_file, "Si può aprire solo un file di testo. Trascina nella finestra "
                                     "un file da una cartella."},
            {TextKey::wrap, "Manda a capo le righe lunghe (gli accordi restano sopra il testo)"},
            {TextKey::cause_is_directory, "è una cartella"},
            {TextKey::cause_not_regular, "non è un file normale"},
            {TextKey::cause_symbolic_link, "è un collegamento simbolico; non è stato scritto"},
            {TextKey::cause_too_large_mb,
             "è troppo grande per il testo di una canzone (%1 MB; il limite è %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "è troppo grande per il testo di una canzone (%1 byte; il limite è %2 byte)"},
            {TextKey::cause_too_large_stream,
             "è troppo grande per il testo di una canzone (più di %1 MB)"},
            {TextKey::cause_not_text, "non è un file di testo (contiene caratteri NUL)"},
            {TextKey::cause_bad_encoding,
             "contiene %1 non valido dopo il segno di ordine dei byte (al byte %2)"},
            {TextKey::cause_source_file,
             "è il file sorgente della canzone, che non viene mai sovrascritto"},
            {TextKey::transpose, "Trasposizione:"},
            {TextKey::capo, "Capotasto al %1° tasto: questi accordi sono posizioni per chitarra."},
            {TextKey::sounding, "MOSTRA GLI ACCORDI REALI"},
            {TextKey::chord_names, "Nomi degli accordi:"},
            {TextKey::names_letters, "Lettere (C, Am, G7)"},
            {TextKey::names_extended, "Lettere, estese (A7sus4, C6/9)"},
            {TextKey::names_german, "Tedesca (H, e B per si bemolle)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "Sono state omesse le direttive ChordPro che la tastiera non può mostrare: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Righe di accordi non trasposte: %1 (la prima è la riga %2 del risultato)."},
            {TextKey::hint_latin, "Gli accordi sembrano scritti con i nomi latini (Do, Re, Mi)."},
            {TextKey::hint_german,
             "Gli accordi sembrano scritti con i nomi tedeschi (H, Fis, Es)."},
            {TextKey::hint_button, "USA QUESTI NOMI"},
            {TextKey::write_chords, "Scrivi gli accordi in:"},
            {TextKey::write_as_song, "Come nella canzone"},
            {TextKey::write_nashville, "Numeri Nashville (1, 4, 5, 6m)"},
        }}},
    LanguageTexts{
        Language::pt_BR,
        "pt_BR",
        {{
            {TextKey::language, "Idioma"},
            {TextKey::title, "Quorvel Texto e Acordes"},
            {TextKey::subtitle, "Mantém acordes e letra juntos em cada página Yamaha"},
            {TextKey::open, "ABRIR ARQUIVO DE TEXTO"},
            {TextKey::none, "Nenhum arquivo selecionado"},
            {TextKey::lines, "Linhas:"},
            {TextKey::chars, "Caracteres:"},
            {TextKey::format, "Formato:"},
            {TextKey::smart, "Tornar aspas inteligentes seguras para Yamaha"},
            {TextKey::hide, "OCULTAR ACORDES"},
            {TextKey::show, "MOSTRAR ACORDES"},
            {TextKey::save, "SALVAR PARA YAMAHA"},
            {TextKey::calibrate, "CRIAR ARQUIVO DE CALIBRAÇÃO"},
            {TextKey::original, "ORIGINAL"},
            {TextKey::preview, "PRÉVIA DA PÁGINA YAMAHA"},
            {TextKey::page, "PÁGINA"},
            {TextKey::choose, "Escolher letra da música"},
            {TextKey::text_files, "Arquivos de texto"},
            {TextKey::all_files, "Todos os arquivos"},
            {TextKey::open_error, "Não foi possível abrir o arquivo:"},
            {TextKey::preview_error, "Não foi possível criar a prévia:"},
            {TextKey::open_first, "Abra primeiro um arquivo de letra."},
            {TextKey::save_title, "Salvar texto pronto para Yamaha"},
            {TextKey::saved, "Texto Yamaha salvo:"},
            {TextKey::unchanged, "O arquivo original não foi alterado."},
            {TextKey::save_error, "Falha ao salvar:"},
            {TextKey::cal_title, "Salvar arquivo de calibração Yamaha"},
            {TextKey::cal_done, "Arquivo de calibração criado."},
            {TextKey::cal_help, "Carregue-o no Yamaha. O número da última linha visível na página "
                                "1 é o valor correto de linhas por página Yamaha."},
            {TextKey::set_list, "REPERTÓRIO"},
            {TextKey::move_up, "Mover para cima"},
            {TextKey::move_down, "Mover para baixo"},
            {TextKey::number_files, "Numerar os arquivos na ordem do repertório"},
            {TextKey::save_all, "SALVAR TUDO PARA YAMAHA"},
            {TextKey::choose_folder, "Escolher a pasta para os arquivos Yamaha"},
            {TextKey::already_there, "Estes arquivos já estão na pasta:"},
            {TextKey::replace_them, "Substituir todos? Caso contrário, nada é salvo."},
            {TextKey::saved_all, "Salvos para Yamaha em:"},
            {TextKey::not_saved, "Não salvos:"},
            {TextKey::same_name, "outra música do repertório recebe o mesmo nome"},
            {TextKey::is_source, "é um arquivo original do repertório, que nunca é sobrescrito"},
            {TextKey::open_failed_list, "Não foi possível abrir estes arquivos:"},
            {TextKey::unchanged_all, "Os arquivos originais não foram alterados."},
            {TextKey::replaced_characters,
             "caracteres que o Windows-1252 não tem, gravados como \"?\": %1"},
            {TextKey::chordpro_files, "Arquivos ChordPro"},
            {TextKey::website_error, "Não foi possível abrir o site: nenhum navegador foi "
                                     "encontrado. Copie este endereço no seu navegador:"},
            {TextKey::lines_tip, "Quantas linhas o visor do Yamaha mostra em uma página."},
            {TextKey::chars_tip, "Linhas com mais caracteres do que isso não cabem no visor e são "
                                 "marcadas em laranja."},
            {TextKey::format_tip,
             "Codificação de caracteres do arquivo salvo: cp1252 (Windows-1252) serve para a "
             "maioria dos teclados Yamaha; utf-8 mantém todos os caracteres."},
            {TextKey::loss_question,
             "Caracteres que o Windows-1252 não comporta: %1. O teclado recebe um \"?\" para cada "
             "um. O primeiro está na página %2, linha %3:\n%4\n\nSalvar em UTF-8, salvar mesmo "
             "assim com \"?\" ou cancelar?"},
            {TextKey::loss_utf8, "Salvar em UTF-8"},
            {TextKey::loss_replace, "Salvar com \"?\""},
            {TextKey::drop_several, "Arraste um arquivo de letra por vez para a janela."},
            {TextKey::drop_folder,
             "Não é possível abrir uma pasta. Arraste um arquivo de letra para a janela."},
            {TextKey::drop_not_file, "Só é possível abrir um arquivo de letra. Arraste para a "
                                     "janela um arquivo de uma pasta."},
            {TextKey::wrap, "Quebrar linhas longas (os acordes ficam sobre a letra)"},
            {TextKey::cause_is_directory, "é uma pasta"},
            {TextKey::cause_not_regular, "não é um arquivo comum"},
            {TextKey::cause_symbolic_link, "é um link simbólico; nada foi gravado"},
            {TextKey::cause_too_large_mb,
             "é grande demais para uma letra de música (%1 MB; o limite é %2 MB)"},
            {TextKey::cause_too_large_bytes,
             "é grande demais para uma letra de música (%1 bytes; o limite é %2 bytes)"},
            {TextKey::cause_too_large_stream,
             "é grande demais para uma letra de música (mais de %1 MB)"},
            {TextKey::cause_not_text, "não é um arquivo de texto (contém caracteres NUL)"},
            {TextKey::cause_bad_encoding,
             "contém %1 inválido após a marca de ordem de bytes (no byte %2)"},
            {TextKey::cause_source_file,
             "é o arquivo de origem da música, que nunca é sobrescrito"},
            {TextKey::transpose, "Transpor:"},
            {TextKey::capo, "Capotraste na %1ª casa: estes acordes são posições de violão."},
            {TextKey::sounding, "MOSTRAR OS ACORDES REAIS"},
            {TextKey::chord_names, "Nomes dos acordes:"},
            {TextKey::names_letters, "Letras (C, Am, G7)"},
            {TextKey::names_extended, "Letras, estendidas (A7sus4, C6/9)"},
            {TextKey::names_german, "Alemã (H, e B para si bemol)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
            {TextKey::chordpro_dropped,
             "Foram omitidas as diretivas ChordPro que o teclado não consegue exibir: %1"},
            // Chord grammar: chords left in the old key.
            {TextKey::unmoved_chords,
             "Linhas de acordes não transpostas: %1 (a primeira é a linha %2 do resultado)."},
            {TextKey::hint_latin, "Os acordes parecem escritos em notação latina (Dó, Ré, Mi)."},
            {TextKey::hint_german, "Os acordes parecem escritos em notação alemã (H, Fis, Es)."},
            {TextKey::hint_button, "USAR ESTA NOTAÇÃO"},
            {TextKey::write_chords, "Escrever os acordes em:"},
            {TextKey::write_as_song, "Como na música"},
            {TextKey::write_nashville, "Números de Nashville (1, 4, 5, 6m)"},
        }}},
}};

// Numbers start at 0, so the last one plus 1 is the count: pt_BR is 6, and 6 + 1 = 7. A language
// inserted before pt_BR without a higher LANGUAGE_COUNT makes this 8 and stops the build. One
// added after pt_BR does not change the sum, so name the new last language here when the list
// grows at its end.
static_assert(index_of(Language::pt_BR) + 1 == LANGUAGE_COUNT,
              "Language and LANGUAGE_COUNT differ");
// The same sum for the keys, and the same rule: a key added after write_nashville has to be named
// here instead, together with a higher TEXT_KEY_COUNT. Once the count is higher,
// table_is_complete() asks for the new text in each language, so a key cannot be added for one
// language only.
static_assert(index_of(TextKey::write_nashville) + 1 == TEXT_KEY_COUNT,
              "TextKey and TEXT_KEY_COUNT differ");

// A missing row leaves a value-initialised entry behind: key 0 and an empty text.
constexpr bool table_is_complete() {
    // Goes by the count and not by the rows written down, so a language without a row is visited
    // too. The loop has to stay simple enough for the compiler to run, since its only use is in
    // the static_assert below.
    for (std::size_t l = 0; l < LANGUAGE_COUNT; ++l) {
        // The first half finds rows that are missing, doubled or out of order: with the rows of en
        // and de swapped, position 1 would hold de, whose number is 2. The second half is needed
        // for position 0, where an empty row would pass the first half because its language is 0
        // as well. It also keeps an empty code out of the table, which language_from_code() builds
        // on.
        if (index_of(LANGUAGES[l].language) != l || LANGUAGES[l].code.empty()) {
            // One bad row is enough to stop. The answer does not tell which row it was, so after a
            // failed build compare the languages' rows with the enumeration by hand.
            return false;
        }
        // Runs within the language loop because each language has its own array of texts: a row
        // forgotten in Italian leaves the English texts in perfect order.
        for (std::size_t k = 0; k < TEXT_KEY_COUNT; ++k) {
            // A reference into the constant table, which the compiler can follow while it
            // evaluates the function; nothing is copied.
            const Text& entry = LANGUAGES[l].texts[k];
            // Example: if a language lacks the row for open, number 3, the row for none moves up
            // to position 3 while its key is 4, and 4 is not 3. If the very last row is the
            // missing one, nothing shifts, but the entry left behind has key 0 at the last
            // position. The test for an empty text covers what the keys cannot show: position 0,
            // where key 0 is right, and a row written with "" as its text.
            if (index_of(entry.key) != k || entry.utf8.empty()) {
                // Also the answer for a row that stands twice, as the second one pushes the rows
                // after it one place down. A text in the wrong language or with the wrong
                // placeholders gets past this test, so those need a reader's eye.
                return false;
            }
        }
    }
    // Reached only when each position held its own key with some text. From here on the lookups
    // may index with any enumerator of the two lists and find a text that is not empty.
    return true;
}
// Has to stand below the table and the function, as both must be complete before the compiler can
// run the check. It costs nothing at run time. Without it, a shifted table would still build and
// would show the captions of the neighbouring keys.
static_assert(table_is_complete(), "every language needs every text, in key order");

// The one place where the table's bytes become a QString. Each call decodes them again and returns
// a string of its own, so a caller may change the result, for example with arg(), without touching
// the table.
QString from_utf8(std::string_view bytes) {
    // The size is passed along because a string_view does not promise a NUL at its end; without it
    // fromUtf8() would look for one. The cast is needed as Qt counts in the signed qsizetype and
    // string_view in the unsigned size_t. The literals here are far too short for the two to
    // differ. Bytes that are not valid UTF-8 would come out as replacement characters and not as
    // an error.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// The languages in the order of the enumeration, which is also the order of the table rows, so the
// entry at position i is the language with number i. For an order meant for a list on the screen
// there is language_list_order().
const std::array<Language, LANGUAGE_COUNT>& all_languages() {
    // A static inside the function, so the returned reference stays valid for the whole run; a
    // plain local would be gone on return. Being constexpr, it is ready before any code runs, also
    // for callers in other static initialisers. No static_assert looks at this list: when
    // LANGUAGE_COUNT grows and the new language is not added here, the last place is filled with
    // value 0, which is nl, and Dutch appears twice.
    static constexpr std::array<Language, LANGUAGE_COUNT> order = {
        Language::nl, Language::en, Language::de,   Language::fr,
        Language::es, Language::it, Language::pt_BR};
    // Handed out by const reference: callers share this one array and cannot reorder it.
    return order;
}

// The same seven languages with English before Dutch. A position in this list is not the number of
// a language: position 0 holds en, whose number is 1, and position 1 holds nl, whose number is 0.
// Code that gets a position from a list filled in this order has to look the language up in this
// array and not cast the position, which would swap the two. From position 2 on both orders are
// the same, so such a mix-up shows with these two languages only.
const std::array<Language, LANGUAGE_COUNT>& language_list_order() {
    // Written out in full, not derived from all_languages(), so a new language has to be added to
    // both. As there, a forgotten one leaves a second nl in the last place without stopping the
    // build.
    static constexpr std::array<Language, LANGUAGE_COUNT> order = {
        Language::en, Language::nl, Language::de,   Language::fr,
        Language::es, Language::it, Language::pt_BR};
    // The array outlives the call, so a caller may keep the reference or loop over it directly.
    return order;
}

// The inverse of language_from_code(): the code returned here leads back to the same language,
// because the seven codes differ and are compared exactly. It suits text that is to be read back
// later; for a name to show to people there is language_name().
QString language_code(Language language) {
    // Taken straight from the row with the language's number. table_is_complete() has shown that
    // the row belongs to that language and that its code is not empty, so for a real enumerator
    // the result is never an empty string.
    return from_utf8(LANGUAGES[index_of(language)].code);
}

// Accepts only the exact codes of the table, capitals included: "pt_BR" is found, while "pt",
// "pt-BR" and "PT_BR" are not. A caller that has a longer or differently written locale name has
// to bring it into this form first. An empty or null view matches nothing, as no row has an empty
// code.
std::optional<Language> language_from_code(QStringView code) {
    // By reference, since each row holds all the texts of its language. With seven rows a walk
    // from the top is enough, and no second table from code to language has to be kept in step
    // with this one.
    for (const LanguageTexts& entry : LANGUAGES) {
        // Compares the characters in place, without first making a QString for each row. Reading
        // the bytes as Latin-1 is right for ASCII codes only: a letter such as "é" takes two bytes
        // in UTF-8, would be seen as two characters here, and its row would never match. The size
        // goes along for the same reason as in from_utf8().
        if (code ==
            QLatin1StringView(entry.code.data(), static_cast<qsizetype>(entry.code.size()))) {
            // The language comes from the row itself, so this search would hold even if the rows
            // stood in another order. The lookups by number would not.
            return entry.language;
        }
    }
    // An unknown code is a normal outcome and not an error, for example when the text was edited
    // by hand. No language is chosen here in its place; what to fall back on is up to the caller.
    return std::nullopt;
}

// The caption as it stands in the table, with placeholders still in it: for capo the English
// result holds "%1", and the caller fills in the fret with arg(). Texts with several placeholders,
// such as loss_question with %1 to %4, are numbered so that a translation can change their order;
// the arguments are therefore passed by number and not by their place in the sentence. Line breaks
// in a text are part of it as well.
QString text(Language language, TextKey key) {
    // Two steps by position: first the row of the language, then the place of the key. Example: en
    // is 1 and open is 3, so this reads LANGUAGES[1].texts[3], "OPEN TEXT FILE". Neither step
    // checks its range, as operator[] of std::array does not. The table is complete, so there is
    // no fallback to another language and no empty result to deal with.
    return from_utf8(LANGUAGES[index_of(language)].texts[index_of(key)].utf8);
}

// The name of a language in that language itself, so it does not depend on the language the window
// is in, and readers can find their own even when they cannot read the rest. These names stand
// outside the table, so table_is_complete() does not see them: a new language needs a case here as
// well.
QString language_name(Language language) {
    // Without a default on purpose to keep: compilers that warn about enumerators missing from a
    // switch can then point at a language that has no case yet. A default would silence that
    // warning.
    switch (language) {
    case Language::nl:
        // QStringLiteral puts the text into the program as finished UTF-16, so unlike the texts of
        // the table it needs no decoding when called. The accented names below need this file to
        // be read as UTF-8, just as the table does.
        return QStringLiteral("Nederlands");
    case Language::en:
        return QStringLiteral("English");
    case Language::de:
        return QStringLiteral("Deutsch");
    case Language::fr:
        return QStringLiteral("Français");
    case Language::es:
        return QStringLiteral("Español");
    case Language::it:
        return QStringLiteral("Italiano");
    case Language::pt_BR:
        // Names the country because the texts of this row are Brazilian Portuguese, as the code
        // "pt_BR" says. Should another kind of Portuguese be added, the two names would still
        // differ in a list.
        return QStringLiteral("Português (Brasil)");
    }
    // Reached when a language has a row in the table but no case above; its code is then shown as
    // a name that is at least recognisable. Without this line the function would end without a
    // value, which is undefined behaviour. It is no help for a number outside the enumeration,
    // since language_code() indexes the table with it.
    return language_code(language);
}

// Makes a label such as "Lines:" usable where a colon would be out of place, so that the table
// needs no second text for it. The caption is taken by value, so the caller's string stays as it
// was. A caption without a colon comes back with only the white space around it removed, and an
// empty one stays empty.
QString without_colon(QString caption) {
    // Has to come before the test for the colon: in "Lines: " the last character is a space, and
    // the colon in front of it would be missed.
    caption = caption.trimmed();
    // Looks at the end only, so a colon within the caption is kept: "Capo: fret 2" stays whole.
    // Just the ordinary colon counts; the wide form used in some East Asian texts is another
    // character and would stay.
    if (caption.endsWith(u':')) {
        // Takes off a single character, so of two colons at the end one is left. A caption that is
        // nothing but ":" becomes empty, which is fine for the line below.
        caption.chop(1);
    }
    // The second trim is for French, which puts a space before the colon: "Lignes :" becomes
    // "Lignes " above and "Lignes" here. It works for a no-break space too, as trimmed() counts
    // that as white space. For "Lines:" there is nothing left to remove.
    return caption.trimmed();
}

} // namespace lirovan
