// Where the window program finds its help guide: beside itself in a build
// folder, in the data folder of an installation.
#include <filesystem>
#include <fstream>

#include <QTemporaryDir>
#include <QTest>

#include "cp932.h"
#include "startup/installed_files.h"

namespace fs = std::filesystem;

// Each row lays out a bin folder and the place of the installed guide below a new temporary
// folder, puts the guide in neither, either or both, and checks which path findHelpFile returns.
class InstalledFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void theHelpGuideIsFoundBesideTheProgramOrInstalled_data() {
        QTest::addColumn<QString>("folder");  // of bin/ and share/
        QTest::addColumn<bool>("beside");     // bin/kuravel.HLP is there
        QTest::addColumn<bool>("installed");  // the installed guide is there
        QTest::addColumn<bool>("findsBeside");
        QTest::newRow("build folder") << "build" << true << false << true;
        QTest::newRow("installed") << "usr" << false << true << false;
        // With both present the copy beside the program wins, so a build does not show an
        // installed guide.
        QTest::newRow("both: the build's own copy") << "usr" << true << true << true;
        QTest::newRow("none: the one beside, to be named as missing")
            << "usr" << false << false << true;
    }

    void theHelpGuideIsFoundBesideTheProgramOrInstalled() {
        QFETCH(QString, folder);
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(bool, findsBeside);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path bin = kuravel::codec::pathFromText(dir.path() + "/" + folder) / "bin";
        const fs::path besideFile = bin / "kuravel.HLP";
        // KURAVEL_HELP_FROM_BINDIR has to be a relative path: joining an absolute one would
        // discard bin.
        const fs::path installedFile = bin / KURAVEL_HELP_FROM_BINDIR;
        fs::create_directories(bin);
        // Both folders are made in each row, so only the presence of the files decides.
        fs::create_directories(installedFile.parent_path());
        if (beside)
            std::ofstream(besideFile) << "<html></html>";
        if (installed)
            std::ofstream(installedFile) << "<html></html>";

        // No program file is created; only its path is passed.
        const fs::path found = kuravel::ui::findHelpFile(bin / "kuravel");
        if (findsBeside) {
            QCOMPARE(QString::fromStdString(found.string()),
                     QString::fromStdString(besideFile.string()));
        } else {
            // equivalent compares the files themselves, whatever the spelling of their paths, and
            // with an error code a missing file gives false instead of an exception.
            std::error_code error;
            QVERIFY2(fs::equivalent(found, installedFile, error), found.c_str());
            QVERIFY2(found.is_absolute() && found.lexically_normal() == found, found.c_str());
        }
    }
};

QTEST_APPLESS_MAIN(InstalledFilesTest)
#include "installed_files_test.moc"
