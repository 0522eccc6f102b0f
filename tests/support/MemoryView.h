// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/DesignView.h"
#include "platform/ImageCanvas.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <optional>

// The main window as its commands see it, without a window: what they set
// and show is kept for the test to read, what they read is what the test
// put there, and the calibration boxes count how often they are read.
struct MemoryView : DesignView {
    MemoryView() = default;
    // The calibration boxes `pw` and `ph`, and `por`.
    MemoryView(const QString& widthText, const QString& heightText, bool portraitChecked = true)
        : width(widthText), height(heightText), portrait(portraitChecked)
    {
    }

    Sliders sliders;
    QList<QPair<int, int>> moves; // (track bar, position) in call order
    // Told of each slider whose position changes, as the window's sliders
    // tell the undo history.
    std::function<void(int trackBar, int32_t position)> sliderMoved;
    // Told when the ends come apart or together, as the window tells the
    // undo history.
    std::function<void(bool apart)> endsApartShown;

    // The two windows at their start-up client sizes, made at the first
    // redraw; the readouts each redraw wrote, and how often the zoom window
    // was shown.
    std::optional<ImageCanvas> main;
    std::optional<ImageCanvas> zoom;
    QList<Measures> readouts;
    int zoomShown = 0;

    std::array<QString, 4> shown;
    int shownCount = 0;
    bool answerOk = true;
    std::array<QString, 4> typed;
    // What the user types at each opening of the dialog before `typed`,
    // which answers the openings after them.
    QList<std::array<QString, 4>> typedFirst;
    std::array<QString, 4> offered;
    int dialogOpenings = 0;

    // The name dialog: what the user types at each opening, Close once
    // they run out; what it offered at each opening, and explained.
    QStringList namesTyped;
    QStringList namesOffered;
    QString nameRules;

    QString width = QStringLiteral("203");
    QString height = QStringLiteral("282");
    bool portrait = true;
    mutable int widthReads = 0;
    mutable int heightReads = 0;

    QStringList notStored;
    QStringList notices;

    Sliders sliderPositions() const override { return sliders; }
    void setSliderPosition(int trackBar, int32_t position) override
    {
        moves << qMakePair(trackBar, int(position));
        if (ControlPosition(sliders, trackBar) == position)
            return;
        sliders = WithControl(sliders, trackBar, position);
        if (sliderMoved)
            sliderMoved(trackBar, position);
    }

    void setEndsApart(bool apart) override
    {
        if (sliders.Tail.Apart == apart)
            return;
        sliders.Tail.Apart = apart;
        if (endsApartShown)
            endsApartShown(apart);
    }

    // Told when a station outline is shown or taken away, as the window
    // tells the undo history.
    std::function<void(const std::optional<StationDesign>& stations)> stationsShown;
    void showStations(const std::optional<StationDesign>& stations) override
    {
        if (sliders.Stations == stations)
            return;
        sliders.Stations = stations;
        if (stationsShown)
            stationsShown(stations);
    }

    RedrawSurfaces surfaces() override
    {
        if (!main) {
            main.emplace(1048, 608);
            zoom.emplace(391, 945);
        }
        return {main->canvas(), main->width(), 453, &zoom->canvas(), zoom->width(), zoom->height()};
    }
    void setReadouts(const Measures& measures) override { readouts << measures; }
    QString comparison; // what the last redraw showed of it
    void showComparison(const QString& differences) override { comparison = differences; }
    // The length and corner width of the true figures each redraw showed,
    // after its readouts.
    QList<QPair<double, double>> trueFigures;
    void showTrueFigures(const TrueFigures& figures) override
    {
        trueFigures << qMakePair(figures.measured.length, figures.measured.rightCornerWidth);
    }
    void showZoomIfHidden() override { ++zoomShown; }

    void showDescription(const std::array<QString, 4>& lines) override
    {
        shown = lines;
        ++shownCount;
    }
    bool editName(const QString&, const QString& rules, QString& name) override
    {
        namesOffered << name;
        nameRules = rules;
        if (namesTyped.isEmpty())
            return false;
        name = namesTyped.takeFirst();
        return true;
    }

    bool editDescription(std::array<QString, 4>& lines) override
    {
        offered = lines;
        ++dialogOpenings;
        if (!typedFirst.isEmpty()) {
            lines = typedFirst.takeFirst();
            return true;
        }
        if (answerOk)
            lines = typed;
        return answerOk;
    }

    bool portraitChecked() const override { return portrait; }
    QString widthText() const override
    {
        ++widthReads;
        return width;
    }
    QString heightText() const override
    {
        ++heightReads;
        return height;
    }
    void setCalibrationTexts(const QString& widthText, const QString& heightText) override
    {
        width = widthText;
        height = heightText;
    }

    void showNotStored(const QString& reason) override { notStored << reason; }
    void showNotice(const QString& text) override { notices << text; }
};
