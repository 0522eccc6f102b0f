#include "app/CommandLine.h"
#include "app/TerminationSignals.h"
#include "commands/DesignSession.h"
#include "commands/ExportCommands.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

// The whole command line goes to QApplication, which applies Qt's own
// options to the window.
int runWindows(int argc, char** argv, const std::string& cataloguePath)
{
    QApplication application(argc, argv);
    // Docks and task bars find the window's menu entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(BOARD_APP_ID));
    // The settings file: ~/.config/board/board.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("board"));
    // Logout and a closed terminal end the program as closing its window
    // does, through FormClose, also from inside a dialog; nobody is there
    // to answer whether to store a changed design.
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

// An export takes only the program's name: Qt's options are for the
// window, and an export keeps the platform it chose.
int runExport(char** argv, const CommandLine& commandLine)
{
    CommandLine::runWithoutDisplay();
    int nameOnly = 1;
    QGuiApplication application(nameOnly, argv);
    try {
        ExportCommands::exportDesign(commandLine.exportFile(), commandLine.designName(), commandLine.cataloguePath());
        return 0;
    } catch (const std::exception& error) {
        CommandLine::printError(QString::fromStdString(error.what()));
        return CommandLine::Failed;
    }
}

// --list: the names on stdout, as an export reads the catalogue.
int runList(char** argv, const CommandLine& commandLine)
{
    CommandLine::runWithoutDisplay();
    int nameOnly = 1;
    QCoreApplication application(nameOnly, argv);
    try {
        const QStringList lines = ExportCommands::listDesigns(commandLine.cataloguePath());
        for (const QString& line : lines)
            std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : CommandLine::Failed;
    } catch (const std::exception& error) {
        CommandLine::printError(QString::fromStdString(error.what()));
        return CommandLine::Failed;
    }
}

int showHelp(char** argv, const CommandLine& commandLine)
{
    int nameOnly = 1;
    QCoreApplication application(nameOnly, argv);
    return commandLine.showHelp();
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
        return CommandLine::showVersion();
    case CommandLine::Action::Export:
    case CommandLine::Action::List:
    case CommandLine::Action::OpenWindow:
        break;
    }
    if (commandLine.inHome() && !enterHome())
        return CommandLine::Failed;
    if (commandLine.action() == CommandLine::Action::Export)
        return runExport(argv, commandLine);
    if (commandLine.action() == CommandLine::Action::List)
        return runList(argv, commandLine);
    return runWindows(argc, argv, commandLine.cataloguePath());
}
