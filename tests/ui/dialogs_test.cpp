// The browse buttons with the file-open dialog and the folder chooser, the
// About box and the help window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "about/about_box.h"
#include "dirsel/dir_form.h"
#include "main/main_form.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "setup/set_form.h"
#include "toolkit/edit_box.h"
#include "toolkit/help_window.h"
#include "toolkit/message_box.h"
#include "toolkit/open_dialog.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

class DialogsTest : public ProgramTest {
    Q_OBJECT

  private:
    const ui::Forms& forms() const { return program->forms(); }
    // Answers the file-open dialog by choosing path, or cancels it when path
    // is empty; notes the filter it showed and the file it offered.
    void answerOpenDialog(ModalAnswers& answers, const QString& path, QString* filter = nullptr,
                          QStringList* offered = nullptr) {
        answers.then<QFileDialog>([=](QFileDialog* d) {
            if (filter)
                *filter = d->selectedNameFilter();
            if (offered)
                *offered = d->selectedFiles();
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(path);
            QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
        });
    }

  private slots:
    void init() {
        ProgramTest::init();
        program = folder->start();
        QVERIFY(showMainWindow(forms().MainForm));
    }

    void browsingForTheLogSetsTheBoxAndKeepsTheFile() {
        const QString log = folder->path("NETA.LOG");
        writeBytes(log, "x\r\n");
        QString filter;
        QStringList offered;
        ModalAnswers answers;
        answerOpenDialog(answers, log, &filter);
        answerOpenDialog(answers, QString(), nullptr, &offered);
        forms().MainForm->Button5->click();
        forms().MainForm->Edit1->setText("typed over");
        forms().MainForm->Button5->click();  // cancelled
        verifyAnswered(answers);

        QCOMPARE(filter, shownText("ﾛｸﾞﾌｧｲﾙ(*.LOG)"));
        QCOMPARE(offered, QStringList{log});
        QCOMPARE(forms().MainForm->Edit1->text(), QString("typed over"));
    }

    void browsingForTheDataFileReplacesTheBoxWithTheFullPath_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browsingForTheDataFileReplacesTheBoxWithTheFullPath() {
        QFETCH(bool, choose);
        const QString data = folder->path("NETB.KVD");
        writeBytes(data, "");
        ui::TSetForm* setForm = forms().SetForm;
        setForm->Edit2->setText("old text");
        QString filter;
        ModalAnswers answers;
        answerOpenDialog(answers, choose ? data : QString(), &filter);
        setForm->Button5->click();
        verifyAnswered(answers);
        QCOMPARE(filter, shownText("ﾃﾞｰﾀﾌｧｲﾙ(*.KVD)"));
        QCOMPARE(setForm->Edit2->text(), choose ? data : QString("old text"));
    }

    void theFolderChooserGivesTheFolderWithOneSeparator_data() {
        QTest::addColumn<QString>("folderName");  // under the test folder; "/" for the root
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("edit3");
        QTest::newRow("a folder") << "PAD" << true << "%1PAD/";
        QTest::newRow("the root") << "/" << true << "/";
        QTest::newRow("cancelled") << "PAD" << false << "kept";
    }
    void theFolderChooserGivesTheFolderWithOneSeparator() {
        QFETCH(QString, folderName);
        QFETCH(bool, ok);
        QFETCH(QString, edit3);
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        ui::TSetForm* setForm = forms().SetForm;
        setForm->Edit3->setText("kept");
        ModalAnswers answers;
        answers.then<ui::TDirForm>([&](ui::TDirForm* d) {
            ui::TDirectoryListBox* list = d->DirectoryListBox1;
            if (folderName == "/") {
                list->setDirectory("/", "/");
            } else {
                // Open the test folder, then its subfolder by a double-click.
                list->setDirectory(folder->folderPath(), list->Drive());
                const auto items = list->findItems(folderName, Qt::MatchEndsWith);
                if (items.size() == 1) {
                    const QRect r = list->visualItemRect(items.first());
                    doubleClick(list->viewport(), r.center());
                }
            }
            (ok ? d->BitBtn1 : d->BitBtn2)->click();
        });
        setForm->Button1->click();
        verifyAnswered(answers);
        QCOMPARE(setForm->Edit3->text(), edit3.replace("%1", folder->folderPath()));
    }

    void anotherDriveOpensItsCurrentFolder() {
        ui::TDirForm* dirForm = forms().DirForm;
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        // The test folder stands in for a second drive.
        const QString drive = folder->folderPath();
        dirForm->DriveComboBox1->addItem(drive, drive);
        dirForm->DirectoryListBox1->setDirectory("/", "/");

        dirForm->DriveComboBox1->setCurrentIndex(dirForm->DriveComboBox1->count() - 1);
        dirForm->DriveComboBox1Change();
        QCOMPARE(dirForm->DirectoryListBox1->Directory() + "/", drive);
        dirForm->DirectoryListBox1->setDirectory(folder->path("PAD"), drive);

        dirForm->DriveComboBox1->setDrive("/");
        dirForm->DriveComboBox1Change();
        QCOMPARE(dirForm->DirectoryListBox1->Directory(), QString("/"));
        dirForm->DriveComboBox1->setDrive(drive);
        dirForm->DriveComboBox1Change();
        QCOMPARE(dirForm->DirectoryListBox1->Directory(), folder->path("PAD"));
        // Choosing the drive shown changes nothing.
        dirForm->DriveComboBox1Change();
        QCOMPARE(dirForm->DirectoryListBox1->Directory(), folder->path("PAD"));
    }

    void theAboutBoxIsCentredWithTheFocusOnOk() {
        ui::TAboutBox* about = forms().AboutBox;
        QRect where;
        QWidget* focus = nullptr;
        ModalAnswers answers;
        answers.then<ui::TAboutBox>([&](ui::TAboutBox* box) {
            where = box->frameGeometry();
            focus = box->focusWidget();
            box->OKButton->click();
        });
        forms().MainForm->BitBtn3->click();
        verifyAnswered(answers);
        QCOMPARE(where.center(), about->screen()->availableGeometry().center());
        QCOMPARE(focus, about->OKButton);
        QCOMPARE(about->size(), QSize(350, 250));
        QCOMPARE(about->windowTitle(), shownText("バージョン情報"));
        QCOMPARE(about->Version->text(), QString("Version 0.09"));
        QVERIFY(!about->ProgramIcon->pixmap().isNull());
    }

    void helpOpensTheHelpFileBesideTheExecutable() {
        QVERIFY(QFile::copy(KURAVEL_HELP_FILE, folder->path("kuravel.HLP")));
        forms().MainForm->BitBtn4->click();
        ui::HelpWindow* help = forms().MainForm->helpWindow();
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), shownText("Kuravel for Windows ヘルプ"));
        QVERIFY(help->browser()->toPlainText().contains(shownText("回送先を登録する")));
    }

    void aMissingHelpFileIsNamed() {
        QString message;
        ModalAnswers answers;
        answers.then<ui::TMessageBox>([&](ui::TMessageBox* box) {
            message = box->text();
            clickButton(box, "OK");
        });
        forms().MainForm->BitBtn4->click();
        verifyAnswered(answers);
        QCOMPARE(message, shownText("ヘルプファイル ") + folder->path("kuravel.HLP") +
                              shownText(" が見つかりません"));
        QVERIFY(!forms().MainForm->helpWindow()->isVisible());
    }
};

KURAVEL_UI_TEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
