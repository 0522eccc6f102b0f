#include "platform/HandlerGuard.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <exception>

void HandlerGuard::Run(const std::function<void()>& handler)
{
    // Errors must not cross Qt's signal delivery, so each handler call is
    // its own boundary, nested ones included.
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(QCoreApplication::translate("HandlerGuard", "Unknown error"));
    }
}
