#include "help_window.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "../ui/ui_texts.h"
#include "help_text.h"
#include "message_texts.h"
#include "run_messages.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

constexpr int kTextId = 100;

}  // namespace

HelpWindow::HelpWindow(HWND owner) : owner_(owner) {
    create(L"KuravelHelpWindow", L"", WS_OVERLAPPEDWINDOW, {300, 120, 640, 560}, owner);
    text_ = addControl(L"EDIT", L"",
                       ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                       {0, 0, 624, 520}, kTextId);
}

void HelpWindow::openContents(const std::filesystem::path& helpFile) {
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(helpFile, error))
        in.open(helpFile, std::ios::binary);
    if (!in) {
        showMessage(owner_, utf8(wideOfSjis(ui::texts::kHelpFile)) + DisplayPath(helpFile) +
                                utf8(wideOfSjis(kuravel::texts::kNotFound)));
        return;
    }
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HelpText help = PlainHelpText(html);
    setWindowText(handle(), wide(help.title));
    setWindowText(text_, wide(help.body));
    ::ShowWindow(handle(), SW_SHOW);
    ::SetForegroundWindow(handle());
    ::SetFocus(text_);
    // From the start, nothing selected.
    ::SendMessageW(text_, EM_SETSEL, 0, 0);
    ::SendMessageW(text_, EM_SCROLLCARET, 0, 0);
}

LRESULT HelpWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            ::MoveWindow(text_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL)
                ::ShowWindow(handle(), SW_HIDE);
            return 0;
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace kuravel::win32ui
