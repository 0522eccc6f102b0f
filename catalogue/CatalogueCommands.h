#pragma once
#include "catalogue/BoardRecord.h"

#include <QString>
#include <array>

class Tdata;
struct StoreResult;

// What the catalogue commands need of the main window.
class DesignControls {
public:
    virtual ~DesignControls() = default;

    virtual Sliders SliderPositions() const = 0;
    // Moves TrackBar<n> (1..7), clamped to its range; a real change redraws.
    virtual void SetSliderPosition(int trackBar, int32_t position) = 0;
    // Empties the description list and shows these four lines.
    virtual void ShowDescription(const std::array<QString, 4>& lines) = 0;
    // The description dialog, opened with `lines`; true when the user chose
    // "Ok", with the dialog's texts in `lines`.
    virtual bool EditDescription(std::array<QString, 4>& lines) = 0;
    // Tells the user that a change to the catalogue was not stored, and why.
    virtual void ShowNotStored(const QString& reason) = 0;
};

// The commands that move designs between the sliders, the current design
// and the catalogue: Add, Save, Delete, browsing and the description.
class CatalogueCommands {
public:
    CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignControls& controls);

    // Opens the catalogue for designs at start-up; one that cannot be opened
    // stays closed for the run. Closes it, header written back, at the end.
    void StartUp();
    void ShutDown();

    void Add();
    void Save();
    void Delete();
    void Browse(int button); // 0: the upper arrow, else the lower one
    void Describe();

private:
    void TakeSliders();
    void StoreAsNew();
    void ShowDescription();
    QString Reason(const StoreResult& result) const;
    void ShowFailure(const QString& what, const StoreResult& result);

    Tdata& catalogue_;
    BoardRecord& current_;
    DesignControls& controls_;
    QString closedBecause_; // why the catalogue was not opened
};
