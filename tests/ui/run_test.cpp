// Start as a user presses it: the status window, the forwarding run with its
// gauge and result, the ways the program ends with its exit codes, and the
// list's menu that makes a script's history again for the next run.
#include <functional>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <QMessageBox>
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/report_table.h"
#include "status/status_window.h"
#include "toolkit/gauge.h"
#include "toolkit/sjis_combo_box.h"
#include "toolkit/sjis_line_edit.h"
#include "toolkit/text_grid.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

namespace {

// Joins the lines with a CR LF after each, the last one included, so the text ends with a line
// break.
std::string crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Names every message as addressed to NETB; board 5 goes to board 12.
const std::string kNetbData =
    crlf({"KANTO", "KANTO", "TOKYO", "NETA", "NETB", "NONE", "-", "5 12", "99"});

// A log with a single message, number 1234 on board 5, read between two menu prompts. The body's
// first line is the ninth line of the log, which the test of the malformed origin line relies on
// when it expects the position 9. Lines added above it would change that number.
std::string logWithBody(const char* firstBodyLine) {
    return crlf({"MAIN (A,C,E,F,H,J) :r", "Message   1234 is from: USER0001",
                 "date: 96/05/12 21:34:56 board:  5", "title:Meeting notes", "----", "",
                 "[RET]:read  N:next >", "", firstBodyLine, "", "See you.", "",
                 "MAIN (A,C,E,F,H,J) :g", "Bye"});
}

// Records every value the gauge paints.
class PaintedValues : public QObject {
  public:
    // Installs itself on the gauge, which it does not own. Qt removes the filter when this object
    // is destroyed, so a local one records from its declaration to the end of the test.
    explicit PaintedValues(ui::Gauge* gauge) : gauge_(gauge) { gauge->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Reads the progress just before the gauge handles the paint event; returning false lets
        // the painting go on.
        if (event->type() == QEvent::Paint)
            values << gauge_->progress();
        return false;
    }
    QList<int> values;

  private:
    ui::Gauge* gauge_;
};

// What the result message box found on the screen.
struct ResultSeen {
    QString text;
    // The gauge starts at -1, a value the tests do not expect, so a result box that did not appear
    // cannot pass for one seen at 0 or 100.
    int gauge = -1;
    bool statusVisible = false;
};

}  // namespace

class RunTest : public ProgramTest {
    Q_OBJECT

  private:
    // The destination NETB of the list file, its data file, script and log.
    void layOutFolder(const std::string& log) {
        // The files must be in place before start(), which loads the list file. The record names
        // the data file by its full path, while the script is given as a folder and a file name,
        // so the run writes OUT.PAD beside the log.
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), log);
        folder->writeList(listRecord("NETB", folder->sjisPath("NETB.KVD"),
                                     folder->folderPath().toStdString(), "OUT.PAD", 0));
        program = folder->start();
    }
    // Fills the log file box and the destination as typed.
    void chooseRun(const QString& net = "NETB") {
        // Sets the two inputs a run is started from. A test with a log of another name fills the
        // boxes itself, as the path here is fixed.
        control<QLineEdit>(main(), "logFileEdit")->setText(folder->path("NETA.LOG"));
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText(net);
    }
    // Queues one answer that notes the state of the screen and then presses OK. The lambda keeps a
    // reference to seen, so seen must live until the box has been answered. Queue one answer for
    // each expected result, in the order of the runs.
    ModalAnswers& answerResult(ModalAnswers& answers, ResultSeen& seen) {
        return answers.then<QMessageBox>([this, &seen](QMessageBox* box) {
            // Taken before the click, while the box is still open, so it shows the gauge and the
            // status window as the user sees them behind the result.
            seen = {box->text(), control<ui::Gauge>(status(), "gauge")->progress(),
                    status()->isVisible()};
            clickButton(box, "OK");
        });
    }

    ui::TextGrid* grid() const { return control<ui::TextGrid>(main(), "destinationGrid"); }
    QMenu* destinationMenu() const { return main()->findChild<QMenu*>("destinationMenu"); }
    QAction* rebuildEntry() const { return main()->findChild<QAction*>("rebuildHistoryAction"); }
    // Clicks the destination's row with the right mouse button, which the
    // window system follows with the request of the menu.
    void rightClickRow(int row) {
        QWidget* cells = grid()->viewport();
        const QPoint at = cells->mapFrom(grid(), grid()->cellCentre({0, row}));
        QTest::mouseClick(cells, Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
        QApplication::sendEvent(cells, &request);
    }
    ModalAnswers& answerQuestion(ModalAnswers& answers, QString& seen, const char* button) {
        return answers.then<QMessageBox>([&seen, button](QMessageBox* box) {
            seen = box->text();
            clickButton(box, shownText(button));
        });
    }

  private slots:
    void startShowsTheStatusWindowAndRunsTheForwarding() {
        layOutFolder(logWithBody("Hello all."));
        QVERIFY(showMainWindow(main()));
        QVERIFY(!status()->isVisible());
        chooseRun();
        PaintedValues painted(control<ui::Gauge>(status(), "gauge"));

        ResultSeen seen;
        ModalAnswers answers;
        answerResult(answers, seen);
        pressStart(main());
        verifyAnswered(answers);

        QCOMPARE(seen.text, shownText("回送メッセージが 1 個ありました。"));
        QCOMPARE(seen.gauge, 100);
        QVERIFY(seen.statusVisible);
        QCOMPARE(control<QLabel>(status(), "logFileLabel")->text(), folder->path("NETA.LOG"));
        QCOMPARE(control<QLabel>(status(), "scriptFileLabel")->text(), folder->path("OUT.PAD"));
        // The gauge painted while the run held the thread, climbing to 100.
        QVERIFY2(painted.values.size() >= 3, qPrintable(QString::number(painted.values.size())));
        QCOMPARE(painted.values.last(), 100);
        QVERIFY(std::is_sorted(painted.values.begin(), painted.values.end()));
        QVERIFY(painted.values.first() < 100);

        const std::string script = readBytes(folder->path("OUT.PAD"));
        QVERIFY2(script.starts_with("EW12;Meeting notes;Y\r\n"
                                    "%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 "
                                    "21:34:56]\r\n"),
                 script.c_str());
        QVERIFY(script.find("Hello all.\r\n") != std::string::npos);
    }

    void aSecondStartShowsTheClosedStatusWindowAgainFromZero() {
        layOutFolder(logWithBody("Hello all."));
        QVERIFY(showMainWindow(main()));
        chooseRun();
        ResultSeen first, second;
        ModalAnswers answers;
        answerResult(answers, first);
        pressStart(main());
        status()->close();
        QVERIFY(!status()->isVisible());

        PaintedValues painted(control<ui::Gauge>(status(), "gauge"));
        answerResult(answers, second);
        pressStart(main());
        verifyAnswered(answers);

        QCOMPARE(first.text, shownText("回送メッセージが 1 個ありました。"));
        // The message went into the script at the first run: the second
        // leaves it out and says so.
        QCOMPARE(second.text, shownText("回送メッセージはありません。\n"
                                        "回送済みのため除いたメッセージが 1 個ありました。"));
        QVERIFY(second.statusVisible);
        QCOMPARE(second.gauge, 100);
        QVERIFY(!painted.values.isEmpty());
        QVERIFY(painted.values.first() < 100);
        const std::string script = readBytes(folder->path("OUT.PAD"));
        QVERIFY(script.find("EW12;Meeting notes;Y") != std::string::npos);
        QCOMPARE(script.find("EW12;Meeting notes;Y"), script.rfind("EW12;Meeting notes;Y"));
    }

    // A net name no destination has, or a destination without its files,
    // starts nothing: it used to run with the settings of the run before.
    void aDestinationThatCannotRunIsNamedAndStartsNothing_data() {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown net name")
            << "UNKNOWN" << shownText("「UNKNOWN」という回送先は登録されていません。");
        QTest::newRow("no data file")
            << "NODATA" << shownText("「NODATA」のデータファイルが設定されていません。");
        QTest::newRow("no folder")
            << "NODIR" << shownText("「NODIR」のディレクトリが設定されていません。");
        QTest::newRow("no file name")
            << "NOPAD" << shownText("「NOPAD」のファイル名が設定されていません。");
    }
    void aDestinationThatCannotRunIsNamedAndStartsNothing() {
        QFETCH(QString, net);
        QFETCH(QString, message);
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), logWithBody("Hello all."));
        const std::string data = folder->sjisPath("NETB.KVD");
        const std::string dir = folder->folderPath().toStdString();
        folder->writeList(listRecord("NETB", data, dir, "OUT.PAD", 0) +
                          listRecord("NODATA", "", dir, "OUT.PAD", 0) +
                          listRecord("NODIR", data, "", "OUT.PAD", 0) +
                          listRecord("NOPAD", data, dir, "", 0));
        program = folder->start();
        QVERIFY(showMainWindow(main()));

        // A run to NETB first, then Start with the name in question.
        chooseRun();
        ResultSeen first;
        QString shown;
        ModalAnswers answers;
        answerResult(answers, first);
        answers.then<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            clickButton(box, "OK");
        });
        pressStart(main());
        const std::string script = readBytes(folder->path("OUT.PAD"));
        status()->close();
        chooseRun(net);
        pressStart(main());
        verifyAnswered(answers);

        QCOMPARE(first.text, shownText("回送メッセージが 1 個ありました。"));
        QCOMPARE(shown, message);
        QVERIFY(!status()->isVisible());
        QCOMPARE(readBytes(folder->path("OUT.PAD")), script);
    }

    // 中止 stops the run behind a whole entry, as Ctrl-C stops kuravel-run;
    // the next Start goes on from there.
    void stopEndsTheRunBehindAWholeEntry() {
        std::string log = logWithBody("First.");
        std::string second = logWithBody("Second.");
        second.replace(second.find("1234"), 4, "1235");
        log += second.substr(second.find("Message"));
        layOutFolder(log);
        QVERIFY(showMainWindow(main()));
        chooseRun();
        QStringList shown;
        bool stopWasOffered = false;
        ModalAnswers answers;
        QMessageBox::Icon stopIcon = QMessageBox::Critical;
        auto record = [&](QMessageBox* box) {
            if (shown.isEmpty())
                stopIcon = box->icon();
            shown << box->text();
            clickButton(box, "OK");
        };
        answers.then<QMessageBox>(record).then<QMessageBox>(record);
        // Pressed as soon as the run lets the user's input through.
        std::function<void()> pressStop = [&] {
            auto* stop = control<QPushButton>(status(), "stopButton");
            if (!stop->isEnabled()) {
                QTimer::singleShot(0, this, pressStop);  // the run has not begun
                return;
            }
            stopWasOffered = !control<QWidget>(main(), "runGroup")->isEnabled();
            stop->click();
        };
        QTimer::singleShot(0, this, pressStop);
        pressStart(main());
        const std::string stopped = readBytes(folder->path("OUT.PAD"));
        // The report has the messages up to the stop.
        const bool reportAfterStop = control<QPushButton>(status(), "reportButton")->isEnabled();
        pressStart(main());
        verifyAnswered(answers);

        QVERIFY(stopWasOffered);
        QVERIFY(reportAfterStop);
        QCOMPARE(shown.first(), shownText("回送を中断しました。次の回送で続きから回送します。"));
        QVERIFY(stopIcon == QMessageBox::NoIcon);  // asked for: no failure
        QVERIFY2(stopped.find("Second.") == std::string::npos, stopped.c_str());
        const std::string script = readBytes(folder->path("OUT.PAD"));
        QVERIFY2(script.starts_with(stopped), script.c_str());
        QVERIFY2(script.find("Second.") != std::string::npos, script.c_str());
        QVERIFY(control<QWidget>(main(), "runGroup")->isEnabled());
        QVERIFY(!control<QPushButton>(status(), "stopButton")->isEnabled());

        // Started again, the program offers the log and the destination of
        // the last run.
        program.reset();
        program = folder->start();
        QCOMPARE(control<QLineEdit>(main(), "logFileEdit")->text(), folder->path("NETA.LOG"));
        QCOMPARE(control<ui::SjisComboBox>(main(), "netNameCombo")->currentText(), QString("NETB"));
    }

    // The README's example as a UTF-8 capture: the status window names the
    // encoding, and its report button shows every message's fate, sortable.
    void theReportButtonShowsEveryMessageOfTheRun() {
        const QString examples = QStringLiteral(KURAVEL_EXAMPLES_DIR);
        const std::string log = readBytes(examples + "/MIDORI.LOG");
        writeBytes(folder->path("MIDORI.LOG"), "\xef\xbb\xbf" + codec::utf8FromCp932(log));
        QVERIFY(QFile::copy(examples + "/SAKURA.KVD", folder->path("SAKURA.KVD")));
        folder->writeList(listRecord("SAKURA", folder->sjisPath("SAKURA.KVD"),
                                     folder->folderPath().toStdString(), "SAKURA.PAD", 0));
        program = folder->start();
        QVERIFY(showMainWindow(main()));
        auto* reportButton = control<QPushButton>(status(), "reportButton");
        QVERIFY(!reportButton->isEnabled());

        control<QLineEdit>(main(), "logFileEdit")->setText(folder->path("MIDORI.LOG"));
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText("SAKURA");
        ResultSeen seen;
        ModalAnswers answers;
        answerResult(answers, seen);
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(seen.text, shownText("回送メッセージが 3 個ありました。\nログは UTF-8 でした。"));
        QCOMPARE(control<QLabel>(status(), "logEncodingLabel")->text(), shownText("ログ: UTF-8"));

        QVERIFY(reportButton->isEnabled());
        reportButton->click();
        QTableView* table = status()->reportTable()->table();
        QVERIFY(table->isVisible());
        // An ordinary window, kept in front of none.
        QVERIFY(table->window()->parentWidget() == nullptr);
        const QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(model->headerData(7, Qt::Horizontal).toString(), shownText("結果"));
        auto column = [model](int col) {
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts << model->index(row, col).data().toString();
            return texts;
        };
        QCOMPARE(column(7), (QStringList{shownText("回送した"), shownText("回送した"),
                                         shownText("読んでいない"), shownText("LOCAL 指定"),
                                         shownText("ボードの対応なし"), shownText("回送した")}));
        QCOMPARE(column(1).first(), shownText("ボード"));
        QCOMPARE(column(6).first(), shownText("オフ会のお知らせ"));
        QCOMPARE(column(4).last(), QString("USER0002"));
        QCOMPARE(column(8).last(), QString("HANAKO01"));

        // A click on a heading sorts by it, a second one the other way;
        // lines sort as numbers.
        QHeaderView* heading = table->horizontalHeader();
        auto clickHeading = [heading](int col) {
            const int x = heading->sectionViewportPosition(col) + heading->sectionSize(col) / 2;
            QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                              QPoint(x, heading->height() / 2));
        };
        clickHeading(2);
        clickHeading(2);
        QCOMPARE(column(2).first(), QString("8"));
        clickHeading(0);
        clickHeading(0);
        QCOMPARE(column(0), (QStringList{"78", "65", "53", "46", "33", "19"}));
        table->scrollToBottom();

        // Opened again, the report is in log order from the top.
        table->window()->close();
        reportButton->click();
        QCOMPARE(column(0), (QStringList{"19", "33", "46", "53", "65", "78"}));
        QCOMPARE(table->verticalScrollBar()->value(), 0);
        QCOMPARE(table->currentIndex().row(), 0);
    }

    // The data file and the script in a folder with a Japanese name, which
    // the list stores in Shift-JIS; the program itself is installed there.
    void aJapaneseFolderHoldsTheDataFileAndTheScript() {
        folder = std::make_unique<ProgramFolder>(shownText("回送データ"));
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), logWithBody("Hello all."));
        const std::string dir = codec::toCp932(folder->folderPath()).value();
        folder->writeList(listRecord("NETB", dir + "NETB.KVD", dir, "OUT.PAD", 0));
        program = folder->start();
        QVERIFY(showMainWindow(main()));
        chooseRun();
        ResultSeen seen;
        ModalAnswers answers;
        answerResult(answers, seen);
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(seen.text, shownText("回送メッセージが 1 個ありました。"));
        QCOMPARE(control<QLabel>(status(), "scriptFileLabel")->text(), folder->path("OUT.PAD"));
        QVERIFY(readBytes(folder->path("OUT.PAD")).starts_with("EW12;Meeting notes;Y\r\n"));
    }

    // The log's path is stored nowhere: any name the system has will do,
    // also one Shift-JIS cannot hold.
    void aLogOfAnyNameIsForwarded_data() {
        QTest::addColumn<QString>("log");
        QTest::newRow("accent") << QString::fromUtf8("jos\u00e9/caf\u00e9.LOG");
        QTest::newRow("japanese") << shownText("回送ログ/ネット.LOG");
        QTest::newRow("hangul") << shownText("한/한.LOG");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F4C1/\U0001F4DD.LOG");
    }
    void aLogOfAnyNameIsForwarded() {
        QFETCH(QString, log);
        layOutFolder(logWithBody("Hello all."));
        const QString path = folder->path(log);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile::rename(folder->path("NETA.LOG"), path));
        control<QLineEdit>(main(), "logFileEdit")->setText(path);
        control<ui::SjisComboBox>(main(), "netNameCombo")->setEditText("NETB");
        ResultSeen seen;
        ModalAnswers answers;
        answerResult(answers, seen);
        pressStart(main());
        verifyAnswered(answers);
        QCOMPARE(seen.text, shownText("回送メッセージが 1 個ありました。"));
        QCOMPARE(control<QLabel>(status(), "logFileLabel")->text(), path);
        QVERIFY(readBytes(folder->path("OUT.PAD")).starts_with("EW12;Meeting notes;Y\r\n"));
    }

    void aLogThatCannotBeOpenedIsReportedAndTheProgramGoesOn() {
        layOutFolder(logWithBody("Hello all."));
        QFile::remove(folder->path("NETA.LOG"));
        QString report;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalAnswers answers;
        answers.then<QMessageBox>([&](QMessageBox* box) {
            report = box->text();
            icon = box->icon();
            clickButton(box, "OK");
        });
        QTimer::singleShot(0, this, [&] {
            chooseRun();
            pressStart(main());
            main()->close();
        });
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
        QCOMPARE(program->exec(), 0);
        verifyAnswered(answers);
        QCOMPARE(report,
                 shownText("ログファイル「") + folder->path("NETA.LOG") +
                     shownText("」を読み込めません。\n理由: ファイルまたはフォルダがありません "
                               "(No such file or directory)"));
        QVERIFY(icon == QMessageBox::Critical);
        QVERIFY(!QFile::exists(folder->path("OUT.PAD")));
    }

    // Only closing the main window ends the program: a run that fails says
    // which file (and line) is wrong and what to do, and the windows stay.
    void theProgramEndsOnlyWhenTheMainWindowCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("dataFile");  // what the destination's data file is
        QTest::addColumn<QByteArray>("firstBodyLine");
        QTest::addColumn<QString>("message");  // the message shown before the end
        QTest::newRow("quit button") << "quit"
                                     << "NETB.KVD" << QByteArray("Hello") << QString();
        QTest::newRow("close box") << "close"
                                   << "NETB.KVD" << QByteArray("Hello") << QString();
        QTest::newRow("close box after a run, status window open")
            << "run then close"
            << "NETB.KVD" << QByteArray("Hello") << shownText("回送メッセージが 1 個ありました。");
        QTest::newRow("missing data file")
            << "failed run then close"
            << "MISSING.KVD" << QByteArray("Hello")
            << "%1MISSING.KVD" +
                   shownText(
                       " が見つかりません\n「編集」で回送先のデータファイルを正しい場所に"
                       "直すか、ファイルをその場所に戻してください。");
        // A faulty directive line leaves its message out, is named, and the
        // program goes on until it is closed.
        QTest::newRow("malformed origin line")
            << "run then close"
            << "NETB.KVD" << QByteArray("%%%%%%%%%%")
            << shownText(
                   "回送メッセージはありません。\n9 行目の回送記録行に誤りがあるため回送"
                   "しなかったメッセージが 1 個ありました。");
    }
    void theProgramEndsOnlyWhenTheMainWindowCloses() {
        QFETCH(QString, how);
        QFETCH(QString, dataFile);
        QFETCH(QByteArray, firstBodyLine);
        QFETCH(QString, message);
        writeBytes(folder->path("NETB.KVD"), kNetbData);
        writeBytes(folder->path("NETA.LOG"), logWithBody(firstBodyLine.constData()));
        folder->writeList(listRecord("NETB", folder->sjisPath(dataFile),
                                     folder->folderPath().toStdString(), "OUT.PAD", 0));
        program = folder->start();

        QString shown;
        ModalAnswers answers;
        if (!message.isEmpty()) {
            answers.then<QMessageBox>([&](QMessageBox* box) {
                shown = box->text();
                clickButton(box, "OK");
            });
        }
        bool statusOpenAtClose = false;
        bool mainOpenAtClose = false;
        bool reportOffered = true;
        QTimer::singleShot(0, this, [&] {
            if (how == "quit") {
                control<QPushButton>(main(), "quitButton")->click();
                return;
            }
            if (how == "close") {
                main()->close();
                return;
            }
            chooseRun();
            pressStart(main());
            statusOpenAtClose = status()->isVisible();
            mainOpenAtClose = main()->isVisible();
            reportOffered = control<QPushButton>(status(), "reportButton")->isEnabled();
            main()->close();
        });
        // A guard: a program that does not end fails here instead of hanging.
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
        const int code = program->exec();

        QCOMPARE(code, 0);
        verifyAnswered(answers);
        QCOMPARE(shown, message.replace("%1", folder->folderPath()));
        if (how.contains("then close")) {
            QVERIFY(statusOpenAtClose);
            QVERIFY(mainOpenAtClose);
            // A failed run has no report to show.
            QCOMPARE(reportOffered, how == "run then close");
        }
    }

    // A history emptied beside a script with entries stops the run, whose
    // message names the list's menu entry; the entry makes the history again
    // from the script, and the next run leaves out what the script holds.
    void anUnusableHistoryIsMadeAgainFromTheListsMenu() {
        layOutFolder(logWithBody("Hello all."));
        QVERIFY(showMainWindow(main()));
        chooseRun();
        const QString history = folder->path("OUT.PAD.history");
        ResultSeen first, refused, again;
        QString question, rebuilt;
        ModalAnswers answers;
        answerResult(answers, first);
        pressStart(main());
        const std::string script = readBytes(folder->path("OUT.PAD"));
        writeBytes(history, "");
        answerResult(answers, refused);
        pressStart(main());

        rightClickRow(1);
        QVERIFY(destinationMenu()->isVisible());
        QCOMPARE(grid()->currentIndex().row(), 0);
        answerQuestion(answers, question, "OK");
        answerQuestion(answers, rebuilt, "OK");
        QTest::mouseClick(destinationMenu(), Qt::LeftButton, {},
                          destinationMenu()->actionGeometry(rebuildEntry()).center());
        QVERIFY(!destinationMenu()->isVisible());
        answerResult(answers, again);
        pressStart(main());
        verifyAnswered(answers);

        QCOMPARE(first.text, shownText("回送メッセージが 1 個ありました。"));
        QCOMPARE(refused.text,
                 shownText("回送の記録「") + history +
                     shownText("」が空か壊れているか古い形式です。\n回送先リストでこの回送先の行を"
                               "右クリックし、「回送記録の作り直し…」でアップロードスクリプトから"
                               "作り直してから、もう一度「開始」を押してください。"));
        QCOMPARE(rebuildEntry()->text(), shownText("回送記録の作り直し…"));
        QCOMPARE(question,
                 shownText("アップロードスクリプト「") + folder->path("OUT.PAD") +
                     shownText("」にあるメッセージから回送の記録を作り直します。\n"
                               "スクリプトの横にある回送の記録は、作り直した記録で置き換わります。"
                               "スクリプトから消したメッセージは、次の回送でもう一度書き込まれま"
                               "す。"));
        QCOMPARE(rebuilt,
                 shownText("回送の記録をアップロードスクリプトから作り直しました（メッセージ 1 "
                           "個）。"));
        QVERIFY(!readBytes(history).empty());
        QCOMPARE(again.text, shownText("回送メッセージはありません。\n"
                                       "回送済みのため除いたメッセージが 1 個ありました。"));
        QCOMPARE(readBytes(folder->path("OUT.PAD")), script);
    }

    // The menu key and Shift+F10 open the menu for the highlighted row and
    // Enter chooses its entry; キャンセル leaves the history as it was.
    // Without a highlighted row the entry says what to do.
    void theListsMenuOpensFromTheKeyboardAndCancelKeepsTheHistory() {
        layOutFolder(logWithBody("Hello all."));
        QVERIFY(showMainWindow(main()));
        const QString history = folder->path("OUT.PAD.history");
        chooseRun();
        ResultSeen first;
        QString noRow, question;
        ModalAnswers answers;
        answerResult(answers, first);
        pressStart(main());
        const std::string recorded = readBytes(history);
        QVERIFY(!recorded.empty());

        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Menu);
        QVERIFY(destinationMenu()->isVisible());
        answerQuestion(answers, noRow, "OK");
        QTest::keyClick(destinationMenu(), Qt::Key_Return);

        clickCell(grid(), {1, 1});
        QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(destinationMenu()->isVisible());
        answerQuestion(answers, question, "キャンセル");
        QTest::keyClick(destinationMenu(), Qt::Key_Return);
        verifyAnswered(answers);

        QCOMPARE(noRow, shownText("回送記録を作り直す回送先の行をクリックして選んでください。"));
        QVERIFY(
            question.startsWith(shownText("アップロードスクリプト「") + folder->path("OUT.PAD")));
        QCOMPARE(readBytes(history), recorded);
    }
};

KURAVEL_UI_TEST_MAIN(RunTest)
#include "run_test.moc"
