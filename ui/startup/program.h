#pragma once

#include <filesystem>
#include <memory>

namespace kuravel::ui {

class MainWindow;

// The program as a whole: the main window, which owns the other windows, on
// the destination list beside the executable or in the user's configuration
// folder (listFileLocation), and the help guide (findHelpFile).
class Program {
  public:
    explicit Program(const std::filesystem::path& executablePath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window and runs the event loop until the main window is
    // closed (0) or a run ends the program (its exit code).
    int exec();

    MainWindow* mainWindow() const { return mainWindow_.get(); }

  private:
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace kuravel::ui
