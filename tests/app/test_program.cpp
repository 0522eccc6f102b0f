// The program run as a user's desktop runs it: a process of its own, on the
// offscreen platform, in a fresh working directory.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    // Logout (SIGTERM) and a closed terminal (SIGHUP) end the program
    // through its normal shut-down, not by the signal.
    void terminationSignalsShutDownNormally_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminationSignalsShutDownNormally()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        QProcess board;
        board.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        board.setProcessEnvironment(env);
        board.start(BOARD_PROGRAM, {});
        QVERIFY(board.waitForStarted());
        // The catalogue is made at start-up, once the window is built.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("board2.TDA")), 20000);
        ::kill(pid_t(board.processId()), signalNumber);
        QVERIFY(board.waitForFinished(20000));
        QCOMPARE(board.exitStatus(), QProcess::NormalExit);
        QCOMPARE(board.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
