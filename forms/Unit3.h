// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The description dialog: the four description lines of the current
// design, shown modally, the cursor in the first line. "Ok" and Enter
// accept it; "Close", Escape and the window frame reject it.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;       // "Description:"
    QPushButton* Button1; // "Ok"
    QPushButton* Button2; // "Close"
    QLineEdit* Edit1;     // description line 1, at most 40 characters
    QLineEdit* Edit2;     // line 2
    QLineEdit* Edit3;     // line 3
    QLineEdit* Edit4;     // line 4

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    void setVisible(bool visible) override;
};
