#pragma once
#include <QString>
#include <stdexcept>

// A text that does not convert to a number. The message is the one users
// see in the error box.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
