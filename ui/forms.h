#pragma once

namespace kuravel::ui {

class MainWindow;
class DestinationDialog;
class FolderChooser;
class StatusWindow;
class AboutBox;

// The program's five windows, created once at start-up in this order and
// living until the end. A window reaches the others through here; a pointer
// is set once its window exists, so the main window's creation sees none of
// the others.
struct Forms {
    MainWindow* mainWindow = nullptr;
    DestinationDialog* destinationDialog = nullptr;
    FolderChooser* folderChooser = nullptr;
    StatusWindow* statusWindow = nullptr;
    AboutBox* aboutBox = nullptr;
};

}  // namespace kuravel::ui
