#include "catalogue/CatalogueCommands.h"

#include "catalogue/Tdata.h"

#include <cstring>

CatalogueCommands::CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignControls& controls)
    : catalogue_(catalogue), current_(currentBoard), controls_(controls)
{
}

void CatalogueCommands::StartUp()
{
    catalogue_.setDataSize(BoardRecord::Size);
    catalogue_.setKeySize(BoardRecord::NameCapacity + 1);
    catalogue_.Open();
    // A file's own header decides its record size. Records of another size
    // or key place are not designs: reading one into the current design
    // would run past its 268 bytes, and writing one would cut it short.
    if (catalogue_.isOpen() && (catalogue_.DataSize() != BoardRecord::Size || catalogue_.keyPos() != 0)) {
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
        const bool taken = catalogue_.isOpen() && catalogue_.Find(current_.Key()) >= 0;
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
    const Sliders p = current_.Positions();
    const int32_t positions[] = {p.SideBezier, p.SideRadius, p.LengthExtra, p.ZoomPan,
                                 p.EndBezier,  p.EndRadius,  p.WidthExtra};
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
    const QString path = QString::fromStdString(catalogue_.path());
    const int error = catalogue_.lastError();
    const QString why = error != 0                  ? QString::fromLocal8Bit(std::strerror(error))
                        : !closedBecause_.isEmpty() ? closedBecause_
                                                    : QStringLiteral("the catalogue file is not open");
    return QStringLiteral("The design \"%1\" was not stored in %2: %3.").arg(current_.Name(), path, why);
}
