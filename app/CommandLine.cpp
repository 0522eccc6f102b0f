#include "app/CommandLine.h"

#include "commands/DesignCatalogue.h"

#include <QByteArray>
#include <cstdio>
#include <stdexcept>

namespace {

// The options QGuiApplication and QApplication take from the command line
// (their documentation's lists, X11's included), each with the name of
// its value; an empty one takes none.
struct QtOption {
    const char* name;
    const char* value;
};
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

CommandLine::CommandLine(const QStringList& arguments)
{
    parser_.setApplicationDescription(
        QStringLiteral("Board outline designer: shape a board's outline, keep designs in board2.TDA and print or "
                       "export the outline at full size.\nThe window also takes Qt's own options (-platform, "
                       "-style, -reverse...)."));
    // "-platform" is one option, as Qt reads it, not eight letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOptions({helpOption_, versionOption_, catalogueOption_, homeOption_, exportOption_, designOption_});
    parser_.addOptions({listOption_});
    addQtOptions();
    if (!parser_.parse(arguments)) {
        error_ = parser_.errorText();
        return;
    }
    action_ = check();
}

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
        QCommandLineOption option(QString::fromLatin1(known.name), QString(), QString::fromLatin1(known.value));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
}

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
    if (parser_.isSet(designOption_) && !parser_.isSet(exportOption_)) {
        error_ = QStringLiteral("--design names the design to export: use it with --export FILE.");
        return Action::Refuse;
    }
    if (parser_.isSet(listOption_) && parser_.isSet(exportOption_)) {
        error_ = QStringLiteral("--list and --export are separate runs: use one of them.");
        return Action::Refuse;
    }
    try {
        cataloguePath_ = parser_.isSet(catalogueOption_) ? DesignCatalogue::pathOf(parser_.value(catalogueOption_))
                                                         : DesignCatalogue::defaultPath();
    } catch (const std::invalid_argument& refused) {
        error_ = QStringLiteral("--catalogue %1.").arg(QString::fromStdString(refused.what()));
        return Action::Refuse;
    }
    if (parser_.isSet(listOption_))
        return Action::List;
    return parser_.isSet(exportOption_) ? Action::Export : Action::OpenWindow;
}

QString CommandLine::exportFile() const
{
    return parser_.value(exportOption_);
}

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

int CommandLine::showHelp() const
{
    std::fputs(parser_.helpText().toLocal8Bit().constData(), stdout);
    return 0;
}

int CommandLine::showVersion()
{
    std::fputs("board " BOARD_VERSION "\n", stdout);
    return 0;
}

int CommandLine::refuse() const
{
    printError(error_ + QStringLiteral(" See board --help."));
    return Refused;
}

void CommandLine::printError(const QString& message)
{
    std::fputs(("board: " + message + '\n').toLocal8Bit().constData(), stderr);
}

void CommandLine::runWithoutDisplay()
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fputs((message + '\n').toLocal8Bit().constData(), stderr);
    });
}
