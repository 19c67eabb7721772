/*
 * A line edit that exchanges its content as Shift-JIS bytes, converted through text_ both ways.
 */
#include "edit_box.h"

namespace kuravel::ui {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::setSjisText(std::string_view bytes) {
    setText(text_.show(bytes));
}

std::optional<std::string> TEdit::sjisText() const {
    return text_.bytesOf(text());
}

}  // namespace kuravel::ui
