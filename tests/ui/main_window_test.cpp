// The main window and the destination dialog driven as a user drives them:
// New, Edit and Delete with the list file's bytes after each, the combo box
// and the count caption, the remembered cell, Start's checks.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "destination/destination_dialog.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/status_window.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/message_box.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;
using ui::GridCell;

namespace {

const std::string kRecordA = listRecord("NETA", "A.KVD", "/pad/", "A.PAD", 2);
const std::string kRecordB = listRecord("NETB", "B.KVD", "/pad/", "B.PAD", 0);
const std::string kRecordC = listRecord("NETC", "C.KVD", "/pad/", "C.PAD", 3);

// Fills the destination dialog and presses one of its buttons.
struct DialogInput {
    QString net, data, dir, pad;
    int radio = 1;  // 1 KTap, 2 KTXKtbbs, 3 WTERM, 4 XTERM, as the dialog lists them
};

void fill(ui::DestinationDialog* form, const DialogInput& in) {
    form->netNameEdit->setText(in.net);
    form->dataFileEdit->setText(in.data);
    form->outputFolderEdit->setText(in.dir);
    form->padFileEdit->setText(in.pad);
    QRadioButton* radios[] = {form->ktapRadio, form->ktxktbbsRadio, form->wtermRadio,
                              form->xtermRadio};
    radios[in.radio - 1]->click();
}

// What the dialog showed when it came up.
struct DialogSeen {
    QStringList edits;
    int checkedRadio = 0;
};

DialogSeen seen(const ui::DestinationDialog* form) {
    DialogSeen s;
    s.edits = {form->netNameEdit->text(), form->dataFileEdit->text(),
               form->outputFolderEdit->text(), form->padFileEdit->text()};
    const QRadioButton* radios[] = {form->ktapRadio, form->ktxktbbsRadio, form->wtermRadio,
                                    form->xtermRadio};
    for (int i = 0; i < 4; ++i) {
        if (radios[i]->isChecked())
            s.checkedRadio = i + 1;
    }
    return s;
}

}  // namespace

class MainWindowTest : public ProgramTest {
    Q_OBJECT

  private:
    ui::DestinationDialog* setForm() const { return program->forms().destinationDialog; }

    void startProgram() {
        program = folder->start();
        QVERIFY(showMainWindow(main()));
    }
    QString label1() const { return main()->destinationCountLabel->text(); }
    QStringList combo() const { return comboItems(main()->netNameCombo); }

  private slots:
    void startUpShowsTheListFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");
        const QByteArray three = QByteArray::fromStdString(kRecordA + kRecordB + kRecordC);
        QTest::newRow("no list file")
            << QByteArray() << false << shownText("回送先(0)") << QStringList{};
        QTest::newRow("empty list file")
            << QByteArray() << true << shownText("回送先(0)") << QStringList{};
        QTest::newRow("three records")
            << three << true << shownText("回送先(3)") << QStringList{"NETA", "NETB", "NETC"};
        QTest::newRow("three records and part of one")
            << three + QByteArray(100, 'x') << true << shownText("回送先(3)")
            << QStringList{"NETA", "NETB", "NETC"};
    }
    void startUpShowsTheListFile() {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        if (exists)
            folder->writeList(file.toStdString());
        ModalAnswers answers;
        startProgram();

        QCOMPARE(label1(), caption);
        QCOMPARE(combo(), names);
        QCOMPARE(main()->netNameCombo->currentText(), QString());  // loading chose no name
        QCOMPARE(main()->destinations().DestCount(), names.size());
        const auto& grid = main()->destinations();
        QCOMPARE(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 shownText("ネット名"));
        QCOMPARE(grid.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 shownText("PAD形式"));
        if (!names.isEmpty()) {
            QCOMPARE(grid.data(grid.index(0, 4), Qt::DisplayRole).toString(), QString("KTap"));
            QCOMPARE(grid.data(grid.index(2, 1), Qt::DisplayRole).toString(), QString("C.KVD"));
            QCOMPARE(grid.data(grid.index(2, 4), Qt::DisplayRole).toString(), QString("KTXKTBBS"));
        }
        QCOMPARE(answers.shown(), 0);
    }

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
        QCOMPARE(label1(), shownText("回送先(0)"));

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            shown = seen(f);
            fill(f, {shownText("東京ネット"), "/data/TOKYO.KVD", "/pad/", "TOKYO.PAD", radio});
            f->okButton->click();
        });
        main()->newButton->click();
        verifyAnswered(answers);

        QCOMPARE(shown.edits, QStringList({"", "", "", ""}));
        QCOMPARE(shown.checkedRadio, 1);  // KTap is checked at start-up
        QCOMPARE(folder->list(),
                 listRecord(sjis("東京ネット"), "/data/TOKYO.KVD", "/pad/", "TOKYO.PAD", code));
        QCOMPARE(label1(), shownText("回送先(登録数 1)"));
        QCOMPARE(combo(), QStringList{shownText("東京ネット")});
        QCOMPARE(main()->netNameCombo->currentText(), QString());
        const auto& grid = main()->destinations();
        QCOMPARE(grid.data(grid.index(0, 4), Qt::DisplayRole).toString(), format);
    }

    void newAgainShowsEmptyBoxesAndTheLastFormat() {
        startProgram();
        DialogSeen second;
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                fill(f, {"A", "A.KVD", "/pad/", "A.PAD", 3});
                f->okButton->click();
            })
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                second = seen(f);
                f->cancelButton->click();  // ｷｬﾝｾﾙ
            });
        main()->newButton->click();
        main()->newButton->click();
        verifyAnswered(answers);

        QCOMPARE(second.edits, QStringList({"", "", "", ""}));
        QCOMPARE(second.checkedRadio, 3);
        QCOMPARE(folder->list(), listRecord("A", "A.KVD", "/pad/", "A.PAD", 0));
        QCOMPARE(main()->destinations().DestCount(), 1);
        QCOMPARE(label1(), shownText("回送先(登録数 1)"));
    }

    void aLongNameIsSavedCutAndShownWholeUntilTheNextStart() {
        startProgram();
        const QString name40 = QString(40, QLatin1Char('N'));
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            fill(f, {name40, "", "", "", 1});
            f->okButton->click();
        });
        main()->newButton->click();
        verifyAnswered(answers);

        QCOMPARE(folder->list(), listRecord(std::string(32, 'N'), "", "", "", 2));
        QCOMPARE(combo(), QStringList{name40});
        program.reset();
        startProgram();
        QCOMPARE(combo(), QStringList{QString(32, QLatin1Char('N'))});
    }

    void aRowWithAnUnknownFormatKeepsItsEmptyFormat() {
        // Code 7 loads with an empty format cell; saving must not give it the
        // code of the row saved before it.
        folder->writeList(kRecordA + listRecord("ODD", "O.KVD", "/pad/", "O.PAD", 7));
        startProgram();
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            fill(f, {"NEW", "N.KVD", "/pad/", "N.PAD", 4});
            f->okButton->click();
        });
        main()->newButton->click();
        verifyAnswered(answers);

        const std::string saved = folder->list();
        QCOMPARE(saved.size(), std::size_t{3 * 177});
        QCOMPARE(saved.substr(0, 177), kRecordA);
        const auto oddCode = static_cast<unsigned char>(saved[177 + 176]);
        QVERIFY2(oddCode > 3, "the unknown format was saved as a format code");
        program.reset();
        startProgram();
        const auto& grid = main()->destinations();
        QCOMPARE(grid.data(grid.index(1, 4), Qt::DisplayRole).toString(), QString());
        QCOMPARE(grid.data(grid.index(1, 0), Qt::DisplayRole).toString(), QString("ODD"));
    }

    void editChangesTheClickedRow() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        clickCell(main()->destinationGrid, {2, 2});
        QCOMPARE(main()->clickedCol, 2);
        QCOMPARE(main()->clickedRow, 2);

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            shown = seen(f);
            fill(f, {"RENAMED", "R.KVD", "/out/", "R.PAD", 4});
            f->okButton->click();
        });
        main()->editButton->click();
        verifyAnswered(answers);

        QCOMPARE(shown.edits, QStringList({"NETB", "B.KVD", "/pad/", "B.PAD"}));
        QCOMPARE(shown.checkedRadio, 3);  // WTERM
        QCOMPARE(folder->list(), kRecordA + listRecord("RENAMED", "R.KVD", "/out/", "R.PAD", 1));
        QCOMPARE(combo(), QStringList({"NETA", "RENAMED"}));
        QCOMPARE(label1(), shownText("回送先(2)"));
    }

    void aCancelledEditChangesNothingButSavesTheList() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        clickCell(main()->destinationGrid, {0, 1});
        QFile::remove(folder->listFile());

        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            fill(f, {"CHANGED", "", "", "", 4});
            f->cancelButton->click();
        });
        main()->editButton->click();
        verifyAnswered(answers);

        QCOMPARE(folder->list(), kRecordA + kRecordB);
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
    }

    void deleteMovesTheRowsBelowUp_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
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
        clickCell(main()->destinationGrid, {3, row});

        QString text, title;
        ui::MessageBox::Icon icon = ui::MessageBox::Icon::None;
        QStringList buttons;
        ModalAnswers answers;
        answers.then<ui::MessageBox>([&](ui::MessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            for (const QPushButton* b : box->buttons())
                buttons << b->text();
            clickButton(box, "OK");
        });
        main()->deleteButton->click();
        verifyAnswered(answers);

        QCOMPARE(text, question);
        QCOMPARE(title, shownText("警告"));
        QVERIFY(icon == ui::MessageBox::Icon::Warning);
        QCOMPARE(buttons, QStringList({"OK", shownText("ｷｬﾝｾﾙ")}));
        QCOMPARE(QByteArray::fromStdString(folder->list()), file);
        QCOMPARE(combo(), names);
        QCOMPARE(label1(), shownText("回送先(登録数 2)"));
        const auto& grid = main()->destinations();
        QCOMPARE(grid.DestCount(), 2);
        for (int col = 0; col < 5; ++col)
            QVERIFY(grid.Cell(col, 3).empty());
        // The format moves up with its row.
        QCOMPARE(grid.data(grid.index(1, 4), Qt::DisplayRole).toString(),
                 row == 1 ? QString("KTXKTBBS") : QString("WTERM"));
    }

    void aCancelledDeleteChangesNothing() {
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        clickCell(main()->destinationGrid, {0, 1});
        ModalAnswers answers;
        answers.then<ui::MessageBox>(
            [](ui::MessageBox* box) { clickButton(box, shownText("ｷｬﾝｾﾙ")); });
        main()->deleteButton->click();
        verifyAnswered(answers);

        QCOMPARE(folder->list(), kRecordA + kRecordB);
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
        QCOMPARE(label1(), shownText("回送先(2)"));
        QCOMPARE(main()->destinations().DestCount(), 2);
    }

    void editAndDeleteDoNothingBeforeAnyClickOrOnTheHeading_data() {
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
            clickCell(main()->destinationGrid, {1, 0});
        QCOMPARE(main()->clickedRow, 0);
        QFile::remove(folder->listFile());

        ModalAnswers answers;
        (button == 3 ? main()->editButton : main()->deleteButton)->click();
        QCOMPARE(answers.shown(), 0);
        QVERIFY(!QFile::exists(folder->listFile()));  // nothing saved
        QCOMPARE(main()->destinations().DestCount(), 1);
    }

    void doubleClickPutsTheRowsNetNameIntoTheComboBox_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("heading row") << 2 << 0 << shownText("ネット名");
        QTest::newRow("second row, format cell") << 4 << 2 << QString("NETB");
        QTest::newRow("empty row") << 0 << 5 << QString();
    }
    void doubleClickPutsTheRowsNetNameIntoTheComboBox() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        folder->writeList(kRecordA + kRecordB);
        startProgram();
        main()->netNameCombo->setEditText("before");
        doubleClickCell(main()->destinationGrid, {col, row});
        QCOMPARE(main()->netNameCombo->currentText(), text);
        QCOMPARE(combo(), QStringList({"NETA", "NETB"}));
    }

    void theGridGrowsSoEveryDestinationCanBeEdited() {
        std::string list;
        for (int i = 1; i <= 20; ++i)
            list += listRecord("NET" + std::to_string(i), "", "", "", 0);
        folder->writeList(list);
        startProgram();
        QCOMPARE(main()->destinations().rowCount(), 20);
        QCOMPARE(combo().size(), 20);
        clickCell(main()->destinationGrid, {0, 20});
        QCOMPARE(main()->clickedRow, 20);

        DialogSeen shown;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            shown = seen(f);
            f->cancelButton->click();
        });
        main()->editButton->click();
        verifyAnswered(answers);
        QCOMPARE(shown.edits.at(0), QString("NET20"));
    }

    void aListFileThatCannotBeReadIsReportedAndNeverOverwritten() {
        // A folder in the list file's place opens but cannot be read.
        QVERIFY(QDir().mkdir(folder->listFile()));
        QStringList reports;
        ModalAnswers answers;
        auto report = [&](ui::MessageBox* box) {
            reports << box->text();
            clickButton(box, "OK");
        };
        answers.then<ui::MessageBox>(report)
            .then<ui::DestinationDialog>([](ui::DestinationDialog* f) {
                fill(f, {"A", "", "", "", 1});
                f->okButton->click();
            })
            .then<ui::MessageBox>(report);
        startProgram();
        QCOMPARE(label1(), shownText("回送先(0)"));
        main()->newButton->click();
        verifyAnswered(answers);

        QCOMPARE(reports.size(), 2);
        for (const QString& r : reports)
            QVERIFY2(r.contains(folder->listFile()), qPrintable(r));
        QVERIFY(QFileInfo(folder->listFile()).isDir());
        // The failed save ended New after the row was counted, before the
        // combo box and the caption were brought up to date.
        QCOMPARE(main()->destinations().DestCount(), 1);
        QCOMPARE(combo(), QStringList{});
        QCOMPARE(label1(), shownText("回送先(0)"));
    }

    void aSaveThatFailsKeepsTheOldListAndIsReported() {
        folder->writeList(kRecordA);
        startProgram();
        // The new list cannot be written where the save puts it first.
        QVERIFY(QDir().mkdir(folder->listFile() + ".new"));
        QString report;
        ModalAnswers answers;
        answers
            .then<ui::DestinationDialog>([](ui::DestinationDialog* f) {
                fill(f, {"B", "", "", "", 1});
                f->okButton->click();
            })
            .then<ui::MessageBox>([&](ui::MessageBox* box) {
                report = box->text();
                clickButton(box, "OK");
            });
        main()->newButton->click();
        verifyAnswered(answers);

        QVERIFY2(report.contains(folder->listFile()), qPrintable(report));
        QCOMPARE(folder->list(), kRecordA);
        QCOMPARE(main()->destinations().DestCount(), 2);
        QCOMPARE(combo(), QStringList{"NETA"});
    }

    void startWithAnEmptyBoxDoesNothing_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("net");
        QTest::newRow("no log file") << QString() << "NETA";
        QTest::newRow("no destination") << QString("/logs/A.LOG") << QString();
        QTest::newRow("neither") << QString() << QString();
    }
    void startWithAnEmptyBoxDoesNothing() {
        QFETCH(QString, log);
        QFETCH(QString, net);
        folder->writeList(kRecordA);
        startProgram();
        main()->logFileEdit->setText(log);
        main()->netNameCombo->setEditText(net);
        ModalAnswers answers;
        main()->startButton->click();
        QCOMPARE(answers.shown(), 0);
        QVERIFY(!program->forms().statusWindow->isVisible());
    }

    void textShiftJisCannotHoldIsRefusedInTheDialog_data() {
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
                const QString hangul = shownText("한");
                QString* fields[] = {&in.net, &in.data, &in.dir, &in.pad};
                *fields[field - 1] += hangul;
                fill(f, in);
                f->okButton->click();  // refused: the dialog stays
                openAfterRefusal = f->isVisible();
                f->cancelButton->click();
            })
            .then<ui::MessageBox>([&](ui::MessageBox* box) {
                refusal = box->text();
                clickButton(box, "OK");
            });
        main()->newButton->click();
        verifyAnswered(answers);
        QCOMPARE(refusal, message);
        QVERIFY(openAfterRefusal);
        QCOMPARE(main()->destinations().DestCount(), 0);
        QVERIFY(!QFile::exists(folder->listFile()));
    }

    void textShiftJisCannotHoldIsRefusedAtStart_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("message");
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
        main()->logFileEdit->setText(log);
        main()->netNameCombo->setEditText(net);
        QString refusal;
        ModalAnswers answers;
        answers.then<ui::MessageBox>([&](ui::MessageBox* box) {
            refusal = box->text();
            clickButton(box, "OK");
        });
        main()->startButton->click();
        verifyAnswered(answers);
        QCOMPARE(refusal, message);
        QVERIFY(!program->forms().statusWindow->isVisible());
    }
};

KURAVEL_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
