#include "message_box.h"

#include <string>

#include <QMessageBox>
#include <QPushButton>

#include "cp932.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

void showWithOk(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(codec::fromCp932(texts::kOk), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

QString applicationTitle() {
    return QStringLiteral("Kuravel");
}

void showMessage(QWidget* parent, const QString& text) {
    showWithOk(parent, QMessageBox::NoIcon, text);
}

void showErrorReport(QWidget* parent, const QString& text) {
    showWithOk(parent, QMessageBox::Critical, text);
}

bool confirmWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, codec::fromCp932(texts::kWarningTitle), text,
                    QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(codec::fromCp932(texts::kOk), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(codec::fromCp932(texts::kCancel), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

void refuseNotShiftJis(QWidget* parent, std::string_view sjisFieldName) {
    std::string message(texts::kNotShiftJisOpen);
    message += sjisFieldName;
    message += texts::kNotShiftJisClose;
    showMessage(parent, codec::fromCp932(message));
}

}  // namespace kuravel::ui
