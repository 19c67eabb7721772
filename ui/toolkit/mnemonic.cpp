/*
 * Puts & before the key's first match, whatever its case; without a match it appends the key in
 * brackets.
 */
#include "mnemonic.h"

namespace kuravel::ui {

QString withMnemonic(const QString& caption, char key) {
    const qsizetype at = caption.indexOf(QLatin1Char(key), 0, Qt::CaseInsensitive);
    if (at >= 0)
        return caption.left(at) + QLatin1Char('&') + caption.mid(at);
    return caption + QStringLiteral("(&") + QLatin1Char(key) + QLatin1Char(')');
}

}  // namespace kuravel::ui
