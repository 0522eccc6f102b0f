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

void CatalogueCommands::Add()
{
    TakeSliders();
    StoreAsNew();
}

// Names the design after the catalogue's count and tries the following
// numbers while the name is taken.
void CatalogueCommands::StoreAsNew()
{
    for (int k = 0;; ++k) {
        current_.SetName("Board nr " + QString::number(catalogue_.Count() + k));
        const StoreResult stored = catalogue_.insert(current_.data());
        if (stored.status == StoreResult::NameTaken)
            continue;
        // Saying nothing here would let the user believe the design is kept.
        if (!stored.ok())
            ShowFailure(QStringLiteral("was not stored in"), stored);
        return;
    }
}

void CatalogueCommands::Save()
{
    TakeSliders();
    const int32_t index = catalogue_.Find(current_.Key());
    if (index < 0) {
        StoreAsNew();
        return;
    }
    const StoreResult stored = catalogue_.replace(index, current_.data());
    if (!stored.ok())
        ShowFailure(QStringLiteral("was not stored in"), stored);
}

void CatalogueCommands::Delete()
{
    const int32_t index = catalogue_.Find(current_.Key());
    if (index < 0)
        return;
    const StoreResult deleted = catalogue_.remove(index);
    if (!deleted.ok())
        ShowFailure(QStringLiteral("was not deleted from"), deleted);
}

void CatalogueCommands::Browse(int button)
{
    const bool moved = button == 0 ? catalogue_.Next() : catalogue_.Prior();
    if (!moved || !catalogue_.GetCurrent(current_.data()))
        return;
    const std::array<int32_t, 7> positions = TrackBarOrder(current_.Positions());
    for (int trackBar = 1; trackBar <= 7; ++trackBar)
        controls_.SetSliderPosition(trackBar, positions[trackBar - 1]);
    ShowDescription();
}

void CatalogueCommands::Describe()
{
    std::array<QString, 4> lines = current_.Descriptions();
    if (!controls_.EditDescription(lines))
        return;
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

void CatalogueCommands::ShowFailure(const QString& what, const StoreResult& result)
{
    controls_.ShowNotStored(QStringLiteral("The design \"%1\" %2 %3: %4.")
                                .arg(current_.Name(), what, QString::fromStdString(catalogue_.path()), Reason(result)));
}
