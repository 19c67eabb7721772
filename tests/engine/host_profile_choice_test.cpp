/*
 * Checks which profiles a log chooses by their signatures, and how profiles are gathered from
 * folders. The choice comes back as indices into the given vector of profiles, so a result is read
 * against the order in which the test listed them. The table cases run on text in memory through
 * ProfilesSignedIn; ProfilesSignedInLog is tried on what a file adds, such as a limit, Ctrl-Z
 * bytes and a missing file. The library test loads small folders in order, because that order
 * decides which of two equal names remains.
 */
#include "recognition/host_profile_choice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "errors.h"
#include "host_profile_library.h"
#include "test_support.h"

namespace kuravel {
namespace {

// The end line does nothing for the choice; the parser refuses a profile that has a signature and
// nothing to do.
HostProfile profile(std::string_view name, std::string_view signatureRule) {
    return ParseHostProfile(std::string(signatureRule) + "\nend line \"//\"\n",
                            std::string(name) + ".kvp", std::string(name));
}

struct ChoiceCase {
    const char* what;
    std::string log;
    std::vector<std::size_t> chosen;
};

class SignatureChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Profile 0 signs with a whole line, profile 1 with a text at column 5.
TEST_P(SignatureChoice, SeesLinesAsTheRunReadsThem) {
    const std::vector<HostProfile> profiles = {
        profile("a", "signature line \"HOST-A\""),
        profile("b", "signature column 5 \"HOST-B\""),
    };
    EXPECT_EQ(ProfilesSignedIn(GetParam().log, profiles), GetParam().chosen) << GetParam().what;
}

// Columns count from 1: four bytes before HOST-B put it at column 5, three put it at column 4. The
// bytes 81 40 are a full-width space in Shift-JIS, cut from the line's end like a blank.
const ChoiceCase kChoiceCases[] = {
    {"no signature", "hello\r\nworld\r\n", {}},
    {"a line of its own", "hello\r\nHOST-A\r\nmore\r\n", {0}},
    {"both, in the profiles' order", "1234HOST-B\r\nHOST-A\r\n", {0, 1}},
    {"trailing blanks and full-width spaces cut", "HOST-A \t\x81\x40\r\n", {0}},
    {"CR alone ends a line", "x\rHOST-A\rz\r", {0}},
    {"LF alone does not", "x\nHOST-A\n", {}},
    {"beyond byte 255 nothing is seen", std::string(251, ' ') + "HOST-B\r\n", {}},
    {"the last line without CR may go on", "x\r\nHOST-A", {}},
    {"column: not at its column", "123HOST-B\r\n", {}},
};

// GoogleTest takes letters, digits and underscores in a test name. The cast matters because
// isalnum is undefined for a negative char.
std::string choiceName(const ::testing::TestParamInfo<ChoiceCase>& param) {
    std::string name;
    for (const char* c = param.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureChoice, ::testing::ValuesIn(kChoiceCases), choiceName);

TEST(LogStart, IsReadUpToTheLimitThroughCtrlZ) {
    const std::vector<HostProfile> profiles = {profile("a", "signature line \"HOST-A\""),
                                               profile("b", "signature line \"HOST-B\"")};
    test::TempDir dir;
    const std::string path = dir.file("x.log");
    // HOST-B in a line split over two blocks, far behind the start.
    const std::string far(70000, 'x');
    // The x line alone fills bytes 5 to 70004, so a limit of 70000 ends inside it and neither
    // signature is reached. Without that limit HOST-B comes first in the log, yet the result is 0,
    // 1: the profiles' order.
    test::writeFile(path, "abc\r\n" + far + "\r\nHOST-B\r\nHOST-A\r\n\x1aHOST-A\r\n");
    EXPECT_EQ(ProfilesSignedInLog(path, profiles), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ProfilesSignedInLog(path, profiles, nullptr, 70000), std::vector<std::size_t>{});

    // A Ctrl-Z is a byte of its line, as the run reads it: a session
    // captured behind one that ended in a Ctrl-Z is looked at too.
    test::writeFile(path, "abc\r\n\x1aHOST-A\r\n");
    EXPECT_EQ(ProfilesSignedInLog(path, profiles), std::vector<std::size_t>{});
    test::writeFile(path, "abc\r\n\x1a\r\nHOST-A\r\n\x1a");
    EXPECT_EQ(ProfilesSignedInLog(path, profiles), std::vector<std::size_t>{0});
    // An LF-only log is one line: its start is looked at, however long it is.
    test::writeFile(path, "HOST-A\n" + std::string(200000, 'y') + "\r\n");
    // The y bytes belong to the same line as HOST-A, so a whole-line signature fails; blanks in
    // their place are cut and it matches.
    EXPECT_EQ(ProfilesSignedInLog(path, profiles), std::vector<std::size_t>{});
    test::writeFile(path, "HOST-A" + std::string(200000, ' ') + "\r\n");
    EXPECT_EQ(ProfilesSignedInLog(path, profiles), std::vector<std::size_t>{0});
    EXPECT_EQ(ProfilesSignedInLog(dir.file("missing.log"), profiles), std::vector<std::size_t>{});
}

// Shipped profiles, and the user's that replace them by name.
TEST(ProfileLibrary, LaterFoldersReplaceProfilesOfTheSameName) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "shipped");
    std::filesystem::create_directories(dir.path() / "user");
    test::writeFile(dir.file("shipped/alpha.kvp"), "signature line \"A1\"\nend line \"//\"\n");
    test::writeFile(dir.file("shipped/beta.kvp"), "signature line \"B\"\nend line \"//\"\n");
    test::writeFile(dir.file("shipped/notes.txt"), "not a profile");
    test::writeFile(dir.file("user/alpha.kvp"), "signature line \"A2\"\nend line \"//\"\n");
    const std::vector<std::filesystem::path> folders = {
        dir.path() / "shipped", dir.path() / "missing", dir.path() / "user"};

    // The missing folder and notes.txt are passed over without an error. The user's alpha takes
    // the place of the shipped one, rules and all, so A1 is no signature any more.
    const std::vector<HostProfile> all = profiles::LoadHostProfiles(folders);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name(), "alpha");
    EXPECT_TRUE(all[0].isSignature("A2"));
    EXPECT_FALSE(all[0].isSignature("A1"));
    EXPECT_EQ(all[1].name(), "beta");

    EXPECT_TRUE(profiles::NamedHostProfile("alpha", folders).isSignature("A2"));
    EXPECT_TRUE(profiles::NamedHostProfile(dir.file("shipped/alpha.kvp"), folders).isSignature("A1"));
    EXPECT_THROW((void)profiles::NamedHostProfile("gamma", folders), HostProfileError);

    // Written last, since from here on loading these folders throws.
    test::writeFile(dir.file("user/broken.kvp"), "signature line \"X\"\nend line\n");
    try {
        (void)profiles::LoadHostProfiles(folders);
        ADD_FAILURE() << "a faulty profile was taken";
    } catch (const HostProfileError& e) {
        EXPECT_EQ(e.file(), dir.file("user/broken.kvp"));
        EXPECT_EQ(e.line(), 2);
    }
}

}  // namespace
}  // namespace kuravel
