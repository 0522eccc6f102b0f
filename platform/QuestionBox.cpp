/*
 * Puts a yes-or-no question in a modal message box and waits for the answer; a result other than
 * Yes counts as no.
 */
#include "platform/QuestionBox.h"

#include <QGuiApplication>
#include <QMessageBox>

QuestionBox::QuestionBox(QWidget* parent) : parent_(parent) {}

bool QuestionBox::Ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
