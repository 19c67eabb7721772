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

std::string EncodeRecord(const DestinationList& list, int row) {
    std::string record(kRecordSize, '\0');
    for (const Field& field : kFields) {
        const std::string_view text = list.Cell(field.column, row).substr(0, field.capacity);
        record[field.offset] = static_cast<char>(text.size());
        std::copy(text.begin(), text.end(), record.begin() + field.offset + 1);
    }
    const std::optional<ScriptFormat> format = ScriptFormatNamed(list.Cell(kFormatName, row));
    record[kFormatOffset] =
        static_cast<char>(format ? static_cast<unsigned char>(*format) : kNoFormat);
    return record;
}

void DecodeRecord(std::string_view record, DestinationList& list, int row) {
    if (record.size() < kRecordSize)
        return;
    for (const Field& field : kFields) {
        // A damaged length byte larger than its field reads as the whole field.
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.capacity);
        list.setCell(field.column, row, record.substr(field.offset + 1, length));
    }
    if (const std::optional<ScriptFormat> format =
            ScriptFormatOfCode(static_cast<unsigned char>(record[kFormatOffset])))
        list.setCell(kFormatName, row, ScriptFormatName(*format));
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
        DecodeRecord(std::string_view(record, kRecordSize), list, count);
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
    for (int row = 1; row <= list.DestCount(); ++row)
        bytes += EncodeRecord(list, row);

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

    // The new list goes to a file of its own first, of a name no other file
    // has, so a save that fails part way leaves the old list whole and two
    // saves never write into one file.
    std::filesystem::path newPath;
    platform::File file;
    if (const int error = platform::createTemporaryBeside(path_, file, newPath))
        throw RunError(Failure::kInputOutput, path_, 0, error);
    int error = file.writeAll(bytes.data(), bytes.size());
    if (error == 0)
        error = file.sync();
    if (const int closeError = file.close(); error == 0)
        error = closeError;
    // Over the old list in one step (where std::rename onto an existing
    // file fails, on Windows, too).
    if (error == 0)
        error = platform::replaceFile(newPath, path_);
    if (error != 0) {
        platform::removeFile(newPath);
        throw RunError(Failure::kInputOutput, path_, 0, error);
    }
}

}  // namespace kuravel
