#pragma once

#include <string>

#include "window.h"

namespace kuravel::win32ui {

// The About box: the program's picture, name, version and copyright, and
// which destination list file is in use. Shown modally; OK, Enter, Escape
// and the close box end it.
class AboutBox : public Window {
  public:
    AboutBox(HWND owner, const std::wstring& listFile);
    void showModal();

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND owner_;
    bool done_ = true;
};

}  // namespace kuravel::win32ui
