// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Canvas.h"

enum class TPrinterOrientation { poPortrait, poLandscape };

// The printer service: one job at a time, opened by BeginDoc with its first
// page and closed by EndDoc. Sizes are the printable area in device dots for
// the printer, paper and orientation chosen last.
class Printer {
public:
    virtual ~Printer() = default;

    // -1 selects the system's default printer and forgets earlier choices.
    virtual void SetPrinterIndex(int index) = 0;
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Drops the open job, for a job that failed half-way.
    virtual void Abort() = 0;

    // The surface of the current page; only while a job is open.
    virtual ::Canvas& Canvas() = 0;
};
