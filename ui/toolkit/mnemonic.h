#pragma once

#include <QString>

namespace kuravel::ui {

// A button's caption with its access key, as Japanese captions write it:
// "新規" and 'N' give "新規(&N)", which shows as 新規(N) with the N underlined
// and is pressed by Alt+N. A caption that holds the key's letter itself
// ("About") underlines that letter instead.
QString withMnemonic(const QString& caption, char key);

}  // namespace kuravel::ui
