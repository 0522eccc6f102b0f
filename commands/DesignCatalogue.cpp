// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignCatalogue.h"

#include "catalogue/Tdata.h"
#include "platform/Ansi.h"
#include "platform/SystemReason.h"
#include "platform/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <stdexcept>

// Opens a file as a catalogue of board designs, looks designs up by name and turns the catalogue's
// results into words for the user. A caller sets path and key rules with setUp, then goes through
// open or openForReading, which set the record sizes and close a file whose records are not
// designs. These two return an empty text on success and otherwise the reason. Nothing is stored
// here: the catalogue object carries its write access and journal report, from which standing,
// notice and reason build their messages.
QString DesignCatalogue::pathText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string DesignCatalogue::defaultPath()
{
    return Tdata::pathOf(DefaultFilename);
}

std::string DesignCatalogue::pathOf(const QString& path)
{
    const QString extension = QStringLiteral(".TDA");
    // Cleaning comes first, so the name test sees the path without redundant separators or dots. A
    // file named just ".TDA" is refused too, since nothing would be left as its name.
    const QFileInfo file(QDir::cleanPath(path));
    // Open took a Filename and added the extension as it stands, in
    // capitals: a catalogue's name ends in it.
    if (!file.fileName().endsWith(extension) || file.fileName() == extension)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" names no catalogue: a catalogue's file name ends in .TDA, in capitals")
                .arg(path)
                .toStdString());
    // QFileInfo gives "." as the directory of a bare name, so "x.TDA" becomes "./x.TDA". The root
    // directory already ends in a slash, so "/x.TDA" does not get a second one.
    QString directory = file.path();
    if (!directory.endsWith('/'))
        directory += '/';
    return QFile::encodeName(directory + file.fileName()).toStdString();
}

// Must run before open or openForReading, which take no path and rely on the one set here. Key
// place 0 is also what keepOnlyDesigns demands of the opened file.
void DesignCatalogue::setUp(Tdata& catalogue, const std::string& path)
{
    catalogue.setDupkeys(dupError);
    catalogue.setKeyPos(0);
    catalogue.setPath(path);
}

namespace {

// A file's own header decides its record size. Records of another size or
// key place are not designs: reading one into a design would run past its
// 268 bytes, and writing one would cut it short. Closes such a file, which
// Open wrote nothing to and Close writes nothing either; says why.
QString keepOnlyDesigns(Tdata& catalogue)
{
    // Works only after a successful Open, when the size and key place are those of the file's
    // header and no longer the ones asked for.
    if (catalogue.DataSize() == BoardRecord::Size && catalogue.keyPos() == 0)
        return {};
    // The text is built before the close, while the catalogue still reports the size found in the
    // file.
    const QString why = QStringLiteral("it holds records of %1 bytes, not board designs").arg(catalogue.DataSize());
    // A failed close is thrown as a UserError, not returned, so open, openForReading and
    // claimWriteAccess can throw as well as return a reason.
    if (const TdataResult closed = catalogue.close(); !closed.ok())
        throw UserError(DesignCatalogue::fileError(closed));
    return why;
}

QString folderOf(const std::string& path)
{
    return QFileInfo(DesignCatalogue::pathText(path)).absolutePath();
}

// The journal's name, the catalogue's and a suffix, is more than a folder
// can hold: no store could keep one.
bool journalNameTooLong(const std::string& path)
{
    // An empty path gives an empty list, hence the size test before files[1] is read. The limit
    // counts bytes of the encoded name, not characters: a letter that takes two bytes in UTF-8
    // counts twice.
    const QStringList files = DesignCatalogue::files(path);
    return files.size() == 2 && QFile::encodeName(QFileInfo(files[1]).fileName()).size() > NAME_MAX;
}

QString journalNameRefusal(const std::string& path)
{
    return QStringLiteral("the name %1 is too long to keep its rollback journal beside it, so no design can be "
                          "stored safely; give the file a shorter name")
        .arg(QFileInfo(DesignCatalogue::pathText(path)).fileName());
}

// What could not be done with what lay at the journal's place, and what the
// user can do about it.
QString journalTrouble(const JournalReport& report, const std::string& cataloguePath)
{
    // Tested first because neither remedy below would help here: only a shorter catalogue name
    // does. ENAMETOOLONG with a journal name that fits, as from an overlong path, goes on to the
    // general wording.
    if (report.error == ENAMETOOLONG && journalNameTooLong(cataloguePath))
        return journalNameRefusal(cataloguePath);
    const QString journal = DesignCatalogue::pathText(report.path);
    const QString cause = systemReason(report.error);
    // Removing or renaming a file needs write permission on its folder, not on the file itself, so
    // these three errors point the user to the folder.
    const bool folderRefuses = report.error == EACCES || report.error == EROFS || report.error == EPERM;
    const QString remedy =
        folderRefuses
            ? QStringLiteral("make the folder %1 writable, then start the program again").arg(folderOf(report.path))
            : QStringLiteral("start the program again once that is mended");
    // The texts have no full stop at the end, because callers put them after "browse only: " or
    // inside a sentence of their own. Each is filled by one arg call with all its values, so a
    // "%2" within a file name is not taken for a placeholder.
    switch (report.found) {
    case catalogue::JournalFinding::Fits:
        return QStringLiteral("the rollback journal %1 of an interrupted change could not be finished (%2); the "
                              "designs are shown as they were before that change; %3")
            .arg(journal, cause, remedy);
    case catalogue::JournalFinding::CutShort:
        return QStringLiteral("the rollback journal %1, left unfinished by an interrupted change, could not be "
                              "removed (%2); %3")
            .arg(journal, cause, remedy);
    // Has a remedy of its own and leaves out the shared one: the trouble is reading the journal,
    // which a writable folder would not cure.
    case catalogue::JournalFinding::Unreadable:
        return QStringLiteral("its rollback journal %1 could not be read (%2); make it readable or move it away, "
                              "then start the program again")
            .arg(journal, cause);
    default:
        return QStringLiteral("%1, which is no rollback journal of this catalogue, could not be moved out of the "
                              "way (%2); %3")
            .arg(journal, cause, remedy);
    }
}

// The record and key sizes of a design, then Open in `mode`.
TdataResult openDesigns(Tdata& catalogue, OpenMode mode)
{
    // Both sizes have to be set before Open. The key is one byte longer than NameCapacity, the
    // longest encoded name that find accepts.
    catalogue.setDataSize(BoardRecord::Size);
    catalogue.setKeySize(BoardRecord::NameCapacity + 1);
    return catalogue.open(mode);
}

// Why Open failed.
QString openFailure(const Tdata& catalogue, const TdataResult& why)
{
    // IoError is worded here because reason() speaks of a file that could not be written, which
    // would mislead when Open failed.
    return why.status == TdataResult::IoError
               ? QStringLiteral("it could not be opened (%1)").arg(systemReason(why.error))
               : DesignCatalogue::reason(catalogue, why);
}

} // namespace

QString DesignCatalogue::open(Tdata& catalogue, OpenMode mode)
{
    const TdataResult result = openDesigns(catalogue, mode);
    if (!result.ok())
        return openFailure(catalogue, result);
    return keepOnlyDesigns(catalogue);
}

QString DesignCatalogue::openForReading(Tdata& catalogue, const QString& missing)
{
    const TdataResult result = openDesigns(catalogue, OpenMode::ReadOnly);
    // A file that does not exist is told apart before the general failure, so the caller's own
    // sentence is returned unchanged, without the "was not read" frame.
    if (result.status == TdataResult::IoError && result.error == ENOENT)
        return missing;
    // Either branch leaves the reason in closedBecause: a file that opened may still hold other
    // records, and one that did not open has its failure. An empty text means that designs can be
    // read, and only then is the journal looked at.
    if (const QString closedBecause = result.ok() ? keepOnlyDesigns(catalogue) : openFailure(catalogue, result);
        !closedBecause.isEmpty())
        return notRead(catalogue, closedBecause);
    // What the rollback of a journal that cannot be read would leave is not
    // known; the window, which writes, deals with it.
    const JournalReport& journal = catalogue.journalReport();
    // Here a reason is returned although the catalogue is still open, so a caller must go by the
    // text and not by isOpen().
    if (journal.found == catalogue::JournalFinding::Unreadable)
        return notRead(catalogue, QStringLiteral("its rollback journal %1 could not be read (%2); start the program "
                                                 "once to put the catalogue in order")
                                      .arg(pathText(journal.path), systemReason(journal.error)));
    return {};
}

QString DesignCatalogue::claimWriteAccess(Tdata& catalogue)
{
    // A claim that fails but leaves the catalogue open returns an empty text, as browsing can go
    // on. An empty result therefore does not mean that write access was gained; it only means that
    // the catalogue was not closed.
    if (const TdataResult claimed = catalogue.claimWriteAccess(); !claimed.ok())
        return catalogue.isOpen() ? QString() : openFailure(catalogue, claimed);
    // Checked again after a successful claim, since the file now at the path need not be the one
    // that was browsed before.
    return keepOnlyDesigns(catalogue);
}

QString DesignCatalogue::reason(const Tdata& catalogue, const TdataResult& result)
{
    // Each text is a clause starting in lower case without a full stop, so that it can follow a
    // colon or stand inside a longer sentence. A new status without a case of its own gets the
    // general refusal at the end.
    switch (result.status) {
    case TdataResult::Closed:
        return QStringLiteral("the catalogue is not open");
    case TdataResult::NotACatalogue:
        return QStringLiteral("it is not a catalogue file this program can read, and was left as it was");
    case TdataResult::HeldByAnotherCopy:
        return QStringLiteral("another running copy of the program holds the catalogue; here it can only be browsed");
    case TdataResult::NoWriteAccess:
        return QStringLiteral("the file is read-only here; its designs can only be browsed");
    case TdataResult::SecondName:
        return QStringLiteral("the catalogue file has another name as well (a hard link), through which its rollback "
                              "journal would not be found; here it can only be browsed. To store designs in it, "
                              "remove the other name, or make the other a copy of its own");
    case TdataResult::OpenedForReading:
        return QStringLiteral("the catalogue was opened for reading only");
    case TdataResult::JournalInTheWay:
        return QStringLiteral("it can only be browsed: ") + journalTrouble(catalogue.journalReport(), catalogue.path());
    case TdataResult::Replaced:
        return QStringLiteral("the file was replaced or moved away since the program opened it, and what is "
                              "stored here would be lost; start the program again to work on the catalogue now "
                              "at that place");
    case TdataResult::NameShared:
        return QStringLiteral("another design in the catalogue has a name that counts as the same (they differ only "
                              "in letter case or in characters the catalogue's order ignores); rename one of them "
                              "(Rename...) before either is stored again");
    case TdataResult::NameTaken:
        return QStringLiteral("another design in the catalogue has that name now");
    case TdataResult::TooLarge:
        return QStringLiteral("the catalogue file has reached the largest size its format allows");
    case TdataResult::IoError:
        // The same test as in journalTrouble: the system's "name too long" is explained by the
        // journal's name only when that name really exceeds the limit.
        if (result.error == ENAMETOOLONG && journalNameTooLong(catalogue.path()))
            return journalNameRefusal(catalogue.path());
        return QStringLiteral("it could not be written (%1)").arg(systemReason(result.error));
    default:
        return QStringLiteral("the catalogue refused it");
    }
}

DesignCatalogue::Standing DesignCatalogue::standing(const Tdata& catalogue, const QString& closedBecause)
{
    const QString name = QFileInfo(pathText(catalogue.path())).fileName();
    // Comes before the checks on writing, because a closed catalogue can be neither browsed nor
    // stored in. Both the file name and the reason have a substitute text, so the sentence stays
    // whole when either is empty.
    if (!catalogue.isOpen())
        return {QStringLiteral("no catalogue"),
                QStringLiteral("no catalogue: %1 %2; designs can be drawn and printed, not stored or browsed; "
                               "move it out of the way, or start the program in another folder")
                    .arg(name.isEmpty() ? QStringLiteral("the catalogue") : name,
                         closedBecause.isEmpty() ? QStringLiteral("could not be opened") : closedBecause)};
    const auto browseOnly = [](const QString& why) { return Standing{QStringLiteral("browse only"), why}; };
    // Asked before the write access, so a catalogue whose journal could not be named shows as
    // browse only even where writeAccess() is Done.
    if (journalNameTooLong(catalogue.path()))
        return browseOnly(QStringLiteral("browse only: ") + journalNameRefusal(catalogue.path()));
    // The cases listed get a line with advice suited to the whole session; the others, such as
    // SecondName, reuse the clause from reason().
    switch (catalogue.writeAccess().status) {
    case TdataResult::Done:
        break;
    case TdataResult::HeldByAnotherCopy:
        return browseOnly(QStringLiteral("browse only: another copy of the program holds %1; once it is closed, "
                                         "the next store here takes the catalogue over")
                              .arg(name));
    case TdataResult::NoWriteAccess:
        return browseOnly(QStringLiteral("browse only: %1 is read-only here (the file or its disk); to store "
                                         "designs, copy it to a folder you can write and start the program there")
                              .arg(name));
    case TdataResult::JournalInTheWay:
        return browseOnly(QStringLiteral("browse only: ") +
                          journalTrouble(catalogue.journalReport(), catalogue.path()));
    default:
        return browseOnly(QStringLiteral("browse only: ") + reason(catalogue, catalogue.writeAccess()));
    }
    // Reached only with write access Done and a journal name that fits; the empty caption and line
    // mean that designs can be stored.
    return {};
}

QString DesignCatalogue::notice(const Tdata& catalogue)
{
    const JournalReport& report = catalogue.journalReport();
    const QString file = pathText(catalogue.path());
    const QString journal = pathText(report.path);
    const QString aside = pathText(report.asidePath);
    // A failure is reported whatever was found at the journal's place, since journalTrouble picks
    // its words by the finding itself.
    if (report.action == JournalReport::Failed)
        return QStringLiteral("The catalogue %1 can only be browsed: %2.")
            .arg(file, journalTrouble(report, catalogue.path()));
    // Any action other than Failed and SetAside, such as having had nothing to do, gives the user
    // no message.
    if (report.action != JournalReport::SetAside)
        return {};
    // The journal was renamed in each of these cases, so each text names the new place, for the
    // user to find the file again.
    switch (report.found) {
    case catalogue::JournalFinding::NotForThisFile:
        return QStringLiteral("The rollback journal %1 was not written for the catalogue %2 as it is now (it may have "
                              "come with a restored backup, or from another catalogue). It was not applied: it "
                              "was renamed to %3, and the catalogue was opened as it is. If it belongs with "
                              "another copy of the catalogue, put it back beside that copy; else delete it.")
            .arg(journal, file, aside);
    case catalogue::JournalFinding::NotAFile:
        return QStringLiteral("%1, the place of the rollback journal of the catalogue %2, held no file (a FIFO, a "
                              "device or a folder). It was not read: it was renamed to %3, and the catalogue was "
                              "opened as it is.")
            .arg(journal, file, aside);
    default:
        return QStringLiteral("The file %1 beside the catalogue %2 is not a rollback journal this program wrote. It "
                              "was not applied: it was renamed to %3, and the catalogue was opened as it is.")
            .arg(journal, file, aside);
    }
}

std::optional<BoardRecord> DesignCatalogue::find(Tdata& catalogue, const QString& name)
{
    // A name the record's field cannot hold is no stored name: cutting it
    // to fit, or writing '?' for a character the catalogue cannot store,
    // could find another design.
    if (name.isEmpty() || !ansi::unencodable(name).isEmpty() ||
        ansi::fromQString(name).size() > size_t(BoardRecord::NameCapacity))
        return std::nullopt;
    // A negative index means that no record has this name, which is an ordinary answer and not an
    // error.
    const int32_t index = catalogue.Find(ansi::fromQString(name));
    if (index < 0)
        return std::nullopt;
    BoardRecord design;
    // The record is read straight into the design's own bytes, so the catalogue must have passed
    // keepOnlyDesigns. A failed read throws instead of returning none, which keeps a damaged
    // record from looking like a missing name.
    if (const TdataResult read = catalogue.read(index, design.data()); !read.ok())
        throw UserError(notRead(catalogue, fileError(read)));
    return design;
}

QStringList DesignCatalogue::files(const std::string& path)
{
    // Without a path there is no journal name to derive. Otherwise the order is fixed, catalogue
    // first and journal second, and journalNameTooLong relies on it.
    if (path.empty())
        return {};
    return {pathText(path), pathText(catalogue::RollbackJournal::pathFor(catalogue::FileSystem::posix(), path))};
}

QString DesignCatalogue::notRead(const Tdata& catalogue, const QString& why)
{
    return QStringLiteral("The catalogue %1 was not read: %2.").arg(pathText(catalogue.path()), why);
}

QString DesignCatalogue::fileError(const TdataResult& failed)
{
    return QString::fromStdString(failed.message);
}
