// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Dialogs.h"

class QPrintDialog;
class QWidget;
class QtPrinter;

// The system's dialogs over `parent`, on the program's printer: the print
// dialog, whose printer, paper, orientation and, for a PDF, output file
// apply to the next job; Qt's print preview, which draws the pages on the
// printer's own device; and a message box with No as the answer that Enter
// and Escape give.
class QtDialogs : public Dialogs {
public:
    QtDialogs(QtPrinter& printer, QWidget* parent);

    bool SetUpPrinter() override;
    bool Preview(const std::function<PreviewPages(Printer&)>& job) override;
    bool Ask(const QString& question) override;

private:
    void checkOutputFileFirst(QPrintDialog& dialog);

    QtPrinter& printer_;
    QWidget* parent_;
};
