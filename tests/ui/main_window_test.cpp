// The main window and the destination dialog driven as a user drives them:
// New, Edit and Delete with the list file's bytes after each, the combo box
// and the count caption, the remembered cell, Start's checks.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUrl>

#include <QMessageBox>
#include "destination/destination_dialog.h"
#include "help/help_window.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/status_window.h"
#include "toolkit/sjis_combo_box.h"
#include "toolkit/sjis_line_edit.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;
using ui::GridCell;

namespace {

// The last argument is the format code kept in the file, which is not the position of the radio
// button: 2 is KTap, 3 KTXKTBBS, 0 WTERM and 1 XTERM. The three records carry three different
// codes and names, so a test can tell from a row's format whether the whole row moved or only its
// text.
const std::string kRecordA = listRecord("NETA", "A.KVD", "/pad/", "A.PAD", 2);
const std::string kRecordB = listRecord("NETB", "B.KVD", "/pad/", "B.PAD", 0);
const std::string kRecordC = listRecord("NETC", "C.KVD", "/pad/", "C.PAD", 3);

// Fills the destination dialog and presses one of its buttons.
struct DialogInput {
    // The order net name, data file, folder, script file is also the order of a record's fields
    // and of DialogSeen::edits. Tests that number a field from 1 to 4 rely on it.
    QString net, data, dir, pad;
    int radio = 1;  // 1 KTap, 2 KTXKtbbs, 3 WTERM, 4 XTERM, as the dialog lists them
};

// Replaces the text of all four edits, so a member left empty clears what the dialog showed. The
// caller still has to press OK or Cancel.
void fill(ui::DestinationDialog* form, const DialogInput& in) {
    control<ui::SjisLineEdit>(form, "netNameEdit")->setText(in.net);
    control<ui::SjisLineEdit>(form, "dataFileEdit")->setText(in.data);
    control<ui::SjisLineEdit>(form, "outputFolderEdit")->setText(in.dir);
    control<ui::SjisLineEdit>(form, "padFileEdit")->setText(in.pad);
    QRadioButton* radios[] = {
        control<QRadioButton>(form, "ktapRadio"), control<QRadioButton>(form, "ktxktbbsRadio"),
        control<QRadioButton>(form, "wtermRadio"), control<QRadioButton>(form, "xtermRadio")};
    // The radio number counts from 1 and the array from 0, so 3 picks radios[2], WTERM. A value
    // outside 1 to 4 would index past the array.
    radios[in.radio - 1]->click();
}

// What the dialog showed when it came up.
struct DialogSeen {
    QStringList edits;
    // Stays 0 when no radio button is checked, which no valid DialogInput::radio can equal.
    int checkedRadio = 0;
};

// Copies the values out, because the tests compare them after the dialog has been closed and
// perhaps filled with other text. It has to run before fill() to catch what the program itself put
// there.
DialogSeen seen(const ui::DestinationDialog* form) {
    DialogSeen s;
    s.edits = {control<ui::SjisLineEdit>(form, "netNameEdit")->text(),
               control<ui::SjisLineEdit>(form, "dataFileEdit")->text(),
               control<ui::SjisLineEdit>(form, "outputFolderEdit")->text(),
               control<ui::SjisLineEdit>(form, "padFileEdit")->text()};
    const QRadioButton* radios[] = {
        control<QRadioButton>(form, "ktapRadio"), control<QRadioButton>(form, "ktxktbbsRadio"),
        control<QRadioButton>(form, "wtermRadio"), control<QRadioButton>(form, "xtermRadio")};
    for (int i = 0; i < 4; ++i) {
        if (radios[i]->isChecked())
            s.checkedRadio = i + 1;
    }
    return s;
}

}  // namespace

// Most tests share one order: write the list file, start the program, queue the answers, click,
// then check. The answers come before the click because the click opens a modal window and returns
// only once that window has been dealt with. verifyAnswered() follows the last click, and only
// then are the values captured by the answers compared. Variables the answers capture by reference
// are declared before the answers for the same reason.
class MainWindowTest : public ProgramTest {
    Q_OBJECT

  private:
    ui::DestinationDialog* setForm() const { return windows().dialog; }

    // Reads whatever list file is there at this moment, so a test writes its records first. A test
    // that starts the program a second time calls program.reset() beforehand: the assignment runs
    // start() before it lets go of the old program, and a copy started while another holds the
    // same list gets no main window.
    void startProgram() {
        program = folder->start();
        QVERIFY(showMainWindow(main()));
    }
    QString label1() const { return control<QLabel>(main(), "destinationCountLabel")->text(); }
    // The names in the drop-down list only. The text in the box's edit line is separate, and tests
    // read it through currentText().
    QStringList combo() const {
        return comboItems(control<ui::SjisComboBox>(main(), "netNameCombo"));
    }

  private slots:
    // Qt Test runs the slot of the same name without _data once for each row added here, fetching
    // the columns by name.
    void startUpShowsTheListFile_data() {
        QTest::addColumn<QByteArray>("file");
        // Tells a missing file from an empty one; both have the same empty bytes in the file
        // column, and both must come up with no rows and no message.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");
        // 3 records of 177 bytes, 531 bytes in all.
        const QByteArray three = QByteArray::fromStdString(kRecordA + kRecordB + kRecordC);
        QTest::newRow("no list file")
            << QByteArray() << false << shownText("回送先(登録数 0)") << QStringList{};
        QTest::newRow("empty list file")
            << QByteArray() << true << shownText("回送先(登録数 0)") << QStringList{};
        QTest::newRow("three records") << three << true << shownText("回送先(登録数 3)")
                                       << QStringList{"NETA", "NETB", "NETC"};
        // 531 + 100 = 631 bytes, which is three whole records and 100 bytes of a fourth. The
        // incomplete tail is dropped without a message, and the three whole records still load.
        QTest::newRow("three records and part of one")
            << three + QByteArray(100, 'x') << true << shownText("回送先(登録数 3)")
            << QStringList{"NETA", "NETB", "NETC"};
    }
    void startUpShowsTheListFile() {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        // Writing even an empty string would create the file, so the row without a list file must
        // skip this.
        if (exists)
            folder->writeList(file.toStdString());
        // Set up before the start though no answer is queued, so that a message box raised while
        // the list loads would show up in the count checked at the end.
        ModalAnswers answers;
        startProgram();

        QCOMPARE(label1(), caption);
        QCOMPARE(combo(), names);
        QCOMPARE(control<ui::SjisComboBox>(main(), "netNameCombo")->currentText(),
                 QString());  // loading chose no name
        QCOMPARE(main()->destinations().count(), names.size());
        const auto& grid = main()->destinations();
        QCOMPARE(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 shownText("ネット名"));
        QCOMPARE(grid.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 shownText("PAD形式"));
        // The cells below exist only when records were loaded; with an empty list index(0, 4)
        // points at no row.
        if (!names.isEmpty()) {
            QCOMPARE(grid.data(grid.index(0, 4), Qt::DisplayRole).toString(), QString("KTap"));
            // The model's indexes count rows from 0 without the heading, so (2, 1) is the data
            // file of the third record. cell() and clickCell() count differently: there row 0 is
            // the heading.
            QCOMPARE(grid.data(grid.index(2, 1), Qt::DisplayRole).toString(), QString("C.KVD"));
            QCOMPARE(grid.data(grid.index(2, 4), Qt::DisplayRole).toString(), QString("KTXKTBBS"));
        }
        QCOMPARE(answers.shown(), 0);
    }

    // Pairs each radio button with its code in the file. The two orders differ: buttons 1, 2, 3, 4
    // save 2, 3, 0, 1. Changing either order without the other would give saved destinations
    // another format.
    void newAddsARowAndSavesIt_data() {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("code");
        QTest::newRow("KTap") << 1 << "KTap" << 2;
        QTest::newRow("KTXKtbbs") << 2 << "KTXKTBBS" << 3;
        QTest::newRow("WTERM") << 3 << "WTERM" << 0;
        QTest::newRow("XTERM") << 4 << "XTERM" << 1;
    }
    void newAddsARowAndSavesIt() {
        QFETCH(int, radio);
        QFETCH(QString, format);
        QFETCH(int, code);
        startProgram();
        QCOMPARE(label1(), shownText("回送先(登録数 0)"));

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            // Taken before fill() overwrites the edits; afterwards it would only show the test's
            // own input.
            shown = seen(f);
            fill(f, {shownText("東京ネット"), "/data/TOKYO.KVD", "/pad/", "TOKYO.PAD", radio});
            control<QPushButton>(f, "okButton")->click();
        });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);

        QCOMPARE(shown.edits, QStringList({"", "", "", ""}));
        QCOMPARE(shown.checkedRadio, 1);  // KTap is checked at start-up
        // The net name is compared as Shift-JIS bytes: its 5 characters take 10 bytes in the file.
        QCOMPARE(folder->list(),
                 listRecord(sjis("東京ネット"), "/data/TOKYO.KVD", "/pad/", "TOKYO.PAD", code));
        QCOMPARE(label1(), shownText("回送先(登録数 1)"));
        QCOMPARE(combo(), QStringList{shownText("東京ネット")});
        // The new name joins the drop-down list but is not chosen, so the box a run would start
        // from stays as the user left it.
        QCOMPARE(control<ui::SjisComboBox>(main(), "netNameCombo")->currentText(), QString());
        const auto& grid = main()->destinations();
        QCOMPARE(grid.data(grid.index(0, 4), Qt::DisplayRole).toString(), format);
    }

    // The dialog clears its texts for a new destination but keeps the format of the last one
    // accepted. Here the first New picks radio 3, and the second must show four empty edits with 3
    // still checked.
    void newAgainShowsEmptyBoxesAndTheLastFormat() {
        startProgram();
        DialogSeen second;
        ModalAnswers answers;
        // Answers are used up in order, one for each window that opens, so the first belongs to
        // the first click on New and the second to the second.
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                fill(f, {"A", "A.KVD", "/pad/", "A.PAD", 3});
                control<QPushButton>(f, "okButton")->click();
            })
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                second = seen(f);
                control<QPushButton>(f, "cancelButton")->click();  // キャンセル
            });
        control<QPushButton>(main(), "newButton")->click();
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);

        QCOMPARE(second.edits, QStringList({"", "", "", ""}));
        QCOMPARE(second.checkedRadio, 3);
        // Radio 3 is WTERM, code 0. The single record also shows that the cancelled second New
        // added nothing.
        QCOMPARE(folder->list(), listRecord("A", "A.KVD", "/pad/", "A.PAD", 0));
        QCOMPARE(main()->destinations().count(), 1);
        QCOMPARE(label1(), shownText("回送先(登録数 1)"));
    }

    // The list file keeps 32, 64, 64 and 12 bytes of the four fields; the
    // dialog takes no more, counted in Shift-JIS bytes, and says why.
    void anOverLongFieldIsRefusedWithItsReason_data() {
        // Counts from 1 in the order of the dialog's edits; the test uses field - 1 for its
        // arrays.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // One ASCII letter is one byte, so 33 letters exceed the 32 bytes by one, the smallest
        // length that must be refused.
        QTest::newRow("net name, 33 bytes")
            << 1 << QString(33, QLatin1Char('N'))
            << shownText("「ネット名」は Shift-JIS で 32 バイトまでです（33 バイトあります）。");
        // 17 characters of two bytes each make 34 bytes. A limit counted in characters would let
        // this through, since 17 is well under 32.
        QTest::newRow("net name, 17 Japanese characters")
            << 1 << shownText("東京ネットワーク回送の会さくら支部")
            << shownText("「ネット名」は Shift-JIS で 32 バイトまでです（34 バイトあります）。");
    }
    void anOverLongFieldIsRefusedWithItsReason() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        startProgram();
        QString refusal;
        bool openAfterRefusal = false;
        QWidget* focusAfterRefusal = nullptr;
        // These three arrays, names, fields and saved, keep the same field order, so that field -
        // 1 picks the matching edit, input and expected value.
        const char* names[] = {"netNameEdit", "dataFileEdit", "outputFolderEdit", "padFileEdit"};
        ModalAnswers answers;
        // The message box opens inside the first answer, while its click on OK is still running,
        // yet it is the second window to open and so takes the second answer. The order here is
        // the order of opening, not of closing.
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                DialogInput in{"NET", "D.KVD", "/pad/", "P.PAD", 3};
                QString* fields[] = {&in.net, &in.data, &in.dir, &in.pad};
                *fields[field - 1] = text;
                fill(f, in);
                // Returns only after the message box has been answered, so the next two lines see
                // the dialog as the refusal left it.
                control<QPushButton>(f, "okButton")->click();  // refused: the dialog stays
                openAfterRefusal = f->isVisible();
                // Asked of the dialog rather than the application, which gives the dialog's own
                // focus child whether or not its window is the active one.
                focusAfterRefusal = f->focusWidget();
                // With the field shortened, OK goes through.
                control<ui::SjisLineEdit>(f, names[field - 1])->setText("X");
                control<QPushButton>(f, "okButton")->click();
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                refusal = box->text();
                clickButton(box, "OK");
            });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);
        QCOMPARE(refusal, message);
        QVERIFY(openAfterRefusal);
        // Compares widget pointers, which works because the dialog object still exists after it
        // has been closed. The focus must be on the field that was refused, so the user can
        // correct it at once.
        QCOMPARE(focusAfterRefusal, control<QWidget>(windows().dialog, names[field - 1]));
        std::string saved[] = {"NET", "D.KVD", "/pad/", "P.PAD"};
        saved[field - 1] = "X";
        // Only the field at fault was changed to X; the other three and the format, radio 3 and
        // code 0, come through the refusal unchanged.
        QCOMPARE(folder->list(), listRecord(saved[0], saved[1], saved[2], saved[3], 0));
    }

    // A folder typed without a separator would be joined to the file name
    // as it stands: /x/outdir and S.PAD gave /x/outdirS.PAD.
    void anExistingFolderTypedWithoutASeparatorGetsOne_data() {
        QTest::addColumn<QString>("typed");  // %1: the test folder
        QTest::addColumn<QString>("saved");
        QTest::newRow("an existing folder") << "%1PAD"
                                            << "%1PAD/";
        // The separator is added only where it is missing, so a folder that has one does not end
        // in two.
        QTest::newRow("with its separator") << "%1PAD/"
                                            << "%1PAD/";
        // A path that names no existing folder is saved as typed, without a separator and without
        // a refusal, since it may be meant as the start of a file name.
        QTest::newRow("no such folder") << "%1MISSING"
                                        << "%1MISSING";
    }
    void anExistingFolderTypedWithoutASeparatorGetsOne() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // Only PAD is made, which is what sets the existing folder apart from MISSING.
        QVERIFY(QDir().mkdir(folder->path("PAD")));
        // %1 stands directly before the name, so folderPath() has to end in a separator for %1PAD
        // to be the folder made above.
        typed.replace("%1", folder->folderPath());
        saved.replace("%1", folder->folderPath());
        startProgram();
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            fill(f, {"NET", "N.KVD", typed, "S.PAD", 3});
            control<QPushButton>(f, "okButton")->click();
        });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);
        QCOMPARE(folder->list(), listRecord("NET", "N.KVD", saved.toStdString(), "S.PAD", 0));
    }

    // Paths of any length: a chosen data file, a folder and a script name
    // longer than their record fields are kept whole, beside the list file.
    void pathsOfAnyLengthAreKeptWhole() {
        // The 70 letters alone are longer than the 64 bytes a record has for a folder, and the
        // data file below lies in this folder, so it is too long as well. The script name of 22
        // characters exceeds its 12 bytes.
        const QString deep =
            folder->path(shownText("パソコン通信/") + QString(70, QLatin1Char('L')));
        QVERIFY(QDir().mkpath(deep));
        const QString data = deep + "/NETB.KVD";
        // The file dialog can only choose an existing file; its content does not matter here.
        writeBytes(data, "");
        startProgram();
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                // The data file is left empty, because the browse button fills it with the path
                // chosen in the file dialog.
                fill(f, {"NETB", "", deep + "/", "A-LONG-SCRIPT-NAME.PAD", 3});
                // Opens the file dialog inside this answer and returns when the second answer has
                // accepted it, so the OK below already sees the chosen path.
                control<QPushButton>(f, "browseDataFileButton")->click();
                control<QPushButton>(f, "okButton")->click();
            })
            .then<QFileDialog>([&](QFileDialog* d) {
                d->selectFile(data);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object. The direct connection runs it at once, before this answer ends.
                QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
            });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);
        // The list file itself keeps its fixed layout, one record of 177 bytes however long the
        // paths are. The whole paths go into the second file, whose name is the list file's with
        // .long added.
        QCOMPARE(folder->list().size(), std::size_t{177});
        QVERIFY(QFile::exists(folder->listFile() + ".long"));

        // Starting afresh shows that the long paths are read back from the files and not merely
        // still in memory.
        program.reset();
        startProgram();
        const auto& grid = main()->destinations();
        QCOMPARE(grid.data(grid.index(0, 1), Qt::DisplayRole).toString(), data);
        QCOMPARE(grid.data(grid.index(0, 2), Qt::DisplayRole).toString(), deep + "/");
        QCOMPARE(grid.data(grid.index(0, 3), Qt::DisplayRole).toString(),
                 QString("A-LONG-SCRIPT-NAME.PAD"));
    }

    void aRowWithAnUnknownFormatKeepsItsEmptyFormat() {
        // Code 7 loads with an empty format cell; saving must not give it the
        // code of the row saved before it.
        folder->writeList(kRecordA + listRecord("ODD", "O.KVD", "/pad/", "O.PAD", 7));
        startProgram();
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            // Code 1 is saved for this row, a third value beside the 2 of the first row and the
            // odd row's 7, so a code carried over from a neighbour would be noticed.
            fill(f, {"NEW", "N.KVD", "/pad/", "N.PAD", 4});
            control<QPushButton>(f, "okButton")->click();
        });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);

        const std::string saved = folder->list();
        QCOMPARE(saved.size(), std::size_t{3 * 177});
        QCOMPARE(saved.substr(0, 177), kRecordA);
        // The code is the last byte of a record: 177 skips the first record and 176 reaches the
        // end of the second, byte 353 of the file. The cast to unsigned keeps a byte of 0x80 or
        // more from turning negative and failing the comparison with 3.
        const auto oddCode = static_cast<unsigned char>(saved[177 + 176]);
        QVERIFY2(oddCode > 3, "the unknown format was saved as a format code");
        // The byte saved need not be 7 again; what counts is that it still loads as an empty
        // format.
        program.reset();
        startProgram();
        const auto& grid = main()->destinations();
        QCOMPARE(grid.data(grid.index(1, 4), Qt::DisplayRole).toString(), QString());
        QCOMPARE(grid.data(grid.index(1, 0), Qt::DisplayRole).toString(), QString("ODD"));
    }

    void editChangesTheClickedRow() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        // Cells are given as column, then row, and row 0 is the heading. {2, 2} is therefore the
        // folder cell of the second record, and clickedRow() counts the same way.
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {2, 2});
        QCOMPARE(main()->clickedCol(), 2);
        QCOMPARE(main()->clickedRow(), 2);

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            shown = seen(f);
            // Every field differs from the old record, so a field that Edit failed to take over
            // would show in the file.
            fill(f, {"RENAMED", "R.KVD", "/out/", "R.PAD", 4});
            control<QPushButton>(f, "okButton")->click();
        });
        control<QPushButton>(main(), "editButton")->click();
        verifyAnswered(answers);

        QCOMPARE(shown.edits, QStringList({"NETB", "B.KVD", "/pad/", "B.PAD"}));
        QCOMPARE(shown.checkedRadio, 3);  // WTERM
        // The edited record stays in its place, after the untouched first one, and radio 4 gives
        // code 1.
        QCOMPARE(folder->list(), kRecordA + listRecord("RENAMED", "R.KVD", "/out/", "R.PAD", 1));
        QCOMPARE(combo(), QStringList({"NETA", "RENAMED"}));
        QCOMPARE(label1(), shownText("回送先(登録数 2)"));
    }

    void aCancelledEditChangesNothing() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 1});
        // With the file gone, any save would bring it back, even one that wrote the very same
        // bytes. Comparing contents could not tell such a save from none.
        QFile::remove(folder->listFile());

        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            fill(f, {"CHANGED", "", "", "", 4});
            control<QPushButton>(f, "cancelButton")->click();
        });
        control<QPushButton>(main(), "editButton")->click();
        verifyAnswered(answers);

        QVERIFY(!QFile::exists(folder->listFile()));  // nothing saved
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
        // cell() takes column, then row, with the first record at row 1. The cancelled text must
        // not have reached the rows in memory either.
        QCOMPARE(main()->destinations().cell(0, 1), "NETA");
    }

    // The highlighted row is the one Edit and Delete act on, however it came
    // to be highlighted; in the list, Delete deletes it and Enter or F2 edit it.
    void theHighlightedRowIsTheTargetOfTheButtonsAndKeys_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("deletes");
        // An action ending in Button is the object name of a button to click; the others are keys
        // pressed in the grid.
        QTest::newRow("the Delete button") << "deleteButton" << true;
        QTest::newRow("the Delete key") << "Delete" << true;
        QTest::newRow("the Edit button") << "editButton" << false;
        QTest::newRow("Enter") << "Return" << false;
        QTest::newRow("F2") << "F2" << false;
    }
    void theHighlightedRowIsTheTargetOfTheButtonsAndKeys() {
        QFETCH(QString, action);
        QFETCH(bool, deletes);
        folder->writeList(kRecordA + kRecordB + kRecordC);
        startProgram();
        auto* grid = control<ui::TextGrid>(main(), "destinationGrid");
        // The click lands on row 1 and two presses of Down move the highlight to row 3. The row
        // clicked and the row highlighted would differ if the keyboard did not move the target,
        // and NETA would be asked about instead of NETC.
        clickCell(grid, {0, 1});
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);

        QString question;
        DialogSeen shown;
        ModalAnswers answers;
        if (deletes) {
            answers.then<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                clickButton(box, "OK");
            });
        } else {
            // The dialog is cancelled, so the edit cases check which row was loaded and leave the
            // file as it was.
            answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                shown = seen(f);
                control<QPushButton>(f, "cancelButton")->click();
            });
        }
        if (action.endsWith("Button"))
            control<QPushButton>(main(), action.toLatin1().constData())->click();
        else
            QTest::keyClick(grid, action == "Delete" ? Qt::Key_Delete
                                  : action == "F2"   ? Qt::Key_F2
                                                     : Qt::Key_Return);
        verifyAnswered(answers);
        if (deletes) {
            QCOMPARE(question, shownText("NETC を削除します。"));
            // The index counts from 0, so 1 is the second record, NETB, now the last row.
            QCOMPARE(folder->list(), kRecordA + kRecordB);
            // The row above the deleted last one is highlighted then.
            QCOMPARE(grid->currentIndex().row(), 1);
        } else {
            QCOMPARE(shown.edits, QStringList({"NETC", "C.KVD", "/pad/", "C.PAD"}));
            QCOMPARE(folder->list(), kRecordA + kRecordB + kRecordC);
        }
        // Enter in the list never starts a run.
        QVERIFY(!status()->isVisible());
    }

    // A file dropped anywhere on the window, the log file box too, fills the
    // box with its plain path.
    void aDroppedFileFillsTheLogBoxWithItsPath() {
        startProgram();
        auto* box = control<QLineEdit>(main(), "logFileEdit");
        QVERIFY(!box->acceptDrops());  // a drop on it goes to the window
        QMimeData data;
        // The file is never created: only the path in the URL counts for the drop.
        data.setUrls({QUrl::fromLocalFile(folder->path(shownText("ログ/MIDORI.LOG")))});
        // Drag events carry positions relative to the widget they are sent to. The events go
        // straight to the window, so the centre of the box is mapped into the window's
        // coordinates.
        const QPoint at = box->mapTo(main(), box->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main(), &drop);
        QCOMPARE(box->text(), folder->path(shownText("ログ/MIDORI.LOG")));

        // Data without a file URL has to be turned down as early as the drag enters, so the
        // pointer shows that nothing can be dropped.
        QMimeData text;
        text.setText("plain text");
        QDragEnterEvent notAFile(at, Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(main(), &notAFile);
        QVERIFY(!notAFile.isAccepted());
    }

    // A second copy on the same list would save its own rows over the
    // first's: it says so and ends; once the first has ended, a copy starts.
    void aSecondCopyOnTheSameListIsRefused() {
        folder->writeList(kRecordA);
        startProgram();
        std::unique_ptr<ui::Program> second = folder->start();
        // The refusal is already settled here, while the message appears only in exec(). Code that
        // starts a program must therefore expect a null main window.
        QVERIFY(second->mainWindow() == nullptr);
        QString message;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            clickButton(box, "OK");
        });
        // The message box opens within this call, which returns once it is answered. Being refused
        // counts as a normal end, exit code 0.
        QCOMPARE(second->exec(), 0);
        verifyAnswered(answers);
        QCOMPARE(message,
                 shownText("Kuravel はもう動いています（回送先リスト: ") + folder->listFile() +
                     shownText("）。\n二つ目を開くと互いの変更を消してしまうため、開きません。"
                               "動いている方のウィンドウを使ってください。"));
        // The second copy is taken down before the file is checked, so a save made while it ends
        // would be seen too.
        second.reset();
        QCOMPARE(folder->list(), kRecordA);
        // Ends the first copy before the next starts; assigning alone would start the new one
        // while the list is still taken.
        program.reset();
        program = folder->start();
        QVERIFY(main() != nullptr);
    }

    // Each button has its access key, written as Japanese captions write it.
    void theButtonsHaveAccessKeys() {
        startProgram();
        // In a Qt caption the ampersand marks the access key and is not shown itself, so this
        // button answers to Alt+N.
        QCOMPARE(control<QPushButton>(main(), "newButton")->text(), shownText("新規(&N)"));
        QCOMPARE(control<QPushButton>(main(), "startButton")->text(), shownText("開始(&S)"));
        QCOMPARE(control<QPushButton>(main(), "aboutButton")->text(), QString("&About"));
    }

    // OK takes no net name that is empty or another destination's, and says
    // why; the row being edited may keep its own.
    void anEmptyOrTakenNetNameIsRefused() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        QStringList messages;
        // Used for both message boxes, adding each text in the order they appear.
        auto record = [&](QMessageBox* box) {
            messages << box->text();
            clickButton(box, "OK");
        };
        ModalAnswers answers;
        // The first dialog stays open through two refusals, so both message boxes come between it
        // and the dialog that Edit opens.
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                fill(f, {"", "", "", "", 1});
                control<QPushButton>(f, "okButton")->click();
                // Taken by the first row. The other fields differ from that row's, so it is the
                // name alone that is refused.
                fill(f, {"NETA", "X.KVD", "/pad/", "X.PAD", 1});
                control<QPushButton>(f, "okButton")->click();
                QVERIFY(f->isVisible());
                QCOMPARE(f->focusWidget(), control<QWidget>(f, "netNameEdit"));
                control<QPushButton>(f, "cancelButton")->click();
            })
            .then<QMessageBox>(record)
            .then<QMessageBox>(record)
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                // The check must leave out the row being edited. Otherwise no destination could be
                // saved again under its own name, and an unqueued message box would open here.
                control<QPushButton>(f, "okButton")->click();  // NETB as it was
            });
        control<QPushButton>(main(), "newButton")->click();
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 2});
        control<QPushButton>(main(), "editButton")->click();
        verifyAnswered(answers);
        QCOMPARE(messages, (QStringList{shownText("ネット名を入力してください。"),
                                        shownText("「NETA」という回送先はもう登録されています。"
                                                  "別のネット名にしてください。")}));
        // New was cancelled and Edit accepted NETB unchanged, so the file holds the same bytes as
        // at the start.
        QCOMPARE(folder->list(), kRecordA + kRecordB);
        QCOMPARE(main()->destinations().count(), 2);
    }

    void deleteMovesTheRowsBelowUp_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        // Deleting the first row makes both others move up; deleting the last moves none. Rows
        // count from 1, below the heading.
        QTest::newRow("first of three")
            << 1 << shownText("NETA を削除します。")
            << QByteArray::fromStdString(kRecordB + kRecordC) << QStringList{"NETB", "NETC"};
        QTest::newRow("last of three")
            << 3 << shownText("NETC を削除します。")
            << QByteArray::fromStdString(kRecordA + kRecordB) << QStringList{"NETA", "NETB"};
    }
    void deleteMovesTheRowsBelowUp() {
        QFETCH(int, row);
        QFETCH(QString, question);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        folder->writeList(kRecordA + kRecordB + kRecordC);
        startProgram();
        // Clicked in the script file column to show that any cell of the row will do, not just its
        // name.
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {3, row});

        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            for (const QAbstractButton* b : box->buttons())
                buttons << b->text();
            clickButton(box, "OK");
        });
        control<QPushButton>(main(), "deleteButton")->click();
        verifyAnswered(answers);

        QCOMPARE(text, question);
        QCOMPARE(title, shownText("警告"));
        QVERIFY(icon == QMessageBox::Warning);
        QCOMPARE(buttons, QStringList({"OK", shownText("キャンセル")}));
        QCOMPARE(QByteArray::fromStdString(folder->list()), file);
        QCOMPARE(combo(), names);
        QCOMPARE(label1(), shownText("回送先(登録数 2)"));
        const auto& grid = main()->destinations();
        QCOMPARE(grid.count(), 2);
        // Row 3 is the one left vacant when three rows become two. All five columns must be
        // emptied, or the deleted or moved row's text would remain below the list.
        for (int col = 0; col < 5; ++col)
            QVERIFY(grid.cell(col, 3).empty());
        // The format moves up with its row.
        QCOMPARE(grid.data(grid.index(1, 4), Qt::DisplayRole).toString(),
                 row == 1 ? QString("KTXKTBBS") : QString("WTERM"));
    }

    void aCancelledDeleteChangesNothing() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 1});
        ModalAnswers answers;
        // Found by its Japanese caption, unlike OK, which is in Latin letters.
        answers.then<QMessageBox>(
            [](QMessageBox* box) { clickButton(box, shownText("キャンセル")); });
        control<QPushButton>(main(), "deleteButton")->click();
        verifyAnswered(answers);

        QCOMPARE(folder->list(), kRecordA + kRecordB);
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
        QCOMPARE(label1(), shownText("回送先(登録数 2)"));
        QCOMPARE(main()->destinations().count(), 2);
    }

    void editAndDeleteDoNothingBeforeAnyClickOrOnTheHeading_data() {
        // Both ways of having no row chosen, never having clicked and having clicked the heading,
        // leave clickedRow() at 0, and the buttons must treat them alike.
        QTest::addColumn<bool>("clickHeading");
        QTest::addColumn<int>("button");  // 3 Edit, 4 Delete
        QTest::newRow("Edit before any click") << false << 3;
        QTest::newRow("Delete before any click") << false << 4;
        QTest::newRow("Edit on the heading row") << true << 3;
        QTest::newRow("Delete on the heading row") << true << 4;
    }
    void editAndDeleteDoNothingBeforeAnyClickOrOnTheHeading() {
        QFETCH(bool, clickHeading);
        QFETCH(int, button);
        folder->writeList(kRecordA);
        startProgram();
        if (clickHeading)
            clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {1, 0});
        QCOMPARE(main()->clickedRow(), 0);
        // Removed after the start so that the row is loaded, and any save would show by the file
        // coming back.
        QFile::remove(folder->listFile());

        // Queues nothing: neither a dialog nor a question may open.
        ModalAnswers answers;
        (button == 3 ? control<QPushButton>(main(), "editButton")
                     : control<QPushButton>(main(), "deleteButton"))
            ->click();
        QCOMPARE(answers.shown(), 0);
        QVERIFY(!QFile::exists(folder->listFile()));  // nothing saved
        QCOMPARE(main()->destinations().count(), 1);
    }

    void doubleClickPutsTheRowsNetNameIntoTheComboBox_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // The double-click takes the text of the net name column in whatever row was hit, so on
        // the heading that is the column's caption, even when another column was hit.
        QTest::newRow("heading row") << 2 << 0 << shownText("ネット名");
        QTest::newRow("second row, format cell") << 4 << 2 << QString("NETB");
        // With two records loaded, row 5 holds none. The box must then be emptied rather than keep
        // its text.
        QTest::newRow("empty row") << 0 << 5 << QString();
    }
    void doubleClickPutsTheRowsNetNameIntoTheComboBox() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        // A text that no row contains, so that a double-click that did nothing is told apart from
        // one that put in an empty string.
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText("before");
        doubleClickCell(control<ui::TextGrid>(main(), "destinationGrid"), {col, row});
        QCOMPARE(control<ui::SjisComboBox>(main(), "netNameCombo")->currentText(), text);
        // Changing the text in the box must not add to or change the names in its list.
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
    }

    // A click on a scroll bar is no click on a row: Delete still asks about
    // the row clicked before, and a double-click leaves the destination box.
    void aClickOnAScrollBarIsNoClickOnARow_data() {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("part");  // a QStyle::SubControl of the bar
        QTest::newRow("horizontal arrow") << false << int(QStyle::SC_ScrollBarAddLine);
        QTest::newRow("horizontal trough") << false << int(QStyle::SC_ScrollBarAddPage);
        QTest::newRow("vertical arrow") << true << int(QStyle::SC_ScrollBarAddLine);
        QTest::newRow("vertical trough") << true << int(QStyle::SC_ScrollBarAddPage);
    }
    void aClickOnAScrollBarIsNoClickOnARow() {
        QFETCH(bool, vertical);
        QFETCH(int, part);
        // 6 named records and 14 numbered ones give 20 rows, and SAKURA is the first. A click
        // wrongly taken for another row would thus name another destination below.
        std::string list;
        for (const char* net : {"SAKURA", "KAEDE", "MOMIJI", "TSUBAKI", "UME", "FULL"})
            list += listRecord(net, "", "", "", 0);
        for (int i = 0; i < 14; ++i)
            list += listRecord("N" + std::to_string(i), "", "", "", 0);
        folder->writeList(list);
        startProgram();
        auto* grid = control<ui::TextGrid>(main(), "destinationGrid");
        auto* combo = control<ui::SjisComboBox>(main(), "netNameCombo");
        clickCell(grid, {0, 1});
        QCOMPARE(main()->clickedRow(), 1);

        QScrollBar* bar = vertical ? grid->verticalScrollBar() : grid->horizontalScrollBar();
        // The places of a bar's arrows and troughs depend on the style and on the bar's range and
        // position. The option is filled by hand with those values, so that the style can say
        // where the wanted part lies.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QPoint at =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SubControl(part), bar)
                .center();
        // Set after the click on the grid and before those on the bar, so only the bar could
        // change it.
        combo->setEditText("before");
        // A single click could move the chosen row and a double click could fill the destination
        // box, so both are tried at the same point.
        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        doubleClick(bar, at);
        QCOMPARE(main()->clickedRow(), 1);
        QCOMPARE(combo->currentText(), QString("before"));

        QString question;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            clickButton(box, shownText("キャンセル"));
        });
        control<QPushButton>(main(), "deleteButton")->click();
        verifyAnswered(answers);
        QCOMPARE(question, shownText("SAKURA を削除します。"));
    }

    // Tab runs through the window's controls in their order, through the
    // grid once; the arrow keys move inside the grid.
    void tabLeavesTheGridForTheNextControl() {
        folder->writeList(kRecordA + kRecordB + kRecordC);
        startProgram();
        // Key focus follows the active window, and QApplication::focusWidget() is null when no
        // window of the program is active, so the test has to wait for this.
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
        // Both the order Tab must follow and the list of stops: a control added to the window's
        // tab order has to be added here at its place.
        const char* order[] = {"logFileEdit", "browseLogButton", "netNameCombo", "startButton",
                               "quitButton",  "aboutButton",     "helpButton",   "destinationGrid",
                               "newButton",   "editButton",      "deleteButton"};
        auto* grid = control<ui::TextGrid>(main(), "destinationGrid");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);  // the arrow keys move inside
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);  // leaves as Tab does
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(main(), "newButton"));
        // The cell is still the one chosen before, so the key left the grid instead of moving to
        // the next cell.
        QCOMPARE(grid->currentIndex().column(), 1);

        control<QWidget>(main(), order[0])->setFocus();
        QStringList reached;
        // 11 presses for 11 controls, one more than is needed to reach the last, so that the step
        // from the last back to the first is checked too.
        for (std::size_t i = 1; i < std::size(order) + 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // The combo box's edit line has the focus for its box.
            while (focus && focus->objectName().isEmpty() && focus->parentWidget())
                focus = focus->parentWidget();
            reached << (focus ? focus->objectName() : QString());
        }
        QStringList expected;
        for (std::size_t i = 1; i < std::size(order); ++i)
            expected << order[i];
        expected << order[0];  // round again
        QCOMPARE(reached, expected);
    }

    void theGridGrowsSoEveryDestinationCanBeEdited() {
        std::string list;
        for (int i = 1; i <= 20; ++i)
            list += listRecord("NET" + std::to_string(i), "", "", "", 0);
        folder->writeList(list);
        startProgram();
        QCOMPARE(main()->destinations().rowCount(), 20);
        QCOMPARE(combo().size(), 20);
        // The last record, since row 0 is the heading and NET1 is in row 1.
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 20});
        QCOMPARE(main()->clickedRow(), 20);

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            shown = seen(f);
            control<QPushButton>(f, "cancelButton")->click();
        });
        control<QPushButton>(main(), "editButton")->click();
        verifyAnswered(answers);
        // Shows that the dialog is loaded from the row clicked, even at the far end of the list,
        // and not only that the row can be hit.
        QCOMPARE(shown.edits.at(0), QString("NET20"));
    }

    void aListFileThatCannotBeReadIsReportedAndNeverOverwritten() {
        // A folder in the list file's place opens but cannot be read.
        QVERIFY(QDir().mkdir(folder->listFile()));
        QStringList reports;
        ModalAnswers answers;
        auto report = [&](QMessageBox* box) {
            reports << box->text();
            clickButton(box, "OK");
        };
        // The first report comes during startProgram(), so the answers have to be queued before
        // it. Then New opens the dialog, and its OK leads to the save that is refused and
        // reported.
        answers.then<QMessageBox>(report)
            .then<ui::DestinationDialog>([](ui::DestinationDialog* f) {
                fill(f, {"A", "", "", "", 1});
                control<QPushButton>(f, "okButton")->click();
            })
            .then<QMessageBox>(report);
        startProgram();
        QCOMPARE(label1(), shownText("回送先(登録数 0)"));
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);

        // One report for the failed read and one for the refused save, each naming the file so the
        // user knows which is meant.
        QCOMPARE(reports.size(), 2);
        for (const QString& r : reports)
            QVERIFY2(r.contains(folder->listFile()), qPrintable(r));
        // The folder is still there: the save neither removed nor replaced what it could not read.
        QVERIFY(QFileInfo(folder->listFile()).isDir());
        // The failed save ended New after the row was counted, before the
        // combo box and the caption were brought up to date.
        QCOMPARE(main()->destinations().count(), 1);
        QCOMPARE(combo(), QStringList{});
        QCOMPARE(label1(), shownText("回送先(登録数 0)"));
    }

    void aSaveThatFailsKeepsTheOldListAndIsReported() {
        folder->writeList(kRecordA);
        startProgram();
        // The save cannot take its lock beside the list.
        QVERIFY(QDir().mkdir(folder->listFile() + ".lock"));
        QString report;
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([](ui::DestinationDialog* f) {
                fill(f, {"B", "", "", "", 1});
                control<QPushButton>(f, "okButton")->click();
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                report = box->text();
                clickButton(box, "OK");
            });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);

        QVERIFY2(report.contains(folder->listFile()), qPrintable(report));
        // The bytes on disk are the old ones, while the count below is already 2: the new row
        // stays in memory. The combo box still shows NETA alone, because the failure ends New
        // before it is refreshed.
        QCOMPARE(folder->list(), kRecordA);
        QCOMPARE(main()->destinations().count(), 2);
        QCOMPARE(combo(), QStringList{"NETA"});
    }

    void startWithAnEmptyBoxSaysWhatIsMissing_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString noLog = shownText(
            "ログファイルを指定してください（参照で選ぶか、ファイルをウィンドウにドロップして"
            "ください）。");
        // The destination named is a registered one, so the missing log file is the only thing
        // left to complain about.
        QTest::newRow("no log file") << QString() << "NETA" << noLog << "logFileEdit";
        QTest::newRow("no destination")
            << QString("/logs/A.LOG") << QString()
            << shownText(
                   "回送先を指定してください（回送先リストの行をダブルクリックすると"
                   "入ります）。")
            << "netNameCombo";
        // With both boxes empty just one message appears, the one about the log file, so that
        // check comes before the destination's.
        QTest::newRow("neither") << QString() << QString() << noLog << "logFileEdit";
    }
    void startWithAnEmptyBoxSaysWhatIsMissing() {
        QFETCH(QString, log);
        QFETCH(QString, net);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        folder->writeList(kRecordA);
        startProgram();
        control<QLineEdit>(main(), "logFileEdit")->setText(log);
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText(net);
        QString shown;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            clickButton(box, "OK");
        });
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(shown, message);
        // The focus goes to the box that has to be filled, so the user can type there straight
        // away.
        QCOMPARE(main()->focusWidget(), control<QWidget>(main(), focus.toLatin1().constData()));
        // The status window belongs to a run, so its staying hidden shows that none was started.
        QVERIFY(!windows().status->isVisible());
    }

    void textShiftJisCannotHoldIsRefusedInTheDialog_data() {
        // Counts from 1 in the order of the dialog's edits. Each of the four fields is tried,
        // since the message names the field at fault.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("net name") << 1
                                  << shownText(
                                         "「ネット名」に Shift-JIS で表せない文字があります。");
        QTest::newRow("data file")
            << 2 << shownText("「データファイル」に Shift-JIS で表せない文字があります。");
        QTest::newRow("directory")
            << 3 << shownText("「ディレクトリ」に Shift-JIS で表せない文字があります。");
        QTest::newRow("file name")
            << 4 << shownText("「ファイル名」に Shift-JIS で表せない文字があります。");
    }
    void textShiftJisCannotHoldIsRefusedInTheDialog() {
        QFETCH(int, field);
        QFETCH(QString, message);
        startProgram();
        QString refusal;
        bool openAfterRefusal = false;
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                DialogInput in{"NET", "D.KVD", "/pad/", "P.PAD", 1};
                // Shift-JIS has no Hangul, so this one character cannot be written to the list
                // file's records in any form.
                const QString hangul = shownText("한");
                QString* fields[] = {&in.net, &in.data, &in.dir, &in.pad};
                *fields[field - 1] += hangul;
                fill(f, in);
                // The message box is answered by the second answer before this click returns, and
                // the dialog is then still open for the Cancel below.
                control<QPushButton>(f, "okButton")->click();  // refused: the dialog stays
                openAfterRefusal = f->isVisible();
                control<QPushButton>(f, "cancelButton")->click();
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                refusal = box->text();
                clickButton(box, "OK");
            });
        control<QPushButton>(main(), "newButton")->click();
        verifyAnswered(answers);
        QCOMPARE(refusal, message);
        QVERIFY(openAfterRefusal);
        QCOMPARE(main()->destinations().count(), 0);
        // The program started without a list file, and nothing was accepted, so no save may have
        // created one.
        QVERIFY(!QFile::exists(folder->listFile()));
    }

    void textShiftJisCannotHoldIsRefusedAtStart_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("message");
        // The text begins with the registered name NETA. Dropping or replacing the character that
        // does not convert could turn it into another name, so the start is refused instead.
        QTest::newRow("destination")
            << "/logs/A.LOG" << shownText("NETA한")
            << shownText("「回送先」に Shift-JIS で表せない文字があります。");
    }
    void textShiftJisCannotHoldIsRefusedAtStart() {
        QFETCH(QString, log);
        QFETCH(QString, net);
        QFETCH(QString, message);
        folder->writeList(kRecordA);
        startProgram();
        // The log file path is filled in and valid, so the check reaches the destination.
        control<QLineEdit>(main(), "logFileEdit")->setText(log);
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText(net);
        QString refusal;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            clickButton(box, "OK");
        });
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(refusal, message);
        QVERIFY(!windows().status->isVisible());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it is
// included below, where the class definition is already known.
KURAVEL_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
