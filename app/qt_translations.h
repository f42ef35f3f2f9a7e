#pragma once

#include "texts.h"

#include <memory>

class QTranslator;

namespace lirovan {

// Qt's own texts (file dialog, message-box buttons, context menus) in the interface
// language. Without the translation files Qt speaks English, as it would anyway.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the earlier language's texts; false when no file for this one was found.
    bool use(Language language);

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace lirovan
