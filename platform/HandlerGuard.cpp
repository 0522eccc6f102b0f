// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HandlerGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <exception>

void HandlerGuard::showErrorBox(const QString& message)
{
    // The box is modal with an event loop of its own, so other handlers can run before this
    // returns.
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), message);
}

void HandlerGuard::run(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Whatever was thrown here is no std::exception and has no what() to show.
        showErrorBox(QCoreApplication::translate("HandlerGuard", "Unknown error"));
    }
}
