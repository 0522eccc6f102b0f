// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QString>
#include <functional>

// Every event handler runs through here: an error that leaves a handler is
// shown in the error box and the program goes on with the next event.
namespace HandlerGuard {

// The program's error box, titled with the program's name.
void showErrorBox(const QString& message);

// Runs one handler call. Errors must not cross Qt's signal delivery, so each
// call is its own boundary, nested ones included.
void run(const std::function<void()>& handler);

// Connects `signal` of `sender` to the event handler `handler` of `receiver`.
// The handler receives the sender, so that one handler can serve several
// controls, followed by the arguments it wants of the signal.
template <class Sender, class Signal, class Receiver, class... Args>
QMetaObject::Connection connect(Sender* sender, Signal signal, Receiver* receiver,
                                void (Receiver::*handler)(QObject*, Args...))
{
    return QObject::connect(sender, signal, receiver, [sender, receiver, handler](Args... args) {
        run([&] { (receiver->*handler)(sender, args...); });
    });
}

} // namespace HandlerGuard
