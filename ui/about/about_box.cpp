#include "about_box.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/layout.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

constexpr int kClientWidth = 350;
constexpr int kClientHeight = 300;

// The picture and the three texts lie on the panel; the list file's line
// and OK on the window.
constexpr ControlPlace kControls[] = {
    {"panel", 14, 18, 319, 179},
    {"picture", 14, 14, 110, 96},
    {"productNameLabel", 149, 27, 153, 24},
    {"versionLabel", 153, 68, 104, 24},
    {"copyrightLabel", 14, 139, 288, 24},
    {"listFileLabel", 14, 202, 319, 50},
    {"okButton", 112, 258, 113, 33},
};

}  // namespace

AboutBox::AboutBox(const QString& listFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(shown(texts::kAboutCaption));
    setFont(systemFont(16));

    // A raised panel in a sunken border.
    panel_ = named(new QFrame(this), "panel");
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setLineWidth(1);
    panel_->setMidLineWidth(1);
    picture_ = named(new QLabel(panel_), "picture");
    picture_->setPixmap(QPixmap(QStringLiteral(":/kuravel/about.xpm")));
    picture_->setScaledContents(true);
    productNameLabel_ = named(new QLabel(shown(texts::kProductName), panel_), "productNameLabel");
    versionLabel_ = named(new QLabel(shown(texts::kVersion), panel_), "versionLabel");
    copyrightLabel_ = named(new QLabel(shown(texts::kCopyright), panel_), "copyrightLabel");

    // The caption on one line, the path below it, shortened in its middle
    // when it is longer than the line; the whole path is its tool tip.
    listFileLabel_ = named(new QLabel(this), "listFileLabel");
    const QFontMetrics metrics(font());
    listFileLabel_->setText(shown(texts::kListFileCaption) + QLatin1Char('\n') +
                            metrics.elidedText(listFile, Qt::ElideMiddle, 319));
    listFileLabel_->setToolTip(listFile);
    listFileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    okButton_ = named(new QPushButton(glyphs::ok(), shown(texts::kOk), this), "okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    placeControls(this, kControls);
    setFixedSize(kClientWidth, kClientHeight);
}

void AboutBox::showEvent(QShowEvent* event) {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    okButton_->setFocus();
    QDialog::showEvent(event);
}

}  // namespace kuravel::ui
