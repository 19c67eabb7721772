/*
 * Builds the status window at fixed positions and passes a run's progress and result message on to
 * it. The constructor puts the window's own host_ into the shared RunState, and BitBtn1Click fills
 * that state from the main window's choice.
 */
#include "result_form.h"

#include <QLabel>
#include <QPushButton>

#include "../main/main_form.h"
#include "../toolkit/fonts.h"
#include "../toolkit/form_geometry.h"
#include "../toolkit/frames.h"
#include "../toolkit/gauge.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/message_box.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "run_driver.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

// Every label is 24 pixels high and does not wrap, so a text longer than the given width is cut
// off.
QLabel* fixedLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 24);
    label->setWordWrap(false);
    return label;
}

}  // namespace

void StatusRunHost::setProgress(int percent) {
    form_.Gauge1->setProgress(percent);
}

void StatusRunHost::showResult(std::string_view sjisMessage) {
    showMessage(&form_, codec::fromCp932(sjisMessage));
}

// Qt::Window makes this a window of its own even when it has a parent.
TResultForm::TResultForm(RunState& state, const Forms& forms, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), forms_(forms), host_(*this) {
    setWindowTitle(shown(texts::kResultCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 266, 112, 469, 308);

    Bevel1 = new TBevel(this);
    Bevel1->setGeometry(12, 9, 437, 80);
    Label1 = fixedLabel(this, shown(texts::kLogFileName), 20, 19, 140);
    Label2 = fixedLabel(this, QString(), 20, 53, 285);
    Bevel2 = new TBevel(this);
    Bevel2->setGeometry(12, 100, 437, 80);
    Label3 = fixedLabel(this, shown(texts::kOutFileName), 20, 108, 140);
    Label4 = fixedLabel(this, QString(), 20, 142, 285);
    Gauge1 = new TGauge(this);
    Gauge1->setGeometry(12, 188, 437, 29);
    BitBtn2 = new QPushButton(glyphs::closedDoor(), shown(texts::kClose), this);
    BitBtn2->setGeometry(360, 235, 89, 33);

    // The state now points at a member of this window, so the window has to outlive any use of
    // that pointer.
    state_.host = &host_;
}

void TResultForm::BitBtn1Click() {
    const TMainForm* main = forms_.MainForm;
    const std::optional<std::string> netName = main->chosenNetName();
    // Without a name that CP932 can hold, SetUpRun is not called and state_ keeps its former
    // contents.
    if (!netName)
        return;
    SetUpRun(state_, main->destinations().list(), *netName);
}

}  // namespace kuravel::ui
