#include "catalogue/CatalogueCommands.h"

#include "catalogue/Tdata.h"

#include <cstring>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CatalogueCommands::CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignControls& controls)
    : catalogue_(catalogue), current_(currentBoard), controls_(controls)
{
}

void CatalogueCommands::StartUp()
{
    catalogue_.setDataSize(BoardRecord::Size);
    catalogue_.setKeySize(BoardRecord::NameCapacity + 1);
    if (!catalogue_.Open()) {
        const StoreResult& why = catalogue_.openResult();
        closedBecause_ = why.status == StoreResult::IoError
                             ? QStringLiteral("it could not be opened (%1)").arg(SystemReason(why.error))
                             : Reason(why);
        return;
    }
    // A file's own header decides its record size. Records of another size
    // or key place are not designs: reading one into the current design
    // would run past its 268 bytes, and writing one would cut it short.
    // Open wrote nothing to the file, and Close writes nothing either.
    if (catalogue_.DataSize() != BoardRecord::Size || catalogue_.keyPos() != 0) {
        closedBecause_ = QStringLiteral("it holds records of %1 bytes, not board designs").arg(catalogue_.DataSize());
        catalogue_.Close();
    }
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
    std::array<QString, 4> lines;
    for (int i = 0; i < 4; ++i)
        lines[i] = current_.Description(i);
    if (!controls_.EditDescription(lines))
        return;
    for (int i = 0; i < 4; ++i)
        current_.SetDescription(i, lines[i].left(BoardRecord::DescriptionCapacity));
    ShowDescription();
}

void CatalogueCommands::ShowDescription()
{
    std::array<QString, 4> lines;
    for (int i = 0; i < 4; ++i)
        lines[i] = current_.Description(i);
    controls_.ShowDescription(lines);
}

QString CatalogueCommands::Reason(const StoreResult& result) const
{
    switch (result.status) {
    case StoreResult::Closed:
        return closedBecause_.isEmpty() ? QStringLiteral("the catalogue is not open") : closedBecause_;
    case StoreResult::NotACatalogue:
        return QStringLiteral("it is not a catalogue file this program can read, and was left as it was");
    case StoreResult::HeldByAnotherCopy:
        return QStringLiteral("another running copy of the program holds the catalogue; here it can only be browsed");
    case StoreResult::NoWriteAccess:
        return QStringLiteral("the file is read-only here; its designs can only be browsed");
    case StoreResult::TooLarge:
        return QStringLiteral("the catalogue file has reached the largest size its format allows");
    case StoreResult::IoError:
        return QStringLiteral("it could not be written (%1)").arg(SystemReason(result.error));
    default:
        return QStringLiteral("the catalogue refused it");
    }
}

void CatalogueCommands::ShowFailure(const QString& what, const StoreResult& result)
{
    controls_.ShowNotStored(QStringLiteral("The design \"%1\" %2 %3: %4.")
                                .arg(current_.Name(), what, QString::fromStdString(catalogue_.path()), Reason(result)));
}
