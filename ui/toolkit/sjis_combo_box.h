#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QComboBox>

#include "sjis_text.h"

namespace kuravel::ui {

// A combo box with an editable text and a list of Shift-JIS items. Changing
// the list never changes the text: only the user (typing or choosing an item)
// and setSjisText() do. No completion: the text is what was typed.
class SjisComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit SjisComboBox(QWidget* parent = nullptr);

    void setSjisText(std::string_view bytes);
    // The text as Shift-JIS, or nothing when it holds a character CP932
    // cannot hold.
    std::optional<std::string> sjisText() const;

    // Replaces item index, or adds it at the end when index equals count().
    void setItem(int index, std::string_view bytes);
    void addSjisItem(std::string_view bytes);
    // Empties the list; the text stays.
    void clearItems();

  private:
    template <typename Change>
    void keepingText(Change change);

    SjisText text_;
};

}  // namespace kuravel::ui
