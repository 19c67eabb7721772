/*
 * Lays out the files a test needs as raw bytes and starts the program on them in a temporary
 * folder. For a ProgramTest, initTestCase() sets up the toolkit once and init() makes a fresh
 * folder before each test function or data row. The test writes its files there before it calls
 * start().
 */
#include "program_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "cp932.h"
#include "toolkit/application.h"

namespace kuravel::test {

namespace {

// Writes a length byte and then the text, cut to capacity: "NETB" at offset 0 gives the byte 4 and
// four letters. The rest of the field keeps the record's zeros.
void putField(std::string& record, std::size_t offset, std::size_t capacity,
              std::string_view text) {
    const std::size_t length = std::min(text.size(), capacity);
    record[offset] = static_cast<char>(length);
    record.replace(offset + 1, length, text.substr(0, length));
}

}  // namespace

std::string listRecord(std::string_view net, std::string_view data, std::string_view dir,
                       std::string_view pad, int format) {
    std::string record(177, '\0');
    // Four length bytes and 32 + 64 + 64 + 12 bytes of text fill offsets 0 to 175, so the format
    // is the last byte.
    putField(record, 0, 32, net);
    putField(record, 33, 64, data);
    putField(record, 98, 64, dir);
    putField(record, 163, 12, pad);
    record[176] = static_cast<char>(format);
    return record;
}

std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    return file.readAll().toStdString();
}

void writeBytes(const QString& path, std::string_view bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

ProgramFolder::ProgramFolder() = default;

ProgramFolder::ProgramFolder(const QString& prefix)
    : dir_(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX")) {}

std::unique_ptr<ui::Program> ProgramFolder::start() const {
    return std::make_unique<ui::Program>(executable());
}

std::string sjis(const char* utf8) {
    return codec::cp932FromUtf8(utf8).value();
}

void ProgramTest::initTestCase() {
    ui::initToolkit(*qApp);
}

void ProgramTest::init() {
    folder = std::make_unique<ProgramFolder>();
}

void ProgramTest::cleanup() {
    program.reset();
    folder.reset();
}

}  // namespace kuravel::test
