#include "platform/HandlerGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <exception>

namespace {

void ShowError(const QString& message)
{
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), message);
}

}  // namespace

void HandlerGuard::Run(const std::function<void()>& handler)
{
    // Errors must not cross Qt's signal delivery, so each handler call is
    // its own boundary, nested ones included.
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowError(QCoreApplication::translate("HandlerGuard", "Unknown error"));
    }
}
