// The real kuravel program, copied into a folder of its own with its own list
// file, started as a process under the offscreen platform.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "program_fixture.h"
#include "ui_test_support.h"

using namespace kuravel;
using namespace kuravel::test;

class ProcessTest : public QObject {
    Q_OBJECT

  private slots:
    // Installed in a folder of any name: a path is only the name of a file.
    void theProgramStartsAndWaitsForTheUser_data() {
        QTest::addColumn<QString>("folderPrefix");
        QTest::newRow("ascii") << QString("kuravel");
        QTest::newRow("accent") << QString::fromUtf8("jos\u00e9");
        QTest::newRow("japanese") << QString::fromUtf8("\u56de\u9001");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F4C1");
    }
    void theProgramStartsAndWaitsForTheUser() {
        QFETCH(QString, folderPrefix);
        ProgramFolder folder(folderPrefix);
        const QString program = folder.path(QStringLiteral("kuravel"));
        QVERIFY(QFile::copy(KURAVEL_BINARY, program));
        const std::string list = listRecord("NETB", "NETB.KVD", "/pad/", "NETB.PAD", 0);
        folder.writeList(list);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.folderPath());
        process.start(program, {});
        QVERIFY(process.waitForStarted(5000));

        // Started, it waits for the user: no ending, nothing on standard error.
        QVERIFY2(!process.waitForFinished(1500), process.readAllStandardError().constData());
        QCOMPARE(process.readAllStandardError(), QByteArray());
        process.kill();
        QVERIFY(process.waitForFinished(5000));
        // Starting saves nothing.
        QCOMPARE(folder.list(), list);
    }
};

KURAVEL_UI_TEST_MAIN(ProcessTest)
#include "process_test.moc"
