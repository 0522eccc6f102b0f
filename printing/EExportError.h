#pragma once
#include <QString>
#include <stdexcept>

// An export that could not be written. The message, which names the file
// and the reason, is the one users see in the error box or on the command
// line.
class EExportError : public std::runtime_error {
public:
    explicit EExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
