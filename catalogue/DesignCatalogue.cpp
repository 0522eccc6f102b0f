#include "catalogue/DesignCatalogue.h"

#include "catalogue/Ansi.h"
#include "catalogue/Tdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <stdexcept>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::string DesignCatalogue::filenameOf(const QString& path)
{
    const QString extension = QStringLiteral(".TDA");
    const QFileInfo file(QDir::cleanPath(path));
    // Open adds the extension as it stands, in capitals; a name without it
    // would open another file than the one named.
    if (!file.fileName().endsWith(extension) || file.fileName() == extension)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" names no catalogue: a catalogue's file name ends in .TDA, in capitals")
                .arg(path)
                .toStdString());
    if (path.contains('\\') || path.contains(':'))
        throw std::invalid_argument(
            QStringLiteral("\"%1\": a catalogue's path cannot hold a backslash or a colon").arg(path).toStdString());
    QString directory = file.path();
    if (!directory.endsWith('/'))
        directory += '/';
    QString filename = directory + file.fileName().chopped(extension.size());
    filename.replace('/', '\\');
    return QFile::encodeName(filename).toStdString();
}

void DesignCatalogue::setUp(Tdata& catalogue, const std::string& filename)
{
    catalogue.setDupkeys(dupError);
    catalogue.setKeyPos(0);
    catalogue.setFilename(filename);
}

QString DesignCatalogue::open(Tdata& catalogue)
{
    catalogue.setDataSize(BoardRecord::Size);
    catalogue.setKeySize(BoardRecord::NameCapacity + 1);
    if (!catalogue.Open()) {
        const StoreResult& why = catalogue.openResult();
        return why.status == StoreResult::IoError
                   ? QStringLiteral("it could not be opened (%1)").arg(systemReason(why.error))
                   : reason(why);
    }
    // A file's own header decides its record size. Records of another size
    // or key place are not designs: reading one into a design would run past
    // its 268 bytes, and writing one would cut it short.
    if (catalogue.DataSize() != BoardRecord::Size || catalogue.keyPos() != 0) {
        const QString why = QStringLiteral("it holds records of %1 bytes, not board designs").arg(catalogue.DataSize());
        catalogue.Close();
        return why;
    }
    return {};
}

QString DesignCatalogue::reason(const StoreResult& result)
{
    switch (result.status) {
    case StoreResult::Closed:
        return QStringLiteral("the catalogue is not open");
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
        return QStringLiteral("it could not be written (%1)").arg(systemReason(result.error));
    default:
        return QStringLiteral("the catalogue refused it");
    }
}

std::optional<BoardRecord> DesignCatalogue::find(Tdata& catalogue, const QString& name)
{
    // A name the record's field cannot hold is no stored name: cutting it
    // to fit could find another design.
    if (name.isEmpty() || ansi::fromQString(name).size() > size_t(BoardRecord::NameCapacity))
        return std::nullopt;
    const int32_t index = catalogue.Find(ansi::fromQString(name));
    BoardRecord design;
    if (index < 0 || !catalogue.Get(index, design.data()))
        return std::nullopt;
    return design;
}
