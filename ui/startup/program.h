#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "single_copy.h"

namespace kuravel::ui {

class MainWindow;

// The program as a whole: the main window, which owns the other windows, on
// the destination list beside the executable or in the user's configuration
// folder (listFileLocation), and the help guide (findHelpFile). A second copy
// on the same list has no windows: it says so and ends.
class Program {
  public:
    explicit Program(const std::filesystem::path& executablePath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window and runs the event loop until the main window is
    // closed (0); a second copy shows its message instead.
    int exec();

    // Null in a second copy.
    MainWindow* mainWindow() const { return mainWindow_.get(); }

  private:
    window_logic::ListFileClaim claim_;
    std::string secondCopyMessage_;
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace kuravel::ui
