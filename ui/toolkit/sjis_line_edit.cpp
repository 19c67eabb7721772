/*
 * Ties a line edit to SjisText, so bytes that were set and left unedited read back unchanged.
 */
#include "sjis_line_edit.h"

namespace kuravel::ui {

SjisLineEdit::SjisLineEdit(QWidget* parent) : QLineEdit(parent) {}

void SjisLineEdit::setSjisText(std::string_view bytes) {
    setText(text_.show(bytes));
}

std::optional<std::string> SjisLineEdit::sjisText() const {
    return text_.bytesOf(text());
}

}  // namespace kuravel::ui
