// The report table's model on its own: what each column shows of a message,
// and how a click on a heading orders the rows.
#include <QItemSelectionModel>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "prefaulted_blocks.h"
#include "report_rows.h"
#include "status/report_model.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::ui;
using kuravel::test::shownText;
using kuravel::window_logic::PrefaultedBlocks;

namespace {

// The values are the model's column numbers from 0 to 8, so the order here must match the model's.
// They serve both as index() columns and as sort() columns.
enum Column { kLine, kKind, kBoard, kNumber, kSender, kDate, kSubject, kFate, kTo };

// isPrivate, asMail and to are left as MessageOutcome makes them; the row built this way in the
// first test is expected to show as a board message with an empty last column.
MessageOutcome outcome(std::int64_t line, std::int16_t board, std::string_view sender,
                       std::string_view subject, Fate fate = Fate::kForwarded) {
    MessageOutcome o;
    o.line = line;
    o.board = board;
    o.number = static_cast<std::int16_t>(line % 7);
    o.sender = sender;
    o.date = "96/05/01 12:00";
    o.subject = subject;
    o.fate = fate;
    return o;
}

// Lines whose decimal texts sort otherwise than their values, boards with a
// tie, senders that differ in case, subjects in Shift-JIS and ASCII.
std::shared_ptr<ReportRows> sortFixture() {
    auto rows = std::make_shared<ReportRows>();
    rows->add(outcome(9, 3, "bob", "\x83\x41"));  // ア (U+30A2)
    rows->add(outcome(100, 1, "Carol", "zeta"));
    rows->add(outcome(10, 3, "alice", "Alpha", Fate::kLocal));
    rows->add(outcome(55, 2, "Bob", "alpha", Fate::kBoardNotMapped));
    return rows;
}

// Reads the line numbers through the model's indexes, so the result is the order a view would
// show, not the order in which the rows were added.
QList<qlonglong> lines(const ReportModel& model) {
    QList<qlonglong> result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, kLine).data().toLongLong();
    return result;
}

}  // namespace

class ReportModelTest : public QObject {
    Q_OBJECT

  private slots:
    void eachColumnShowsItsFieldOfTheMessage() {
        auto rows = std::make_shared<ReportRows>();
        MessageOutcome mail;
        // Too large for 32 bits, so a narrowing anywhere between the row and the cell would change
        // it.
        mail.line = 1234567890123;
        mail.isPrivate = true;
        mail.sender = "\x8e\x52\x93\x63";  // 山田
        mail.date = "96/05/01";
        mail.subject = "ok\xff!";  // a byte that is no character
        mail.fate = Fate::kForwarded;
        mail.asMail = true;
        mail.to = "HANAKO01";
        rows->add(mail);
        rows->add(outcome(7, 12, "", "", Fate::kAlreadyForwarded));
        ReportModel model;
        model.setRows(rows);

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 9);
        QCOMPARE(model.headerData(kSubject, Qt::Horizontal, Qt::DisplayRole).toString(),
                 shownText("題名"));
        const auto at = [&model](int row, int column) { return model.index(row, column).data(); };
        // The cell must hold a number, not its text; toLongLong() alone would also accept a string
        // of digits.
        QCOMPARE(at(0, kLine).typeId(), QMetaType::LongLong);
        QCOMPARE(at(0, kLine).toLongLong(), 1234567890123LL);
        QCOMPARE(at(0, kKind).toString(), shownText("メール"));
        QCOMPARE(at(0, kBoard).toLongLong(), 0);
        QCOMPARE(at(0, kSender).toString(), shownText("山田"));
        QCOMPARE(at(0, kDate).toString(), QString("96/05/01"));
        // The bad byte becomes one replacement character and the "!" behind it survives: decoding
        // must neither stop there nor swallow the next byte.
        QCOMPARE(at(0, kSubject).toString(), QString("ok") + QChar::ReplacementCharacter + "!");
        QCOMPARE(at(0, kFate).toString(), shownText("回送した"));
        QCOMPARE(at(0, kTo).toString(), QString("HANAKO01"));
        QCOMPARE(at(1, kKind).toString(), shownText("ボード"));
        QCOMPARE(at(1, kBoard).toLongLong(), 12);
        QCOMPARE(at(1, kNumber).toLongLong(), 0);
        QCOMPARE(at(1, kSender).toString(), QString());
        QCOMPARE(at(1, kFate).toString(), shownText("前に回送済み"));
        QCOMPARE(at(1, kTo).toString(), QString());
        QVERIFY(!model.index(0, kLine).data(Qt::EditRole).isValid());
    }

    // Enough rows and text for several chunks of either: every row keeps its
    // own numbers and texts, empty texts included.
    void manyRowsKeepTheirFields() {
        ReportRows rows;
        constexpr int kRows = 40000;
        // Lengths run from 0 to 250 and the letter changes from row to row: row 300 gets 300 % 251
        // = 49 times 'o', and row 251 gets an empty text.
        const auto subjectOf = [](int i) {
            return std::string(static_cast<std::size_t>(i % 251), static_cast<char>('a' + i % 26));
        };
        for (int i = 0; i < kRows; ++i) {
            // Sender and subject are named variables, so their characters stay alive until add()
            // has returned; outcome() takes them as views.
            const std::string sender = "U" + std::to_string(i);
            const std::string subject = subjectOf(i);
            MessageOutcome o = outcome(i + 1, static_cast<std::int16_t>(i % 300), sender, subject);
            // The fields repeat with different periods (3, 5, 7, 11, 300), so a row that got a
            // neighbour's field would not match in the checks below.
            o.to = i % 3 == 0 ? std::string_view() : std::string_view("TO");
            o.isPrivate = i % 5 == 0;
            o.fate = static_cast<Fate>(i % 11);
            rows.add(o);
        }
        QCOMPARE(rows.size(), std::size_t{kRows});
        // Read back only after the last add(), so that early rows are checked once all later
        // storage has been taken.
        for (int i = 0; i < kRows; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const ReportRows::Row& row = rows.row(at);
            QCOMPARE(row.line, std::int64_t{i + 1});
            QCOMPARE(row.board, static_cast<std::int16_t>(i % 300));
            QCOMPARE(row.number, static_cast<std::int16_t>((i + 1) % 7));
            QCOMPARE(row.isPrivate, i % 5 == 0);
            QCOMPARE(row.fate, static_cast<Fate>(i % 11));
            QCOMPARE(rows.text(at, ReportRows::Text::kSender), "U" + std::to_string(i));
            QCOMPARE(rows.text(at, ReportRows::Text::kDate), std::string_view("96/05/01 12:00"));
            QCOMPARE(rows.text(at, ReportRows::Text::kSubject), subjectOf(i));
            QCOMPARE(rows.text(at, ReportRows::Text::kTo), i % 3 == 0 ? "" : "TO");
        }
    }

    // More arrays than are made ready ahead, and more after the preparing
    // has stopped: each is an array of its own, whole and writable.
    void preparedArraysAreWholeAndOfTheirOwn() {
        constexpr std::size_t kLength = 10000;  // more than two pages
        PrefaultedBlocks<int> blocks(kLength, 2);
        std::vector<std::unique_ptr<int[]>> taken;
        for (int i = 0; i < 8; ++i) {
            // Five arrays are taken before the stop and three after it; take() must still deliver
            // those.
            if (i == 5)
                blocks.stop();
            taken.push_back(blocks.take());
            QVERIFY(taken.back() != nullptr);
            std::fill_n(taken.back().get(), kLength, i);
        }
        // Checked only after all eight are filled: if two takes shared memory, the later number
        // would have overwritten the earlier one.
        for (int i = 0; i < 8; ++i) {
            const int* block = taken[static_cast<std::size_t>(i)].get();
            QVERIFY(std::all_of(block, block + kLength, [i](int value) { return value == i; }));
        }
    }

    void aHeadingSortsTheRowsStably_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QList<qlonglong>>("lines");
        QTest::newRow("line up, as numbers")
            << int(kLine) << Qt::AscendingOrder << QList<qlonglong>{9, 10, 55, 100};
        QTest::newRow("line down")
            << int(kLine) << Qt::DescendingOrder << QList<qlonglong>{100, 55, 10, 9};
        QTest::newRow("board up, a tie in the order before")
            << int(kBoard) << Qt::AscendingOrder << QList<qlonglong>{100, 55, 10, 9};
        // Not the reverse of the ascending list: turning that round would put 9 before 10 and
        // break the tie's order.
        QTest::newRow("board down, the tie still in the order before")
            << int(kBoard) << Qt::DescendingOrder << QList<qlonglong>{10, 9, 55, 100};
        // Bob, Carol, alice, bob: a comparison that ignored case would put alice first.
        QTest::newRow("sender by code units, capitals first")
            << int(kSender) << Qt::AscendingOrder << QList<qlonglong>{55, 100, 10, 9};
        QTest::newRow("subject, Japanese after ASCII")
            << int(kSubject) << Qt::AscendingOrder << QList<qlonglong>{10, 55, 100, 9};
        // 回送した, ボードの対応なし, LOCAL 指定: by the Japanese names shown.
        QTest::newRow("fate down")
            << int(kFate) << Qt::DescendingOrder << QList<qlonglong>{100, 9, 55, 10};
        // The columns end at 8, so 9 is the first number past them.
        QTest::newRow("a column there is not leaves the order")
            << 9 << Qt::AscendingOrder << QList<qlonglong>{100, 55, 10, 9};
    }
    void aHeadingSortsTheRowsStably() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QList<qlonglong>, lines);
        ReportModel model;
        model.setRows(sortFixture());
        // Out of log order first: ties keep the order they had.
        model.sort(kLine, Qt::DescendingOrder);
        model.sort(column, order);
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::lines(model), lines);
    }

    void theSelectionStaysOnItsRowsThroughASort() {
        ReportModel model;
        model.setRows(sortFixture());
        QItemSelectionModel selection(&model);
        // Without the Rows flag only this one cell is selected, which is why a single selected
        // index is expected at the end.
        selection.setCurrentIndex(model.index(0, kSender), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(selection.currentIndex().siblingAtColumn(kLine).data().toLongLong(), 9);

        model.sort(kLine, Qt::DescendingOrder);
        QCOMPARE(selection.currentIndex().row(), 3);
        model.sort(kFate, Qt::DescendingOrder);
        QCOMPARE(selection.currentIndex().row(), 1);
        QCOMPARE(selection.currentIndex().column(), int(kSender));
        QCOMPARE(selection.currentIndex().siblingAtColumn(kLine).data().toLongLong(), 9);
        QCOMPARE(selection.selectedIndexes().size(), 1);
        QCOMPARE(selection.selectedIndexes().first().siblingAtColumn(kLine).data().toLongLong(), 9);
    }

    void newRowsComeInLogOrderAndNoneLeaveItEmpty() {
        ReportModel model;
        model.setRows(sortFixture());
        model.sort(kLine, Qt::DescendingOrder);
        model.setRows(sortFixture());
        // The earlier descending sort must not carry over to the new rows. The inner parentheses
        // keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(lines(model), (QList<qlonglong>{9, 100, 10, 55}));
        model.setRows(nullptr);
        QCOMPARE(model.rowCount(), 0);
        // Sorting must also cope with a model that holds no rows object at all.
        model.sort(kLine, Qt::AscendingOrder);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(ReportModelTest)
#include "report_model_test.moc"
