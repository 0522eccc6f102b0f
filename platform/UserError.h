// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

// A failure told to the user in the words of its message: the error box
// shows it, and the command line prints it. A box that holds no number, a
// printer that cannot be written and an export that failed all raise it.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
