#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "about_box.h"
#include "destination_dialog.h"
#include "destination_list.h"
#include "file_chooser.h"
#include "help_window.h"
#include "run.h"
#include "run_start.h"
#include "status_window.h"
#include "window.h"

namespace kuravel::win32ui {

// The main window: on the left the log file and the destination of a run and
// its Start button, on the right the destination list with New, Edit and
// Delete. It owns the program's other windows; closing it ends the program.
class MainWindow : public Window {
  public:
    // Creates the windows and loads the destination list from listFile; the
    // help file is helpFile.
    MainWindow(std::filesystem::path listFile, std::filesystem::path helpFile);
    void show(int how);

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void createControls();
    void layOut(int width, int height);
    void onCommand(int id);
    LRESULT onNotify(const NMHDR& header);

    void loadDestinations();
    // Writes the list file; false, after telling the user, when it failed.
    bool saveDestinations();
    void browseForLog();
    void addDestination();
    void editDestination();
    void deleteDestination();
    // The destination list's menu at the screen point at (-1, -1 when
    // it is asked for by the keyboard), and its entry.
    void showDestinationMenu(LPARAM at);
    void rebuildHistory();
    void startForwarding();
    void forward(const window_logic::RunPlan& plan);
    void takeNetNameOf(int row);
    // While a run goes on, the window takes no input but its close box,
    // which asks the run to stop.
    void setRunning(bool running);

    // The grid row of the highlighted destination (1 for the first), or 0.
    int highlightedRow() const;
    void highlightRow(int row);
    // Edit and Delete can be pressed while a destination is highlighted.
    void showTargetButtons();
    void showList();
    void rebuildNetNameList();
    void showCount();

    DestinationList list_;
    DestinationListFile listFile_;
    std::filesystem::path helpFile_;
    // The settings of the run before: a destination row without a format
    // name keeps its format.
    RunSettings lastRun_;
    bool running_ = false;

    FileChooser files_;
    std::unique_ptr<DestinationDialog> destinationDialog_;
    std::unique_ptr<StatusWindow> statusWindow_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<HelpWindow> helpWindow_;
};

}  // namespace kuravel::win32ui
