// The browse buttons with the file-open dialog and the folder chooser, the
// About box and the help window.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <QMessageBox>
#include "about/about_box.h"
#include "destination/destination_dialog.h"
#include "folder/folder_chooser.h"
#include "help/help_window.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/status_window.h"
#include "toolkit/drive_list.h"
#include "toolkit/elided_label.h"
#include "toolkit/sjis_line_edit.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

// Each test queues its answers before the click that opens a dialog, because the checks right
// after the click already use what the answers noted.
class DialogsTest : public ProgramTest {
    Q_OBJECT

  private:
    // Answers the file-open dialog by choosing path, or cancels it when path
    // is empty; notes the filter it showed and the file it offered.
    void answerOpenDialog(ModalAnswers& answers, const QString& path, QString* filter = nullptr,
                          QStringList* offered = nullptr) {
        // Captures by copy, since the answer runs after this function has returned; what filter
        // and offered point to must live until then.
        answers.then<QFileDialog>([=](QFileDialog* d) {
            if (filter)
                *filter = d->selectedNameFilter();
            // Read before selectFile below, which would replace the file the dialog offered by
            // itself.
            if (offered)
                *offered = d->selectedFiles();
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(path);
            // accept is a protected slot of QFileDialog, so it is called by name; the direct
            // connection runs it before the answer returns.
            QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
        });
    }

  private slots:
    // Hides the fixture's init, which is therefore called by hand, before folder is used. Qt Test
    // runs this before each test function and each data row, and skips the test when the main
    // window does not show.
    void init() {
        ProgramTest::init();
        program = folder->start();
        QVERIFY(showMainWindow(windows().main));
    }

    void browsingForTheLogSetsTheBoxAndKeepsTheFile() {
        const QString log = folder->path("NETA.LOG");
        writeBytes(log, "x\r\n");
        QString filter;
        QStringList offered;
        ModalAnswers answers;
        // The first dialog chooses NETA.LOG, the second is cancelled. In between the box is
        // overtyped, which tells the remembered file from the text in the box: the second dialog
        // still offers NETA.LOG while the box keeps "typed over".
        answerOpenDialog(answers, log, &filter);
        answerOpenDialog(answers, QString(), nullptr, &offered);
        control<QPushButton>(windows().main, "browseLogButton")->click();
        control<QLineEdit>(windows().main, "logFileEdit")->setText("typed over");
        control<QPushButton>(windows().main, "browseLogButton")->click();  // cancelled
        verifyAnswered(answers);

        QCOMPARE(filter, shownText("ログファイル (*.LOG)"));
        QCOMPARE(offered, QStringList{log});
        QCOMPARE(control<QLineEdit>(windows().main, "logFileEdit")->text(), QString("typed over"));
    }

    // Opened again, the dialog offers the last file's name selected, so what
    // is typed replaces it; closed, it leaves no completion list behind.
    void theFileDialogLeavesNothingBehind() {
        const QString log = folder->path("NETA.LOG");
        writeBytes(log, "x\r\n");
        bool selected = false;
        QString typed;
        QWidget* popup = nullptr;
        ModalAnswers answers;
        answerOpenDialog(answers, log);
        answers.then<QFileDialog>([&](QFileDialog* d) {
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            // The selection may be made only after the dialog has opened, so this waits with the
            // event loop running.
            QTRY_VERIFY(name->hasSelectedText());
            // Two empty texts would compare equal, hence the second condition.
            selected = name->selectedText() == name->text() && !name->text().isEmpty();
            QTest::keyClicks(name, "N");
            typed = name->text();
            // Opens the completion list on purpose, so that the dialog is closed with the list
            // showing and the check at the end has something to find. Without a completer popup
            // stays null and that check passes.
            if (name->completer()) {
                name->completer()->complete();
                popup = name->completer()->popup();
            }
            d->reject();
        });
        control<QPushButton>(windows().main, "browseLogButton")->click();
        control<QPushButton>(windows().main, "browseLogButton")->click();
        verifyAnswered(answers);
        QVERIFY(selected);
        QCOMPARE(typed, QString("N"));
        QVERIFY(popup == nullptr || !popup->isVisible());
    }

    // The cancelled row guards the old text: only a chosen file may replace it.
    void browsingForTheDataFileReplacesTheBoxWithTheFullPath_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browsingForTheDataFileReplacesTheBoxWithTheFullPath() {
        QFETCH(bool, choose);
        const QString data = folder->path("NETB.KVD");
        // An empty file will do, as the test uses only its path.
        writeBytes(data, "");
        // The form is used without opening it from the main window; click() needs an enabled
        // button, not a visible one.
        ui::DestinationDialog* setForm = windows().dialog;
        control<ui::SjisLineEdit>(setForm, "dataFileEdit")->setText("old text");
        QString filter;
        ModalAnswers answers;
        answerOpenDialog(answers, choose ? data : QString(), &filter);
        control<QPushButton>(setForm, "browseDataFileButton")->click();
        verifyAnswered(answers);
        // Holds for the cancelled row too, because the answer notes the filter before it decides
        // between choosing and cancelling.
        QCOMPARE(filter, shownText("データファイル (*.KVD)"));
        QCOMPARE(control<ui::SjisLineEdit>(setForm, "dataFileEdit")->text(),
                 choose ? data : QString("old text"));
    }

    // In edit3, %1 stands for the test folder, whose path already ends in a separator. Choosing
    // PAD below /tmp/t/ must give /tmp/t/PAD/, while the root must stay "/" and not become "//".
    void theFolderChooserGivesTheFolderWithOneSeparator_data() {
        QTest::addColumn<QString>("folderName");  // under the test folder; "/" for the root
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("edit3");
        QTest::newRow("a folder") << "PAD" << true << "%1PAD/";
        QTest::newRow("a folder highlighted by a click") << "click PAD" << true << "%1PAD/";
        QTest::newRow("the root") << "/" << true << "/";
        QTest::newRow("cancelled") << "PAD" << false << "kept";
    }
    void theFolderChooserGivesTheFolderWithOneSeparator() {
        QFETCH(QString, folderName);
        QFETCH(bool, ok);
        QFETCH(QString, edit3);
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        ui::DestinationDialog* setForm = windows().dialog;
        // The cancelled row expects to find this text again.
        control<ui::SjisLineEdit>(setForm, "outputFolderEdit")->setText("kept");
        ModalAnswers answers;
        answers.then<ui::FolderChooser>([&](ui::FolderChooser* d) {
            ui::FolderListBox* list = control<ui::FolderListBox>(d, "folderList");
            if (folderName == "/") {
                // The first argument is the folder, the second the drive it belongs to; for the
                // root they are the same.
                list->setDirectory("/", "/");
            } else {
                // Open the test folder, then its subfolder by a double-click.
                list->setDirectory(folder->folderPath(), list->drive());
                // "click PAD" loses its first 6 characters and leaves "PAD"; a plain "PAD" is
                // taken from position 0.
                const bool click = folderName.startsWith("click ");
                // Matching the end of the text finds the subfolder even if the list puts something
                // before its name.
                const auto items =
                    list->findItems(folderName.mid(click ? 6 : 0), Qt::MatchEndsWith);
                if (items.size() == 1) {
                    // visualItemRect gives viewport coordinates, so the mouse events go to the
                    // viewport and not to the list itself.
                    const QRect r = list->visualItemRect(items.first());
                    // A single click only highlights the folder and a double-click opens it, yet
                    // both must lead to the same chosen folder.
                    if (click)
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                    else
                        doubleClick(list->viewport(), r.center());
                }
                // The chooser shows what OK gives.
                QCOMPARE(control<QLabel>(d, "chosenFolderLabel")->text(),
                         folder->folderPath() + "PAD/");
            }
            (ok ? control<QPushButton>(d, "okButton") : control<QPushButton>(d, "cancelButton"))
                ->click();
        });
        // Returns after the chooser has been answered, so the references captured above are still
        // valid when the answer runs.
        control<QPushButton>(setForm, "browseFolderButton")->click();
        verifyAnswered(answers);
        // replace changes edit3 in place; "/" and "kept" hold no %1 and are compared as they are.
        QCOMPARE(control<ui::SjisLineEdit>(setForm, "outputFolderEdit")->text(),
                 edit3.replace("%1", folder->folderPath()));
    }

    // Each drive remembers the folder last open on it. The test goes from the root to the second
    // drive, moves to PAD there, returns to the root, and must find PAD again when it comes back.
    void anotherDriveOpensItsCurrentFolder() {
        ui::FolderChooser* dirForm = windows().folder;
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        // The test folder stands in for a second drive.
        const QString drive = folder->folderPath();
        // The path serves as both the text and the data of the entry.
        control<ui::DriveComboBox>(dirForm, "driveCombo")->addItem(drive, drive);
        control<ui::FolderListBox>(dirForm, "folderList")->setDirectory("/", "/");

        // addItem appends, so the new drive is at count() - 1.
        control<ui::DriveComboBox>(dirForm, "driveCombo")
            ->setCurrentIndex(control<ui::DriveComboBox>(dirForm, "driveCombo")->count() - 1);
        // Setting the index in code does not emit the combo box's activated signal as a user's
        // pick does, so the test calls the slot itself, by name.
        QMetaObject::invokeMethod(dirForm, "openChosenDrive");
        // directory() has no separator at its end here, while drive has one.
        QCOMPARE(control<ui::FolderListBox>(dirForm, "folderList")->directory() + "/", drive);
        // Makes PAD the current folder of the second drive, which the return to that drive below
        // relies on.
        control<ui::FolderListBox>(dirForm, "folderList")->setDirectory(folder->path("PAD"), drive);

        control<ui::DriveComboBox>(dirForm, "driveCombo")->setDrive("/");
        QMetaObject::invokeMethod(dirForm, "openChosenDrive");
        // Leaving for the root must not carry PAD along.
        QCOMPARE(control<ui::FolderListBox>(dirForm, "folderList")->directory(), QString("/"));
        control<ui::DriveComboBox>(dirForm, "driveCombo")->setDrive(drive);
        QMetaObject::invokeMethod(dirForm, "openChosenDrive");
        QCOMPARE(control<ui::FolderListBox>(dirForm, "folderList")->directory(),
                 folder->path("PAD"));
        // Choosing the drive shown changes nothing.
        QMetaObject::invokeMethod(dirForm, "openChosenDrive");
        QCOMPARE(control<ui::FolderListBox>(dirForm, "folderList")->directory(),
                 folder->path("PAD"));
    }

    void theAboutBoxIsCentredWithTheFocusOnOk() {
        ui::AboutBox* about = windows().about;
        QRect where;
        QWidget* focus = nullptr;
        ModalAnswers answers;
        answers.then<ui::AboutBox>([&](ui::AboutBox* box) {
            where = box->frameGeometry();
            // Geometry and focus are noted while the box is open, before the click closes it.
            // focusWidget() gives the box's own focus child, even if the window system has not
            // made the box active.
            focus = box->focusWidget();
            control<QPushButton>(box, "okButton")->click();
        });
        control<QPushButton>(windows().main, "aboutButton")->click();
        verifyAnswered(answers);
        // The centre is that of the window with its frame, within the part of the screen that
        // panels leave free.
        QCOMPARE(where.center(), about->screen()->availableGeometry().center());
        QCOMPARE(focus, control<QPushButton>(about, "okButton"));
        QCOMPARE(about->size(), QSize(350, 300));
        // It names the list file the program keeps.
        QCOMPARE(control<QLabel>(about, "listFileLabel")->toolTip(), folder->listFile());
        QCOMPARE(about->windowTitle(), shownText("バージョン情報"));
        QCOMPARE(control<QLabel>(about, "versionLabel")->text(), QString("Version 0.09"));
        QVERIFY(!control<QLabel>(about, "picture")->pixmap().isNull());
    }

    void helpOpensTheHelpFileBesideTheExecutable() {
        // init has already started the program, so the file must be looked up when Help is clicked
        // and not at the start.
        QVERIFY(QFile::copy(KURAVEL_HELP_FILE, folder->path("kuravel.HLP")));
        control<QPushButton>(windows().main, "helpButton")->click();
        ui::HelpWindow* help = windows().help;
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), shownText("Kuravel for Windows ヘルプ"));
        QVERIFY(help->browser()->toPlainText().contains(shownText("回送先を登録する")));
    }

    void theFolderChooserOpensOnTheTypedFolder_data() {
        QTest::addColumn<QString>("typed");   // under the test folder; empty: nothing typed
        QTest::addColumn<QString>("opened");  // under the test folder; empty: the current folder
        QTest::newRow("a folder") << "PAD"
                                  << "PAD";
        QTest::newRow("with its separator") << "PAD/"
                                            << "PAD";
        QTest::newRow("no such folder") << "MISSING"
                                        << "";
        QTest::newRow("nothing typed") << ""
                                       << "";
    }
    // The answer reads the folder on opening and then cancels, so nothing but the typed text
    // decides what is compared. "PAD/" must open as PAD without the separator; a missing folder
    // and an empty box both fall back to the current folder.
    void theFolderChooserOpensOnTheTypedFolder() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        ui::DestinationDialog* dialog = windows().dialog;
        // An empty row must leave the box empty: folder->path("") would still name the test
        // folder.
        control<ui::SjisLineEdit>(dialog, "outputFolderEdit")
            ->setText(typed.isEmpty() ? QString() : folder->path(typed));
        QString shown;
        ModalAnswers answers;
        answers.then<ui::FolderChooser>([&](ui::FolderChooser* d) {
            shown = control<ui::FolderListBox>(d, "folderList")->directory();
            control<QPushButton>(d, "cancelButton")->click();
        });
        control<QPushButton>(dialog, "browseFolderButton")->click();
        verifyAnswered(answers);
        QCOMPARE(shown, opened.isEmpty() ? QDir::currentPath() : folder->path(opened));
    }

    void theDialogOpensWithTheFocusInTheNetName() {
        QWidget* focusSecond = nullptr;
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                // Moves the focus away before closing. The same dialog is opened again, so a focus
                // that was not set anew would still be on this radio button the second time.
                control<QWidget>(f, "xtermRadio")->setFocus();
                control<QPushButton>(f, "cancelButton")->click();
            })
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                // Read before Cancel is clicked, while the dialog is still open.
                focusSecond = f->focusWidget();
                control<QPushButton>(f, "cancelButton")->click();
            });
        control<QPushButton>(windows().main, "newButton")->click();
        control<QPushButton>(windows().main, "newButton")->click();
        verifyAnswered(answers);
        QCOMPARE(focusSecond, control<QWidget>(windows().dialog, "netNameEdit"));
    }

    // A path longer than its label shows its beginning and end around "…",
    // the whole path as the tooltip.
    void aLongPathIsShortenedInItsMiddle() {
        ui::StatusWindow* status = windows().status;
        // The 200 letters make the path wider than the label, so the middle has to give way.
        const QString log =
            "/home/user/" + shownText("パソコン通信/") + QString(200, 'x') + "/NETA.LOG";
        status->showRun(log, "A.PAD");
        status->showRunEnd(nullptr);
        auto* label = control<ui::ElidedLabel>(status, "logFileLabel");
        // text() and toolTip() keep the whole path; only the label's shownText() is shortened.
        QCOMPARE(label->text(), log);
        QCOMPARE(label->toolTip(), log);
        const QString shown = label->shownText();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith("/home/"));
        QVERIFY(shown.endsWith("NETA.LOG"));
        // Measured in the label's own font, against the width left inside its margins.
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    }

    void closeAndEscCloseTheirWindows() {
        ui::StatusWindow* status = windows().status;
        status->showRun("A.LOG", "A.PAD");
        QVERIFY(status->isVisible());
        // While the run goes on, closing asks it to stop instead.
        QVERIFY(!control<QPushButton>(status, "closeButton")->isEnabled());
        // close() must be refused during a run and leave a stop request behind, which the next
        // check reads.
        status->close();
        QVERIFY(status->isVisible());
        QCOMPARE(status->stopRequested(), RunObserver::Stop::kInterrupt);
        status->showRunEnd(nullptr);
        // click() does nothing on a disabled button, so the window closing also proves that the
        // end of the run enabled the button again.
        control<QPushButton>(status, "closeButton")->click();
        QVERIFY(!status->isVisible());
        status->showRun("A.LOG", "A.PAD");
        // A new run must not inherit the interrupt asked for in the one before, or it would stop
        // at once.
        QCOMPARE(status->stopRequested(), RunObserver::Stop::kNone);
        status->showRunEnd(nullptr);
        QTest::keyClick(status, Qt::Key_Escape);
        QVERIFY(!status->isVisible());

        QVERIFY(QFile::copy(KURAVEL_HELP_FILE, folder->path("kuravel.HLP")));
        control<QPushButton>(windows().main, "helpButton")->click();
        ui::HelpWindow* help = windows().help;
        QVERIFY(help->isVisible());
        // Esc is sent only when the window is exposed and active, because Qt matches window
        // shortcuts in the active window only.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    // The windows are laid out for a screen of 1280 by 1024 pixels; the
    // offscreen screen is smaller, as a scale factor would make one.
    void everyWindowLiesOnItsScreen() {
        QVERIFY(QFile::copy(KURAVEL_HELP_FILE, folder->path("kuravel.HLP")));
        // Collects the class names of the windows that do not fit, so that one run reports them
        // together. A QVERIFY inside the lambda would leave only the lambda and let the test go
        // on.
        QStringList off;
        auto check = [&](QWidget* window) {
            if (!QTest::qWaitForWindowExposed(window))
                off << QStringLiteral("(not shown)");
            // Lets pending moves and resizes take effect before the geometry is read.
            QCoreApplication::processEvents();
            const QRect screen = window->screen()->availableGeometry();
            // The frame counts too: a title bar beyond the edge could not be grasped.
            if (!screen.contains(window->frameGeometry()))
                off << QString::fromLatin1(window->metaObject()->className());
        };
        check(windows().main);
        windows().status->showRun("A.LOG", "A.PAD");
        check(windows().status);
        control<QPushButton>(windows().main, "helpButton")->click();
        check(windows().help);
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                check(f);
                // Opens the folder chooser from inside this answer. The second answer below deals
                // with it before click() returns, and only then is the dialog itself cancelled;
                // the queue therefore follows the order in which the dialogs open.
                control<QPushButton>(f, "browseFolderButton")->click();
                control<QPushButton>(f, "cancelButton")->click();
            })
            .then<ui::FolderChooser>([&](ui::FolderChooser* d) {
                check(d);
                control<QPushButton>(d, "cancelButton")->click();
            });
        control<QPushButton>(windows().main, "newButton")->click();
        verifyAnswered(answers);
        QVERIFY2(off.isEmpty(), qPrintable(off.join(' ')));
    }

    // No help file is copied here, so Help must name the full path it looked for and leave the
    // help window closed.
    void aMissingHelpFileIsNamed() {
        QString message;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            clickButton(box, "OK");
        });
        control<QPushButton>(windows().main, "helpButton")->click();
        verifyAnswered(answers);
        QCOMPARE(message, shownText("ヘルプファイル ") + folder->path("kuravel.HLP") +
                              shownText(" が見つかりません"));
        QVERIFY(!windows().help->isVisible());
    }
};

// The moc file is included below because a Q_OBJECT class defined in a source file needs its
// generated code in that same file.
KURAVEL_UI_TEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
