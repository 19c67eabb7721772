#include "message_box.h"

#include <string>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "cp932.h"
#include "glyphs.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

QString ok() {
    return codec::fromCp932(texts::kOk);
}

QPixmap iconPixmap(MessageBox::Icon icon) {
    const QStyle::StandardPixmap which = icon == MessageBox::Icon::Warning
                                             ? QStyle::SP_MessageBoxWarning
                                             : QStyle::SP_MessageBoxCritical;
    const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return QApplication::style()->standardIcon(which).pixmap(size, size);
}

}  // namespace

MessageBox::MessageBox(QWidget* parent, const QString& title, Icon icon, const QString& text,
                       const QStringList& buttons, int defaultButton, int escapeButton)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      text_(text),
      icon_(icon),
      answer_(escapeButton),
      escapeButton_(escapeButton) {
    setWindowTitle(title);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    if (icon != Icon::None) {
        auto* picture = new QLabel(this);
        picture->setPixmap(iconPixmap(icon));
        grid->addWidget(picture, 0, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    grid->addWidget(label, 0, 1, Qt::AlignVCenter);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i), this);
        button->setMinimumWidth(89);
        if (buttons.at(i) == ok())
            button->setIcon(glyphs::ok());
        button->setAutoDefault(false);
        button->setDefault(i == defaultButton);
        connect(button, &QPushButton::clicked, this, [this, i] {
            answer_ = i;
            accept();
        });
        buttons_ << button;
        row->addWidget(button);
    }
    row->addStretch();
    grid->addLayout(row, 1, 0, 1, 2);

    // Sized now, before the window exists, so showing it changes no size.
    grid->activate();
    setFixedSize(sizeHint());
}

int MessageBox::ask() {
    answer_ = escapeButton_;
    exec();
    return answer_;
}

QString applicationTitle() {
    return QStringLiteral("Kuravel");
}

void showMessage(QWidget* parent, const QString& text) {
    MessageBox(parent, applicationTitle(), MessageBox::Icon::None, text, {ok()}, 0, 0).ask();
}

void showErrorReport(QWidget* parent, const QString& text) {
    MessageBox(parent, applicationTitle(), MessageBox::Icon::Error, text, {ok()}, 0, 0).ask();
}

bool confirmWarning(QWidget* parent, const QString& text) {
    MessageBox box(parent, codec::fromCp932(texts::kWarningTitle), MessageBox::Icon::Warning, text,
                   {ok(), codec::fromCp932(texts::kCancel)}, 0, 1);
    return box.ask() == 0;
}

void refuseNotShiftJis(QWidget* parent, std::string_view sjisFieldName) {
    std::string message(texts::kNotShiftJisOpen);
    message += sjisFieldName;
    message += texts::kNotShiftJisClose;
    showMessage(parent, codec::fromCp932(message));
}

}  // namespace kuravel::ui
