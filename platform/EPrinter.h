#pragma once
#include <QString>
#include <stdexcept>

// A printer that cannot be selected, opened or written. The message is the
// one users see in the error box.
class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& message) : std::runtime_error(message.toStdString()) {}
};
