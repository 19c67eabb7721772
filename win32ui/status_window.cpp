#include "status_window.h"

#include <commctrl.h>

#include "../ui/ui_texts.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

enum ControlId : int {
    kLogFileLabel = 100,
    kScriptFileLabel,
    kGauge,
    kPercent,
    kLogEncoding,
    kReportButton,
    kStopButton,
};

constexpr Place kWindow = {266, 112, 469, 320};
// Between the main window's frame and this one's.
constexpr int kGap = 8;
// How often the run lets the user's input through.
constexpr auto kInputEvery = std::chrono::milliseconds(50);

}  // namespace

StatusWindow::StatusWindow(HWND owner) : owner_(owner) {
    namespace t = ui::texts;
    create(L"KuravelStatusWindow", wideOfSjis(t::kResultCaption),
           WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, kWindow, owner);
    addControl(L"STATIC", L"", SS_ETCHEDFRAME, {12, 9, 437, 80});
    addControl(L"STATIC", wideOfSjis(t::kLogFileName), 0, {20, 19, 140, 24});
    // Paths too long for the line are shortened in their middle.
    addControl(L"STATIC", L"", SS_PATHELLIPSIS | SS_NOPREFIX, {20, 53, 421, 24}, kLogFileLabel);
    addControl(L"STATIC", L"", SS_ETCHEDFRAME, {12, 100, 437, 80});
    addControl(L"STATIC", wideOfSjis(t::kOutFileName), 0, {20, 108, 140, 24});
    addControl(L"STATIC", L"", SS_PATHELLIPSIS | SS_NOPREFIX, {20, 142, 421, 24}, kScriptFileLabel);
    HWND gauge = addControl(PROGRESS_CLASSW, L"", PBS_SMOOTH, {12, 188, 380, 29}, kGauge);
    ::SendMessageW(gauge, PBM_SETRANGE32, 0, 100);
    addControl(L"STATIC", L"0%", SS_RIGHT, {396, 192, 53, 24}, kPercent);
    addControl(L"STATIC", L"", SS_NOPREFIX, {12, 226, 437, 20}, kLogEncoding);
    addControl(L"BUTTON", wideOfSjis(t::kReportButton), WS_TABSTOP | WS_DISABLED,
               {170, 248, 89, 33}, kReportButton);
    addControl(L"BUTTON", wideOfSjis(t::kStop), WS_TABSTOP | WS_DISABLED, {264, 248, 89, 33},
               kStopButton);
    addControl(L"BUTTON", wideOfSjis(t::kClose), WS_TABSTOP, {360, 248, 89, 33}, IDCLOSE);
}

void StatusWindow::showRun(const std::wstring& logFile, const std::wstring& scriptFile) {
    rows_ = std::make_shared<ReportRows>();
    stop_.reset();
    running_ = true;
    ::EnableWindow(control(kReportButton), FALSE);
    ::EnableWindow(control(IDCLOSE), FALSE);
    ::EnableWindow(control(kStopButton), TRUE);
    report_.clear();
    setWindowText(control(kLogEncoding), L"");
    shownPercent_ = -1;
    showProgress(0);
    setWindowText(control(kLogFileLabel), logFile);
    setWindowText(control(kScriptFileLabel), scriptFile);
    if (!placed_)
        placeBesideOwner();
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(handle());
    ::SetFocus(control(kStopButton));
    ::UpdateWindow(handle());
    // The first look comes at the run's first chance to stop.
    lastLook_ = {};
}

void StatusWindow::progress(int percent) {
    showProgress(percent);
    lookAtInput();
}

void StatusWindow::showProgress(int percent) {
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    ::SendMessageW(control(kGauge), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    setWindowText(control(kPercent), std::to_wstring(percent) + L"%");
    ::UpdateWindow(handle());
}

void StatusWindow::messageDecided(const MessageOutcome& outcome) {
    rows_->add(outcome);
}

RunObserver::Stop StatusWindow::stopRequested() {
    lookAtInput();
    return stop_.answer();
}

void StatusWindow::requestStop() {
    if (running_) {
        stop_.request();
        ::EnableWindow(control(kStopButton), FALSE);
    }
}

void StatusWindow::lookAtInput() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < kInputEvery)
        return;
    lastLook_ = now;
    // The program asked to end stops the run too.
    if (!dispatchWaiting())
        requestStop();
}

void StatusWindow::showRunEnd(const RunResult* result, bool rowsWhole) {
    namespace t = ui::texts;
    running_ = false;
    ::EnableWindow(control(kStopButton), FALSE);
    ::EnableWindow(control(IDCLOSE), TRUE);
    if (rows_)
        rows_->finish();
    if (result != nullptr) {
        std::string text(result->logEncoding == TextEncoding::kUtf8 ? t::kLogEncodingUtf8
                                                                    : t::kLogEncodingShiftJis);
        if (result->replacedCharacters > 0) {
            text += t::kReplacedOpen;
            text += std::to_string(result->replacedCharacters);
            text += t::kReplacedClose;
        }
        setWindowText(control(kLogEncoding), wideOfSjis(text));
    } else if (!rowsWhole) {
        rows_.reset();
    }
    ::EnableWindow(control(kReportButton), rows_ != nullptr);
    ::SetFocus(control(rows_ ? kReportButton : IDCLOSE));
}

void StatusWindow::close() {
    if (running_)
        requestStop();
    else
        ::ShowWindow(handle(), SW_HIDE);
}

LRESULT StatusWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            guarded(handle(), [&] {
                switch (LOWORD(wParam)) {
                    case kStopButton:
                        requestStop();
                        break;
                    case IDCLOSE:
                    case IDCANCEL:
                        close();
                        break;
                    case kReportButton:
                        if (rows_)
                            report_.showRows(rows_);
                        break;
                    default:
                        break;
                }
            });
            return 0;
        case WM_CLOSE:
            close();
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

void StatusWindow::placeBesideOwner() {
    RECT main{};
    if (!::IsWindowVisible(owner_) || !::GetWindowRect(owner_, &main))
        return;
    placed_ = true;
    RECT own{};
    ::GetWindowRect(handle(), &own);
    const int width = static_cast<int>(own.right - own.left);
    const int height = static_cast<int>(own.bottom - own.top);
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // Right of it, else left of it, else below it.
    int left = static_cast<int>(main.right) + kGap;
    int top = static_cast<int>(main.top);
    if (left + width > area.right)
        left = static_cast<int>(main.left) - kGap - width;
    if (left < area.left) {
        left = static_cast<int>(main.left);
        top = static_cast<int>(main.bottom) + kGap;
    }
    const Place at = fittedOnScreen({left, top, width, height});
    ::SetWindowPos(handle(), nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace kuravel::win32ui
