#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include "cp932.h"
#include "startup/program.h"
#include "ui_test_support.h"

namespace kuravel::test {

// The bytes of one 177-byte record of the list file, written out here field by
// field so that the tests do not lean on the code they test.
std::string listRecord(std::string_view net, std::string_view data, std::string_view dir,
                       std::string_view pad, int format);

std::string readBytes(const QString& path);
void writeBytes(const QString& path, std::string_view bytes);

// A folder standing for the one the program is installed in: the executable's
// path lies in it, and so do its list file and the test's other files.
class ProgramFolder {
  public:
    ProgramFolder();
    // A folder in the temporary folder whose name begins with prefix.
    explicit ProgramFolder(const QString& prefix);

    QString path(const QString& name) const { return dir_.filePath(name); }
    // The folder itself, ending in '/' as the folder chooser gives a folder.
    QString folderPath() const { return dir_.path() + QLatin1Char('/'); }
    std::string sjisPath(const QString& name) const { return path(name).toStdString(); }
    std::filesystem::path executable() const {
        return codec::pathFromText(path(QStringLiteral("kuravel")));
    }
    QString listFile() const { return path(QStringLiteral("kuravel.DAT")); }

    void writeList(std::string_view bytes) const { writeBytes(listFile(), bytes); }
    std::string list() const { return readBytes(listFile()); }

    // Starts the program on this folder: the five windows, the list loaded.
    std::unique_ptr<ui::Program> start() const;

  private:
    QTemporaryDir dir_;
};

// The base of the QTest classes that drive the program: every test function
// gets a new program folder, and the program, when the test started one,
// ends before its folder is removed.
class ProgramTest : public QObject {
    Q_OBJECT

  protected:
    Windows windows() const { return windowsOf(program->mainWindow()); }
    ui::MainWindow* main() const { return program->mainWindow(); }
    ui::StatusWindow* status() const { return windows().status; }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<ui::Program> program;

  protected slots:
    void initTestCase();
    void init();
    void cleanup();
};

// UTF-8 text to the Shift-JIS bytes the program holds.
std::string sjis(const char* utf8);

}  // namespace kuravel::test
