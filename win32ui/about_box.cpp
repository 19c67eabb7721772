/*
 * Builds the About window in the constructor and runs it modally in showModal. The outer size is
 * worked out from the wanted client area, and the controls are then placed in client coordinates,
 * those on the sunken panel by way of onPanel. The run ends through done_, which onMessage sets
 * and runModal is given.
 */
#include "about_box.h"

#include "../ui/ui_texts.h"
#include "resources/resource_ids.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

constexpr int kClientWidth = 350;
constexpr int kClientHeight = 300;
// The panel's texts lie within it (from its corner at 14, 18).
constexpr int kPanelLeft = 14;
constexpr int kPanelTop = 18;

Place onPanel(Place place) {
    // The product name at 135, 27 on the panel lands at 149, 45 in the window.
    return {kPanelLeft + place.left, kPanelTop + place.top, place.width, place.height};
}

}  // namespace

AboutBox::AboutBox(HWND owner, const std::wstring& listFile) : owner_(owner) {
    namespace t = ui::texts;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT outer = {0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    // AdjustWindowRectEx moves the edges outward from the client area, so left and top can turn
    // negative and the size is the difference of the edges.
    const int width = static_cast<int>(outer.right - outer.left);
    const int height = static_cast<int>(outer.bottom - outer.top);
    // Centred on the screen.
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // These metrics are the primary monitor's, wherever the owner stands.
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    create(L"KuravelAboutBox", wideOfSjis(t::kAboutCaption), style, {left, top, width, height},
           owner, WS_EX_DLGMODALFRAME);

    addControl(L"STATIC", L"", SS_SUNKEN, {kPanelLeft, kPanelTop, 319, 179});
    HWND picture =
        addControl(L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL, onPanel({14, 14, 96, 96}));
    const auto icon = static_cast<HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KURAVEL_MAIN_ICON), IMAGE_ICON, 64, 64, 0));
    ::SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    addControl(L"STATIC", wideOfSjis(t::kProductName), 0, onPanel({135, 27, 175, 24}));
    addControl(L"STATIC", wideOfSjis(t::kVersion), 0, onPanel({135, 68, 175, 24}));
    addControl(L"STATIC", wideOfSjis(t::kCopyright), 0, onPanel({14, 139, 295, 24}));
    addControl(L"STATIC", wideOfSjis(t::kListFileCaption), 0, {14, 206, 319, 22});
    // Shortened in its middle when it is longer than the line.
    addControl(L"STATIC", listFile, SS_PATHELLIPSIS | SS_NOPREFIX, {14, 228, 319, 22});
    addControl(L"BUTTON", wideOfSjis(t::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP, {112, 258, 113, 33},
               IDOK);
}

void AboutBox::showModal() {
    // done_ is true before the first run and after each finished one, so it is cleared here.
    done_ = false;
    runModal(handle(), owner_, done_, control(IDOK));
}

LRESULT AboutBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // No control here has the id IDCANCEL; it is what Windows' dialog keyboard handling
            // sends for Escape.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                done_ = true;
            return 0;
        case WM_CLOSE:
            // Windows' default answer to WM_CLOSE destroys the window; setting the flag instead
            // leaves that to others.
            done_ = true;
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace kuravel::win32ui
