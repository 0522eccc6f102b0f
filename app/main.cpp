// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/StandardOutput.h"
#include "app/TerminationSignals.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignSession.h"
#include "commands/ExportCommands.h"
#include "commands/NewDesignCommands.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <stdexcept>

namespace {

// The whole command line goes to QApplication, which applies Qt's own
// options to the window.
int runWindows(int argc, char** argv, const std::string& cataloguePath)
{
    QApplication application(argc, argv);
    // Docks and task bars find the window's menu entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(BOARD_APP_ID));
    // Logout and a closed terminal end the program as closing its window
    // does, through FormClose, also from inside a dialog; nobody is there
    // to answer whether to store a changed design, which is kept for the
    // next start instead.
    TerminationSignals termination;
    // The main window first, its controls at their defaults and its
    // FormCreate run; then the zoom window and the description dialog,
    // hidden until the main window shows them, handed to it before any
    // event can reach it.
    DesignSession session(cataloguePath);
    TForm1 Form1(session);
    TForm2 Form2;
    TForm3 Form3;
    Form1.attachWindows(Form2, Form3);
    QObject::connect(&termination, &TerminationSignals::received, &Form1, [&Form1] {
        Form1.keepForRecovery();
        Form1.closeWithoutAsking();
        QApplication::quit();
    });
    // Closing the main window ends the program there and then. Qt's own quit
    // after the last window closed is only posted, and any window shown
    // before it is handled (a dialog opened by input queued behind the
    // close) cancels it, leaving the program running after FormClose.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QApplication::quit);
    // Its first paint runs the first redraw, which shows the zoom window.
    Form1.show();
    return application.exec();
}

// An outline that is no board is exported and measured all the same; a
// script is told on stderr.
void warnOfFaults(const QString& faults)
{
    if (!faults.isEmpty())
        CommandLine::printError(QStringLiteral("warning: ") + faults);
}

// --export and --offsets: to the file named, or to standard output when it
// is "-", never onto the catalogue the shell may have redirected it to.
// Each returns what is wrong with the outline.
QString exportOutline(const CommandLine& commandLine)
{
    const QString file = commandLine.exportFile();
    if (!StandardOutput::isNamed(file))
        return ExportCommands::exportDesign(file, commandLine.designName(), commandLine.cataloguePath());
    StandardOutput::checkNotKept(DesignCatalogue::files(commandLine.cataloguePath()));
    const ExportCommands::Encoded outline =
        ExportCommands::encodeDesign(commandLine.exportFormat(), commandLine.designName(), commandLine.cataloguePath());
    StandardOutput::write(outline.bytes);
    return outline.faults;
}

QString exportOffsets(const CommandLine& commandLine)
{
    const QString file = commandLine.offsetsFile();
    if (!StandardOutput::isNamed(file))
        return ExportCommands::exportOffsets(file, commandLine.designName(), commandLine.cataloguePath(),
                                             commandLine.offsetsStepMm(), commandLine.offsetsUnits());
    StandardOutput::checkNotKept(DesignCatalogue::files(commandLine.cataloguePath()));
    const ExportCommands::Encoded table = ExportCommands::encodeOffsets(
        commandLine.designName(), commandLine.cataloguePath(), commandLine.offsetsStepMm(), commandLine.offsetsUnits());
    StandardOutput::write(table.bytes);
    return table.faults;
}

// The true figures of a design, one a line, then what is wrong with it.
void printFigures(const ExportCommands::Measured& measured)
{
    StandardOutput::write((measured.lines.join('\n') + '\n').toLocal8Bit());
    warnOfFaults(measured.faults);
}

// --export, --offsets, --list, --measure, --new and --resize; what goes to
// standard output is written, flushed and checked before any warning.
void runCommand(const CommandLine& commandLine)
{
    const std::optional<QString> design = commandLine.designName();
    const std::string& catalogue = commandLine.cataloguePath();
    switch (commandLine.action()) {
    case CommandLine::Action::Export:
        warnOfFaults(exportOutline(commandLine));
        break;
    case CommandLine::Action::Offsets:
        warnOfFaults(exportOffsets(commandLine));
        break;
    case CommandLine::Action::List: {
        const QStringList lines = ExportCommands::listDesigns(catalogue);
        StandardOutput::write((lines.join('\n') + (lines.isEmpty() ? "" : "\n")).toLocal8Bit());
        break;
    }
    case CommandLine::Action::Measure:
        printFigures(ExportCommands::measureDesign(design, catalogue, commandLine.measureUnits()));
        break;
    case CommandLine::Action::New:
        printFigures(NewDesignCommands::addFromFigures(commandLine.newFigures(), commandLine.addName(), catalogue,
                                                       commandLine.measureUnits()));
        break;
    case CommandLine::Action::Resize:
        printFigures(NewDesignCommands::addResized(design.value_or(QString()), commandLine.resizeLength(),
                                                   commandLine.resizeWidth(), commandLine.addName(), catalogue,
                                                   commandLine.measureUnits()));
        break;
    default:
        break;
    }
}

// An export, a measurement, the list or a design stored takes only the program's name: Qt's options
// are for the window, and it keeps the platform it chose.
int runWithoutWindow(char** argv, const CommandLine& commandLine)
{
    CommandLine::runWithoutDisplay();
    int nameOnly = 1;
    QGuiApplication application(nameOnly, argv);
    try {
        runCommand(commandLine);
        return StandardOutput::close(0);
    } catch (const std::exception& error) {
        CommandLine::printError(QString::fromStdString(error.what()));
        return StandardOutput::close(CommandLine::Failed);
    }
}

int showHelp(char** argv, const CommandLine& commandLine)
{
    int nameOnly = 1;
    QCoreApplication application(nameOnly, argv);
    return StandardOutput::close(commandLine.showHelp());
}

// --home: the catalogue ./board2.TDA and relative paths are then the
// user's, wherever the desktop started the program.
bool enterHome()
{
    if (QDir::setCurrent(QDir::homePath()))
        return true;
    CommandLine::printError(QStringLiteral("The home directory %1 cannot be entered.").arg(QDir::homePath()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    switch (commandLine.action()) {
    case CommandLine::Action::Refuse:
        return commandLine.refuse();
    case CommandLine::Action::ShowHelp:
        return showHelp(argv, commandLine);
    case CommandLine::Action::ShowVersion:
        return StandardOutput::close(CommandLine::showVersion());
    case CommandLine::Action::Export:
    case CommandLine::Action::Offsets:
    case CommandLine::Action::Measure:
    case CommandLine::Action::List:
    case CommandLine::Action::New:
    case CommandLine::Action::Resize:
    case CommandLine::Action::OpenWindow:
        break;
    }
    if (commandLine.inHome() && !enterHome())
        return CommandLine::Failed;
    if (commandLine.action() != CommandLine::Action::OpenWindow)
        return runWithoutWindow(argv, commandLine);
    return runWindows(argc, argv, commandLine.cataloguePath());
}
