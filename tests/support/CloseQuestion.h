// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers, as a user would, the boxes that closing the main window may
// bring up while this lives: the question whether to store a design that is
// not stored, with `answer`, and an error box by reading and closing it.
// Closing then never waits for a user, even where a test expects no
// question at all.
class CloseQuestion : public QObject {
public:
    explicit CloseQuestion(QMessageBox::StandardButton answer) : answer_(answer)
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &CloseQuestion::answerBoxes);
        timer_.start();
    }

    int asked = 0;       // questions answered
    QString text;        // the last question, its informative text after a blank
    QString storeButton; // the text of its button that stores: "Save" or "Add"
    QStringList errors;  // what error boxes said

private:
    void answerBoxes()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton* discard = box->button(QMessageBox::Discard);
        if (!discard) {
            errors << box->text();
            box->close();
            return;
        }
        ++asked;
        text = box->text() + ' ' + box->informativeText();
        storeButton = box->button(QMessageBox::Save)->text();
        box->button(answer_)->click();
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};
