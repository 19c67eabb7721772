/*
 * Checks how a destination list goes to disk and back: single records, the file as a whole, paths
 * too long for their fields, and the path derived from the program's own. makeList fills a list's
 * cells, record lays out the expected bytes by fixed offsets without calling the encoder, and
 * rowOf reads a row back for comparison. The file tests share the fixture's temporary folder and
 * its DestinationListFile. That object carries a failed load over into later saves, so it matters
 * whether a test goes on with it or opens the path anew.
 */
#include "destination_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"
#include "fault_folder.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::readFile;
using test::writeFile;
using Row = std::array<std::string, kDestColumns>;

// Rows count from 0 in the vector but from 1 in the list, whose row 0 is the heading: rows[0] goes
// to row 1. The count leaves the heading out.
DestinationList makeList(const std::vector<Row>& rows) {
    DestinationList list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int col = 0; col < kDestColumns; ++col)
            list.setCell(col, static_cast<int>(i) + 1, rows[i][static_cast<std::size_t>(col)]);
    }
    list.setDestCount(static_cast<int>(rows.size()));
    return list;
}

Row rowOf(const DestinationList& list, int row) {
    Row cells;
    for (int col = 0; col < kDestColumns; ++col)
        cells[static_cast<std::size_t>(col)] = std::string(list.Cell(col, row));
    return cells;
}

// A record as the file holds it, field by field.
std::string record(const std::string& net, const std::string& data, const std::string& dir,
                   const std::string& pad, unsigned char format) {
    // Bytes that no field fills stay NUL, and the encoder must leave them so too, since whole
    // records are compared. Each text follows its length byte: the net name at 0 has 32 bytes
    // before the next field at 33, the paths at 33 and 98 have 64 each, and the text at 163 has 12
    // before the format code at 176. put checks no length, so a longer text would run into the
    // next field.
    std::string bytes(kRecordSize, '\0');
    auto put = [&](std::size_t offset, const std::string& text) {
        bytes[offset] = static_cast<char>(text.size());
        bytes.replace(offset + 1, text.size(), text);
    };
    put(0, net);
    put(33, data);
    put(98, dir);
    put(163, pad);
    bytes[176] = static_cast<char>(format);
    return bytes;
}

// Members are initialised in the order they are declared, so dir must stay ahead of path, and path
// ahead of file. No kuravel.DAT exists until a test writes one.
class ListFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    const std::string path = dir.file("kuravel.DAT");
    DestinationListFile file{path};
};

// ---------------------------------------------------------------- records

TEST(DestinationRecord, HoldsLengthBytesTextsAndTheFormatCode) {
    const DestinationList list =
        makeList({{"NETB", "C:\\KV\\NETB.KVD", "C:\\PAD\\", "NETB.PAD", "KTap"}});
    EXPECT_EQ(EncodeRecord(list, 1),
              record("NETB", "C:\\KV\\NETB.KVD", "C:\\PAD\\", "NETB.PAD", 2));
}

// The cut counts bytes, not characters: of the double-byte character in bytes 32 and 33 only the
// lead byte 0x93 stays. The paths go from 70 and 65 bytes to 64, and LONGNAME.PAD1 from 13 to 12.
TEST(DestinationRecord, CutsEachTextToItsField) {
    // 38 bytes of net name: a double-byte character straddles byte 32.
    const std::string net = std::string(31, 'N') + "\x93\xfa" + "12345";
    const DestinationList list =
        makeList({{net, std::string(70, 'D'), std::string(65, 'O'), "LONGNAME.PAD1", "XTERM"}});
    DestinationList loaded;
    DecodeRecord(EncodeRecord(list, 1), loaded, 1);
    EXPECT_EQ(rowOf(loaded, 1), (Row{std::string(31, 'N') + "\x93", std::string(64, 'D'),
                                     std::string(64, 'O'), "LONGNAME.PAD", "XTERM"}));
}

// Format names are matched with their case, so wterm is unknown and is stored as 0xFF. A code
// without a name, 0xFF or 7, empties the format cell only; the rest of the record still loads.
TEST(DestinationRecord, AnUnknownFormatLoadsAsAnEmptyCell) {
    const DestinationList list = makeList({{"A", "a.KVD", "", "a.PAD", "wterm"}});
    const std::string bytes = EncodeRecord(list, 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[176]), 0xFF);

    for (int code : {0xFF, 7}) {
        DestinationList loaded;
        DecodeRecord(record("A", "a.KVD", "", "a.PAD", static_cast<unsigned char>(code)), loaded,
                     1);
        EXPECT_EQ(loaded.Cell(kFormatName, 1), "") << code;
        EXPECT_EQ(loaded.Cell(kNetName, 1), "A");
    }
}

// A length byte is limited to the size of its field. 200 gives the 32 bytes of the net name, and
// 13 at offset 163 gives 12 bytes, the p and 11 NULs, without reaching into the format code behind
// them. The NULs count as text because the length alone says where a text ends.
TEST(DestinationRecord, ALengthByteBeyondItsFieldReadsTheWholeField) {
    std::string bytes = record(std::string(32, 'N'), "d", "o", "p", 0);
    bytes[0] = static_cast<char>(200);
    bytes[163] = static_cast<char>(13);
    DestinationList loaded;
    DecodeRecord(bytes, loaded, 1);
    EXPECT_EQ(loaded.Cell(kNetName, 1), std::string(32, 'N'));
    EXPECT_EQ(loaded.Cell(kPadFile, 1), std::string("p") + std::string(11, '\0'));
    EXPECT_EQ(loaded.Cell(kFormatName, 1), "WTERM");
}

// ---------------------------------------------------------------- the file

TEST_F(ListFileTest, SavesAndLoadsEveryRow) {
    // Four formats against every fifth row odd: rows 4, 9, 14 and 19 take the formats in turn, so
    // each format is also saved beside odd bytes.
    const char* formats[] = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};
    std::vector<Row> rows;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        // Every fifth row holds bytes that are no Shift-JIS; they are kept as they are.
        const std::string odd = i % 5 == 4 ? "\xff\x80\xa0\x81" : "";
        // The name's literal is split because b is a hex digit: in one piece, the escape for 0x83
        // would take in the b behind it.
        rows.push_back(
            {"\x83l\x83"
             "b\x83g" +
                 n + odd,  // ネット
             "C:\\KV\\" + odd + n + ".KVD", "C:\\PAD\\" + odd, n + ".PAD" + odd, formats[i % 4]});
    }
    file.save(makeList(rows));
    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.size(), 20 * kRecordSize);

    DestinationList loaded;
    // The heading is no part of the file: load must leave row 0 alone, and the second save must
    // not write it, or its bytes would differ from those of the first.
    loaded.setCell(kNetName, 0, "heading");
    file.load(loaded);
    ASSERT_EQ(loaded.DestCount(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rowOf(loaded, i + 1), rows[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(loaded.Cell(kNetName, 0), "heading");

    file.save(loaded);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(ListFileTest, LoadsWholeRecordsOnly) {
    // The 100 bytes behind the third record are too few for a fourth and are dropped without an
    // error.
    writeFile(path, record("A", "", "", "", 0) + record("B", "", "", "", 1) +
                        record("C", "", "", "", 7) + std::string(100, 'x'));
    DestinationList list;
    file.load(list);
    EXPECT_EQ(list.DestCount(), 3);
    EXPECT_EQ(list.Cell(kNetName, 3), "C");
    EXPECT_EQ(list.Cell(kFormatName, 3), "");
}

// A missing file is no failure: load sets the count from 1 to 0, and the same object may then save
// and create the file.
TEST_F(ListFileTest, AMissingFileIsAnEmptyList) {
    DestinationList list = makeList({{"A", "", "", "", ""}});
    file.load(list);
    EXPECT_EQ(list.DestCount(), 0);
    file.save(makeList({{"A", "a.KVD", "", "a.PAD", "KTap"}}));
    EXPECT_EQ(readFile(path), record("A", "a.KVD", "", "a.PAD", 2));
}

TEST_F(ListFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A directory under the list's name is there but cannot be read as a file, so load throws
    // instead of giving an empty list. The save below must go through the same object, as it is
    // the object that remembers the failed load.
    std::filesystem::create_directory(path);
    DestinationList list;
    EXPECT_THROW(file.load(list), RunError);
    EXPECT_EQ(list.DestCount(), 0);

    // Even once the file could be written, the list that was not loaded
    // does not replace it.
    std::filesystem::remove(path);
    writeFile(path, record("OLD", "", "", "", 0));
    EXPECT_THROW(file.save(makeList({{"NEW", "", "", "", ""}})), RunError);
    EXPECT_EQ(readFile(path), record("OLD", "", "", "", 0));
}

TEST_F(ListFileTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::string old = record("OLD", "old.KVD", "", "old.PAD", 0);
    writeFile(path, old);
    std::filesystem::create_directory(path + ".lock");  // the save's lock cannot be taken
    EXPECT_THROW(file.save(makeList({{"NEW", "", "", "", ""}})), RunError);
    EXPECT_EQ(readFile(path), old);
}

TEST_F(ListFileTest, ASaveIntoAReadOnlyFolderLeavesTheOldFileWhole) {
    test::FaultFolder folder(dir.path() / "program");
    if (!folder.unusable().empty())
        GTEST_SKIP() << "cannot make a read-only folder: " << folder.unusable();
    const std::string listPath = folder.file("kuravel.DAT");
    const std::string old = record("OLD", "old.KVD", "", "old.PAD", 0) + record("B", "", "", "", 1);
    writeFile(listPath, old);
    // The list has to be written before this call. Loading it afterwards shows that reading still
    // works here, so the save fails on writing and not because of an earlier failed load.
    folder.makeReadOnly();

    DestinationListFile listFile(listPath);
    DestinationList list;
    listFile.load(list);
    list.setCell(kNetName, 3, "NEW");
    list.setDestCount(3);
    try {
        listFile.save(list);
        ADD_FAILURE() << "the save went through";
    } catch (const RunError& e) {
        EXPECT_EQ(e.file(), listPath);
        EXPECT_NE(e.systemError(), 0);
    }
    EXPECT_EQ(readFile(listPath), old);
    // The list must be the folder's only entry: a failed save may leave no lock or temporary file
    // behind. The empty braces stand for the end iterator.
    EXPECT_EQ(std::vector<std::filesystem::path>(
                  std::filesystem::directory_iterator(dir.path() / "program"), {}),
              std::vector<std::filesystem::path>{listPath});
}

// ---------------------------------------------------------------- long paths

TEST_F(ListFileTest, PathsLongerThanTheirFieldsLiveInTheCompanion) {
    // パソコン通信 in a home path: more than the 64 bytes of the record.
    const std::string folder =
        "/home/user/\x83p\x83\x5c\x83R\x83\x93\x92\xca\x90M/" + std::string(60, 'd') + "/";
    // folder has 85 bytes and 93 with NETB.KVD, both over the 64 of a path field; the last name
    // has 22 where 12 fit. A reference takes 11 bytes behind its length byte, a NUL and a ten-byte
    // key, so it fits the smallest of these fields too.
    const Row longRow{"NETB", folder + "NETB.KVD", folder, "A-LONG-SCRIPT-NAME.PAD", "WTERM"};
    const Row shortRow{"NETC", "C.KVD", "/pad/", "C.PAD", "KTap"};
    file.save(makeList({longRow, shortRow}));
    const std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 2 * kRecordSize);
    EXPECT_EQ(bytes.substr(kRecordSize), record("NETC", "C.KVD", "/pad/", "C.PAD", 2));
    // The fields refer to the companion's lines.
    EXPECT_EQ(bytes.substr(33, 12), std::string("\x0b") + '\0' + LongTextKey(folder + "NETB.KVD"));
    EXPECT_EQ(readFile(LongTextsFile(path).string()),
              folder + "NETB.KVD\n" + folder + "\nA-LONG-SCRIPT-NAME.PAD\n");

    DestinationList loaded;
    DestinationListFile(path).load(loaded);
    ASSERT_EQ(loaded.DestCount(), 2);
    EXPECT_EQ(rowOf(loaded, 1), longRow);
    EXPECT_EQ(rowOf(loaded, 2), shortRow);

    // Only short paths again: the list is as it always was, with no companion.
    file.save(makeList({shortRow}));
    EXPECT_EQ(readFile(path), record("NETC", "C.KVD", "/pad/", "C.PAD", 2));
    EXPECT_FALSE(std::filesystem::exists(LongTextsFile(path)));
}

// The companion is written before the list, so a save that stops in between leaves the old list
// beside the new companion. That works only if the companion still holds the texts of the list
// being replaced: the old record refers to first, 87 bytes long, which must be found although
// second has been saved since.
TEST_F(ListFileTest, TheListBeforeASaveStillFindsItsLongPaths) {
    const std::string first = "/" + std::string(80, 'a') + "/A.KVD";
    const std::string second = "/" + std::string(80, 'b') + "/B.KVD";
    file.save(makeList({{"A", first, "/p/", "A.PAD", "WTERM"}}));
    const std::string before = readFile(path);
    file.save(makeList({{"A", second, "/p/", "A.PAD", "WTERM"}}));
    // As if the second save had stopped between the companion and the list.
    writeFile(path, before);
    DestinationList loaded;
    DestinationListFile(path).load(loaded);
    EXPECT_EQ(loaded.Cell(kDataFile, 1), first);

    // Without its companion a reference reads as an empty field.
    std::filesystem::remove(LongTextsFile(path));
    DestinationList bare;
    DestinationListFile(path).load(bare);
    EXPECT_EQ(bare.DestCount(), 1);
    EXPECT_EQ(bare.Cell(kDataFile, 1), "");
    EXPECT_EQ(bare.Cell(kPadFile, 1), "A.PAD");
}

// ---------------------------------------------------------------- paths

TEST(PathBesideExecutable, ReplacesTheExtension) {
    // Only the part behind the last dot of the file name is replaced, so prog.tar.gz keeps its
    // .tar, and the dot in the folder a.b does not count.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\TOOLS\\FWD.EXE", "C:\\TOOLS\\FWD.DAT"},
        {"/opt/kuravel/kuravel", "/opt/kuravel/kuravel.DAT"},
        {"/opt/a.b/kuravel", "/opt/a.b/kuravel.DAT"},
        {"/opt/kv/prog.tar.gz", "/opt/kv/prog.tar.DAT"},
        // The second byte of 表 is a '\', not a folder separator.
        {"C:\\KV\\A.\x95\\", "C:\\KV\\A.DAT"},
    };
    for (const auto& [exe, beside] : cases)
        EXPECT_EQ(pathBesideExecutable(exe, ".DAT").string(), beside) << exe;
}

}  // namespace
}  // namespace kuravel
