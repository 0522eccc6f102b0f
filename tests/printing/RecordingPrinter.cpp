// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPrinter.h"

#include "platform/UserError.h"

#include <stdexcept>

// Stands in for a printer by writing down what a print job does. Set-up and job calls go to
// `calls` as text, and whatever is drawn during a job goes through the Surface into the last entry
// of `pages`. The flag printing_ ties the two together: BeginDoc sets it, EndDoc and Abort clear
// it, and calls such as drawing outside a job or changing the orientation within one throw
// std::logic_error. The Describe functions turn the recorded drawing into strings that a test can
// compare.
class RecordingPrinter::Surface : public ::Canvas {
public:
    Surface(RecordingPrinter& printer, int textHeight) : printer_(printer), textHeight_(textHeight) {}

    // Only sets where the next line starts; nothing is recorded, so a move without a LineTo leaves
    // no trace on the page.
    void MoveTo(int x, int y) override { current_ = {x, y}; }
    void LineTo(int x, int y) override
    {
        Record({Drawn::Line, Pen, {current_, {x, y}}, {}});
        current_ = {x, y};
    }
    void PolyBezier(std::span<const TPoint> points) override
    {
        Record({Drawn::Bezier, Pen, {points.begin(), points.end()}, {}});
    }
    TColor Pixels(int, int) const override { return clWhite; }
    void TextOut(int x, int y, const QString& text) override { Record({Drawn::Text, Pen, {{x, y}}, text}); }
    int TextHeight(const QString&) const override { return textHeight_; }

private:
    void Record(Drawn drawn)
    {
        // Canvas() checks the same flag, but a job may hold on to the reference it got. This
        // catches drawing through it after EndDoc.
        if (!printer_.printing_)
            throw std::logic_error("drawing outside a print job");
        printer_.pages.back().push_back(std::move(drawn));
    }

    RecordingPrinter& printer_;
    int textHeight_;
    TPoint current_;
};

RecordingPrinter::RecordingPrinter(int pageWidth, int pageHeight, int textHeight)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), textHeight_(textHeight),
      surface_(std::make_unique<Surface>(*this, textHeight))
{
    // A pen no job asks for, so a job that forgets to set its pen shows.
    surface_->Pen = {clBlue, 3};
}

RecordingPrinter::~RecordingPrinter() = default;

void RecordingPrinter::SetPrinterIndex(int index)
{
    if (printing_)
        throw std::logic_error("printer changed during a job");
    Log(QStringLiteral("SetPrinterIndex %1").arg(index));
}

void RecordingPrinter::SetOrientation(TPrinterOrientation orientation)
{
    if (printing_)
        throw std::logic_error("orientation changed during a job");
    orientation_ = orientation;
    Log(orientation == TPrinterOrientation::poPortrait ? QStringLiteral("SetOrientation portrait")
                                                       : QStringLiteral("SetOrientation landscape"));
}

void RecordingPrinter::SetPageSize(int width, int height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

void RecordingPrinter::BeginDoc()
{
    if (printing_)
        throw std::logic_error("BeginDoc during a job");
    Log(QStringLiteral("BeginDoc"));
    printing_ = true;
    pages.emplace_back();
}

void RecordingPrinter::NewPage()
{
    if (!printing_)
        throw std::logic_error("NewPage outside a job");
    // Pages so far plus one is the page about to open: with FailAtPage(3) and two pages, 2 + 1 = 3
    // throws. The check comes before the log entry and the new page, so neither shows the failed
    // call, and printing_ stays true until Abort or EndDoc. The default 0 never matches.
    if (failAtPage_ == int(pages.size()) + 1)
        throw UserError(QStringLiteral("paper jam"));
    Log(QStringLiteral("NewPage"));
    pages.emplace_back();
}

void RecordingPrinter::EndDoc()
{
    if (!printing_)
        throw std::logic_error("EndDoc outside a job");
    Log(QStringLiteral("EndDoc"));
    printing_ = false;
}

void RecordingPrinter::Abort()
{
    Log(QStringLiteral("Abort"));
    printing_ = false;
}

Canvas& RecordingPrinter::Canvas()
{
    if (!printing_)
        throw std::logic_error("canvas used outside a print job");
    return *surface_;
}

QStringList RecordingPrinter::labels() const
{
    QStringList result;
    for (const auto& page : pages)
        for (const Drawn& d : page)
            if (d.kind == Drawn::Text && d.points[0] == TPoint{100, 100})
                result << d.text;
    return result;
}

QString Describe(const Drawn& d)
{
    // The text goes in last, so a "%1" inside it is not taken for a place marker. The pen is left
    // out.
    if (d.kind == Drawn::Text)
        return QStringLiteral("text (%1,%2) \"%3\"").arg(d.points[0].X).arg(d.points[0].Y).arg(d.text);
    const char* style = d.pen.Style == TPenStyle::psDash      ? " dash"
                        : d.pen.Style == TPenStyle::psDashDot ? " dash-dot"
                                                              : "";
    QString out = QStringLiteral("%1 pen %2 #%3%4")
                      .arg(d.kind == Drawn::Line ? "line" : "bezier")
                      .arg(d.pen.Width)
                      .arg(d.pen.Color, 6, 16, QChar(u'0'))
                      .arg(style);
    for (const TPoint& p : d.points)
        out += QStringLiteral(" (%1,%2)").arg(p.X).arg(p.Y);
    return out;
}

QStringList Describe(std::vector<Drawn>::const_iterator from, std::vector<Drawn>::const_iterator to)
{
    QStringList out;
    for (auto d = from; d != to; ++d)
        out << Describe(*d);
    return out;
}

QStringList Describe(const std::vector<Drawn>& page)
{
    return Describe(page.begin(), page.end());
}
