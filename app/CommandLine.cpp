#include "app/CommandLine.h"

#include <QByteArray>
#include <cstdio>

CommandLine::CommandLine(const QStringList& arguments)
{
    parser_.setApplicationDescription(
        QStringLiteral("Board outline designer: shape a board's outline, keep designs in board2.TDA and print or "
                       "export the outline at full size."));
    // "-platform" is one unknown option, not eight unknown letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOptions({helpOption_, exportOption_, designOption_});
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

CommandLine::Action CommandLine::check()
{
    if (parser_.isSet(helpOption_))
        return Action::ShowHelp;
    if (!parser_.positionalArguments().isEmpty()) {
        error_ = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().first());
        return Action::Refuse;
    }
    if (parser_.isSet(designOption_) && !parser_.isSet(exportOption_)) {
        error_ = QStringLiteral("--design names the design to export: use it with --export FILE.");
        return Action::Refuse;
    }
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

int CommandLine::showHelp() const
{
    std::fputs(parser_.helpText().toLocal8Bit().constData(), stdout);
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
