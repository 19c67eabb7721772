// The last run's log file and destination, two lines of a small file.
#include "last_choice.h"

#include "destination_list.h"
#include "platform_file.h"

namespace kuravel::window_logic {

namespace {

// Neither text can hold a line end: a path and a net name are typed on one line.
std::string oneLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

std::filesystem::path LastChoiceFile(const std::filesystem::path& listFile) {
    return pathBesideExecutable(listFile, ".LST");
}

LastChoice LoadLastChoice(const std::filesystem::path& file) {
    platform::File in;
    if (in.open(file, platform::OpenMode::kRead) != 0)
        return {};
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const platform::ReadResult read = in.read(buffer, sizeof buffer);
        if (read.error != 0)
            return {};
        if (read.bytes == 0)
            break;
        bytes.append(buffer, read.bytes);
    }
    LastChoice choice;
    const std::size_t end = bytes.find('\n');
    if (end == std::string::npos)
        return {};
    choice.logFileUtf8 = bytes.substr(0, end);
    const std::size_t nameEnd = bytes.find('\n', end + 1);
    choice.sjisNetName =
        bytes.substr(end + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - end - 1);
    return choice;
}

bool SaveLastChoice(const std::filesystem::path& file, const LastChoice& choice) {
    const std::string bytes =
        oneLine(choice.logFileUtf8) + "\n" + oneLine(choice.sjisNetName) + "\n";
    platform::File out;
    if (out.open(file, platform::OpenMode::kWriteTruncate) != 0)
        return false;
    const int error = out.writeAll(bytes.data(), bytes.size());
    return out.close() == 0 && error == 0;
}

}  // namespace kuravel::window_logic
