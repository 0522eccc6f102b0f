// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CatalogueCommands.h"

#include "catalogue/Tdata.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignView.h"
#include "platform/Ansi.h"
#include "platform/UserError.h"

#include <algorithm>

CatalogueCommands::CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignView& view)
    : catalogue_(catalogue), current_(currentBoard), view_(view)
{
}

// The reason open() gives for a catalogue that stays closed is kept in closedBecause_, because
// tellStanding() needs it now and reason() needs it for each later command that fails on the
// closed catalogue.
void CatalogueCommands::startUp()
{
    closedBecause_ = DesignCatalogue::open(catalogue_, OpenMode::ReadWrite);
    tellNotice();
    tellStanding();
}

void CatalogueCommands::tellStanding()
{
    const DesignCatalogue::Standing standing = DesignCatalogue::standing(catalogue_, closedBecause_);
    view_.showStanding(standing.caption, standing.line);
}

// A failed close is thrown as a UserError, not shown through the view, so the caller has to be
// ready to catch it.
void CatalogueCommands::shutDown()
{
    if (const TdataResult closed = catalogue_.close(); !closed.ok())
        throw UserError(DesignCatalogue::fileError(closed));
}

void CatalogueCommands::tellNotice()
{
    if (const QString text = DesignCatalogue::notice(catalogue_); !text.isEmpty())
        view_.showNotice(text);
}

// Called at the start of each change to the catalogue. It does nothing unless another copy held
// the write access when last looked at. Otherwise it tries again, which may open the catalogue
// anew, so entry numbers found before this call must be looked up again after it.
void CatalogueCommands::claimWriteAccess()
{
    if (catalogue_.writeAccess().status != TdataResult::HeldByAnotherCopy)
        return;
    // An empty answer leaves the earlier reason in place; reason() consults it only while the
    // status is Closed.
    if (const QString closed = DesignCatalogue::claimWriteAccess(catalogue_); !closed.isEmpty())
        closedBecause_ = closed;
    if (catalogue_.isOpen() && catalogue_.writeAccess().status != TdataResult::HeldByAnotherCopy)
        tellNotice(); // opened anew
    tellStanding();
}

// Works on a copy, so that current_ keeps its old positions until the catalogue has accepted the
// new ones.
BoardRecord CatalogueCommands::withSliders() const
{
    BoardRecord design = current_;
    design.SetPositions(view_.sliderPositions());
    return design;
}

QString CatalogueCommands::nameOf(const BoardRecord& design) const
{
    return design.Name().isEmpty() ? QStringLiteral("The design shown")
                                   : QStringLiteral("The design \"%1\"").arg(design.Name());
}

bool CatalogueCommands::add()
{
    claimWriteAccess();
    return storeAsNew(withSliders());
}

// Names the design after the catalogue's count and tries the following
// numbers while the name is taken. The design shown takes the name only
// once it is stored under it.
bool CatalogueCommands::storeAsNew(BoardRecord design)
{
    // With 12 designs stored the first try is "Board nr 12", then "Board nr 13" and so on. The
    // fixed part takes 9 of the 20 characters, leaving 11 for the number, so the digits that tell
    // the tries apart are not cut off. Any result other than NameTaken ends the loop.
    for (int k = 0;; ++k) {
        design.SetName("Board nr " + QString::number(catalogue_.Count() + k));
        const TdataResult stored = catalogue_.insert(design.data());
        if (stored.status == TdataResult::NameTaken)
            continue;
        // Saying nothing here would let the user believe the design is kept.
        if (!stored.ok()) {
            // The message names the design as the user knows it, not by the generated name it
            // failed to get.
            showFailure(nameOf(current_), QStringLiteral("was not stored in"), stored);
            return false;
        }
        current_ = design;
        return true;
    }
}

// Overwrites the entry that has the shown design's name. When there is none, the design goes in as
// a new entry under a generated name, and a closed catalogue is then reported by the failing
// insert.
bool CatalogueCommands::save()
{
    claimWriteAccess();
    const BoardRecord design = withSliders();
    const int32_t index = catalogue_.Find(design.Key());
    if (index < 0)
        return storeAsNew(design);
    const TdataResult stored = catalogue_.replace(index, design.data());
    if (!stored.ok()) {
        showFailure(nameOf(design), QStringLiteral("was not stored in"), stored);
        return false;
    }
    current_ = design;
    return true;
}

std::optional<BoardRecord> CatalogueCommands::deleteDesign()
{
    return remove(current_);
}

// Deletes the entry that has the name in `naming`; the rest of that record is not compared. The
// record returned is the one the catalogue held, ready for restore(), and the design on screen
// stays as it is.
std::optional<BoardRecord> CatalogueCommands::remove(const BoardRecord& naming)
{
    claimWriteAccess();
    const int32_t index = catalogue_.Find(naming.Key());
    if (index < 0) {
        // A missing entry has two causes that need different messages: the catalogue is closed, or
        // the name is not in it.
        if (!catalogue_.isOpen())
            showFailure(nameOf(naming), QStringLiteral("was not deleted from"),
                        TdataResult::failed(TdataResult::Closed));
        else
            view_.showNotStored(QStringLiteral("%1 is not stored in %2, so there is nothing to delete.")
                                    .arg(nameOf(naming), DesignCatalogue::pathText(catalogue_.path())));
        return std::nullopt;
    }
    // Kept for undo: what the catalogue holds may differ from the sliders.
    BoardRecord stored;
    // Reading comes before deleting: if the read fails it throws, and the entry is still there.
    readStored(index, stored);
    const TdataResult deleted = catalogue_.remove(index);
    if (!deleted.ok()) {
        showFailure(nameOf(naming), QStringLiteral("was not deleted from"), deleted);
        return std::nullopt;
    }
    return stored;
}

// Inserts and never replaces, so a name taken since the deletion makes this fail with a message.
// Neither current_ nor the sliders change.
bool CatalogueCommands::restore(const BoardRecord& record)
{
    claimWriteAccess();
    const TdataResult stored = catalogue_.insert(record.data());
    if (!stored.ok())
        showFailure(nameOf(record), QStringLiteral("was not put back into"), stored);
    return stored.ok();
}

// Button 0 goes forward and any other value goes back. At the end of the catalogue nothing changes
// and the result is false.
bool CatalogueCommands::browse(int button)
{
    const bool moved = button == 0 ? catalogue_.Next() : catalogue_.Prior();
    if (!moved)
        return false;
    readStored(catalogue_.curr_index(), current_);
    setSliders(current_.Positions());
    showDescription();
    return true;
}

QString CatalogueCommands::nameRules()
{
    return QStringLiteral("A name has 1 to %1 characters. The catalogue stores letters, digits, spaces and the "
                          "signs of Western European languages (Windows-1252): characters outside them, such as "
                          "Greek, Cyrillic, Polish or Czech letters, Chinese characters and emoji, cannot be stored. "
                          "Letter case is kept, but two designs cannot share a name that differs in case only.")
        .arg(BoardRecord::NameCapacity);
}

namespace {

// Each character of `refused` as the user sees it, with its code.
QString NamedCharacters(const QString& refused)
{
    QStringList named;
    // Going by UCS-4 keeps an emoji one character where UTF-16 would give two halves. Codes are
    // padded to four digits: a Greek capital omega, hex 3A9, is shown as U+03A9.
    for (char32_t ch : refused.toUcs4())
        named << QStringLiteral("\"%1\" (U+%2)")
                     .arg(QString::fromUcs4(&ch, 1), QString::number(uint(ch), 16).toUpper().rightJustified(4, '0'));
    return named.join(QStringLiteral(", "));
}

} // namespace

// Returns why the name cannot be used, or an empty text when it can. `self` is the entry being
// renamed, which may keep its own name in another letter case; -1 exempts no entry. Characters
// that cannot be stored are refused before the conversion, so the length is counted on the true
// stored form.
QString CatalogueCommands::nameRefusal(const QString& typed, int32_t self) const
{
    // Spaces around a name are no part of it.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("A design needs a name of 1 to %1 characters.").arg(BoardRecord::NameCapacity);
    if (const QString refused = ansi::unencodable(name); !refused.isEmpty())
        return QStringLiteral("The catalogue cannot store %1 in a name.").arg(NamedCharacters(refused));
    // board --list sets a tab between a name and its description.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A name cannot hold a tab, a line break or another control character.");
    const std::string key = ansi::fromQString(name);
    if (key.size() > size_t(BoardRecord::NameCapacity))
        return QStringLiteral("\"%1\" has %2 characters; a name has at most %3.")
            .arg(name)
            .arg(key.size())
            .arg(BoardRecord::NameCapacity);
    const int32_t held = catalogue_.keyIndex().find(key);
    // Renaming entry 4 from "Alpha" to "ALPHA" finds entry 4 itself and is allowed; finding any
    // other entry is a clash.
    if (held >= 0 && held != self)
        return QStringLiteral("A design named \"%1\" is already stored; names that differ only in letter case "
                              "count as the same.")
            .arg(ansi::toQString(catalogue_.keyIndex().keyAt(held)));
    return {};
}

// Asks until the name is acceptable or the user cancels. `name` is a copy that the dialog writes
// to, so a refused text is there to be corrected. An empty result can only mean Cancel, since
// nameRefusal() rejects names that are blank.
QString CatalogueCommands::askName(const QString& title, QString name, int32_t self)
{
    for (;;) {
        if (!view_.editName(title, nameRules(), name))
            return {};
        const QString refused = nameRefusal(name, self);
        if (refused.isEmpty())
            return name.trimmed();
        view_.showNotStored(refused + QStringLiteral(" Change the name and press Ok again, or Cancel."));
    }
}

bool CatalogueCommands::addAs()
{
    const QString name = askName(QStringLiteral("Add as"), current_.Name(), -1);
    if (name.isEmpty())
        return false;
    // The name was checked before this call; if the catalogue is opened anew here and the name
    // proves taken, the insert below reports it.
    claimWriteAccess();
    BoardRecord design = withSliders();
    design.SetName(name);
    const TdataResult stored = catalogue_.insert(design.data());
    if (!stored.ok()) {
        showFailure(QStringLiteral("The design \"%1\"").arg(name), QStringLiteral("was not stored in"), stored);
        return false;
    }
    current_ = design;
    return true;
}

// Returns the former name, which renameStored() needs to turn the change round, or nothing if no
// rename took place.
std::optional<QString> CatalogueCommands::rename()
{
    const int32_t self = catalogue_.keyIndex().find(current_.Key());
    if (current_.Name().isEmpty() || self < 0) {
        view_.showNotStored(QStringLiteral("%1 is not stored in %2, so it has no name to change: store it with "
                                           "Add, Save or Add as.")
                                .arg(nameOf(current_), DesignCatalogue::pathText(catalogue_.path())));
        return std::nullopt;
    }
    const QString before = current_.Name();
    const QString name = askName(QStringLiteral("Rename"), before, self);
    // This comparison heeds letter case, so a change of case only still goes through to the
    // catalogue.
    if (name.isEmpty() || name == before || !renameStored(before, name))
        return std::nullopt;
    return before;
}

// Takes names and not an entry number, because claimWriteAccess() may open the catalogue anew and
// leave an earlier number pointing elsewhere.
bool CatalogueCommands::renameStored(const QString& from, const QString& to)
{
    claimWriteAccess();
    // A blank record serves to turn the text into a key, encoded and cut just as a stored name is.
    BoardRecord naming;
    naming.SetName(from);
    const int32_t index = catalogue_.keyIndex().find(naming.Key());
    BoardRecord record;
    if (index < 0 || !catalogue_.look(index, record.data()).ok()) {
        view_.showNotStored(QStringLiteral("The design \"%1\" is not stored in %2, so it was not renamed.")
                                .arg(from, DesignCatalogue::pathText(catalogue_.path())));
        return false;
    }
    // Only the name changes in the record just read from the catalogue, so slider moves or
    // descriptions not yet saved are not stored along with it.
    record.SetName(to);
    const TdataResult stored = catalogue_.rename(index, record.data());
    if (!stored.ok()) {
        showFailure(QStringLiteral("The design \"%1\"").arg(from), QStringLiteral("was not renamed in"), stored);
        return false;
    }
    // The design shown follows the rename only if it bears the old name, and it keeps its unsaved
    // changes.
    if (current_.Key() == naming.Key())
        current_.SetName(to);
    return true;
}

// Unlike browse(), a failed read gives false instead of an exception, and the design shown stays
// whole because the record is read aside first.
bool CatalogueCommands::browseTo(int32_t entry)
{
    BoardRecord record;
    if (!catalogue_.read(entry, record.data()).ok())
        return false;
    current_ = record;
    setSliders(current_.Positions());
    showDescription();
    return true;
}

std::optional<BoardRecord> CatalogueCommands::storedAt(int32_t entry) const
{
    BoardRecord record;
    if (!catalogue_.look(entry, record.data()).ok())
        return std::nullopt;
    return record;
}

// The entry number serves only to learn the name; remove() looks that up again once write access
// has been claimed.
std::optional<BoardRecord> CatalogueCommands::deleteEntry(int32_t entry)
{
    BoardRecord naming;
    if (!catalogue_.look(entry, naming.data()).ok())
        return std::nullopt;
    return remove(naming);
}

// `positions` is separate from the record because the sliders to show may differ from those stored
// in it. Only the record's name matters to the search, and a design that is not stored is shown
// all the same.
void CatalogueCommands::show(const BoardRecord& record, const Sliders& positions)
{
    // The arrows go on from a stored design, as after browsing to it.
    catalogue_.Find(record.Key());
    current_ = record;
    setSliders(positions);
    showDescription();
}

// A slider design's sliders move with its own shape drawn; a station
// outline is shown once its nearest slider shape is in place.
void CatalogueCommands::setSliders(const Sliders& positions)
{
    if (!positions.Stations)
        view_.showStations(std::nullopt);
    const std::array<int32_t, 7> inOrder = TrackBarOrder(positions);
    for (int trackBar = 1; trackBar <= 7; ++trackBar)
        view_.setSliderPosition(trackBar, inOrder[trackBar - 1]);
    // The tail's controls only where the tail differs: between designs with
    // their ends together only the seven track bars move. The values go
    // first, so that the ends come apart with the tail already shaped.
    const Sliders target = Normalized(positions);
    // Both sides are normalized so that equal tails compare equal however they were given. With
    // the ends together in the target, only setEndsApart(false) is sent and the tail's values are
    // left out.
    if (Normalized(view_.sliderPositions()).Tail != target.Tail) {
        if (target.Tail.Apart)
            for (int control = TailWidthSlider; control <= WidePointSlider; ++control)
                view_.setSliderPosition(control, ControlPosition(target, control));
        view_.setEndsApart(target.Tail.Apart);
    }
    if (positions.Stations)
        view_.showStations(positions.Stations);
}

// The dialog opens again, with what was typed, until every character can
// be stored: the catalogue would keep a '?' for each of the others.
bool CatalogueCommands::describe()
{
    // The lines live outside the loop, so each new round of the dialog starts from what was typed.
    // Only current_ is changed at the end; the catalogue gets the text with the next store.
    std::array<QString, 4> lines = current_.Descriptions();
    for (;;) {
        if (!view_.editDescription(lines))
            return false;
        const QString refused = ansi::unencodable(lines[0] + lines[1] + lines[2] + lines[3]);
        if (refused.isEmpty())
            break;
        view_.showNotStored(QStringLiteral("The description was not changed: the catalogue cannot store %1. "
                                           "Change or remove them and press Ok again, or press Close to keep "
                                           "the description as it was.")
                                .arg(NamedCharacters(refused)));
    }
    setDescription(lines);
    return true;
}

void CatalogueCommands::setDescription(const std::array<QString, 4>& lines)
{
    // Longer lines are cut to 40 characters. The characters themselves are not checked here, which
    // is why describe() does so before calling.
    for (int i = 0; i < 4; ++i)
        current_.SetDescription(i, lines[i].left(BoardRecord::DescriptionCapacity));
    showDescription();
}

void CatalogueCommands::showDescription()
{
    // The text is taken back from the record, so the view shows it as cut and encoded for storage.
    view_.showDescription(current_.Descriptions());
}

// Throws a UserError when the read fails, leaving `record` untouched.
void CatalogueCommands::readStored(int32_t index, BoardRecord& record)
{
    // Read aside: a read cut short must not leave the design shown half
    // overwritten.
    BoardRecord read;
    if (const TdataResult result = catalogue_.read(index, read.data()); !result.ok())
        throw UserError(DesignCatalogue::fileError(result));
    record = read;
}

// For a closed catalogue the reason found when opening it says more than the bare status, so it is
// preferred; other failures are explained from the result itself.
QString CatalogueCommands::reason(const TdataResult& result) const
{
    if (result.status == TdataResult::Closed && !closedBecause_.isEmpty())
        return closedBecause_;
    return DesignCatalogue::reason(catalogue_, result);
}

void CatalogueCommands::showFailure(const QString& naming, const QString& what, const TdataResult& result)
{
    // All four texts go into one arg() call, which replaces them in a single pass; a design name
    // containing "%3" therefore stays as it is.
    view_.showNotStored(QStringLiteral("%1 %2 %3: %4.")
                            .arg(naming, what, DesignCatalogue::pathText(catalogue_.path()), reason(result)));
}
