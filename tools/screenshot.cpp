// Draws the main window offscreen with a song loaded and writes it as a PNG, so that the
// picture in the README can be made again on any machine, without a desktop.
//
// Usage: lirovan-screenshot [--display-view] SONG_FILE OUTPUT_PNG [LANGUAGE] [WIDTHxHEIGHT | min]
//
// LANGUAGE is a code of the language list ("nl" when left out); the size is the window's
// (its first size when left out, "min" for its minimum size in that language). SONG_FILE may
// be several songs joined as a search path is (":", on Windows ";"): the window then holds
// them as a numbered set, its first song shown with the sounding chords.
// With --display-view the preview shows one page as the keyboard's display does.

#include "app.h"
#include "dialogs.h"
#include "display_view.h"
#include "lines_spin_box.h"
#include "set_list_panel.h"
#include "theme.h"
#include "window_size.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Answers the open dialog with the song; any message box means the picture is wrong.
class ScriptedDialogs : public lirovan::Dialogs {
public:
    explicit ScriptedDialogs(QStringList songs) : songs_(std::move(songs)) {}

    bool failed = false;

    std::optional<QString> open_file_name(QWidget*, const lirovan::FileRequest&) override {
        return songs_.value(0);
    }
    QStringList open_file_names(QWidget*, const lirovan::FileRequest&) override { return songs_; }
    std::optional<QString> save_file_name(QWidget*, const lirovan::FileRequest&) override {
        return std::nullopt;
    }
    void information(QWidget*, const QString&, const QString& text) override { report(text); }
    void error(QWidget*, const QString&, const QString& text) override { report(text); }
    bool open_url(const QUrl&) override { return true; }
    lirovan::LossChoice ask_loss(QWidget*, const lirovan::LossQuestion&) override {
        return lirovan::LossChoice::cancel;
    }

private:
    void report(const QString& text) {
        failed = true;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }

    QStringList songs_;
};

// The fonts the window asks for, from the files of fonts-dejavu-core, which ./dev installs:
// whatever other fonts a machine has, the picture comes out the same.
bool load_known_fonts() {
    const QDir folder(QStringLiteral(LIROVAN_SCREENSHOT_FONT_DIR));
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                             "DejaVuSansMono-Bold.ttf"}) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        if (QFontDatabase::addApplicationFont(file) < 0) {
            std::fprintf(stderr, "Cannot load %s (install fonts-dejavu-core)\n", qPrintable(file));
            return false;
        }
    }
    // Widgets without a font of their own take the application's, the platform's default.
    QFont standard = QApplication::font();
    standard.setFamilies({QStringLiteral("DejaVu Sans")});
    QApplication::setFont(standard);
    return true;
}

// A font that the window lists before DejaVu (Segoe UI, Consolas) would win where installed.
bool draws_with(const QFont& font, const QString& family) {
    const QString used = QFontInfo(font).family();
    if (used != family) {
        std::fprintf(stderr,
                     "The window would draw with %s, not %s: the picture would differ "
                     "from the one made elsewhere\n",
                     qPrintable(used), qPrintable(family));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool display_view = arguments.removeAll(QStringLiteral("--display-view")) > 0;
    const std::optional<lirovan::Language> language =
        lirovan::language_from_code(arguments.value(3, QStringLiteral("nl")));
    const QString size_argument = arguments.value(4);
    const QStringList size_parts = size_argument.split(QLatin1Char('x'));
    const bool size_ok =
        size_argument.isEmpty() || size_argument == QStringLiteral("min") ||
        (size_parts.size() == 2 && size_parts[0].toInt() > 0 && size_parts[1].toInt() > 0);
    if (arguments.size() < 3 || arguments.size() > 5 || !language || !size_ok) {
        std::fprintf(stderr, "Usage: lirovan-screenshot [--display-view] SONG_FILE OUTPUT_PNG "
                             "[LANGUAGE] [WIDTHxHEIGHT|min]\n");
        return 2;
    }
    if (!load_known_fonts() || !draws_with(lirovan::ui_font(10), QStringLiteral("DejaVu Sans")) ||
        !draws_with(lirovan::mono_font(11), QStringLiteral("DejaVu Sans Mono"))) {
        return 1;
    }
    // A settings folder of its own: the picture shows the defaults, not this user's choices.
    QTemporaryDir settings_home;
    if (!settings_home.isValid()) {
        std::fprintf(stderr, "No temporary folder for the settings\n");
        return 1;
    }
    qputenv("LOCALAPPDATA", QFile::encodeName(settings_home.path()));

    // Opened by bare names, so that the picture shows no folder of this machine.
    const QStringList given = arguments.at(1).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    const QFileInfo song(given.value(0));
    const QString output = QFileInfo(arguments.at(2)).absoluteFilePath();
    QStringList songs;
    for (const QString& path : given) {
        songs.append(
            QDir(song.absolutePath()).relativeFilePath(QFileInfo(path).absoluteFilePath()));
    }
    QDir::setCurrent(song.absolutePath());
    ScriptedDialogs dialogs(songs);
    lirovan::LirovanApp window(dialogs);
    // Six lines per page: the worked example's layout, with a gold header on every page.
    window.lines_spin->setValue(6);
    window.open_file();
    if (songs.size() > 1) {
        window.set_list_panel->number_check->setChecked(true);
        window.use_sounding_chords();
    }
    if (*language != window.language) {
        window.language_combo->setCurrentText(lirovan::language_code(*language));
        window.change_language();
    }
    if (display_view) {
        window.toggle_display_view();
        window.display_view->show_page(1); // a page of the song itself, past its title
    }
    window.show();
    QApplication::processEvents();
    if (size_argument == QStringLiteral("min")) {
        window.resize(window.minimumSize());
    } else if (!size_argument.isEmpty()) {
        window.resize(size_parts[0].toInt(), size_parts[1].toInt());
    } else {
        // The first size on a screen with room for it, whatever this machine's screen is.
        window.resize(lirovan::FIRST_WINDOW.expandedTo(window.minimumSize()));
    }
    // Layouts settle a level at a time; the display view fits its font to the room it gets.
    for (int pass = 0; pass < 5; ++pass) {
        QApplication::processEvents();
    }
    // The picture shows the window, not where the keyboard happens to be.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    if (dialogs.failed || !window.result) {
        return 1;
    }

    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!window.grab().save(output, "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
