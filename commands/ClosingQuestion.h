// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class DesignHistory;

// What closing the main window asks before it goes, decided from the undo
// history: nothing when no change would be lost; else whether to store the
// design first (Save, or Add for a design never stored), discard the
// changes or stay open.
struct ClosingQuestion {
    bool ask = false;
    QString text;
    QString informativeText;
    bool storesAsNew = false; // its store button is "Add": the design gets a new name

    // The question for the design named `designName` as `history` knows it.
    static ClosingQuestion of(const DesignHistory& history, const QString& designName);
};
