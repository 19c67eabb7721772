#pragma once

#include <filesystem>
#include <memory>

#include "forms.h"

namespace kuravel::ui {

// The program as a whole: the five windows, created in the
// order main window, destination dialog, folder chooser, status window, About
// box. The main window's creation loads the destination list beside the
// executable.
class Program {
  public:
    explicit Program(const std::filesystem::path& executablePath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window and runs the event loop until the main window is
    // closed (0) or a run ends the program (its exit code).
    int exec();

    const Forms& forms() const { return forms_; }

  private:
    Forms forms_;
    std::unique_ptr<MainWindow> mainForm_;
};

}  // namespace kuravel::ui
