/*
 * Installs Qt's own translation for one language at a time. The object owns the installed
 * translator, so switching language and destroying the object both take it out of the application
 * before it is freed.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace lirovan {

namespace {

// Qt's own folder first; beside the program where the Windows deployment puts them.
QStringList translation_folders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

} // namespace

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

bool QtTranslations::use(Language language) {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString code = language_code(language);
    for (const QString& folder : translation_folders()) {
        // The folders are tried in order and the first file that loads ends the search; with none,
        // translator_ stays null and the unused translator is freed.
        if (translator->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(translator.get());
            translator_ = std::move(translator);
            return true;
        }
    }
    return false;
}

} // namespace lirovan
