// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Printer.h"

#include <QString>
#include <QStringList>
#include <vector>

// One thing drawn on a page, with the pen in effect when it was drawn.
struct Drawn {
    enum Kind { Line, Bezier, Text };
    Kind kind = Line;
    Canvas::TPen pen;
    std::vector<TPoint> points; // line: from, to; Bezier: all points; text: top-left
    QString text;
};

// A printer that keeps what a job does: the calls that set it up and run
// the job, in order, and everything drawn on each page. The page size can be
// changed at any time, as a set-up dialog would.
class RecordingPrinter : public Printer {
public:
    RecordingPrinter(int pageWidth, int pageHeight, int textHeight = 100);
    ~RecordingPrinter() override;

    void SetPrinterIndex(int index) override;
    void SetOrientation(TPrinterOrientation orientation) override;
    TPrinterOrientation Orientation() const override { return orientation_; }
    int PageWidth() const override { return pageWidth_; }
    int PageHeight() const override { return pageHeight_; }
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    ::Canvas& Canvas() override;

    void SetPageSize(int width, int height);
    // NewPage raises the printer error when the job would reach this page.
    void FailAtPage(int page) { failAtPage_ = page; }
    void Log(const QString& call) { calls.append(call); }
    // The label of each page ("Page N"), in the order printed.
    QStringList labels() const;

    QStringList calls;
    std::vector<std::vector<Drawn>> pages;

private:
    class Surface;

    int pageWidth_;
    int pageHeight_;
    int textHeight_;
    int failAtPage_ = 0;
    bool printing_ = false;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    std::unique_ptr<Surface> surface_;
};

// One thing drawn, as a line of text to compare: `line pen 1 #000000 (1,2)
// (3,4)` (with ` dash` or ` dash-dot` after the colour for a pen of that
// style), `bezier ...` with all its points, `text (x,y) "the text"`.
QString Describe(const Drawn& drawn);
// Each of the things drawn from `from` to `to`, or on a whole page.
QStringList Describe(std::vector<Drawn>::const_iterator from, std::vector<Drawn>::const_iterator to);
QStringList Describe(const std::vector<Drawn>& page);
