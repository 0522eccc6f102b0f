// SPDX-License-Identifier: GPL-3.0-or-later
// The program run as a user's desktop runs it: a process of its own, on the
// offscreen platform, in a fresh working directory.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Every file and directory under `dir`, as paths relative to it; not the
// hidden ones, where Qt keeps its own settings in a home directory.
QStringList Tree(const QString& dir)
{
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(dir).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

    // The program started in `workDir` with `home` as its user's home; the
    // window is up once `catalogue` has been made. Then `signalNumber` ends it.
    static void runUntilSignal(const QStringList& arguments, const QProcessEnvironment& env, const QString& workDir,
                               const QString& catalogue, int signalNumber)
    {
        QProcess board;
        board.setWorkingDirectory(workDir);
        board.setProcessEnvironment(env);
        board.start(BOARD_PROGRAM, arguments);
        QVERIFY(board.waitForStarted());
        // The catalogue is made at start-up, once the window is built.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(catalogue), 20000);
        ::kill(pid_t(board.processId()), signalNumber);
        QVERIFY(board.waitForFinished(20000));
        QCOMPARE(board.exitStatus(), QProcess::NormalExit);
        QCOMPARE(board.exitCode(), 0);
    }

    static QProcessEnvironment offscreen()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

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
        runUntilSignal({}, offscreen(), dir.path(), dir.filePath("board2.TDA"), signalNumber);
    }

    // The catalogue the window opens, and makes, for each way of starting
    // it; nothing else is made, here or in the home directory.
    void windowOpensItsCatalogue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("noDisplay");    // X11 asked for, and no display to be had
        QTest::addColumn<QString>("catalogue"); // under the directory that holds "work" and "home"

        QTest::newRow("default") << QStringList{} << false << "work/board2.TDA";
        QTest::newRow("--catalogue") << QStringList{"--catalogue", "sub/shop.TDA"} << false << "work/sub/shop.TDA";
        QTest::newRow("--catalogue absolute")
            << QStringList{"--catalogue", "@/home/shop.TDA"} << false << "home/shop.TDA";
        QTest::newRow("--home, as the menu starts it") << QStringList{"--home"} << false << "home/board2.TDA";
        QTest::newRow("--home and a relative --catalogue")
            << QStringList{"--home", "--catalogue", "sub/shop.TDA"} << false << "home/sub/shop.TDA";
        QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen"} << true << "work/board2.TDA";
        QTest::newRow("Qt's options among ours")
            << QStringList{"-style", "fusion", "--catalogue", "sub/shop.TDA", "-reverse"} << false
            << "work/sub/shop.TDA";
    }
    void windowOpensItsCatalogue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, noDisplay);
        QFETCH(QString, catalogue);
        QTemporaryDir root;
        QDir dir(root.path());
        for (const char* sub : {"work/sub", "home/sub"})
            QVERIFY(dir.mkpath(sub));
        arguments.replaceInStrings("@", root.path());
        QProcessEnvironment env = offscreen();
        env.insert("HOME", dir.filePath("home"));
        if (noDisplay) {
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.insert("QT_QPA_PLATFORM", "xcb");
        }
        const QStringList before = Tree(root.path());

        runUntilSignal(arguments, env, dir.filePath("work"), dir.filePath(catalogue), SIGTERM);

        QStringList expected = QStringList(before) << catalogue;
        expected.sort();
        QCOMPARE(Tree(root.path()).join(' '), expected.join(' '));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
