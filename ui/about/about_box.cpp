#include "about_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "../toolkit/fonts.h"
#include "../toolkit/frames.h"
#include "../toolkit/glyphs.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(shown(texts::kAboutCaption));
    setFont(systemFont(16));
    setFixedSize(350, 250);

    Panel1 = new TPanel(this);
    Panel1->setGeometry(14, 18, 319, 179);
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(14, 14, 110, 96);
    ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/kuravel/about.xpm")));
    ProgramIcon->setScaledContents(true);
    ProductName = new QLabel(shown(texts::kProductName), Panel1);
    ProductName->setGeometry(149, 27, 153, 24);
    Version = new QLabel(shown(texts::kVersion), Panel1);
    Version->setGeometry(153, 68, 104, 24);
    Copyright = new QLabel(shown(texts::kCopyright), Panel1);
    Copyright->setGeometry(14, 139, 288, 24);

    OKButton = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    OKButton->setGeometry(112, 208, 113, 33);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    OKButton->setFocus();
    QDialog::showEvent(event);
}

}  // namespace kuravel::ui
