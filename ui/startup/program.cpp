#include "program.h"

#include <QCoreApplication>

#include "../about/about_box.h"
#include "../destination/destination_dialog.h"
#include "../folder/folder_chooser.h"
#include "../main/main_window.h"
#include "../status/status_window.h"

namespace kuravel::ui {

Program::Program(const std::filesystem::path& executablePath) {
    mainForm_ = std::make_unique<MainWindow>(forms_, executablePath);
    forms_.mainWindow = mainForm_.get();
    // The other windows belong to the main window and go with it.
    forms_.destinationDialog = new DestinationDialog(forms_, forms_.mainWindow);
    forms_.folderChooser = new FolderChooser(forms_.mainWindow);
    forms_.statusWindow = new StatusWindow(forms_, forms_.mainWindow);
    forms_.aboutBox = new AboutBox(forms_.mainWindow);

    QObject::connect(forms_.mainWindow, &MainWindow::closed, forms_.mainWindow,
                     [] { QCoreApplication::exit(0); });
}

Program::~Program() = default;

int Program::exec() {
    forms_.mainWindow->show();
    return QCoreApplication::exec();
}

}  // namespace kuravel::ui
