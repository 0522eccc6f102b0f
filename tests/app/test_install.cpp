// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` of the build tree into a fresh prefix, as a packager or
// a user runs it: the files land where the desktop looks for them, pass
// their validators, and the menu entry starts the installed program in the
// user's home directory.
#include "tests/support/ExternalTool.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString AppId = QStringLiteral(BOARD_APP_ID);

// The value of `key` in the [Desktop Entry] group of `entry`.
QString DesktopKey(const QByteArray& entry, const QString& key)
{
    for (const QString& line : QString::fromUtf8(entry).split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process whose environment holds `marker`, if one runs.
qint64 ProcessWithMarker(const QByteArray& marker)
{
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (number && ReadAll("/proc/" + pid + "/environ").split('\0').contains(marker))
            return id;
    }
    return 0;
}

// Whether process `pid` has ended (gone, or a zombie that nobody reaps).
bool Ended(qint64 pid)
{
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;

    QString installed(const QString& path) const { return prefix_.filePath(path); }
    QString desktopEntry() const { return installed("share/applications/" + AppId + ".desktop"); }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix_.isValid());
        const ToolRun install =
            RunTool(QStringLiteral(CMAKE_COMMAND), {"--install", BOARD_BUILD_DIR, "--prefix", prefix_.path()});
        QVERIFY2(install.ok, install.out + install.err);
    }

    // These files and nothing else: no test, benchmark or library of the
    // build; the guide with every one of its pictures.
    void exactlyTheseFilesInstalled()
    {
        QStringList files;
        QDirIterator it(prefix_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(prefix_.path()).relativeFilePath(it.next());
        files.sort();
        QStringList expected{"bin/board",
                             "share/applications/" + AppId + ".desktop",
                             "share/icons/hicolor/scalable/apps/" + AppId + ".svg",
                             "share/man/man1/board.1.gz",
                             "share/metainfo/" + AppId + ".metainfo.xml",
                             "share/doc/board/copyright",
                             "share/doc/board/changelog.gz",
                             "share/doc/board/guide.md"};
        const QDir pictures(QStringLiteral(BOARD_SOURCE_DIR "/docs/pictures"));
        QVERIFY(!pictures.isEmpty());
        for (const QString& picture : pictures.entryList(QDir::Files))
            expected << "share/doc/board/pictures/" + picture;
        expected.sort();
        QCOMPARE(files, expected);
        QVERIFY(QFileInfo(installed("bin/board")).isExecutable());
    }

    void installedProgramRuns()
    {
        const ToolRun run = RunTool(installed("bin/board"), {"--version"});
        QVERIFY(run.ok);
        QCOMPARE(run.out, QByteArray("board " BOARD_VERSION "\n"));
    }

    // desktop-file-validate says nothing about it, and its icon and program
    // are the installed ones.
    void desktopEntryValid()
    {
        const ToolRun run = RunTool(FindTool("desktop-file-validate", "desktop-file-utils"), {desktopEntry()});
        QVERIFY2(run.ok && run.out.isEmpty() && run.err.isEmpty(), run.out + run.err);
        const QByteArray entry = ReadAll(desktopEntry());
        QCOMPARE(DesktopKey(entry, "Icon"), AppId);
        QCOMPARE(DesktopKey(entry, "TryExec"), QString("board"));
        QCOMPARE(DesktopKey(entry, "Exec"), QString("board --home"));
    }

    // appstreamcli finds no issue, not even a hint, and it names the
    // installed desktop entry and the release built.
    void metainfoValid()
    {
        const QString metainfo = installed("share/metainfo/" + AppId + ".metainfo.xml");
        const ToolRun run = RunTool(FindTool("appstreamcli", "appstream"), {"validate", "--no-net", metainfo});
        QVERIFY2(run.ok, run.out + run.err);
        QVERIFY2(!QRegularExpression("^[EWI]: ", QRegularExpression::MultilineOption).match(run.out).hasMatch(),
                 run.out);
        const QByteArray xml = ReadAll(metainfo);
        QVERIFY(xml.contains("<launchable type=\"desktop-id\">" + AppId.toUtf8() + ".desktop</launchable>"));
        QVERIFY(xml.contains("<release version=\"" BOARD_VERSION "\""));
    }

    // groff reads the man page without a warning, and it tells every option
    // that --help lists.
    void manPageValid()
    {
        const ToolRun page = RunTool(FindTool("gzip", "gzip"), {"-dc", installed("share/man/man1/board.1.gz")});
        QVERIFY(page.ok);
        const QString groff = FindTool("groff", "groff-base");
        const ToolRun text = RunTool(groff, {"-man", "-Tascii", "-ww", "-P-cbou"}, page.out);
        QVERIFY2(text.ok && text.err.isEmpty(), text.err);
        QVERIFY(text.out.contains("board " BOARD_VERSION));
        const ToolRun help = RunTool(installed("bin/board"), {"--help"});
        QVERIFY(help.ok);
        auto options = QRegularExpression("--[a-z]+").globalMatch(QString::fromUtf8(help.out));
        int count = 0;
        for (; options.hasNext(); ++count) {
            const QString option = options.next().captured();
            QVERIFY2(text.out.contains(option.toUtf8()), qPrintable(option));
        }
        QVERIFY(count >= 6);
    }

    // rsvg-convert draws it at a menu's size: the white sheet, the black
    // outline and the red centre line.
    void iconRenders()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath("icon.png");
        const ToolRun run = RunTool(
            FindTool("rsvg-convert", "librsvg2-bin"),
            {"-w", "48", "-h", "48", "-o", png, installed("share/icons/hicolor/scalable/apps/" + AppId + ".svg")});
        QVERIFY2(run.ok, run.err);
        const QImage icon(png);
        QCOMPARE(icon.size(), QSize(48, 48));
        int white = 0, black = 0, red = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                white += c.alpha() == 255 && c.lightness() > 245;
                black += c.alpha() == 255 && c.lightness() < 40;
                red += c.alpha() == 255 && c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        QVERIFY2(white > 200 && black > 40 && red > 10,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(white).arg(black).arg(red)));
    }

    // GLib's launcher, as a desktop's menu, starts the installed entry from
    // another directory: the program works in the user's home, where it
    // makes its catalogue, and ends normally on logout's SIGTERM.
    void menuStartsItInTheHome()
    {
        QTemporaryDir home, elsewhere;
        const QByteArray marker = "BOARD_TEST_INSTALL_MARKER=" + QByteArray::number(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("PATH", installed("bin") + ':' + env.value("PATH"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BOARD_TEST_INSTALL_MARKER", marker.mid(marker.indexOf('=') + 1));
        QProcess launcher;
        // The program outlives the launcher: its output must not go to a
        // pipe that closes with it.
        launcher.setStandardOutputFile(QProcess::nullDevice());
        launcher.setStandardErrorFile(QProcess::nullDevice());
        launcher.setWorkingDirectory(elsewhere.path());
        launcher.setProcessEnvironment(env);
        launcher.start(FindTool("gio", "libglib2.0-bin"), {"launch", desktopEntry()});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);

        // A program left running by a failed check is ended all the same.
        const auto endLeftOver = qScopeGuard([&marker] {
            if (const qint64 left = ProcessWithMarker(marker))
                ::kill(pid_t(left), SIGKILL);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("board2.TDA")), 20000);
        const qint64 board = ProcessWithMarker(marker);
        QVERIFY(board > 0);
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(board)).symLinkTarget(), installed("bin/board"));
        ::kill(pid_t(board), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(Ended(board), 20000);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
