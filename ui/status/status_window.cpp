#include "status_window.h"

#include <QLabel>
#include <QPushButton>

#include "../main/main_window.h"
#include "../toolkit/fonts.h"
#include "../toolkit/form_geometry.h"
#include "../toolkit/frames.h"
#include "../toolkit/gauge.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/message_box.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "destination_settings.h"
#include "run_messages.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

QLabel* fixedLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 24);
    label->setWordWrap(false);
    return label;
}

}  // namespace

void StatusRunHost::progress(int percent) {
    form_.gauge->setProgress(percent);
}

StatusWindow::StatusWindow(const Forms& forms, QWidget* parent)
    : QWidget(parent, Qt::Window), forms_(forms), host_(*this) {
    setWindowTitle(shown(texts::kResultCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 266, 112, 469, 308);

    logFileFrame = new SunkenFrame(this);
    logFileFrame->setGeometry(12, 9, 437, 80);
    logFileCaption = fixedLabel(this, shown(texts::kLogFileName), 20, 19, 140);
    logFileLabel = fixedLabel(this, QString(), 20, 53, 285);
    scriptFileFrame = new SunkenFrame(this);
    scriptFileFrame->setGeometry(12, 100, 437, 80);
    scriptFileCaption = fixedLabel(this, shown(texts::kOutFileName), 20, 108, 140);
    scriptFileLabel = fixedLabel(this, QString(), 20, 142, 285);
    gauge = new Gauge(this);
    gauge->setGeometry(12, 188, 437, 29);
    closeButton = new QPushButton(glyphs::closedDoor(), shown(texts::kClose), this);
    closeButton->setGeometry(360, 235, 89, 33);
}

void StatusWindow::runForwarding(const std::filesystem::path& logFile) {
    const MainWindow* main = forms_.mainWindow;
    const std::optional<std::string> netName = main->chosenNetName();
    if (!netName)
        return;
    previous_.logFile = logFile;
    const RunSettings settings =
        SettingsForDestination(main->destinations().list(), *netName, previous_);
    const RunResult result = Run(settings, host_);
    previous_ = settings;
    showMessage(this, QString::fromStdString(ResultText(result)));
}

}  // namespace kuravel::ui
