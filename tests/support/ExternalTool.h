// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The independent readers that tests check written files with, each run as
// a process of its own: poppler-utils (pdfinfo, pdftotext, pdftoppm),
// librsvg2-bin (rsvg-convert) and Debian's python3 with python3-ezdxf.

struct ToolRun {
    bool ok = false; // ran and exited with status 0
    QByteArray out;
    QByteArray err;
};

// The program `name`, found on PATH or in `paths`; a missing one ends the
// test run with the Debian package that brings it.
inline QString FindTool(const QString& name, const char* package, const QStringList& paths = {})
{
    const QString path = QStandardPaths::findExecutable(name, paths);
    if (path.isEmpty())
        qFatal("%s not found: install %s to run this test", qPrintable(name), package);
    return path;
}

inline ToolRun RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ToolRun run;
    run.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Debian's own python3, the one python3-ezdxf is installed for (another
// python3 may come first on PATH).
inline QString DebianPython()
{
    return FindTool(QStringLiteral("python3"), "python3-ezdxf", {QStringLiteral("/usr/bin")});
}
