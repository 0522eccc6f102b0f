// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Closes the error box that the next handler error brings up and keeps
// what it said; an error that shows no box leaves `shown` false.
struct ErrorBoxWatcher {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            text = box->text();
            icon = box->icon();
            box->done(0);
        });
    }
};
