// Renders every window to a PNG file under the build folder, so a person can
// look at them, and checks that the windows' font holds Japanese glyphs.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QMessageBox>
#include "about/about_box.h"
#include "destination/destination_dialog.h"
#include "folder/folder_chooser.h"
#include "help/help_window.h"
#include "main/main_window.h"
#include "modal_answers.h"
#include "program_fixture.h"
#include "status/status_window.h"
#include "toolkit/application.h"
#include "toolkit/fonts.h"
#include "toolkit/gauge.h"
#include "toolkit/sjis_combo_box.h"
#include "toolkit/sjis_line_edit.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

namespace {

// Saves the window's picture; true when a non-empty PNG was written.
bool render(QWidget* window, const QString& name) {
    // A failed mkpath needs no check of its own, since saving into a missing folder fails as well
    // and turns the result false.
    QDir().mkpath(KURAVEL_SCREENSHOT_DIR);
    const QPixmap picture = window->grab();
    return !picture.isNull() && picture.save(QDir(KURAVEL_SCREENSHOT_DIR).filePath(name + ".png"));
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase first. The
// rendering slots share one output folder, which render() creates on the way.
class ScreenshotsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { ui::initToolkit(*qApp); }

    void theWindowsFontsHoldJapaneseGlyphs_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("family");
        QTest::newRow("System") << ui::systemFont(17) << "Noto Sans CJK JP";
        QTest::newRow("gothic") << ui::gothicFont(17) << "Noto Sans Mono CJK JP";
    }
    void theWindowsFontsHoldJapaneseGlyphs() {
        QFETCH(QFont, font);
        QFETCH(QString, family);
        QCOMPARE(QFontInfo(font).family(), family);
        // 17 pixels come back unchanged only while the fonts are not scaled up for a large desktop
        // font.
        QCOMPARE(QFontInfo(font).pixelSize(), 17);
        const QFontMetrics metrics(font);
        // The sample mixes kanji, half-width katakana with its separate voicing mark, and the
        // ideographic full stop. A missing glyph is reported by its code point in hex, for example
        // 56de for the first one.
        for (const char32_t c : {U'回', U'送', U'ｷ', U'ﾃ', U'ﾞ', U'。'})
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString::number(c, 16)));
    }

    void everyWindowIsRendered() {
        ProgramFolder folder;
        const std::string pad = folder.folderPath().toStdString();
        writeBytes(folder.path("NETB.KVD"),
                   "KANTO\r\nKANTO\r\nTOKYO\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n5 12\r\n99\r\n");
        writeBytes(folder.path("NETA.LOG"), "MAIN (A,C,E,F,H,J) :r\r\nBye\r\n");
        // The records become the grid's rows in this order, so the first one is the row that is
        // edited and deleted below.
        folder.writeList(
            listRecord(sjis("東京ネット"), folder.sjisPath("NETB.KVD"), pad, "TOKYO.PAD", 2) +
            listRecord("NETB", folder.sjisPath("NETB.KVD"), pad, "NETB.PAD", 0) +
            listRecord(sjis("大阪"), "OSAKA.KVD", pad, "OSAKA.PAD", 3));
        QVERIFY(QFile::copy(KURAVEL_HELP_FILE, folder.path("kuravel.HLP")));
        auto program = folder.start();
        const Windows windows = windowsOf(program->mainWindow());
        QVERIFY(showMainWindow(windows.main));

        QStringList failed;
        // Failures are collected by name and judged at the end. A QVERIFY in here would only
        // return from the lambda, and one bad picture would hide the others.
        auto check = [&](QWidget* w, const char* name) {
            if (!render(w, name))
                failed << name;
        };
        QString lookIn;
        ModalAnswers answers;
        // The answers are queued before the first click, in the order in which the clicks below
        // open the dialogs. A click added, dropped or moved down there needs the same change here.
        answers
            .then<ui::DestinationDialog>([&](ui::DestinationDialog* f) {
                check(f, "setup");
                control<QPushButton>(f, "cancelButton")->click();
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                check(box, "warning");
                clickButton(box, shownText("キャンセル"));
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                check(box, "result");
                clickButton(box, "OK");
            })
            .then<ui::AboutBox>([&](ui::AboutBox* box) {
                check(box, "about");
                control<QPushButton>(box, "okButton")->click();
            })
            .then<ui::FolderChooser>([&](ui::FolderChooser* d) {
                check(d, "dirsel");
                control<QPushButton>(d, "cancelButton")->click();
            })
            .then<QMessageBox>([&](QMessageBox* box) {
                check(box, "refusal");
                clickButton(box, "OK");
            })
            .then<QFileDialog>([&](QFileDialog* d) {
                check(d, "open");
                // The label is a child of Qt's own file dialog, not of a native one. Its text is
                // copied out while the dialog is open and compared after the run.
                lookIn = d->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
                d->reject();
            });

        // Cells are given as column, then row, and row 0 is the heading, so this selects the first
        // record for the two buttons that follow.
        clickCell(control<ui::TextGrid>(windows.main, "destinationGrid"), {1, 1});
        control<QPushButton>(windows.main, "editButton")->click();    // setup, cancelled
        control<QPushButton>(windows.main, "deleteButton")->click();  // warning, cancelled
        control<QLineEdit>(windows.main, "logFileEdit")->setText(folder.path("NETA.LOG"));
        control<ui::SjisComboBox>(windows.main, "netNameCombo")->setEditText("NETB");
        pressStart(windows.main);  // the run and its result
        // These two pictures are taken after the run, so they show its outcome and not empty
        // windows.
        check(windows.main, "main");
        check(windows.status, "status");
        control<QPushButton>(windows.main, "aboutButton")->click();  // about
        control<QPushButton>(windows.dialog, "browseFolderButton")
            ->click();  // folder chooser, from the dialog
        // The katakana half has a Shift-JIS form and the Hangul half has none, so the name as a
        // whole cannot be encoded and the start is refused.
        control<ui::SjisComboBox>(windows.main, "netNameCombo")
            ->setEditText(shownText("ソウル서울"));
        pressStart(windows.main);                                        // refused
        control<QPushButton>(windows.main, "browseLogButton")->click();  // the file dialog
        control<QPushButton>(windows.main, "helpButton")->click();
        check(windows.help, "help");

        // The recorded errors come first because their text explains a failure, while
        // allAnswered() can only tell that some queued dialog did not appear.
        QVERIFY2(answers.errors().isEmpty(), qPrintable(answers.errors().join('\n')));
        QVERIFY(answers.allAnswered());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(' ')));
        // The second start was refused, so the gauge still stands where the first run left it.
        QCOMPARE(control<ui::Gauge>(windows.status, "gauge")->progress(), 100);
        // Qt's own texts come from its Japanese translation.
        QCOMPARE(lookIn, shownText("アドレス:"));  // "Look in:"
        // And the file types its list shows, which that translation leaves out.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
                 shownText("フォルダ"));
    }

    void theProgramIconIsRendered() {
        // A resource that was not linked in gives a null pixmap of size 0 by 0, which the size
        // comparison catches.
        const QPixmap icon(QStringLiteral(":/kuravel/mainicon.xpm"));
        QCOMPARE(icon.size(), QSize(32, 32));
        // Each side grows by 4, from 32 to 128, to make the icon easier to look at. Saving does
        // not create the folder, so this slot relies on everyWindowIsRendered having run before
        // it.
        QVERIFY(icon.scaled(128, 128).save(QDir(KURAVEL_SCREENSHOT_DIR).filePath("icon.png")));
        const QPixmap picture(QStringLiteral(":/kuravel/about.xpm"));
        QCOMPARE(picture.size(), QSize(64, 64));
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it.
KURAVEL_UI_TEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
