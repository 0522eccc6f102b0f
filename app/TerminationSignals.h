// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM (sent at logout and by service managers) and SIGHUP (the
// terminal went away) as a Qt signal, so that they end the program through
// its normal shut-down instead of cutting it off. The handler only writes a
// byte to a socket pair; the event loop reads it and emits received().
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};
