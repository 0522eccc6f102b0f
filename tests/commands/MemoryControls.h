#pragma once
#include "catalogue/CatalogueCommands.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

// The main window as the catalogue commands see it, without a window: what
// they set and show is kept for the test to read.
struct MemoryControls : DesignControls {
    Sliders sliders;
    QList<QPair<int, int>> moves; // (track bar, position) in call order
    // Told of each slider whose position changes, as the window's sliders
    // tell the undo history.
    std::function<void(int trackBar, int32_t position)> sliderMoved;
    std::array<QString, 4> shown;
    int shownCount = 0;
    bool answerOk = true;
    std::array<QString, 4> typed;
    // What the user types at each opening of the dialog before `typed`,
    // which answers the openings after them.
    QList<std::array<QString, 4>> typedFirst;
    std::array<QString, 4> offered;
    int dialogOpenings = 0;
    QStringList notStored;
    QStringList notices;

    Sliders SliderPositions() const override { return sliders; }
    void SetSliderPosition(int trackBar, int32_t position) override
    {
        moves << qMakePair(trackBar, int(position));
        std::array<int32_t, 7> positions = TrackBarOrder(sliders);
        if (positions[trackBar - 1] == position)
            return;
        positions[trackBar - 1] = position;
        sliders = std::apply([](auto... p) { return Sliders{p...}; }, positions);
        if (sliderMoved)
            sliderMoved(trackBar, position);
    }
    void ShowDescription(const std::array<QString, 4>& lines) override
    {
        shown = lines;
        ++shownCount;
    }
    bool EditDescription(std::array<QString, 4>& lines) override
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
    void ShowNotStored(const QString& reason) override { notStored << reason; }
    void ShowNotice(const QString& text) override { notices << text; }
};
