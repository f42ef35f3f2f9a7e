/*
 * Finds what a save would turn into question marks and lets the user decide beforehand.
 * encoding_after_asking leads: cp1252_loss counts the lost characters, and loss_question_text says
 * where the first is, with as_cp1252 showing its line.
 */
#include "cp1252_loss.h"

#include "write/encode.h"

namespace lirovan {

Cp1252Line as_cp1252(const QString& line) {
    const QList<qsizetype> lost = cp1252_unencodable(line);
    if (lost.isEmpty()) {
        return {line, {}};
    }
    Cp1252Line shown;
    qsizetype from = 0;
    // Relies on ascending positions that name a surrogate pair by its first half. For an a, an
    // emoji and a b, the loss is at 1: the text becomes a?b with mark 1, and from moves to 3.
    for (const qsizetype at : lost) {
        shown.text += QStringView(line).mid(from, at - from);
        shown.marks.append(shown.text.size());
        shown.text += QLatin1Char('?');
        const bool pair =
            line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate();
        from = at + (pair ? 2 : 1);
    }
    shown.text += QStringView(line).mid(from);
    return shown;
}

std::optional<Cp1252Loss> cp1252_loss(const QStringList& lines, const QString& encoding) {
    const EncodedOutput encoded = encode_output_checked(lines, encoding);
    if (encoded.replaced == 0) {
        return std::nullopt;
    }
    return Cp1252Loss{encoded.replaced, encoded.first_replaced_line};
}

QString loss_question_text(Language language, const Cp1252Loss& loss, const QStringList& lines,
                           int lines_per_page) {
    const qsizetype index = loss.first_line - 1;
    const qsizetype page = index / lines_per_page + 1;
    const qsizetype line = index % lines_per_page + 1;
    const QString written = index < lines.size() ? as_cp1252(lines[index]).text : QString();
    // A single arg call fills all four places in one pass, so a %1 in the song's own line stays as
    // it is.
    return text(language, TextKey::loss_question)
        .arg(QString::number(loss.count), QString::number(page),
             QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0')), written);
}

std::optional<QString> encoding_after_asking(Dialogs& dialogs, QWidget* parent, Language language,
                                             const QStringList& lines, int lines_per_page,
                                             const QString& encoding) {
    const std::optional<Cp1252Loss> loss = cp1252_loss(lines, encoding);
    if (!loss) {
        return encoding;
    }
    LossQuestion question;
    question.title = text(language, TextKey::title);
    question.text = loss_question_text(language, *loss, lines, lines_per_page);
    question.utf8_caption = text(language, TextKey::loss_utf8);
    question.replace_caption = text(language, TextKey::loss_replace);
    switch (dialogs.ask_loss(parent, question)) {
    case LossChoice::save_utf8:
        return QStringLiteral("utf-8");
    case LossChoice::save_replaced:
        return encoding;
    // Leaves the switch for the empty result, which tells the caller not to save.
    case LossChoice::cancel:
        break;
    }
    return std::nullopt;
}

} // namespace lirovan
