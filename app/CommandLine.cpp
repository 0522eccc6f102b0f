// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/StandardOutput.h"
#include "commands/DesignCatalogue.h"
#include "commands/ExportCommands.h"

#include <QByteArray>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The options QGuiApplication and QApplication take from the command line
// (their documentation's lists, X11's included), each with the name of
// its value; an empty one takes none.
struct QtOption {
    // Spelled without dashes, as QCommandLineOption wants it; addQtOptions() registers each row
    // under this name.
    const char* name;
    const char* value;
};
// The steps of the offsets table: from a millimetre, finer than a pencil
// marks, to ten metres, longer than any board.
constexpr double ShortestStepMm = 1;
// Both ends are allowed, and the step is compared after its conversion to millimetres, so
// --step-in is held to the same range as --step.
constexpr double LongestStepMm = 10000;

// --tail-shape's words.
struct TailShapeWord {
    const char* name;
    // What checkNewFigures() puts into the board's figures when the typed word equals `name`
    // exactly; "Round" matches no row.
    TailKind kind;
};
// The words are also written out in the refusal in checkNewFigures() and in the help of
// --tail-shape, so a new row has to be added to those texts too.
constexpr TailShapeWord TailShapeWords[] = {{"round", TailKind::Round},
                                            {"pin", TailKind::Pin},
                                            {"square", TailKind::Square},
                                            {"squash", TailKind::Squash},
                                            {"swallow", TailKind::Swallow}};

// An option of Qt's that is missing here is unknown to the parser, and a command line that uses it
// is refused instead of reaching the window.
constexpr QtOption QtOptions[] = {
    {"platform", "platformName[:options]"},
    {"platformpluginpath", "path"},
    {"platformtheme", "platformTheme"},
    {"plugin", "plugin"},
    {"qwindowgeometry", "geometry"},
    {"qwindowicon", "icon"},
    {"qwindowtitle", "title"},
    {"reverse", ""},
    {"session", "session"},
    {"display", "hostname:screen_number"},
    {"geometry", "geometry"},
    {"name", "name"},
    {"title", "title"},
    {"icon", "icon"},
    {"style", "style"},
    {"stylesheet", "stylesheet"},
    {"widgetcount", ""},
};

} // namespace

// Registers every option, parses, then lets check() settle the action. Nothing is printed and the
// process is not ended here: a failure is kept in error_ until refuse() prints it.
CommandLine::CommandLine(const QStringList& arguments)
{
    parser_.setApplicationDescription(
        QStringLiteral("Board outline designer: shape a board's outline, keep designs in board2.TDA and print or "
                       "export the outline at full size.\nThe window also takes Qt's own options (-platform, "
                       "-style, -reverse...)."));
    // "-platform" is one option, as Qt reads it, not eight letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An option member that is in none of these lists is unknown to the parser, which then rejects
    // it when it is typed.
    parser_.addOptions(
        {helpOption_, versionOption_, catalogueOption_, homeOption_, exportOption_, formatOption_, designOption_});
    parser_.addOptions({listOption_, measureOption_, unitsOption_, offsetsOption_, stepOption_, stepInOption_});
    parser_.addOptions({newOption_, resizeOption_, addOption_, lengthOption_, widthOption_, waistOption_, nose12Option_,
                        tail12Option_, widePointOption_, tailShapeOption_, tailWidthOption_});
    // Has to come before parse(), which knows only the options added so far.
    addQtOptions();
    // Unlike QCommandLineParser::process(), parse() returns on an unknown option or a missing
    // value. The early return leaves action_ at its initial Refuse, and the options are not looked
    // at further.
    if (!parser_.parse(arguments)) {
        error_ = parser_.errorText();
        return;
    }
    action_ = check();
}

// Does the decoding itself because QCoreApplication::arguments() needs an application object, and
// the command line is read before there is one.
QStringList CommandLine::fromArgv(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void CommandLine::addQtOptions()
{
    for (const QtOption& known : QtOptions) {
        // The value's name decides how the next word is read: "-style fusion" takes "fusion" as
        // its value, where a flag would leave it as a positional argument, which check() refuses.
        // "reverse" and "widgetcount" have an empty one and so stay flags.
        QCommandLineOption option(QString::fromLatin1(known.name), QString(), QString::fromLatin1(known.value));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
}

// Goes from the options that override the rest to those that depend on each other; the first
// complaint wins. --help and --version are answered even beside options that contradict each
// other, though not after a parse error, which ends the constructor earlier.
CommandLine::Action CommandLine::check()
{
    if (parser_.isSet(helpOption_))
        return Action::ShowHelp;
    if (parser_.isSet(versionOption_))
        return Action::ShowVersion;
    if (!parser_.positionalArguments().isEmpty()) {
        error_ = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().first());
        return Action::Refuse;
    }
    // An empty optional equals no Action, so this comparison is true only for a refusal, whose
    // reason is already in error_.
    const std::optional<Action> stores = checkNewOptions();
    if (stores == Action::Refuse)
        return Action::Refuse;
    // Runs for --new and --resize as well, since it also catches options without their partner:
    // "--new ... --step 10" passes checkNewOptions() and is refused here.
    const std::optional<Action> withoutWindow = checkMeasureOptions();
    if (withoutWindow == Action::Refuse)
        return Action::Refuse;
    // --new is refused along with --list and the plain window: it leaves `withoutWindow` empty,
    // and `stores` is then New, not Resize.
    if (parser_.isSet(designOption_) && !withoutWindow && stores != Action::Resize) {
        error_ = QStringLiteral("--design names the design to export, measure or resize: use it with --export FILE, "
                                "--offsets FILE, --measure or --resize.");
        return Action::Refuse;
    }
    if (stores == Action::Resize && !parser_.isSet(designOption_)) {
        error_ = QStringLiteral("--resize resizes a stored design: give --design NAME.");
        return Action::Refuse;
    }
    // --list beside --new or --resize needs no test here, as checkNewOptions() has already refused
    // it.
    if (parser_.isSet(listOption_) && withoutWindow) {
        error_ = QStringLiteral("--list and --export, --offsets or --measure are separate runs: use one of them.");
        return Action::Refuse;
    }
    // Settled before the action is returned, so that cataloguePath_ is filled for each action that
    // goes on to a run; help, version and the refusals above leave it empty.
    try {
        cataloguePath_ = parser_.isSet(catalogueOption_) ? DesignCatalogue::pathOf(parser_.value(catalogueOption_))
                                                         : DesignCatalogue::defaultPath();
    } catch (const std::invalid_argument& refused) {
        // The exception's text is the rest of the sentence that begins with the option's name.
        error_ = QStringLiteral("--catalogue %1.").arg(QString::fromStdString(refused.what()));
        return Action::Refuse;
    }
    if (parser_.isSet(listOption_))
        return Action::List;
    // At most one of the two holds an action by now, because checkNewOptions() refuses --export,
    // --offsets and --measure. With neither, the window opens.
    return stores ? *stores : withoutWindow.value_or(Action::OpenWindow);
}

// First refuses options that lack the one they serve, then works out the action. The result is
// empty when none of --export, --offsets and --measure is given, which is no error.
std::optional<CommandLine::Action> CommandLine::checkMeasureOptions()
{
    const auto refuse = [this](const QString& why) {
        error_ = why;
        return Action::Refuse;
    };
    // Counts the options given: "--export a.svg --measure" makes 2 and is refused.
    const int asked =
        int(parser_.isSet(exportOption_)) + int(parser_.isSet(offsetsOption_)) + int(parser_.isSet(measureOption_));
    if (asked > 1)
        return refuse(QStringLiteral("--export, --offsets and --measure each run alone: give one of them."));
    if (parser_.isSet(formatOption_) && !parser_.isSet(exportOption_))
        return refuse(QStringLiteral("--format names the format of --export: use it with --export FILE."));
    if (parser_.isSet(unitsOption_) && !parser_.isSet(measureOption_) && !parser_.isSet(newOption_) &&
        !parser_.isSet(resizeOption_))
        return refuse(QStringLiteral("--units chooses the units of --measure, --new or --resize: use it with "
                                     "--measure, --new or --resize."));
    if ((parser_.isSet(stepOption_) || parser_.isSet(stepInOption_)) && !parser_.isSet(offsetsOption_))
        return refuse(QStringLiteral("--step and --step-in space the stations of --offsets: use them with "
                                     "--offsets FILE."));
    if (parser_.isSet(stepOption_) && parser_.isSet(stepInOption_))
        return refuse(QStringLiteral("Give the step between stations once: --step MM or --step-in INCHES."));
    if (parser_.isSet(measureOption_))
        return readUnits() ? Action::Measure : Action::Refuse;
    if (parser_.isSet(offsetsOption_)) {
        // The option the step is given with also chooses the table's units. With neither step
        // option the table is in millimetres with a station every 25.
        const bool inInches = parser_.isSet(stepInOption_);
        offsetsUnits_ = inInches ? Units::Inches : Units::Millimetres;
        offsetsStepMm_ = inInches ? MmPerInch : 25;
        // Chosen once, so that the value read and the name in the refusal belong to the same
        // option.
        const QCommandLineOption& stepGiven = inInches ? stepInOption_ : stepOption_;
        if (parser_.isSet(stepGiven)) {
            bool isNumber = false;
            const double step = parser_.value(stepGiven).toDouble(&isNumber) * (inInches ? MmPerInch : 1);
            if (!isNumber || !std::isfinite(step) || step < ShortestStepMm || step > LongestStepMm)
                return refuse(QStringLiteral("--%1 takes a step from 1 mm to 10 m, not '%2'.")
                                  .arg(stepGiven.names().first(), parser_.value(stepGiven)));
            offsetsStepMm_ = step;
        }
        return Action::Offsets;
    }
    if (parser_.isSet(exportOption_)) {
        const QString formatRefused = checkExportFormat();
        return formatRefused.isEmpty() ? Action::Export : refuse(formatRefused);
    }
    return std::nullopt;
}

// Without --units the value is an empty text, which falls through to millimetres. The words are
// compared exactly, so "IN" is refused.
bool CommandLine::readUnits()
{
    const QString units = parser_.value(unitsOption_);
    if (parser_.isSet(unitsOption_) && units != QLatin1String("mm") && units != QLatin1String("in")) {
        error_ = QStringLiteral("--units takes mm or in, not '%1'.").arg(units);
        return false;
    }
    measureUnits_ = units == QLatin1String("in") ? Units::Inches : Units::Millimetres;
    return true;
}

// Settles what --new and --resize share, then hands over to the check of the one given. Empty when
// neither is given and no option of theirs stands alone.
std::optional<CommandLine::Action> CommandLine::checkNewOptions()
{
    const auto refuse = [this](const QString& why) {
        error_ = why;
        return Action::Refuse;
    };
    const bool makesNew = parser_.isSet(newOption_), resizes = parser_.isSet(resizeOption_);
    // The options that mean nothing without --new or --resize. --add is among them, so a name
    // given alone is refused rather than ignored. The first one set, in this order, is the one the
    // refusal names.
    const QCommandLineOption* const figures[] = {&lengthOption_,    &widthOption_,     &waistOption_,
                                                 &nose12Option_,    &tail12Option_,    &widePointOption_,
                                                 &tailShapeOption_, &tailWidthOption_, &addOption_};
    if (!makesNew && !resizes) {
        for (const QCommandLineOption* figure : figures)
            if (parser_.isSet(*figure))
                return refuse(QStringLiteral("--%1 belongs to --new or --resize: use it with one of them.")
                                  .arg(figure->names().first()));
        return std::nullopt;
    }
    if (makesNew && resizes)
        return refuse(QStringLiteral("--new and --resize are separate runs: give one of them."));
    const QString command = makesNew ? QStringLiteral("--new") : QStringLiteral("--resize");
    for (const QCommandLineOption* alone : {&exportOption_, &offsetsOption_, &measureOption_, &listOption_})
        if (parser_.isSet(*alone))
            return refuse(QStringLiteral("%1 and --%2 are separate runs: give one of them.")
                              .arg(command, alone->names().first()));
    if (!parser_.isSet(addOption_))
        return refuse(
            QStringLiteral("%1 stores the design it makes: give the name to store it under, --add NAME.").arg(command));
    // Has to precede the figures, which readFigure() reads in measureUnits_: "74" is 74 inches
    // with --units in and 74 mm without.
    if (!readUnits())
        return Action::Refuse;
    return makesNew ? checkNewFigures() : checkResizeFigures();
}

// An option not given counts as success and leaves `into` as it was, so an empty optional tells
// later code that the figure was left out. The wide point is recognised by its address: callers
// have to pass the member itself, as a copy would be read as a plain length.
bool CommandLine::readFigure(const QCommandLineOption& option, std::optional<double>& into)
{
    if (!parser_.isSet(option))
        return true;
    const QString text = parser_.value(option);
    // Only the wide point lies either way from its place.
    into = &option == &widePointOption_ ? ParseOffset(text, measureUnits_) : ParseLength(text, measureUnits_);
    if (into)
        return true;
    error_ = QStringLiteral("--%1 takes %2, not '%3'.")
                 .arg(option.names().first(),
                      measureUnits_ == Units::Inches ? QStringLiteral("a figure in inches (74, 6'2\", 19 3/4)")
                                                     : QStringLiteral("a figure in millimetres (1880.5)"),
                      text);
    return false;
}

// Checks which figures are present before reading them. The chain sets at most one message and
// relies on error_ being empty on entry, as a message left there would refuse a good command line.
CommandLine::Action CommandLine::checkNewFigures()
{
    if (!parser_.isSet(lengthOption_))
        error_ = QStringLiteral("--new needs the board's length: give --length LENGTH.");
    else if (!parser_.isSet(widthOption_) && !parser_.isSet(waistOption_))
        error_ = QStringLiteral("--new needs the board's width: give --width WIDTH, or --waist WIDTH for a board "
                                "whose sides bow in.");
    else if (parser_.isSet(widthOption_) && parser_.isSet(waistOption_))
        error_ = QStringLiteral("Give --width or --waist, not both: a board whose sides bow in is given by its "
                                "waist.");
    if (!error_.isEmpty())
        return Action::Refuse;
    std::optional<double> length;
    BoardFigures& f = newFigures_;
    // The || stops at the first figure that cannot be read, so error_ speaks of that one. Figures
    // read before it stay in newFigures_, but the action is then Refuse.
    if (!readFigure(lengthOption_, length) || !readFigure(widthOption_, f.width) ||
        !readFigure(waistOption_, f.waist) || !readFigure(nose12Option_, f.noseWidth12In) ||
        !readFigure(tail12Option_, f.tailWidth12In) || !readFigure(widePointOption_, f.widePoint) ||
        !readFigure(tailWidthOption_, f.tailWidth))
        return Action::Refuse;
    // Holds a value here: --length was found set above, and readFigure() returned true for it.
    f.length = *length;
    // With no --tail-shape, tailKind keeps the value BoardFigures starts with.
    if (!parser_.isSet(tailShapeOption_))
        return Action::New;
    const QString shape = parser_.value(tailShapeOption_);
    for (const TailShapeWord& known : TailShapeWords)
        if (shape == QLatin1String(known.name)) {
            f.tailKind = known.kind;
            return Action::New;
        }
    error_ = QStringLiteral("--tail-shape takes round, pin, square, squash or swallow, not '%1'.").arg(shape);
    return Action::Refuse;
}

// Refuses the figures that only --new takes, then needs at least one of length and width. With
// only --width 500, resizeLength_ stays empty, which keeps the stored length.
CommandLine::Action CommandLine::checkResizeFigures()
{
    for (const QCommandLineOption* figure :
         {&waistOption_, &nose12Option_, &tail12Option_, &widePointOption_, &tailShapeOption_, &tailWidthOption_})
        if (parser_.isSet(*figure)) {
            error_ = QStringLiteral("--%1 belongs to --new: --resize takes --length and --width.")
                         .arg(figure->names().first());
            return Action::Refuse;
        }
    if (!parser_.isSet(lengthOption_) && !parser_.isSet(widthOption_)) {
        error_ = QStringLiteral("--resize needs the new size: give --length LENGTH, --width WIDTH or both.");
        return Action::Refuse;
    }
    return readFigure(lengthOption_, resizeLength_) && readFigure(widthOption_, resizeWidth_) ? Action::Resize
                                                                                              : Action::Refuse;
}

QString CommandLine::addName() const
{
    return parser_.value(addOption_);
}

// Returns the reason instead of setting error_, which lets it be const; checkMeasureOptions()
// passes the text to its own refusal.
QString CommandLine::checkExportFormat() const
{
    const QString file = exportFile();
    // With no --format the ending alone gives the format, and standard output has none. The ending
    // of an ordinary file is not compared with the known types here.
    if (!parser_.isSet(formatOption_)) {
        if (StandardOutput::isNamed(file))
            return QStringLiteral("Standard output has no ending to choose the format by: give --format svg, dxf "
                                  "or pdf with --export %1.")
                .arg(file);
        return {};
    }
    // Already in lower case, so --format SVG is accepted; the refusal below quotes the word as it
    // was typed.
    const QString format = exportFormat();
    bool known = false;
    for (const OutlineExport::FileType& type : ExportCommands::fileTypes())
        known = known || type.suffix == format;
    if (!known)
        return QStringLiteral("--format takes svg, dxf or pdf, not '%1'.").arg(parser_.value(formatOption_));
    // A file without an ending disagrees too: for "--export board --format svg" the suffix is
    // empty and differs from "svg". Only the last ending counts, so "a.b.svg" is svg.
    if (!StandardOutput::isNamed(file) && QFileInfo(file).suffix().toLower() != format)
        return QStringLiteral("--format %1 and the ending of '%2' disagree: give one format.").arg(format, file);
    return {};
}

QString CommandLine::offsetsFile() const
{
    return parser_.value(offsetsOption_);
}

QString CommandLine::exportFile() const
{
    return parser_.value(exportOption_);
}

// Lower case either way, so "board.SVG" gives "svg" and can be compared with the suffixes of the
// file types.
QString CommandLine::exportFormat() const
{
    return parser_.isSet(formatOption_) ? parser_.value(formatOption_).toLower()
                                        : QFileInfo(exportFile()).suffix().toLower();
}

// Tells an option not given, which means the default design, from a name given empty, which is
// still a name to look for.
std::optional<QString> CommandLine::designName() const
{
    if (!parser_.isSet(designOption_))
        return std::nullopt;
    return parser_.value(designOption_);
}

bool CommandLine::inHome() const
{
    return parser_.isSet(homeOption_);
}

// Prints the text itself, because QCommandLineParser::showHelp() would end the process instead of
// returning a status.
int CommandLine::showHelp() const
{
    std::fputs(parser_.helpText().toLocal8Bit().constData(), stdout);
    return 0;
}

int CommandLine::showVersion()
{
    // BOARD_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
    std::fputs("board " BOARD_VERSION "\n", stdout);
    return 0;
}

int CommandLine::refuse() const
{
    // A second sentence is added here, so each text put in error_ has to end with its own full
    // stop.
    printError(error_ + QStringLiteral(" See board --help."));
    return Refused;
}

void CommandLine::printError(const QString& message)
{
    // The encoded bytes are a temporary that lives until the end of this statement, long enough
    // for fputs().
    std::fputs(("board: " + message + '\n').toLocal8Bit().constData(), stderr);
}

void CommandLine::runWithoutDisplay()
{
    // Replaces a platform already set in the environment. Qt reads the variable while the
    // application object is being made, so setting it later has no effect.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Qt takes a plain function pointer here, so the lambda can capture nothing. The handler
    // replaces Qt's own output for the whole process: debug, info and warning messages are
    // dropped, critical and fatal ones still reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fputs((message + '\n').toLocal8Bit().constData(), stderr);
    });
}
