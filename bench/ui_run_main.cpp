// kuravel-bench-ui LOG DATA OUT: one forwarding run through the window
// program, as a user starts it: a destination in the list, the log in the log
// file box, the net name in the destination box, Start. Prints the seconds
// from Start until the result message appears, so that the benchmark compares
// the run itself with kuravel-run and not the windows' start-up.

#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <QLineEdit>
#include <QPushButton>

#include "destination_list.h"
#include "main/main_window.h"
#include "startup/program.h"
#include "toolkit/application.h"
#include "toolkit/sjis_combo_box.h"

namespace {

using Clock = std::chrono::steady_clock;

int usage() {
    std::fputs("usage: kuravel-bench-ui LOG DATA OUT\n", stderr);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return usage();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kuravel::ui::initToolkit(app);

    // The program's folder: its list file names the data file and the script
    // there. It lies
    // beside OUT, so that the run writes its script and history on the file
    // system the benchmark gives kuravel-run for them (a tmpfs), not on
    // whatever holds the temporary folder.
    const QString out = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir folder(
        QFileInfo(out).absoluteDir().filePath(QStringLiteral("kuravel-ui.XXXXXX")));
    const QString data = folder.filePath(QStringLiteral("D.KVD"));
    const QString pad = folder.filePath(QStringLiteral("O.PAD"));
    if (!folder.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[2]), data)) {
        std::fprintf(stderr, "kuravel-bench-ui: cannot prepare %s\n", argv[2]);
        return 3;
    }
    kuravel::DestinationList list;
    list.setCell(kuravel::kNetName, 1, "NETB");
    list.setCell(kuravel::kDataFile, 1, data.toStdString());
    list.setCell(kuravel::kOutDir, 1, (folder.path() + QLatin1Char('/')).toStdString());
    list.setCell(kuravel::kPadFile, 1, "O.PAD");
    list.setCell(kuravel::kFormatName, 1, "WTERM");
    list.setDestCount(1);
    const std::string executable = folder.filePath(QStringLiteral("kuravel")).toStdString();
    kuravel::DestinationListFile(kuravel::pathBesideExecutable(executable, ".DAT")).save(list);

    kuravel::ui::Program program(executable);
    kuravel::ui::MainWindow* main = program.mainWindow();
    main->show();
    auto* logFileEdit = main->findChild<QLineEdit*>(QStringLiteral("logFileEdit"));
    auto* netNameCombo =
        main->findChild<kuravel::ui::SjisComboBox*>(QStringLiteral("netNameCombo"));
    auto* startButton = main->findChild<QPushButton*>(QStringLiteral("startButton"));
    if (logFileEdit == nullptr || netNameCombo == nullptr || startButton == nullptr) {
        std::fputs("kuravel-bench-ui: the main window has no log box, net name or Start\n", stderr);
        return 1;
    }
    logFileEdit->setText(QString::fromLocal8Bit(argv[1]));
    netNameCombo->setEditText(QStringLiteral("NETB"));

    // The run holds the thread until its result message is shown modally;
    // the first turn of that message's event loop ends the clock and the box.
    Clock::time_point start;
    Clock::time_point end;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (end == Clock::time_point())
                end = Clock::now();
            box->close();
        }
    });
    answer.start(0);

    start = Clock::now();
    startButton->click();
    QCoreApplication::processEvents();  // the run starts once the click is handled
    answer.stop();
    if (end == Clock::time_point()) {
        std::fputs("kuravel-bench-ui: the run showed no result\n", stderr);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::copy(pad, out))
        return 3;
    std::printf("%.6f\n", std::chrono::duration<double>(end - start).count());
    return 0;
}
