/*
 * Carries designs between the sliders, the current board record and the catalogue. Add and Save
 * first copy the slider positions into the record and then store it, while Browse and Show go the
 * other way, filling the record and then moving the sliders from it. Remove hands back the deleted
 * record so that Restore can insert it again. Store and delete results that are not ok are turned
 * into a sentence for the user, using the reason kept by StartUp where the catalogue is closed.
 */
#include "catalogue/CatalogueCommands.h"

#include "catalogue/DesignCatalogue.h"
#include "catalogue/Tdata.h"

CatalogueCommands::CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignControls& controls)
    : catalogue_(catalogue), current_(currentBoard), controls_(controls)
{
}

void CatalogueCommands::StartUp()
{
    closedBecause_ = DesignCatalogue::open(catalogue_);
}

void CatalogueCommands::ShutDown()
{
    catalogue_.Close();
}

void CatalogueCommands::TakeSliders()
{
    current_.SetPositions(controls_.SliderPositions());
}

bool CatalogueCommands::Add()
{
    TakeSliders();
    return StoreAsNew();
}

// Names the design after the catalogue's count and tries the following
// numbers while the name is taken.
bool CatalogueCommands::StoreAsNew()
{
    for (int k = 0;; ++k) {
        current_.SetName("Board nr " + QString::number(catalogue_.Count() + k));
        const StoreResult stored = catalogue_.insert(current_.data());
        // Only a taken name goes round again; any other failure would repeat for ever. With a
        // count of 4 and "Board nr 4" taken, the second pass tries "Board nr 5".
        if (stored.status == StoreResult::NameTaken)
            continue;
        // Saying nothing here would let the user believe the design is kept.
        if (!stored.ok())
            ShowFailure(current_.Name(), QStringLiteral("was not stored in"), stored);
        return stored.ok();
    }
}

bool CatalogueCommands::Save()
{
    TakeSliders();
    const int32_t index = catalogue_.Find(current_.Key());
    // A design whose name is not in the catalogue is stored under a fresh number, so its present
    // name is replaced.
    if (index < 0)
        return StoreAsNew();
    const StoreResult stored = catalogue_.replace(index, current_.data());
    if (!stored.ok())
        ShowFailure(current_.Name(), QStringLiteral("was not stored in"), stored);
    return stored.ok();
}

std::optional<BoardRecord> CatalogueCommands::Delete()
{
    return Remove(current_);
}

std::optional<BoardRecord> CatalogueCommands::Remove(const BoardRecord& naming)
{
    const int32_t index = catalogue_.Find(naming.Key());
    if (index < 0)
        return std::nullopt;
    // Kept for undo: what the catalogue holds may differ from the sliders.
    BoardRecord stored;
    // The copy must be read before the removal, while the index still leads to the record.
    if (!catalogue_.Get(index, stored.data()))
        return std::nullopt;
    const StoreResult deleted = catalogue_.remove(index);
    if (!deleted.ok()) {
        ShowFailure(naming.Name(), QStringLiteral("was not deleted from"), deleted);
        return std::nullopt;
    }
    return stored;
}

bool CatalogueCommands::Restore(const BoardRecord& record)
{
    const StoreResult stored = catalogue_.insert(record.data());
    if (!stored.ok())
        ShowFailure(record.Name(), QStringLiteral("was not put back into"), stored);
    return stored.ok();
}

bool CatalogueCommands::Browse(int button)
{
    const bool moved = button == 0 ? catalogue_.Next() : catalogue_.Prior();
    // When the cursor did not move, GetCurrent is not called and the current design stays as it
    // was.
    if (!moved || !catalogue_.GetCurrent(current_.data()))
        return false;
    SetSliders(current_.Positions());
    ShowDescription();
    return true;
}

void CatalogueCommands::Show(const BoardRecord& record, const Sliders& positions)
{
    // The arrows go on from a stored design, as after browsing to it.
    catalogue_.Find(record.Key());
    current_ = record;
    SetSliders(positions);
    ShowDescription();
}

void CatalogueCommands::SetSliders(const Sliders& positions)
{
    const std::array<int32_t, 7> inOrder = TrackBarOrder(positions);
    // Track bars count from 1 and the array from 0, so track bar 7 takes inOrder[6].
    for (int trackBar = 1; trackBar <= 7; ++trackBar)
        controls_.SetSliderPosition(trackBar, inOrder[trackBar - 1]);
}

bool CatalogueCommands::Describe()
{
    // The dialog edits a copy, so cancelling leaves the record unchanged.
    std::array<QString, 4> lines = current_.Descriptions();
    if (!controls_.EditDescription(lines))
        return false;
    SetDescription(lines);
    return true;
}

void CatalogueCommands::SetDescription(const std::array<QString, 4>& lines)
{
    for (int i = 0; i < 4; ++i)
        current_.SetDescription(i, lines[i].left(BoardRecord::DescriptionCapacity));
    ShowDescription();
}

void CatalogueCommands::ShowDescription()
{
    controls_.ShowDescription(current_.Descriptions());
}

QString CatalogueCommands::Reason(const StoreResult& result) const
{
    if (result.status == StoreResult::Closed && !closedBecause_.isEmpty())
        return closedBecause_;
    return DesignCatalogue::reason(result);
}

void CatalogueCommands::ShowFailure(const QString& name, const QString& what, const StoreResult& result)
{
    // One arg call fills all four places together, so a design named "%2" is shown as it stands.
    controls_.ShowNotStored(QStringLiteral("The design \"%1\" %2 %3: %4.")
                                .arg(name, what, QString::fromStdString(catalogue_.path()), Reason(result)));
}
