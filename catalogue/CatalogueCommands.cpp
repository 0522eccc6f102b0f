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
    for (int trackBar = 1; trackBar <= 7; ++trackBar)
        controls_.SetSliderPosition(trackBar, inOrder[trackBar - 1]);
}

bool CatalogueCommands::Describe()
{
    std::array<QString, 4> lines;
    for (int i = 0; i < 4; ++i)
        lines[i] = current_.Description(i);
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
    case StoreResult::NameTaken:
        return QStringLiteral("another design in the catalogue has that name now");
    case StoreResult::TooLarge:
        return QStringLiteral("the catalogue file has reached the largest size its format allows");
    case StoreResult::IoError:
        return QStringLiteral("it could not be written (%1)").arg(SystemReason(result.error));
    default:
        return QStringLiteral("the catalogue refused it");
    }
}

void CatalogueCommands::ShowFailure(const QString& name, const QString& what, const StoreResult& result)
{
    controls_.ShowNotStored(QStringLiteral("The design \"%1\" %2 %3: %4.")
                                .arg(name, what, QString::fromStdString(catalogue_.path()), Reason(result)));
}
