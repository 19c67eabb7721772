// The toolkit layer on its own: the gauge, the Shift-JIS text controls, the
// grid's cells under a point, the drive list and the windows' texts.
#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "toolkit/drive_list.h"
#include "toolkit/fonts.h"
#include "toolkit/gauge.h"
#include "toolkit/layout.h"
#include "toolkit/sjis_combo_box.h"
#include "toolkit/sjis_text.h"
#include "toolkit/text_grid.h"
#include "ui_test_support.h"
#include "ui_texts.h"

using namespace kuravel;
using namespace kuravel::ui;

namespace {

// Counts the paint events that reach one widget. The count rises while the event is being
// delivered, so a test can read it right after the call that should have painted.
class PaintCounter : public QObject {
  public:
    // The filter sees only events sent from now on, so the moment of construction decides which
    // paints are counted. Qt drops the filter by itself when either object is destroyed.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
    int count = 0;
};

}  // namespace

// Tests the toolkit's parts one at a time, with widgets built inside each slot that needs them. A
// slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once per row. The font scale is the state that outlives a slot, so the font test resets it.
class ToolkitTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row is named after its constant, so a failure says which text is wrong. The expected
    // text is written in UTF-8 here and encoded by the test, which keeps the table readable. A new
    // constant needs a row of its own to be covered.
    void theWindowsTextsAreTheCp932EncodingOfTheirText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("kMainCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kMainCaption))
            << QString::fromUtf8("Kuravel for Windows");
        QTest::newRow("kRunSettings")
            << QByteArray::fromStdString(std::string(ui::texts::kRunSettings))
            << QString::fromUtf8("回送設定");
        QTest::newRow("kLogFile") << QByteArray::fromStdString(std::string(ui::texts::kLogFile))
                                  << QString::fromUtf8("ログファイル");
        QTest::newRow("kBrowse") << QByteArray::fromStdString(std::string(ui::texts::kBrowse))
                                 << QString::fromUtf8("参照");
        QTest::newRow("kDestination")
            << QByteArray::fromStdString(std::string(ui::texts::kDestination))
            << QString::fromUtf8("回送先");
        QTest::newRow("kStart") << QByteArray::fromStdString(std::string(ui::texts::kStart))
                                << QString::fromUtf8("開始");
        QTest::newRow("kQuit") << QByteArray::fromStdString(std::string(ui::texts::kQuit))
                               << QString::fromUtf8("終了");
        QTest::newRow("kAbout") << QByteArray::fromStdString(std::string(ui::texts::kAbout))
                                << QString::fromUtf8("About");
        QTest::newRow("kHelp") << QByteArray::fromStdString(std::string(ui::texts::kHelp))
                               << QString::fromUtf8("Help");
        QTest::newRow("kDestinationSettings")
            << QByteArray::fromStdString(std::string(ui::texts::kDestinationSettings))
            << QString::fromUtf8("相手先設定");
        QTest::newRow("kDestinationList")
            << QByteArray::fromStdString(std::string(ui::texts::kDestinationList))
            << QString::fromUtf8("回送先リスト");
        QTest::newRow("kNew") << QByteArray::fromStdString(std::string(ui::texts::kNew))
                              << QString::fromUtf8("新規");
        QTest::newRow("kEdit") << QByteArray::fromStdString(std::string(ui::texts::kEdit))
                               << QString::fromUtf8("編集");
        QTest::newRow("kDelete") << QByteArray::fromStdString(std::string(ui::texts::kDelete))
                                 << QString::fromUtf8("削除");
        QTest::newRow("kWarningTitle")
            << QByteArray::fromStdString(std::string(ui::texts::kWarningTitle))
            << QString::fromUtf8("警告");
        // The trailing space belongs to the text and has to be matched too.
        QTest::newRow("kHelpFile") << QByteArray::fromStdString(std::string(ui::texts::kHelpFile))
                                   << QString::fromUtf8("ヘルプファイル ");
        // Some texts occur under two constants, as this one does again under kNetName. Both have
        // rows, because either could be changed without the other.
        QTest::newRow("kHeadingNetName")
            << QByteArray::fromStdString(std::string(ui::texts::kHeadingNetName))
            << QString::fromUtf8("ネット名");
        QTest::newRow("kHeadingDataFile")
            << QByteArray::fromStdString(std::string(ui::texts::kHeadingDataFile))
            << QString::fromUtf8("データファイル");
        QTest::newRow("kHeadingOutDir")
            << QByteArray::fromStdString(std::string(ui::texts::kHeadingOutDir))
            << QString::fromUtf8("出力ディレクトリ");
        QTest::newRow("kHeadingPadFile")
            << QByteArray::fromStdString(std::string(ui::texts::kHeadingPadFile))
            << QString::fromUtf8("PADファイル名");
        QTest::newRow("kHeadingFormat")
            << QByteArray::fromStdString(std::string(ui::texts::kHeadingFormat))
            << QString::fromUtf8("PAD形式");
        // The description repeats the pattern in brackets, while the next row holds the bare
        // pattern. The two are separate constants and have to be kept in step by hand.
        QTest::newRow("kFilterLogDescription")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterLogDescription))
            << QString::fromUtf8("ログファイル (*.LOG)");
        QTest::newRow("kFilterLogPattern")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterLogPattern))
            << QString::fromUtf8("*.LOG");
        QTest::newRow("kFilterTextDescription")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterTextDescription))
            << QString::fromUtf8("テキストファイル (*.TXT)");
        QTest::newRow("kFilterTextPattern")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterTextPattern))
            << QString::fromUtf8("*.TXT");
        QTest::newRow("kFilterDataDescription")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterDataDescription))
            << QString::fromUtf8("データファイル (*.KVD)");
        QTest::newRow("kFilterDataPattern")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterDataPattern))
            << QString::fromUtf8("*.KVD");
        QTest::newRow("kFilterAllDescription")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterAllDescription))
            << QString::fromUtf8("全ファイル (*.*)");
        QTest::newRow("kFilterAllPattern")
            << QByteArray::fromStdString(std::string(ui::texts::kFilterAllPattern))
            << QString::fromUtf8("*.*");
        QTest::newRow("kOk") << QByteArray::fromStdString(std::string(ui::texts::kOk))
                             << QString::fromUtf8("OK");
        QTest::newRow("kCancel") << QByteArray::fromStdString(std::string(ui::texts::kCancel))
                                 << QString::fromUtf8("キャンセル");
        QTest::newRow("kNetName") << QByteArray::fromStdString(std::string(ui::texts::kNetName))
                                  << QString::fromUtf8("ネット名");
        QTest::newRow("kDataFile") << QByteArray::fromStdString(std::string(ui::texts::kDataFile))
                                   << QString::fromUtf8("データファイル");
        QTest::newRow("kDirectory") << QByteArray::fromStdString(std::string(ui::texts::kDirectory))
                                    << QString::fromUtf8("ディレクトリ");
        QTest::newRow("kFileName") << QByteArray::fromStdString(std::string(ui::texts::kFileName))
                                   << QString::fromUtf8("ファイル名");
        QTest::newRow("kOutputFormat")
            << QByteArray::fromStdString(std::string(ui::texts::kOutputFormat))
            << QString::fromUtf8("出力形式");
        QTest::newRow("kRadioKtap") << QByteArray::fromStdString(std::string(ui::texts::kRadioKtap))
                                    << QString::fromUtf8("KTap");
        QTest::newRow("kRadioKtxktbbs")
            << QByteArray::fromStdString(std::string(ui::texts::kRadioKtxktbbs))
            << QString::fromUtf8("KTXKtbbs");
        QTest::newRow("kRadioWterm")
            << QByteArray::fromStdString(std::string(ui::texts::kRadioWterm))
            << QString::fromUtf8("WTERM");
        QTest::newRow("kRadioXterm")
            << QByteArray::fromStdString(std::string(ui::texts::kRadioXterm))
            << QString::fromUtf8("XTERM");
        QTest::newRow("kDirCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kDirCaption))
            << QString::fromUtf8("PAD ディレクトリ");
        QTest::newRow("kFolder") << QByteArray::fromStdString(std::string(ui::texts::kFolder))
                                 << QString::fromUtf8("フォルダ");
        QTest::newRow("kDrive") << QByteArray::fromStdString(std::string(ui::texts::kDrive))
                                << QString::fromUtf8("ドライブ");
        QTest::newRow("kResultCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kResultCaption))
            << QString::fromUtf8("Kuravel for Windows 状況表示");
        QTest::newRow("kLogFileName")
            << QByteArray::fromStdString(std::string(ui::texts::kLogFileName))
            << QString::fromUtf8("ログファイル名");
        QTest::newRow("kOutFileName")
            << QByteArray::fromStdString(std::string(ui::texts::kOutFileName))
            << QString::fromUtf8("出力ファイル名");
        QTest::newRow("kClose") << QByteArray::fromStdString(std::string(ui::texts::kClose))
                                << QString::fromUtf8("閉じる");
        QTest::newRow("kStop") << QByteArray::fromStdString(std::string(ui::texts::kStop))
                               << QString::fromUtf8("中止");
        QTest::newRow("kReportButton")
            << QByteArray::fromStdString(std::string(ui::texts::kReportButton))
            << QString::fromUtf8("結果一覧");
        QTest::newRow("kReportCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kReportCaption))
            << QString::fromUtf8("回送の結果");
        QTest::newRow("kLogEncodingShiftJis")
            << QByteArray::fromStdString(std::string(ui::texts::kLogEncodingShiftJis))
            << QString::fromUtf8("ログ: Shift-JIS");
        QTest::newRow("kLogEncodingUtf8")
            << QByteArray::fromStdString(std::string(ui::texts::kLogEncodingUtf8))
            << QString::fromUtf8("ログ: UTF-8");
        // This text and the next one are the two halves of a phrase around a number, with the
        // spaces on the inner sides: 3 gives （〓 3 個）.
        QTest::newRow("kReplacedOpen")
            << QByteArray::fromStdString(std::string(ui::texts::kReplacedOpen))
            << QString::fromUtf8("（〓 ");
        QTest::newRow("kReplacedClose")
            << QByteArray::fromStdString(std::string(ui::texts::kReplacedClose))
            << QString::fromUtf8(" 個）");
        QTest::newRow("kAboutCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kAboutCaption))
            << QString::fromUtf8("バージョン情報");
        QTest::newRow("kProductName")
            << QByteArray::fromStdString(std::string(ui::texts::kProductName))
            << QString::fromUtf8("Kuravel for Windows");
        QTest::newRow("kVersion") << QByteArray::fromStdString(std::string(ui::texts::kVersion))
                                  << QString::fromUtf8("Version 0.09");
        QTest::newRow("kCopyright") << QByteArray::fromStdString(std::string(ui::texts::kCopyright))
                                    << QString::fromUtf8("Copyright (C) 1996 Kuravel developers");
        // The opening bracket is a text of its own because the offending name goes between it and
        // the next text, which starts with the closing bracket.
        QTest::newRow("kNotShiftJisOpen")
            << QByteArray::fromStdString(std::string(ui::texts::kNotShiftJisOpen))
            << QString::fromUtf8("「");
        QTest::newRow("kNotShiftJisClose")
            << QByteArray::fromStdString(std::string(ui::texts::kNotShiftJisClose))
            << QString::fromUtf8("」に Shift-JIS で表せない文字があります。");
        QTest::newRow("kProgramLocation")
            << QByteArray::fromStdString(std::string(ui::texts::kProgramLocation))
            << QString::fromUtf8("プログラムの場所");
        // The colon and space at the end lead over to a detail that is appended, as in
        // kListFileCaption below.
        QTest::newRow("kInternalError")
            << QByteArray::fromStdString(std::string(ui::texts::kInternalError))
            << QString::fromUtf8("プログラムの内部エラーです: ");
        QTest::newRow("kListFileCaption")
            << QByteArray::fromStdString(std::string(ui::texts::kListFileCaption))
            << QString::fromUtf8("回送先リスト: ");
        QTest::newRow("kUnknownFileType")
            << QByteArray::fromStdString(std::string(ui::texts::kUnknownFileType))
            << QString::fromUtf8("不明");
    }
    // Encodes the expected text and compares bytes, instead of decoding the constant. This also
    // catches a constant that uses a different byte sequence for the same character, which
    // decoding would hide, since CP932 has several codes for some characters.
    void theWindowsTextsAreTheCp932EncodingOfTheirText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // value() insists that the text can be encoded, so a typing slip that brings in a
        // character outside CP932 cannot pass unnoticed.
        QCOMPARE(QByteArray::fromStdString(codec::toCp932(text).value()), bytes);
    }

    // The expected sizes show a scale of the desktop font's point size over 10, held between 1 and
    // 3. 15 points give 1.5, 8 points would give 0.8 but stay at 1, and 60 points would give 6 but
    // stop at 3.
    void theFontsGrowWithALargeDesktopFont() {
        ui::followDesktopFont(QFont("Sans", 15));
        // The size is read before the next followDesktopFont call, because that call changes the
        // scale for fonts made afterwards.
        const int grown = ui::systemFont(17).pixelSize();
        ui::followDesktopFont(QFont("Sans", 8));
        const int small = ui::systemFont(17).pixelSize();
        ui::followDesktopFont(QFont("Sans", 60));
        const int largest = ui::gothicFont(17).pixelSize();
        // The scale is put back before the comparisons. A failing QCOMPARE leaves the slot at
        // once, and the later tests would then run with triple-sized fonts.
        ui::followDesktopFont(QFont());
        // 17 × 1.5 is 25.5, which is rounded up and not cut to 25.
        QCOMPARE(grown, 26);  // 17 × 1.5
        QCOMPARE(small, 17);
        // 17 × 3, the upper limit. It is read from the gothic font, so both font functions are
        // shown to follow the scale.
        QCOMPARE(largest, 51);
    }

    void theGaugePaintsAtOnceOnlyWhenItsValueChanges() {
        QWidget window;
        // The window owns the gauge as its parent and deletes it when it goes out of scope.
        auto* gauge = new Gauge(&window);
        gauge->setGeometry(0, 0, 200, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Handles the paints still pending from showing the window, so that they are not counted
        // as the gauge's answer to a new value.
        QCoreApplication::processEvents();
        PaintCounter paints(gauge);

        // paints is the running total since the counter was made, not the number for this one
        // step.
        struct Step {
            int set, shown, paints;
        };
        // 42 paints once and its repetition does not. 150 is held at 100 and paints, after which
        // 100 is no change. -5 is held at 0 and makes the fourth paint.
        const Step steps[] = {{42, 42, 1},   {42, 42, 1},   {43, 43, 2},
                              {150, 100, 3}, {100, 100, 3}, {-5, 0, 4}};
        for (const Step& step : steps) {
            // A paint that was merely scheduled with update() would wait for the event loop and
            // leave the count behind, so the count proves that the gauge paints within the call.
            gauge->setProgress(step.set);  // no event loop runs in between
            QCOMPARE(gauge->progress(), step.shown);
            QCOMPARE(paints.count, step.paints);
        }
    }

    // The rows cover two paths: a text left as it was shown returns its original bytes, even
    // broken ones, and a changed text is encoded afresh or yields nothing.
    void aShownTextGivesBackItsBytes_data() {
        QTest::addColumn<QByteArray>("bytes");  // what the control was set to
        QTest::addColumn<QString>("typed");     // what it holds when read; null: untouched
        QTest::addColumn<bool>("encodable");
        QTest::addColumn<QByteArray>("result");
        // 0x83 is the first byte of a double-byte character whose second byte is missing, so no
        // text encodes to these four bytes.
        const QByteArray cutName("NET\x83", 4);  // a double-byte character cut in half
        // The null QString marks the text as untouched. An empty but non-null string would mean
        // that the user had cleared the control.
        QTest::newRow("untouched, cut character") << cutName << QString() << true << cutName;
        QTest::newRow("untouched, Japanese") << QByteArray("\x93\x8c\x8b\x9e") << QString() << true
                                             << QByteArray("\x93\x8c\x8b\x9e");
        QTest::newRow("typed Japanese")
            << QByteArray() << QString::fromUtf8("大阪") << true << QByteArray("\x91\xe5\x8d\xe3");
        // Half-width katakana take one byte each, so four characters give four bytes. The voicing
        // mark stays a character of its own and is not merged with the one before it.
        QTest::newRow("typed half-width katakana")
            << QByteArray() << QString::fromUtf8("ﾃﾞｰﾀ") << true << QByteArray("\xc3\xde\xb0\xc0");
        // The result column is not looked at when encodable is false, so its empty value is only a
        // filler.
        QTest::newRow("typed Hangul")
            << QByteArray() << QString::fromUtf8("한") << false << QByteArray();
        // Once the text differs from what was shown, the original bytes no longer apply. The
        // replacement character that stood for the cut byte has no CP932 form, so the whole text
        // is refused.
        QTest::newRow("changed from a cut character")
            << cutName << QString::fromUtf8("XNET\uFFFD") << false << QByteArray();
    }
    void aShownTextGivesBackItsBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(bool, encodable);
        QFETCH(QByteArray, result);
        SjisText text;
        // show() has to come first: it returns the text to display and ties it to the bytes, which
        // bytesOf() needs in order to recognise an untouched text.
        const QString shown = text.show(bytes.toStdString());
        const std::optional<std::string> back = text.bytesOf(typed.isNull() ? shown : typed);
        // Whether there is a result is compared before its content, so the optional is read only
        // when it holds a value.
        QCOMPARE(back.has_value(), encodable);
        if (back)
            QCOMPARE(QByteArray::fromStdString(*back), result);
    }

    // The text field and the list are independent: adding, renaming and removing items leave the
    // text alone. A plain QComboBox would select the first item added to an empty list and show
    // it.
    void theComboBoxListNeverChangesItsText() {
        SjisComboBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setItem(0, "NETA");  // adding to an empty list chooses nothing
        // Index 1 equals the number of items so far, so setItem appends here. Further down the
        // same index exists and is overwritten.
        box.setItem(1, "NETB");
        QCOMPARE(box.currentText(), QString());
        box.setSjisText("NETB");
        // This renames the very item whose text the field shows, which is the case where a linked
        // field would change with it.
        box.setItem(1, "RENAMED");
        QCOMPARE(box.currentText(), QString("NETB"));
        box.clearItems();
        QCOMPARE(box.count(), 0);
        // The text outlives the list it came from, so a list can be emptied and refilled without
        // losing what the user entered.
        QCOMPARE(box.currentText(), QString("NETB"));

        // Typing is not completed from the list.
        box.addSjisItem("NETWORK");
        box.lineEdit()->clear();
        // Real key events are needed, because completion reacts to typing and not to setText. With
        // Qt's usual inline completion the field would now read NETWORK.
        QTest::keyClicks(box.lineEdit(), "NET");
        QCOMPARE(box.currentText(), QString("NET"));
        QCOMPARE(box.count(), 1);
    }

    // The cut name is the telling case: its shown text cannot be encoded back, so the right bytes
    // can only come from the chosen item itself.
    void aChosenItemBringsItsOwnBytes() {
        SjisComboBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The length is given so that the string holds exactly the three letters and the lone lead
        // byte.
        const std::string cut("NET\x83", 4);
        box.addSjisItem("NETA");
        box.addSjisItem(cut);
        // Stepping through the list with the arrow key chooses its items.
        QTest::keyClick(&box, Qt::Key_Down);
        // Nothing is chosen at the start, so the first key press goes to item 0 and this one to
        // item 1, the cut name.
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.currentIndex(), 1);
        // The fallback makes a missing result fail the comparison, where value() would throw.
        QCOMPARE(box.sjisText().value_or("<none>"), cut);
    }

    // Column and row are judged separately, so a point can miss one and still hit the other. A
    // cell is written as column, then row, with the heading as row 0 and the model's rows from 1
    // on.
    void theCellUnderAPointIsMinusOneBeyondTheCells() {
        // Three rows and two columns, so the last cell is column 1, row 3.
        QStandardItemModel model(3, 2);
        TextGrid grid;
        grid.setModel(&model);
        grid.setDefaultRowHeight(24);
        grid.setColumnWidth(0, 50);
        grid.setColumnWidth(1, 50);
        // The columns take up 100 of the 240 pixels, and the height leaves room below the last
        // row. The points tested beyond the cells are therefore still inside the grid.
        grid.resize(240, 173);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.cellAt(grid.cellCentre({1, 0})), (GridCell{1, 0}));
        QCOMPARE(grid.cellAt(grid.cellCentre({0, 3})), (GridCell{0, 3}));
        const QPoint lastCell = grid.cellCentre({1, 3});
        // The centre of column 1 is 75 pixels from the left edge of the cells. 60 more make 135,
        // past the end of the columns at 100, while the row is still found.
        QCOMPARE(grid.cellAt(lastCell + QPoint(60, 0)), (GridCell{-1, 3}));
        // The centre lies 12 pixels above the lower edge of a 24-pixel row, so 30 more end up 18
        // pixels below the last row.
        QCOMPARE(grid.cellAt(lastCell + QPoint(0, 30)), (GridCell{1, -1}));
        // The heading row follows the same rule as the data rows.
        QCOMPARE(grid.cellAt(grid.cellCentre({1, 0}) + QPoint(60, 0)), (GridCell{-1, 0}));
    }

    // A frame that fits is moved just far enough to lie inside, keeping its size. Only a side
    // longer than the screen is cut, and that side then starts at 0.
    void aWindowIsMovedAndCutToLieInsideTheScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // The width of 984 is cut to 853 and starts at 0. The height fits, but 202 + 507 is 709,
        // past 682, so the top moves up to 682 - 507 = 175.
        QTest::newRow("off the right") << QRect(275, 202, 984, 507) << QRect(0, 175, 853, 507);
        // Both sides fit and are only moved: 853 - 300 = 553 and 682 - 200 = 482.
        QTest::newRow("off the bottom right")
            << QRect(600, 600, 300, 200) << QRect(553, 482, 300, 200);
        QTest::newRow("off the top left") << QRect(-50, -10, 300, 200) << QRect(0, 0, 300, 200);
        QTest::newRow("larger than the screen")
            << QRect(100, 100, 1000, 900) << QRect(0, 0, 853, 682);
    }
    void aWindowIsMovedAndCutToLieInsideTheScreen() {
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        // A screen of 1280 by 1024 pixels at a scale factor of 1.5.
        QCOMPARE(fittedInto(frame, QRect(0, 0, 853, 682)), fitted);
    }

    void theDrivesStartWithTheRootAndHoldEachFolder() {
        const QStringList drives = availableDrives();
        // first() must not be called on an empty list, so this check has to come before it.
        QVERIFY(!drives.isEmpty());
        QCOMPARE(drives.first(), QString("/"));
        // The root contains the path as well, but the deepest drive that holds the folder wins.
        QCOMPARE(driveOf("/mnt/usb/pad", {"/", "/mnt/usb"}), QString("/mnt/usb"));
        QCOMPARE(driveOf("/mnt/usb", {"/", "/mnt/usb"}), QString("/mnt/usb"));
        // /mnt/usb is a prefix of this path as a string but not as a folder. A match has to end at
        // a slash or at the end of the path, so the root is the answer.
        QCOMPARE(driveOf("/mnt/usbstick/pad", {"/", "/mnt/usb"}), QString("/"));
    }
};

// As this class is also defined in a .cpp file, its moc output is included last, where the class
// is already complete.
KURAVEL_UI_TEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
