/*
 * Keeps two views of each text in step: the string Qt displays and the Shift-JIS bytes behind it.
 * List rows carry their bytes as item data, and choosing a row passes them through text_, so that
 * an unedited text reads back byte for byte. Changes to the list run inside keepingText(), which
 * puts the edit text back afterwards.
 */
#include "sjis_combo_box.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

#include "cp932.h"

namespace kuravel::ui {

namespace {

// Must stay Qt::UserRole: addItem() stores its second argument under that role, and the
// textActivated handler reads the bytes from here.
constexpr int kBytesRole = Qt::UserRole;

QByteArray toByteArray(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

SjisComboBox::SjisComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // A chosen item brings its own bytes, so a name that is no clean CP932
    // still finds its row.
    connect(this, &QComboBox::textActivated, this, [this](const QString&) {
        const QByteArray bytes = itemData(currentIndex(), kBytesRole).toByteArray();
        lineEdit()->setText(text_.show(std::string_view(bytes.constData(), bytes.size())));
    });
}

void SjisComboBox::setSjisText(std::string_view bytes) {
    setEditText(text_.show(bytes));
}

std::optional<std::string> SjisComboBox::sjisText() const {
    return text_.bytesOf(currentText());
}

template <typename Change>
void SjisComboBox::keepingText(Change change) {
    // Qt selects the first item added to an empty list, which overwrites the edit text, so the
    // text is copied before the change.
    const QString text = currentText();
    const bool blocked = blockSignals(true);
    change();
    // Deselecting empties the edit text, so this has to come before the text is restored.
    setCurrentIndex(-1);
    setEditText(text);
    blockSignals(blocked);
}

void SjisComboBox::setItem(int index, std::string_view bytes) {
    keepingText([&] {
        const QString shown = codec::fromCp932(bytes);
        if (index >= count()) {
            addItem(shown, toByteArray(bytes));
        } else {
            setItemText(index, shown);
            setItemData(index, toByteArray(bytes), kBytesRole);
        }
    });
}

void SjisComboBox::addSjisItem(std::string_view bytes) {
    keepingText([&] { addItem(codec::fromCp932(bytes), toByteArray(bytes)); });
}

void SjisComboBox::clearItems() {
    keepingText([&] { clear(); });
}

}  // namespace kuravel::ui
