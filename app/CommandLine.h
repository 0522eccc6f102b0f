// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/UnitsChoice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// The program's command line. It is read before the application object
// exists, so that what it asks for can still choose the platform: an export
// runs without a display, and so do --help, --version and a refusal. Qt's
// own options (-platform, -style, -reverse...) are known to it, so that
// they pass to the window, which applies them.
//
// An option is added as a member below, handed to the parser in the
// constructor, checked in check() where it depends on others, and read
// through an accessor.
class CommandLine {
public:
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Export, Offsets, Measure, List, Refuse };
    // Exit statuses: an export that failed, and a command line refused.
    static constexpr int Failed = 1;
    static constexpr int Refused = 2;

    // `arguments` with the program's own name first, as argv has them.
    explicit CommandLine(const QStringList& arguments);
    static QStringList fromArgv(int argc, char** argv);

    Action action() const { return action_; }
    // --export: the file, "-" (or /dev/stdout...) for standard output, and
    // its format, a suffix of ExportCommands::fileTypes() in lower case:
    // --format's, else the file's ending.
    QString exportFile() const;
    QString exportFormat() const;
    // --offsets: the CSV file, the step between stations in mm and the
    // units of the table (inches with --step-in).
    QString offsetsFile() const;
    double offsetsStepMm() const { return offsetsStepMm_; }
    Units offsetsUnits() const { return offsetsUnits_; }
    // --measure: the units of the figures, millimetres unless --units in.
    Units measureUnits() const { return measureUnits_; }
    // The stored design to export or measure; none for the default design.
    std::optional<QString> designName() const;
    // The catalogue's path: --catalogue's file, else ./board2.TDA.
    const std::string& cataloguePath() const { return cataloguePath_; }
    // --home: the program works in the user's home directory, as when
    // started from the desktop's menu.
    bool inHome() const;

    // --help: the options on stdout; the application object must exist,
    // for the program's name. Returns the exit status.
    int showHelp() const;
    // --version: the program's name and version on stdout. Returns the exit
    // status.
    static int showVersion();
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
    void addQtOptions();
    // The options of the true figures and the offsets table, checked; the
    // action they ask for, or none.
    std::optional<Action> checkMeasureOptions();
    // --format against --export's file; empty when they agree, else why not.
    QString checkExportFormat() const;

    QCommandLineParser parser_;
    // Not Qt's own help and version options: its help offers Qt's options
    // as this program's, and both end the process from inside the parser.
    QCommandLineOption helpOption_{{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Show these options and end.")};
    QCommandLineOption versionOption_{{QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Show the program's version and end.")};
    QCommandLineOption catalogueOption_{QStringLiteral("catalogue"),
                                        QStringLiteral("Keep the designs in the catalogue FILE, a path ending in "
                                                       ".TDA, instead of board2.TDA in the current directory."),
                                        QStringLiteral("FILE")};
    QCommandLineOption homeOption_{QStringLiteral("home"),
                                   QStringLiteral("Work in your home directory, as the desktop's menu starts the "
                                                  "program: board2.TDA and relative paths are taken from there.")};
    QCommandLineOption exportOption_{QStringLiteral("export"),
                                     QStringLiteral("Export the outline to FILE at true size, without a window; "
                                                    "FILE's ending chooses the format: .svg, .dxf or .pdf. FILE - "
                                                    "(or /dev/stdout) is standard output, with --format."),
                                     QStringLiteral("FILE")};
    QCommandLineOption formatOption_{QStringLiteral("format"),
                                     QStringLiteral("With --export: the format, svg, dxf or pdf; needed for "
                                                    "--export -, and refused when FILE's ending is another."),
                                     QStringLiteral("svg|dxf|pdf")};
    QCommandLineOption designOption_{QStringLiteral("design"),
                                     QStringLiteral("With --export, --offsets or --measure: the design stored as "
                                                    "NAME in the catalogue (letter case ignored) instead of the "
                                                    "default design."),
                                     QStringLiteral("NAME")};
    // The options on the stored designs.
    QCommandLineOption listOption_{QStringLiteral("list"),
                                   QStringLiteral("Print every stored design in name order, one a line: its name, "
                                                  "a tab, its first description line (a backslash, tab, line "
                                                  "break or other control character in them written as \\\\, "
                                                  "\\t, \\n or \\x1b); without a window, the catalogue "
                                                  "only read.")};
    // The true figures and the offsets table.
    QCommandLineOption measureOption_{
        QStringLiteral("measure"),
        QStringLiteral("Print the outline's true length, width, width at 12 in (from 610 mm long) and corner "
                       "width (the nose's first where the ends differ) and, where the sides bow in, its waist, "
                       "one a line, without a window.")};
    QCommandLineOption unitsOption_{QStringLiteral("units"),
                                    QStringLiteral("With --measure: mm (the default) or in, for feet and inches."),
                                    QStringLiteral("mm|in")};
    QCommandLineOption offsetsOption_{
        QStringLiteral("offsets"),
        QStringLiteral("Write the half-width at every station from the tail to the CSV file FILE, "
                       "without a window; FILE - (or /dev/stdout) is standard output."),
        QStringLiteral("FILE")};
    QCommandLineOption stepOption_{QStringLiteral("step"),
                                   QStringLiteral("With --offsets: a station every MM millimetres (25 by default)."),
                                   QStringLiteral("MM")};
    QCommandLineOption stepInOption_{
        QStringLiteral("step-in"),
        QStringLiteral("With --offsets: a station every INCHES inches, the table in inches (every inch when "
                       "given 1)."),
        QStringLiteral("INCHES")};
    double offsetsStepMm_ = 25;
    Units offsetsUnits_ = Units::Millimetres;
    Units measureUnits_ = Units::Millimetres;
    Action action_ = Action::Refuse;
    QString error_;
    std::string cataloguePath_;
};
