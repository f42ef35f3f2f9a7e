#include "texts.h"

#include <string_view>

namespace lirovan {

namespace {

struct Text {
    TextKey key;
    std::string_view utf8;
};

struct LanguageTexts {
    Language language;
    std::string_view code;
    std::array<Text, TEXT_KEY_COUNT> texts;
};

constexpr std::size_t index_of(Language language) {
    return static_cast<std::size_t>(language);
}
constexpr std::size_t index_of(TextKey key) {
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
            {TextKey::transpose, "Transponeren:"},
            {TextKey::capo, "Capo op fret %1: deze akkoorden zijn gitaargrepen."},
            {TextKey::sounding, "TOON KLINKENDE AKKOORDEN"},
            {TextKey::chord_names, "Akkoordnamen:"},
            {TextKey::names_letters, "Letters (C, Am, G7)"},
            {TextKey::names_extended, "Letters, uitgebreid (A7sus4, C6/9)"},
            {TextKey::names_german, "Duits (H, en B voor bes)"},
            {TextKey::names_latin, "Latijns (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Transpose:"},
            {TextKey::capo, "Capo on fret %1: these chords are guitar shapes."},
            {TextKey::sounding, "SHOW SOUNDING CHORDS"},
            {TextKey::chord_names, "Chord names:"},
            {TextKey::names_letters, "Letters (C, Am, G7)"},
            {TextKey::names_extended, "Letters, extended (A7sus4, C6/9)"},
            {TextKey::names_german, "German (H, and B for B flat)"},
            {TextKey::names_latin, "Latin (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Transponieren:"},
            {TextKey::capo, "Kapodaster im %1. Bund: Diese Akkorde sind Gitarrengriffe."},
            {TextKey::sounding, "KLINGENDE AKKORDE ZEIGEN"},
            {TextKey::chord_names, "Akkordnamen:"},
            {TextKey::names_letters, "Buchstaben, international (C, Am, G7)"},
            {TextKey::names_extended, "Buchstaben, erweitert (A7sus4, C6/9)"},
            {TextKey::names_german, "Deutsch (H, und B für Bb)"},
            {TextKey::names_latin, "Romanisch (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Transposer :"},
            {TextKey::capo, "Capodastre en case %1 : ces accords sont des doigtés de guitare."},
            {TextKey::sounding, "AFFICHER LES ACCORDS RÉELS"},
            {TextKey::chord_names, "Noms d'accords :"},
            {TextKey::names_letters, "Lettres (C, Am, G7)"},
            {TextKey::names_extended, "Lettres, étendues (A7sus4, C6/9)"},
            {TextKey::names_german, "Allemande (H, et B pour si bémol)"},
            {TextKey::names_latin, "Latine (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Transportar:"},
            {TextKey::capo, "Cejilla en el traste %1: estos acordes son posiciones de guitarra."},
            {TextKey::sounding, "MOSTRAR LOS ACORDES REALES"},
            {TextKey::chord_names, "Nombres de acordes:"},
            {TextKey::names_letters, "Letras (C, Am, G7)"},
            {TextKey::names_extended, "Letras, ampliadas (A7sus4, C6/9)"},
            {TextKey::names_german, "Alemana (H, y B para si bemol)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Trasposizione:"},
            {TextKey::capo, "Capotasto al %1° tasto: questi accordi sono posizioni per chitarra."},
            {TextKey::sounding, "MOSTRA GLI ACCORDI REALI"},
            {TextKey::chord_names, "Nomi degli accordi:"},
            {TextKey::names_letters, "Lettere (C, Am, G7)"},
            {TextKey::names_extended, "Lettere, estese (A7sus4, C6/9)"},
            {TextKey::names_german, "Tedesca (H, e B per si bemolle)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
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
            {TextKey::transpose, "Transpor:"},
            {TextKey::capo, "Capotraste na %1ª casa: estes acordes são posições de violão."},
            {TextKey::sounding, "MOSTRAR OS ACORDES REAIS"},
            {TextKey::chord_names, "Nomes dos acordes:"},
            {TextKey::names_letters, "Letras (C, Am, G7)"},
            {TextKey::names_extended, "Letras, estendidas (A7sus4, C6/9)"},
            {TextKey::names_german, "Alemã (H, e B para si bemol)"},
            {TextKey::names_latin, "Latina (Do, Lam, Sol7)"},
        }}},
}};

static_assert(index_of(Language::pt_BR) + 1 == LANGUAGE_COUNT,
              "Language and LANGUAGE_COUNT differ");
static_assert(index_of(TextKey::names_latin) + 1 == TEXT_KEY_COUNT,
              "TextKey and TEXT_KEY_COUNT differ");

// A missing row leaves a value-initialised entry behind: key 0 and an empty text.
constexpr bool table_is_complete() {
    for (std::size_t l = 0; l < LANGUAGE_COUNT; ++l) {
        if (index_of(LANGUAGES[l].language) != l || LANGUAGES[l].code.empty()) {
            return false;
        }
        for (std::size_t k = 0; k < TEXT_KEY_COUNT; ++k) {
            const Text& entry = LANGUAGES[l].texts[k];
            if (index_of(entry.key) != k || entry.utf8.empty()) {
                return false;
            }
        }
    }
    return true;
}
static_assert(table_is_complete(), "every language needs every text, in key order");

QString from_utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

const std::array<Language, LANGUAGE_COUNT>& all_languages() {
    static constexpr std::array<Language, LANGUAGE_COUNT> order = {
        Language::nl, Language::en, Language::de,   Language::fr,
        Language::es, Language::it, Language::pt_BR};
    return order;
}

const std::array<Language, LANGUAGE_COUNT>& language_list_order() {
    static constexpr std::array<Language, LANGUAGE_COUNT> order = {
        Language::en, Language::nl, Language::de,   Language::fr,
        Language::es, Language::it, Language::pt_BR};
    return order;
}

QString language_code(Language language) {
    return from_utf8(LANGUAGES[index_of(language)].code);
}

std::optional<Language> language_from_code(QStringView code) {
    for (const LanguageTexts& entry : LANGUAGES) {
        if (code ==
            QLatin1StringView(entry.code.data(), static_cast<qsizetype>(entry.code.size()))) {
            return entry.language;
        }
    }
    return std::nullopt;
}

QString text(Language language, TextKey key) {
    return from_utf8(LANGUAGES[index_of(language)].texts[index_of(key)].utf8);
}

} // namespace lirovan
