#pragma once
#include "catalogue/BoardRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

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
    // Tells the user once what they must know of the catalogue, such as a
    // journal that was set aside when it was opened.
    virtual void ShowNotice(const QString& text) = 0;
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

    // Each tells whether it did its work: stored the design, deleted it,
    // showed another one, changed the description. A refusal of the
    // catalogue has been reported to the user. A command that stores
    // nothing leaves the design shown, and its name, as they were; one that
    // stores first takes the catalogue over where this copy browsed it
    // because another copy held it, and that copy is gone.
    bool Add();
    bool Save();
    // The record as the catalogue held it, when one was deleted.
    std::optional<BoardRecord> Delete();
    bool Browse(int button); // 0: the upper arrow, else the lower one
    bool Describe();

    // The same steps for undoing and redoing the commands above.
    // Shows `record` as the current design with the sliders at `positions`,
    // as browsing does; the cursor goes to it when it is stored.
    void Show(const BoardRecord& record, const Sliders& positions);
    // Sets and shows the current design's description lines.
    void SetDescription(const std::array<QString, 4>& lines);
    // Puts a deleted record back under its own name.
    bool Restore(const BoardRecord& record);
    // Deletes the record stored under the name of `naming`; the record as
    // the catalogue held it, when one was deleted.
    std::optional<BoardRecord> Remove(const BoardRecord& naming);

private:
    void ClaimWriteAccess();
    void TellNotice();
    // The current design with the sliders' positions.
    BoardRecord WithSliders() const;
    bool StoreAsNew(BoardRecord design);
    // The design's name in a message; the design shown when it has none.
    QString Naming(const BoardRecord& design) const;
    void SetSliders(const Sliders& positions);
    void ShowDescription();
    QString Reason(const StoreResult& result) const;
    void ShowFailure(const QString& naming, const QString& what, const StoreResult& result);

    Tdata& catalogue_;
    BoardRecord& current_;
    DesignControls& controls_;
    QString closedBecause_; // why the catalogue was not opened
};
