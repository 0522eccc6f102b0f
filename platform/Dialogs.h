// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Printer;

// What the print preview tells beside the pages it shows.
struct PreviewPages {
    QString title;
    // How the sheets lie together: a line that says it, and the sheets as
    // they lie, a list of cell texts for each row, top row first, left to
    // right.
    QString assembly;
    QList<QStringList> map;
};

// The modal windows a print opens: the printer set-up, the print preview
// and a question answered with yes or no.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The printer, paper and orientation of the next job; true when the
    // user confirms, false when they cancel.
    virtual bool SetUpPrinter() = 0;

    // Shows the pages of a job before they go to paper, lets the user
    // change the paper, and prints them from there; runs until the user
    // closes it. `job` draws the pages as one job on the printer it is
    // handed: for the window, again after every change of paper, and once
    // more when the user prints. It returns the window's title and the map
    // of its sheets. True when the user printed from the preview.
    virtual bool Preview(const std::function<PreviewPages(Printer&)>& job) = 0;

    // True when the user answers yes.
    virtual bool Ask(const QString& question) = 0;
};
