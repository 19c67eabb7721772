#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

#include "sjis_text.h"

namespace kuravel::ui {

// An edit box whose text the program sets and reads as Shift-JIS bytes.
class SjisLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit SjisLineEdit(QWidget* parent = nullptr);

    void setSjisText(std::string_view bytes);
    // The text as Shift-JIS, or nothing when it holds a character CP932
    // cannot hold.
    std::optional<std::string> sjisText() const;

  private:
    SjisText text_;
};

}  // namespace kuravel::ui
