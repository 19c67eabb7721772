// The window program for Windows: the main window and the message loop
// until it is closed.

#include "win32.h"

#include <filesystem>
#include <system_error>

#include <commctrl.h>
#include <objbase.h>

#include "destination_list.h"
#include "destination_list_location.h"
#include "main_window.h"
#include "platform_process.h"

namespace {

// The list beside the program, or in the user's configuration folder when
// the program's folder takes no files (which is then made).
std::filesystem::path listFileLocation(const std::filesystem::path& executable) {
    const std::filesystem::path configFolder = kuravel::UserConfigFolder();
    std::filesystem::path location = kuravel::ListFileLocation(executable, configFolder);
    if (!configFolder.empty() && location.parent_path() == configFolder) {
        std::error_code error;
        std::filesystem::create_directories(configFolder, error);
    }
    return location;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES |
                                                                             ICC_PROGRESS_CLASS |
                                                                             ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The folder chooser's newer look needs COM in a single-threaded apartment.
    const HRESULT com = ::OleInitialize(nullptr);

    std::filesystem::path executable;
    kuravel::platform::executablePath(executable);
    int exitCode = 0;
    {
        kuravel::win32ui::MainWindow window(listFileLocation(executable),
                                            kuravel::pathBesideExecutable(executable, ".HLP"));
        window.show(show);
        MSG message;
        BOOL got;
        while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0)
            kuravel::win32ui::dispatch(message);
        exitCode = got == 0 ? static_cast<int>(message.wParam) : 1;
    }
    if (SUCCEEDED(com))
        ::OleUninitialize();
    return exitCode;
}
