// The claim of the list file by one copy of the window program.
#include "single_copy.h"

#include "run_messages.h"

namespace kuravel::window_logic {

bool ListFileClaim::claim(const std::filesystem::path& listFile) {
    std::filesystem::path path = listFile;
    path += ".inuse";
    // Opened without emptying it: another copy may hold its lock.
    int error = file_.open(path, platform::OpenMode::kReadAppend);
    if (error != 0 && platform::isNotFound(error)) {
        error = file_.open(path, platform::OpenMode::kWriteNew);
        if (error != 0)
            error = file_.open(path, platform::OpenMode::kReadAppend);
    }
    if (error != 0)
        return true;  // a folder that cannot be written: nothing to claim by
    return file_.tryLock() != platform::kErrorLockHeld;
}

std::string SecondCopyMessage(const std::filesystem::path& listFile) {
    return "Kuravel はもう動いています（回送先リスト: " + DisplayPath(listFile) +
           "）。\n二つ目を開くと互いの変更を消してしまうため、開きません。"
           "動いている方のウィンドウを使ってください。";
}

}  // namespace kuravel::window_logic
