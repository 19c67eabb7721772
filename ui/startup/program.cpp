/*
 * Claims the destination list before building the main window on it; when the claim fails, the
 * constructor keeps only a message, and exec() shows that instead of running the event loop.
 */
#include "program.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "../main/list_file_location.h"
#include "../main/main_window.h"
#include "../toolkit/message_box.h"
#include "cp932.h"
#include "destination_list.h"
#include "installed_files.h"

namespace kuravel::ui {

Program::Program(const std::filesystem::path& executablePath) {
    const std::filesystem::path configFolder =
        codec::pathFromText(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    const std::filesystem::path listFile = listFileLocation(executablePath, configFolder);
    if (!claim_.claim(listFile)) {
        secondCopyMessage_ = window_logic::SecondCopyMessage(listFile);
        return;
    }
    mainWindow_ = std::make_unique<MainWindow>(listFile, findHelpFile(executablePath));
    QObject::connect(mainWindow_.get(), &MainWindow::closed, mainWindow_.get(),
                     [] { QCoreApplication::exit(0); });
}

// Defined here, where MainWindow is a complete type, as unique_ptr needs in order to delete it.
// The window is destroyed before claim_, which is declared first.
Program::~Program() = default;

int Program::exec() {
    if (!mainWindow_) {
        showMessage(nullptr, QString::fromStdString(secondCopyMessage_));
        return 0;
    }
    mainWindow_->show();
    return QCoreApplication::exec();
}

}  // namespace kuravel::ui
