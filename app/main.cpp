#include "app/BatchExport.h"
#include "app/CommandLine.h"
#include "app/TerminationSignals.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

#include <QApplication>

namespace {

int runWindows(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Logout and a closed terminal end the program as closing its window
    // does, through FormClose, also from inside a dialog; nobody is there
    // to answer whether to store a changed design.
    TerminationSignals termination;
    // The main window first, its controls at their defaults and its
    // FormCreate run; then the zoom window and the description dialog,
    // hidden until the main window shows them.
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    Form1.setZoomWindow(&Form2);
    Form1.setDescriptionDialog(&Form3);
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

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    switch (commandLine.action()) {
    case CommandLine::Action::Refuse:
        return commandLine.refuse();
    case CommandLine::Action::ShowHelp: {
        QCoreApplication application(argc, argv);
        return commandLine.showHelp();
    }
    case CommandLine::Action::Export: {
        CommandLine::runWithoutDisplay();
        QGuiApplication application(argc, argv);
        return BatchExport::run(commandLine.exportFile(), commandLine.designName());
    }
    case CommandLine::Action::OpenWindow:
        break;
    }
    return runWindows(argc, argv);
}
