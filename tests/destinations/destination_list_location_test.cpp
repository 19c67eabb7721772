#include "destination_list_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "test_support.h"

namespace kuravel {
namespace {

namespace fs = std::filesystem;

// A folder no one can create a file in, root included.
const fs::path kUnwritableFolder = "/proc";

TEST(ListFileLocation, BesideTheProgramWhereItsFolderTakesFiles) {
    test::TempDir dir;
    EXPECT_EQ(ListFileLocation(dir.path() / "kuravel", dir.path() / "config"),
              dir.path() / "kuravel.DAT");
}

TEST(ListFileLocation, InTheConfigurationFolderWhereTheProgramsFolderTakesNone) {
    test::TempDir dir;
    EXPECT_EQ(ListFileLocation(kUnwritableFolder / "kuravel", dir.path()),
              dir.path() / "kuravel.DAT");
    // Without a configuration folder there is nowhere else to look.
    EXPECT_EQ(ListFileLocation(kUnwritableFolder / "kuravel", {}),
              kUnwritableFolder / "kuravel.DAT");
}

// Sets an environment variable for the scope of the object, or unsets it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserConfigFolder, FollowsXdgConfigHomeOrTheHomeFolder) {
    {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", "/x/conf");
        ScopedEnvironment home("HOME", "/home/u");
        EXPECT_EQ(UserConfigFolder(), fs::path("/x/conf/kuravel"));
    }
    {
        // A relative XDG_CONFIG_HOME is no folder by the standard, and is passed over.
        ScopedEnvironment xdg("XDG_CONFIG_HOME", "conf");
        ScopedEnvironment home("HOME", "/home/u");
        EXPECT_EQ(UserConfigFolder(), fs::path("/home/u/.config/kuravel"));
    }
    {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnvironment home("HOME", nullptr);
        EXPECT_EQ(UserConfigFolder(), fs::path());
    }
}

}  // namespace
}  // namespace kuravel
