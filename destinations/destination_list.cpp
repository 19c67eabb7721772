#include "destination_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "errors.h"
#include "run.h"
#include "text_file.h"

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

// Reads up to size bytes; fewer only at the end of the file. -1 on failure.
ssize_t readFull(int fd, char* dst, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, dst + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool writeFull(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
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
    const int fd = openPlatformFile(path_, O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        list.setDestCount(0);
        loadFailed_ = error != ENOENT;
        if (loadFailed_)
            throw RunError(Failure::kInputOutput, path_, 0, error);
        return;  // no list file yet: no destinations
    }

    // Whole records only: a trailing part of a record is ignored.
    int count = 0;
    int error = 0;
    char record[kRecordSize];
    for (;;) {
        const ssize_t n = readFull(fd, record, kRecordSize);
        if (n < 0) {
            error = errno;
            break;
        }
        if (static_cast<std::size_t>(n) < kRecordSize)
            break;
        ++count;
        DecodeRecord(std::string_view(record, kRecordSize), list, count);
    }
    ::close(fd);
    list.setDestCount(count);
    loadFailed_ = error != 0;
    if (loadFailed_)
        throw RunError(Failure::kInputOutput, path_, 0, error);
}

void DestinationListFile::save(const DestinationList& list) {
    if (loadFailed_) {
        // Saving would replace the destinations the file holds.
        throw RunError(Failure::kInputOutput, path_, 0, EACCES);
    }
    std::string bytes;
    for (int row = 1; row <= list.DestCount(); ++row)
        bytes += EncodeRecord(list, row);

    // The new list goes to a file of its own first, so a save that fails
    // part way leaves the old list whole.
    std::filesystem::path newPath = path_;
    newPath += ".new";
    const int fd = openPlatformFile(newPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        throw RunError(Failure::kInputOutput, path_, 0, errno);
    bool written = writeFull(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(newPath.c_str(), path_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(newPath.c_str());
        throw RunError(Failure::kInputOutput, path_, 0, error);
    }
}

}  // namespace kuravel
