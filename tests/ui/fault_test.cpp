// The window program under faults: logs that cannot be read, and bytes that
// are no Shift-JIS in the list file and in the log.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QMessageBox>
#include "destination/destination_dialog.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/status_window.h"
#include "toolkit/sjis_combo_box.h"
#include "toolkit/sjis_line_edit.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

namespace {

std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Every message is addressed to NETB; board 5 goes to board 12.
const std::string kNetbData =
    crlf({"KANTO", "KANTO", "TOKYO", "NETA", "NETB", "NONE", "-", "5 12", "99"});

// A log of one message on board 5.
std::string oneMessage(const std::string& subject, const std::string& bodyLine) {
    return crlf({"Message   1234 is from: USER0001", "date: 96/05/12 21:34:56 board:  5",
                 "title:" + subject, "----", "", "[RET]:read  N:next >", "", bodyLine,
                 "MAIN (A,C,E,F,H,J) :g", "Bye"});
}

const QString kOneForwarded = shownText("回送メッセージが 1 個ありました。");

}  // namespace

class FaultTest : public ProgramTest {
    Q_OBJECT

  private:
    // Runs the event loop until the program ends, with a guard against a
    // program that does not end.
    int execProgram() {
        QTimer::singleShot(20000, this, [] { QCoreApplication::exit(99); });
        return program->exec();
    }

  private slots:
    void aLogThatCannotBeReadIsReportedAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("log");  // relative: a folder made in the program's folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "LOGS" << shownText("通常のファイルではありません");
        // Opens and measures, but the first read fails: memory at address 0.
        QTest::newRow("read error")
            << "/proc/self/mem" << shownText("入出力エラーが起きました (Input/output error)");
    }
    void aLogThatCannotBeReadIsReportedAndTheProgramGoesOn() {
        QFETCH(QString, log);
        QFETCH(QString, reason);
        if (QDir::isRelativePath(log)) {
            log = folder->path(log);
            QVERIFY(QDir().mkdir(log));
        } else if (!QFile::exists(log)) {
            QSKIP("no such file here");
        }
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), oneMessage("Notes", "Hello"));
        const std::string earlier = "EW12;Earlier;Y\r\n//\r\nS\r\n";
        writeBytes(folder->path("OUT.PAD"), earlier);
        folder->writeList(listRecord("NETB", folder->sjisPath("NETB.KVD"),
                                     folder->folderPath().toStdString(), "OUT.PAD", 0));
        program = folder->start();

        QStringList shown;
        QList<QMessageBox::Icon> icons;
        std::string scriptAtTheReport;
        ModalAnswers answers;
        auto record = [&](QMessageBox* box) {
            shown << box->text();
            icons << box->icon();
            clickButton(box, "OK");
        };
        answers
            .then<QMessageBox>([&](QMessageBox* box) {
                scriptAtTheReport = readBytes(folder->path("OUT.PAD"));
                record(box);
            })
            .then<QMessageBox>(record);
        QTimer::singleShot(0, this, [&] {
            control<QLineEdit>(main(), "logFileEdit")->setText(log);
            control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText("NETB");
            pressStart(main());
            // The next Start, on a log that can be read, runs as ever.
            control<QLineEdit>(main(), "logFileEdit")->setText(folder->path("NETA.LOG"));
            pressStart(main());
            main()->close();
        });
        QCOMPARE(execProgram(), 0);
        verifyAnswered(answers);

        QCOMPARE(shown, (QStringList{shownText("ログファイル「") + log +
                                         shownText("」を読み込めません。\n理由: ") + reason,
                                     kOneForwarded}));
        QVERIFY(icons.at(0) == QMessageBox::Critical);
        QCOMPARE(scriptAtTheReport, earlier);
        const std::string script = readBytes(folder->path("OUT.PAD"));
        QVERIFY2(script.starts_with(earlier + "EW12;Notes;Y\r\n"), script.c_str());
    }

    void bytesThatAreNoShiftJisShowAsReplacementsAndStayInTheFiles() {
        const std::string subject = "\x81\xff\x80\xa0 notes";
        const std::string body = "\xfd\xfe text \x82";
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), oneMessage(subject, body));
        const std::string dir = folder->folderPath().toStdString();
        const std::string list =
            listRecord("NET\xff\x80", folder->sjisPath("NETB.KVD"), dir, "OUT.PAD", 0) +
            listRecord("B\x81", "C:\\\xa0\xfd.KVD", dir, "\x80.PAD", 2);
        folder->writeList(list);
        program = folder->start();
        QVERIFY(showMainWindow(main()));

        const QString net1 = QString::fromUtf8("NET\uFFFD\uFFFD");
        const QString net2 = QString::fromUtf8("B\uFFFD");
        const QString data2 = QString::fromUtf8("C:\\\uFFFD\uFFFD.KVD");
        const QString pad2 = QString::fromUtf8("\uFFFD.PAD");
        const auto& grid = main()->destinations();
        auto cell = [&](int row, int col) {
            return grid.data(grid.index(row, col), Qt::DisplayRole).toString();
        };
        QCOMPARE((QStringList{cell(0, 0), cell(1, 0), cell(1, 1), cell(1, 3)}),
                 (QStringList{net1, net2, data2, pad2}));
        QCOMPARE(comboItems(control<ui::SjisComboBox>(main(), "netNameCombo")),
                 (QStringList{net1, net2}));

        // Edit shows them so, and OK with the texts untouched saves the very bytes.
        clickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 2});
        QStringList edits;
        ModalAnswers answers;
        answers.then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
            edits = {control<ui::SjisLineEdit>(f, "netNameEdit")->text(),
                     control<ui::SjisLineEdit>(f, "dataFileEdit")->text(),
                     control<ui::SjisLineEdit>(f, "padFileEdit")->text()};
            control<QPushButton>(f, "okButton")->click();
        });
        control<QPushButton>(main(), "editButton")->click();
        verifyAnswered(answers);
        QCOMPARE(edits, (QStringList{net2, data2, pad2}));
        QCOMPARE(folder->list(), list);

        // A run to the first destination, picked by its name in the grid: the
        // log's bytes reach the script as they are.
        doubleClickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 1});
        QCOMPARE(control<ui::SjisComboBox>(main(), "netNameCombo")->currentText(), net1);
        control<QLineEdit>(main(), "logFileEdit")->setText(folder->path("NETA.LOG"));
        QString result;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            result = box->text();
            clickButton(box, "OK");
        });
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(result, kOneForwarded);
        const std::string script = readBytes(folder->path("OUT.PAD"));
        QVERIFY2(script.starts_with("EW12;" + subject + ";Y\r\n"), script.c_str());
        // The lead byte at the end of the body line is dropped: a Shift-JIS
        // reader of the script would pair it with the CR behind it.
        QVERIFY2(
            script.find("\r\n" + body.substr(0, body.size() - 1) + "\r\n") != std::string::npos,
            script.c_str());

        // The second destination's data file is missing: its name shows in
        // the message, its script path in the status window.
        doubleClickCell(control<ui::TextGrid>(main(), "destinationGrid"), {0, 2});
        QString message;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            clickButton(box, "OK");
        });
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(message,
                 data2 + shownText(" が見つかりません\n「編集」で回送先のデータファイルを"
                                   "正しい場所に直すか、ファイルをその場所に戻してください。"));
        QVERIFY(main()->isVisible());
        QCOMPARE(control<QLabel>(status(), "scriptFileLabel")->text(), folder->folderPath() + pad2);
        QCOMPARE(folder->list(), list);
    }
};

KURAVEL_UI_TEST_MAIN(FaultTest)
#include "fault_test.moc"
