#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kuravel {

// The columns of the destination list.
enum DestColumn : int { kNetName = 0, kDataFile = 1, kOutDir = 2, kPadFile = 3, kFormatName = 4 };
inline constexpr int kDestColumns = 5;

// The destination list: a table of Shift-JIS text cells. Row 0 holds the
// headings, rows 1 to DestCount() the destinations. A cell holds its text as
// entered, of any length; the field limits apply only in the list file.
// Cells outside the stored rows read as empty and are created when set.
class DestinationList {
  public:
    int DestCount() const { return destCount_; }
    void setDestCount(int count) { destCount_ = count; }

    std::string_view Cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);

    // Rows that hold cells, the heading row included.
    int storedRows() const { return static_cast<int>(rows_.size()); }

  private:
    std::vector<std::array<std::string, kDestColumns>> rows_;
    int destCount_ = 0;
};

// The list file: the records of rows 1 to DestCount() one after another,
// 177 bytes each: net name (length byte and 32 bytes), data file (1 + 64),
// output directory (1 + 64), PAD file name (1 + 12) and the format code.
// A data file, output directory or PAD file name longer than its field is
// kept in the companion file beside the list (LongTextsFile), one text a
// line; its field then holds a reference to it: a NUL byte and the text's
// key, ten hex digits (LongTextKey). A list whose texts all fit has no
// companion and is as it always was.
inline constexpr std::size_t kRecordSize = 177;

// The companion of a list file: its name with ".long" after it.
std::filesystem::path LongTextsFile(const std::filesystem::path& listFile);

// The key that refers to a long text.
std::string LongTextKey(std::string_view text);

// The list file's path for an executable's path: its extension replaced by
// ".DAT" (".HLP" for the help file).
std::filesystem::path pathBesideExecutable(const std::filesystem::path& executablePath,
                                           std::string_view extension);

class DestinationListFile {
  public:
    explicit DestinationListFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // Fills rows 1 to n with the file's whole records and sets DestCount() to
    // n; the heading row is left alone. A missing file gives an empty list.
    // A file that exists but cannot be read throws RunError after the list has
    // been set to what was read, and every later save() then refuses, so a
    // list that was never loaded does not replace the file.
    void load(DestinationList& list);

    // Writes rows 1 to DestCount() to a new file beside the list file and
    // renames it over the old one: a save that fails leaves the old list
    // whole. The companion is written before the list and holds the long
    // texts of the old list too, so either list finds its texts. Throws
    // RunError (Failure::kInputOutput).
    void save(const DestinationList& list);

  private:
    std::filesystem::path path_;
    bool loadFailed_ = false;
    // The long texts the list file on the disk refers to: the companion
    // keeps them until a save has replaced that list.
    std::vector<std::string> longTextsOnDisk_;
};

// The record of one row, and the row of one record (length bytes larger than
// their field are cut to the field). A text longer than its field goes to
// longTexts and the field refers to it; without longTexts it is cut. A
// reference reads as the text of that key among longTexts, or empty.
std::string EncodeRecord(const DestinationList& list, int row,
                         std::vector<std::string>* longTexts = nullptr);
void DecodeRecord(std::string_view record, DestinationList& list, int row,
                  const std::vector<std::string>* longTexts = nullptr);

}  // namespace kuravel
