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

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(shown(texts::kAboutCaption));
    setFont(systemFont(16));
    setFixedSize(350, 250);

    panel = new BevelPanel(this);
    panel->setGeometry(14, 18, 319, 179);
    picture = new QLabel(panel);
    picture->setGeometry(14, 14, 110, 96);
    picture->setPixmap(QPixmap(QStringLiteral(":/kuravel/about.xpm")));
    picture->setScaledContents(true);
    productNameLabel = new QLabel(shown(texts::kProductName), panel);
    productNameLabel->setGeometry(149, 27, 153, 24);
    versionLabel = new QLabel(shown(texts::kVersion), panel);
    versionLabel->setGeometry(153, 68, 104, 24);
    copyrightLabel = new QLabel(shown(texts::kCopyright), panel);
    copyrightLabel->setGeometry(14, 139, 288, 24);

    okButton = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    okButton->setGeometry(112, 208, 113, 33);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent* event) {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    okButton->setFocus();
    QDialog::showEvent(event);
}

}  // namespace kuravel::ui
