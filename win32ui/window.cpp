/*
 * Ties each native window to a C++ object and runs the message loops around them. create registers
 * the class on first use and passes the object's pointer to CreateWindowExW; procedure stores that
 * pointer in the window's user data at WM_NCCREATE and from then on hands messages to the virtual
 * onMessage. The link is cut at WM_NCDESTROY or in the destructor, whichever comes first.
 * dispatchWaiting and runModal both pass messages through dispatch, so dialog keys work the same
 * in either loop.
 */
#include "window.h"

#include <exception>
#include <string>

#include "../ui/ui_texts.h"
#include "resources/resource_ids.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

// Registers the class once per process: a second window of the same name finds it and keeps the
// procedure given first.
void registerClass(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (::GetClassInfoExW(instance, className, &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush here only when 1 is added to its index.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(KURAVEL_MAIN_ICON));
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);
}

std::wstring programCaption() {
    return wideOfSjis(ui::texts::kMainCaption);
}

}  // namespace

Window::~Window() {
    // The user data is cleared first because DestroyWindow sends messages before it returns: the
    // derived part of the object is already gone, so they must go to DefWindowProcW and not to
    // onMessage.
    if (handle_ != nullptr) {
        ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

void Window::create(const wchar_t* className, std::wstring_view caption, DWORD style, Place outer,
                    HWND owner, DWORD extendedStyle) {
    registerClass(className, &Window::procedure);
    // A string_view need not end in a null, which the API expects, so the text is copied.
    const std::wstring text(caption);
    const Place at = fittedOnScreen(outer);
    // The last argument, this, is what procedure reads back at WM_NCCREATE. handle_ is therefore
    // already set while creation messages run, and a failed creation leaves it null.
    handle_ =
        ::CreateWindowExW(extendedStyle, className, text.c_str(), style, at.left, at.top, at.width,
                          at.height, owner, nullptr, ::GetModuleHandleW(nullptr), this);
}

HWND Window::addControl(const wchar_t* className, std::wstring_view text, DWORD style, Place place,
                        int id, DWORD extendedStyle) {
    const std::wstring caption(text);
    // For a child window the menu argument carries the control's id, which control() later looks
    // up.
    HWND child = ::CreateWindowExW(
        extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
        place.top, place.width, place.height, handle_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont()), FALSE);
    return child;
}

LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // lpCreateParams holds the pointer create passed; it must be stored before onMessage can
        // be reached.
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, or after the link is cut
    // have no object to go to.
    if (self == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    const LRESULT answer = self->onMessage(message, wParam, lParam);
    // The system has destroyed the window: the object has no window any more.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
    }
    return answer;
}

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool fontExists(const wchar_t* face) {
    LOGFONTW wanted{};
    // With DEFAULT_CHARSET the enumeration matches by face name in any character set.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

HFONT uiFont() {
    // The first Japanese face of Windows' own there is, else one a system
    // without them has; made once for the program's whole life.
    static const HFONT font = [] {
        // This face is also the fallback when no candidate is found; the font mapper then picks a
        // substitute if it is missing.
        const wchar_t* face = L"MS UI Gothic";
        for (const wchar_t* candidate :
             {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"Noto Sans CJK JP", L"IPAPGothic"}) {
            if (fontExists(candidate)) {
                face = candidate;
                break;
            }
        }
        // A negative height asks for characters of 15 units without the internal leading, so the
        // line cell can come out taller. Every control shares this one handle, so no window may
        // delete it.
        return ::CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face);
    }();
    return font;
}

void guarded(HWND owner, const std::function<void()>& handler) {
    try {
        // Exceptions must not pass through the system's frames that called the window procedure,
        // so both catch blocks end in a message box.
        handler();
    } catch (const std::exception& error) {
        showErrorReport(owner, utf8(wideOfSjis(ui::texts::kInternalError)) + error.what());
    } catch (...) {
        showErrorReport(owner, utf8(wideOfSjis(ui::texts::kInternalError)));
    }
}

void showMessage(HWND owner, std::string_view text) {
    ::MessageBoxW(owner, wide(text).c_str(), programCaption().c_str(), MB_OK | MB_ICONINFORMATION);
}

void showErrorReport(HWND owner, std::string_view text) {
    ::MessageBoxW(owner, wide(text).c_str(), programCaption().c_str(), MB_OK | MB_ICONERROR);
}

bool confirmWarning(HWND owner, std::string_view text) {
    // Enter chooses OK, the default button. Cancel, Escape and a box that could not be shown all
    // give false.
    return ::MessageBoxW(owner, wide(text).c_str(), wideOfSjis(ui::texts::kWarningTitle).c_str(),
                         MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON1) == IDOK;
}

void dispatch(MSG& message) {
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    // A true result means the message has been handled; dispatching it as well would process it
    // twice.
    if (root != nullptr && ::IsDialogMessageW(root, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool dispatchWaiting() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has already removed WM_QUIT, so it is posted again with its exit code for
        // the outer loop to find.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

void runModal(HWND window, HWND owner, const bool& done, HWND focus) {
    ::EnableWindow(owner, FALSE);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::SetFocus(focus);
    MSG message;
    // done is a reference that a handler sets while a message is dispatched, so it is read again
    // after each one.
    while (!done) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 for an error. Either ends this loop and the outer
        // one too, the error with exit code 1.
        if (got <= 0) {
            ::PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            break;
        }
        dispatch(message);
    }
    // The owner takes input again before the window goes, so that it and
    // not another program comes to the front.
    ::EnableWindow(owner, TRUE);
    ::ShowWindow(window, SW_HIDE);
    ::SetForegroundWindow(owner);
}

Place fittedOnScreen(Place outer) {
    RECT area{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return outer;
    const int right = static_cast<int>(area.right);
    const int bottom = static_cast<int>(area.bottom);
    // The right and bottom edges are fitted before the left and top, so a window larger than the
    // area keeps its top left corner visible. With an area from 0 to 1920, left 1800 and width 400
    // give 1520; width 2000 gives -80 and then 0.
    if (outer.left + outer.width > right)
        outer.left = right - outer.width;
    if (outer.top + outer.height > bottom)
        outer.top = bottom - outer.height;
    if (outer.left < area.left)
        outer.left = static_cast<int>(area.left);
    if (outer.top < area.top)
        outer.top = static_cast<int>(area.top);
    return outer;
}

}  // namespace kuravel::win32ui
