#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>

void ShowErrorBox(const QString& message)
{
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), message);
}
