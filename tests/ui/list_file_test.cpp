// Where the window program keeps its destination list: beside itself where it
// may, else in the user's configuration folder.
#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "about/about_box.h"
#include "cp932.h"
#include "destination/destination_dialog.h"
#include "main/list_file_location.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "toolkit/application.h"
#include "toolkit/sjis_line_edit.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;
namespace fs = std::filesystem;

namespace {

fs::path pathOf(const QString& text) {
    return codec::pathFromText(text);
}

// A folder no one can create a file in, root included.
const fs::path kUnwritableFolder = "/proc";

}  // namespace

class ListFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { ui::initToolkit(*qApp); }

    void theListIsBesideTheProgramWhereItMayBe() {
        ProgramFolder program;
        QTemporaryDir config;
        const fs::path chosen = ui::listFileLocation(program.executable(), pathOf(config.path()));
        QCOMPARE(chosen, pathOf(program.listFile()));
    }

    void anUnwritableProgramFolderKeepsItsListInTheConfigurationFolder() {
        QTemporaryDir config;
        const fs::path folder = pathOf(config.path()) / "kuravel";
        if (fs::exists(kUnwritableFolder / "kuravel.DAT"))
            QSKIP("a list where none can be");
        const fs::path chosen = ui::listFileLocation(kUnwritableFolder / "kuravel", folder);
        QCOMPARE(chosen, folder / "kuravel.DAT");
        QVERIFY(fs::is_directory(folder));  // made, so the first save can write there
    }

    // Installed where the user cannot write: New saves the list in the
    // configuration folder, and the About box says which file that is. It
    // used to report the failed save, keep the row and lose it at the next
    // start.
    void aProgramInstalledWhereTheUserCannotWriteKeepsItsList() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString listFile = config.path() + "/kuravel/kuravel.DAT";
        {
            ui::Program program(kUnwritableFolder / "kuravel");
            ui::MainWindow* main = program.mainWindow();
            QCOMPARE(main->listFilePath(), pathOf(listFile));
            ModalAnswers answers;
            QString about;
            answers
                .then<ui::DestinationDialog>([](ui::DestinationDialog* f) {
                    control<ui::SjisLineEdit>(f, "netNameEdit")->setText("SAKURA");
                    control<ui::SjisLineEdit>(f, "dataFileEdit")->setText("S.KVD");
                    control<QPushButton>(f, "okButton")->click();
                })
                .then<ui::AboutBox>([&](ui::AboutBox* box) {
                    // Shown shortened when it is long; whole in its tool tip.
                    about = control<QLabel>(box, "listFileLabel")->toolTip();
                    control<QPushButton>(box, "okButton")->click();
                });
            control<QPushButton>(main, "newButton")->click();
            control<QPushButton>(main, "aboutButton")->click();
            verifyAnswered(answers);
            QVERIFY2(about.contains(listFile), qPrintable(about));
        }
        QCOMPARE(readBytes(listFile), listRecord("SAKURA", "S.KVD", "", "", 2));
        // The next start finds it there.
        ui::Program again(kUnwritableFolder / "kuravel");
        QCOMPARE(again.mainWindow()->destinations().count(), 1);
        qunsetenv("XDG_CONFIG_HOME");
    }
};

KURAVEL_UI_TEST_MAIN(ListFileTest)
#include "list_file_test.moc"
