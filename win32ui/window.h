#pragma once

#include <functional>
#include <string_view>

#include "win32.h"

// What every window of the program shares: a window class of its own whose
// messages reach a C++ object, child controls placed in pixels, the font,
// the message boxes and the loops that pass the user's input on.
namespace kuravel::win32ui {

// A place in pixels within the parent: left, top, width, height.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

class Window {
  public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return handle_; }

  protected:
    // Creates the window, hidden, at its outer place on the screen.
    void create(const wchar_t* className, std::wstring_view caption, DWORD style, Place outer,
                HWND owner, DWORD extendedStyle = 0);
    // A child control with the program's font; id is its command id.
    HWND addControl(const wchar_t* className, std::wstring_view text, DWORD style, Place place,
                    int id = 0, DWORD extendedStyle = 0);
    HWND control(int id) const { return ::GetDlgItem(handle_, id); }

    // The window's messages; what it leaves goes to DefWindowProc.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND handle_ = nullptr;
};

// The font of every window: a Japanese UI face, 16 pixels high.
HFONT uiFont();

// Runs a handler of the user's action; an exception it lets out is shown
// as the program's internal error instead of ending the program in the
// middle of the system's code.
void guarded(HWND owner, const std::function<void()>& handler);

// Message boxes over owner with the program's caption (UTF-8 texts).
void showMessage(HWND owner, std::string_view utf8);
void showErrorReport(HWND owner, std::string_view utf8);
// The warning with OK and Cancel before a delete; true for OK.
bool confirmWarning(HWND owner, std::string_view utf8);

// Passes one message on, with the keys of a dialog (Tab, Enter, Escape) for
// the window it belongs to.
void dispatch(MSG& message);
// The messages waiting now; false when the program is asked to end, which
// is asked again for the loop that ends it.
bool dispatchWaiting();
// Shows window modally over owner until done is set, the focus on focus;
// the owner takes no input meanwhile.
void runModal(HWND window, HWND owner, const bool& done, HWND focus);

// Where an outer size is placed so that it lies wholly on the work area.
Place fittedOnScreen(Place outer);

}  // namespace kuravel::win32ui
