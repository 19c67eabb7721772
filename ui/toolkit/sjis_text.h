#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace kuravel::ui {

// What Qt shows of the program's own Shift-JIS texts (ui_texts.h and the
// like): bytes that are no CP932 character show as U+FFFD.
QString shown(std::string_view sjis);

// What a text control shows of Shift-JIS bytes, and the bytes of what it
// shows. A text left as it was shown gives back the very bytes it was shown
// from, also bytes that are no CP932 character (a name cut inside a double-byte
// character) and so show as U+FFFD. A text the user changed is encoded to
// CP932; nothing when it holds a character CP932 cannot hold.
class SjisText {
  public:
    QString show(std::string_view bytes);
    std::optional<std::string> bytesOf(const QString& shown) const;

  private:
    std::string bytes_;
    QString shown_;
};

}  // namespace kuravel::ui
