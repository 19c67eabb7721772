#include "destination_list.h"

#include <algorithm>

#include "errors.h"
#include "platform_file.h"
#include "run.h"

namespace kuravel {

namespace {

// A text field of the record: a length byte at offset, then up to capacity bytes.
struct Field {
    DestColumn column;
    std::size_t offset;
    std::size_t capacity;
};

constexpr Field kFields[] = {
    {kNetName, 0, 32},
    {kDataFile, 33, 64},
    {kOutDir, 98, 64},
    {kPadFile, 163, 12},
};
constexpr std::size_t kFormatOffset = 176;
// The fields whose text may be longer than the field: the paths. A net name
// is cut (the destination dialog takes no longer one).
bool mayBeLong(DestColumn column) {
    return column != kNetName;
}
constexpr char kReferenceMark = '\0';
constexpr std::size_t kKeyDigits = 10;
// Written for a row whose format cell holds none of the format names; the
// load leaves the format cell of such a record empty.
constexpr unsigned char kNoFormat = 0xFF;

// Reads up to size bytes; fewer only at the end of the file.
platform::ReadResult readFull(platform::File& file, char* dst, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const platform::ReadResult part = file.read(dst + done, size - done);
        if (part.error != 0)
            return part;
        if (part.bytes == 0)
            break;
        done += part.bytes;
    }
    return {done, 0};
}

bool isReference(std::string_view text) {
    return text.size() == 1 + kKeyDigits && text[0] == kReferenceMark;
}

std::string_view textOfKey(std::string_view key, const std::vector<std::string>* longTexts) {
    if (longTexts) {
        for (const std::string& text : *longTexts) {
            if (LongTextKey(text) == key)
                return text;
        }
    }
    return {};  // the companion is gone or does not have it
}

// The whole file read, or its error.
int readWhole(const std::filesystem::path& path, std::string& bytes) {
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        return error;
    char buffer[4096];
    for (;;) {
        const platform::ReadResult read = file.read(buffer, sizeof buffer);
        if (read.error != 0)
            return read.error;
        if (read.bytes == 0)
            return 0;
        bytes.append(buffer, read.bytes);
    }
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

// Writes bytes to a new file of a name no other file has, beside path, and
// puts it in path's place in one step: 0, or the error with path as it was.
int replaceWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path newPath;
    platform::File file;
    if (const int error = platform::createTemporaryBeside(path, file, newPath))
        return error;
    int error = file.writeAll(bytes.data(), bytes.size());
    if (error == 0)
        error = file.sync();
    if (const int closeError = file.close(); error == 0)
        error = closeError;
    // Over the old file in one step (where std::rename onto an existing
    // file fails, on Windows, too).
    if (error == 0)
        error = platform::replaceFile(newPath, path);
    if (error != 0)
        platform::removeFile(newPath);
    return error;
}

}  // namespace

// ---------------------------------------------------------------- DestinationList

std::string_view DestinationList::Cell(int col, int row) const {
    if (col < 0 || col >= kDestColumns || row < 0 || row >= storedRows())
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void DestinationList::setCell(int col, int row, std::string_view text) {
    if (col < 0 || col >= kDestColumns || row < 0)
        return;
    if (row >= storedRows())
        rows_.resize(static_cast<std::size_t>(row) + 1);
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::string(text);
}

// ---------------------------------------------------------------- records

std::string EncodeRecord(const DestinationList& list, int row,
                         std::vector<std::string>* longTexts) {
    std::string record(kRecordSize, '\0');
    for (const Field& field : kFields) {
        std::string text(list.Cell(field.column, row).substr(0, field.capacity));
        const std::string_view whole = list.Cell(field.column, row);
        if (longTexts && mayBeLong(field.column) && whole.size() > field.capacity) {
            // A line of the companion holds it: no line end in it.
            const std::string kept(whole.substr(0, whole.find_first_of("\r\n")));
            longTexts->push_back(kept);
            text = kReferenceMark + LongTextKey(kept);
        }
        record[field.offset] = static_cast<char>(text.size());
        std::copy(text.begin(), text.end(), record.begin() + field.offset + 1);
    }
    const std::optional<ScriptFormat> format = ScriptFormatNamed(list.Cell(kFormatName, row));
    record[kFormatOffset] =
        static_cast<char>(format ? static_cast<unsigned char>(*format) : kNoFormat);
    return record;
}

void DecodeRecord(std::string_view record, DestinationList& list, int row,
                  const std::vector<std::string>* longTexts) {
    if (record.size() < kRecordSize)
        return;
    for (const Field& field : kFields) {
        // A damaged length byte larger than its field reads as the whole field.
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.capacity);
        const std::string_view text = record.substr(field.offset + 1, length);
        if (mayBeLong(field.column) && isReference(text)) {
            list.setCell(field.column, row, textOfKey(text.substr(1), longTexts));
            continue;
        }
        list.setCell(field.column, row, text);
    }
    if (const std::optional<ScriptFormat> format =
            ScriptFormatOfCode(static_cast<unsigned char>(record[kFormatOffset])))
        list.setCell(kFormatName, row, ScriptFormatName(*format));
}

// ---------------------------------------------------------------- long texts

std::filesystem::path LongTextsFile(const std::filesystem::path& listFile) {
    std::filesystem::path companion = listFile;
    companion += ".long";
    return companion;
}

std::string LongTextKey(std::string_view text) {
    // FNV-1a, its low 40 bits: a list holds a few paths.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key(kKeyDigits, '0');
    for (std::size_t i = kKeyDigits; i-- > 0; hash >>= 4)
        key[i] = kHex[hash & 0xF];
    return key;
}

// ---------------------------------------------------------------- paths

std::filesystem::path pathBesideExecutable(const std::filesystem::path& executablePath,
                                           std::string_view extension) {
    std::filesystem::path beside = executablePath;
    beside.replace_extension(std::filesystem::path(std::string(extension)));
    return beside;
}

// ---------------------------------------------------------------- DestinationListFile

void DestinationListFile::load(DestinationList& list) {
    platform::File file;
    if (const int error = file.open(path_, platform::OpenMode::kRead)) {
        list.setDestCount(0);
        loadFailed_ = !platform::isNotFound(error);
        if (loadFailed_)
            throw RunError(Failure::kInputOutput, path_, 0, error);
        return;  // no list file yet: no destinations
    }

    // The long texts: a companion that cannot be read leaves their fields empty.
    std::string companion;
    if (readWhole(LongTextsFile(path_), companion) != 0)
        companion.clear();
    longTextsOnDisk_ = linesOf(companion);

    // Whole records only: a trailing part of a record is ignored.
    int count = 0;
    int error = 0;
    char record[kRecordSize];
    for (;;) {
        const platform::ReadResult read = readFull(file, record, kRecordSize);
        if (read.error != 0) {
            error = read.error;
            break;
        }
        if (read.bytes < kRecordSize)
            break;
        ++count;
        DecodeRecord(std::string_view(record, kRecordSize), list, count, &longTextsOnDisk_);
    }
    file.close();
    list.setDestCount(count);
    loadFailed_ = error != 0;
    if (loadFailed_)
        throw RunError(Failure::kInputOutput, path_, 0, error);
}

void DestinationListFile::save(const DestinationList& list) {
    if (loadFailed_) {
        // Saving would replace the destinations the file holds.
        throw RunError(Failure::kInputOutput, path_, 0, platform::kErrorAccessDenied);
    }
    std::string bytes;
    std::vector<std::string> longTexts;
    for (int row = 1; row <= list.DestCount(); ++row)
        bytes += EncodeRecord(list, row, &longTexts);

    // One save at a time, also from two programs: each waits for the lock of
    // the lock file beside the list (the list itself is replaced, so its own
    // lock would not hold from one save to the next).
    std::filesystem::path lockPath = path_;
    lockPath += ".lock";
    platform::File lock;
    if (const int error = lock.open(lockPath, platform::OpenMode::kWriteTruncate))
        throw RunError(Failure::kInputOutput, path_, 0, error);
    if (const int error = lock.lock())
        throw RunError(Failure::kInputOutput, path_, 0, error);

    // The companion first, with the texts of the list on the disk too: until
    // the new list has replaced it, the old one still refers to them.
    const std::filesystem::path companion = LongTextsFile(path_);
    if (!longTexts.empty()) {
        std::vector<std::string> lines = longTexts;
        for (const std::string& text : longTextsOnDisk_) {
            if (std::find(lines.begin(), lines.end(), text) == lines.end())
                lines.push_back(text);
        }
        std::string companionBytes;
        for (const std::string& line : lines)
            companionBytes += line + '\n';
        if (const int error = replaceWhole(companion, companionBytes))
            throw RunError(Failure::kInputOutput, companion, 0, error);
    }
    // The new list goes to a file of its own first, so a save that fails
    // part way leaves the old list whole and two saves never write into one
    // file.
    if (const int error = replaceWhole(path_, bytes))
        throw RunError(Failure::kInputOutput, path_, 0, error);
    // A list that refers to no long text needs no companion.
    if (longTexts.empty() && !longTextsOnDisk_.empty())
        platform::removeFile(companion);
    longTextsOnDisk_ = std::move(longTexts);
}

}  // namespace kuravel
