#pragma once

#include <filesystem>

#include "window.h"

namespace kuravel::win32ui {

// The help guide's text in a window of its own, which Escape and the close
// box hide.
class HelpWindow : public Window {
  public:
    explicit HelpWindow(HWND owner);
    // Shows the guide from its start; a file that is not there is told.
    void openContents(const std::filesystem::path& helpFile);

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND owner_;
    HWND text_;
};

}  // namespace kuravel::win32ui
