#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kuravel::test {

// A folder in which writes can be made to fail: it can be made read-only,
// and as root it is a small disk of its own. File permissions do not bind
// root, so as root the folder is a tmpfs of the given size, mounted in a
// mount namespace of this process's own (nothing stays mounted should the
// test die); as any other user the folder and its files are made read-only
// with chmod, and there is no small disk.
class FaultFolder {
  public:
    explicit FaultFolder(std::filesystem::path path, std::size_t diskBytes = 1 << 20)
        : path_(std::move(path)) {
        std::filesystem::create_directories(path_);
        if (::geteuid() != 0)
            return;
        if (const std::string& failed = privateMountsFailure(); !failed.empty()) {
            unusable_ = failed;
            return;
        }
        const std::string options = "size=" + std::to_string(diskBytes) + ",mode=0755";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            unusable_ = "the tmpfs could not be mounted (" + reason(errno) + ")";
            return;
        }
        mounted_ = true;
    }

    ~FaultFolder() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
            return;
        }
        // Writable again, so the test's folder can be removed.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    }

    FaultFolder(const FaultFolder&) = delete;
    FaultFolder& operator=(const FaultFolder&) = delete;

    // Why the folder cannot be made read-only (as root, where the small disk
    // could not be made); empty when it can.
    const std::string& unusable() const { return unusable_; }
    // True when the folder is a small disk of its own (as root).
    bool isSmallDisk() const { return mounted_; }

    std::string file(std::string_view name) const { return (path_ / name).string(); }

    // From here on nothing in the folder can be created or opened for writing.
    void makeReadOnly() {
        if (mounted_) {
            if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                throw std::system_error(errno, std::generic_category(), "remount read-only");
            return;
        }
        using std::filesystem::perms;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::permissions(entry.path(), perms::owner_read | perms::group_read);
        std::filesystem::permissions(path_, perms::owner_read | perms::owner_exec);
    }

  private:
    static std::string reason(int error) { return std::strerror(error); }

    // Mounts made from here on are seen by this process and its children
    // only. Empty, or what failed in the first attempt (kept, since a later
    // call does not try again).
    static const std::string& privateMountsFailure() {
        static const std::string failure = []() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0)
                return "the mount namespace could not be made (" + reason(errno) + ")";
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return "the mounts under / could not be made private (" + reason(errno) + ")";
            return {};
        }();
        return failure;
    }

    std::filesystem::path path_;
    std::string unusable_;
    bool mounted_ = false;
};

}  // namespace kuravel::test
