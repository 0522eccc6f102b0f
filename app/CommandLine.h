// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/NewDesignCommands.h"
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
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Export, Offsets, Measure, List, New, Resize, Refuse };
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
    // --measure, --new and --resize: the units of the figures typed and
    // printed, millimetres unless --units in.
    Units measureUnits() const { return measureUnits_; }
    // --new: the board's figures, in mm.
    const BoardFigures& newFigures() const { return newFigures_; }
    // --resize: the new length and width, in mm; none to keep it.
    std::optional<double> resizeLength() const { return resizeLength_; }
    std::optional<double> resizeWidth() const { return resizeWidth_; }
    // --new and --resize: the name to store the design under, as typed.
    QString addName() const;
    // The stored design to export, measure or resize; none for the default
    // design.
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
    // The options that make a design and store it, checked; the action
    // they ask for, or none.
    std::optional<Action> checkNewOptions();
    Action checkNewFigures();
    Action checkResizeFigures();
    // --units read into measureUnits_; false, with error_ set, for another.
    bool readUnits();
    // `option`'s figure in measureUnits_ into `into`, where it is given;
    // false, with error_ set, for a text that is no figure.
    bool readFigure(const QCommandLineOption& option, std::optional<double>& into);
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
                                    QStringLiteral("With --measure, --new or --resize: mm (the default) or in, for "
                                                   "feet and inches, in the figures printed and in those typed "
                                                   "(74, 6'2\", 6' 2 1/2\", 19 3/4)."),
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
    // A new design from a shaper's figures, or a stored one resized.
    QCommandLineOption newOption_{
        QStringLiteral("new"),
        QStringLiteral("Make a board from its figures (--length, and --width or --waist; the others left out take "
                       "what such a board usually has), store it as --add's NAME and print its true figures as "
                       "--measure does, without a window.")};
    QCommandLineOption resizeOption_{
        QStringLiteral("resize"),
        QStringLiteral("Store the design --design names at a new --length, --width or both, as --add's NAME, and "
                       "print its true figures as --measure does, without a window.")};
    QCommandLineOption addOption_{QStringLiteral("add"),
                                  QStringLiteral("With --new or --resize: the name to store the design under, as "
                                                 "Add as... takes it; a name already stored is refused."),
                                  QStringLiteral("NAME")};
    QCommandLineOption lengthOption_{QStringLiteral("length"),
                                     QStringLiteral("With --new or --resize: the board's length."),
                                     QStringLiteral("LENGTH")};
    QCommandLineOption widthOption_{QStringLiteral("width"),
                                    QStringLiteral("With --new or --resize: the board's width, where it is widest."),
                                    QStringLiteral("WIDTH")};
    QCommandLineOption waistOption_{
        QStringLiteral("waist"),
        QStringLiteral("With --new, instead of --width: a board whose sides bow in, this wide in the middle."),
        QStringLiteral("WIDTH")};
    QCommandLineOption nose12Option_{QStringLiteral("nose-12in"),
                                     QStringLiteral("With --new: the width 12 in from the nose."),
                                     QStringLiteral("WIDTH")};
    QCommandLineOption tail12Option_{QStringLiteral("tail-12in"),
                                     QStringLiteral("With --new: the width 12 in from the tail."),
                                     QStringLiteral("WIDTH")};
    QCommandLineOption widePointOption_{
        QStringLiteral("wide-point"),
        QStringLiteral("With --new: where the board is widest, from the middle, towards the nose (below zero, "
                       "towards the tail: --wide-point=-40)."),
        QStringLiteral("OFFSET")};
    QCommandLineOption tailShapeOption_{
        QStringLiteral("tail-shape"),
        QStringLiteral("With --new: the tail's shape, round, pin, square, squash or swallow."),
        QStringLiteral("SHAPE")};
    QCommandLineOption tailWidthOption_{
        QStringLiteral("tail-width"),
        QStringLiteral("With --new, for a square, squash or swallow tail: its width across the corners."),
        QStringLiteral("WIDTH")};
    BoardFigures newFigures_;
    std::optional<double> resizeLength_;
    std::optional<double> resizeWidth_;
    double offsetsStepMm_ = 25;
    Units offsetsUnits_ = Units::Millimetres;
    Units measureUnits_ = Units::Millimetres;
    Action action_ = Action::Refuse;
    QString error_;
    std::string cataloguePath_;
};
