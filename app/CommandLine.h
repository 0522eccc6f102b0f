#pragma once
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The program's command line. It is read before the application object
// exists, so that what it asks for can still choose the platform: an export
// runs without a display, and so do --help and a refusal.
//
// An option is added as a member below, handed to the parser in the
// constructor, checked in check() where it depends on others, and read
// through an accessor.
class CommandLine {
public:
    enum class Action { OpenWindow, ShowHelp, Export, Refuse };
    // Exit statuses: an export that failed, and a command line refused.
    static constexpr int Failed = 1;
    static constexpr int Refused = 2;

    // `arguments` with the program's own name first, as argv has them.
    explicit CommandLine(const QStringList& arguments);
    static QStringList fromArgv(int argc, char** argv);

    Action action() const { return action_; }
    QString exportFile() const;
    // The stored design to export; none for the default design.
    std::optional<QString> designName() const;

    // --help: the options on stdout; the application object must exist,
    // for the program's name. Returns the exit status.
    int showHelp() const;
    // A refused command line: one line on stderr. Returns the exit status.
    int refuse() const;
    // One line on stderr, "board: " and the message.
    static void printError(const QString& message);

    // An export shows no window: the offscreen platform needs no display.
    // Qt's notes on how it set that platform up (no session directory, the
    // font configuration) are left out, so that a script reads one line on
    // stderr for a failed export and none for a good one. Must run before
    // the application object is made.
    static void runWithoutDisplay();

private:
    Action check();

    QCommandLineParser parser_;
    // Not Qt's own help option, which also offers Qt's options: this
    // command line takes none of them.
    QCommandLineOption helpOption_{{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Show these options and end.")};
    QCommandLineOption exportOption_{QStringLiteral("export"),
                                     QStringLiteral("Export the outline to FILE at true size, without a window; "
                                                    "FILE's ending chooses the format: .svg, .dxf or .pdf."),
                                     QStringLiteral("FILE")};
    QCommandLineOption designOption_{QStringLiteral("design"),
                                     QStringLiteral("With --export: the design stored as NAME in board2.TDA in the "
                                                    "current directory (letter case ignored) instead of the "
                                                    "default design."),
                                     QStringLiteral("NAME")};
    Action action_ = Action::Refuse;
    QString error_;
};
