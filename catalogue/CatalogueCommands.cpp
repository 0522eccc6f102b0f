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
        // Without a system error, the file is there but its header is not one
        // this program can use; it is left as it was.
        closedBecause_ = catalogue_.lastError() != 0
                             ? QStringLiteral("it could not be opened (%1)").arg(SystemReason(catalogue_.lastError()))
                             : QStringLiteral("it is not a catalogue file this program can read");
        return;
    }
    // A file's own header decides its record size. Records of another size
    // or key place are not designs: reading one into the current design
    // would run past its 268 bytes, and writing one would cut it short.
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
        if (catalogue_.Add(current_.data()) >= 0)
            return;
        // A name that a record left out of the index holds is taken too.
        const std::string key = current_.Key();
        const bool taken = catalogue_.isOpen() && (catalogue_.Find(key) >= 0 || catalogue_.hiddenSlot(key) >= 0);
        if (!taken) {
            // Saying nothing here would let the user believe the design is kept.
            controls_.ShowNotStored(NotStoredReason());
            return;
        }
    }
}

void CatalogueCommands::Save()
{
    TakeSliders();
    const int32_t index = catalogue_.Find(current_.Key());
    if (index >= 0)
        catalogue_.Put(index, current_.data());
    else
        StoreAsNew();
}

void CatalogueCommands::Delete()
{
    const int32_t index = catalogue_.Find(current_.Key());
    if (index >= 0)
        catalogue_.Delete(index);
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

QString CatalogueCommands::NotStoredReason() const
{
    QString why = closedBecause_;
    if (catalogue_.isOpen())
        why = catalogue_.lastError() != 0 ? SystemReason(catalogue_.lastError())
                                          : QStringLiteral("the catalogue refused it");
    return QStringLiteral("The design \"%1\" was not stored in %2: %3.")
        .arg(current_.Name(), QString::fromStdString(catalogue_.path()), why);
}
