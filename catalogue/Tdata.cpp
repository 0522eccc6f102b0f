// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Tdata.h"

#include "catalogue/FieldReader.h"
#include "catalogue/StoreFormat.h"

#include <algorithm>
#include <cstring>

using catalogue::Change;
using catalogue::File;
using catalogue::FileSystem;
using catalogue::JournalFinding;

namespace {

// What a status means, for the message of a result.
const char* meaning(TdataResult::Status status)
{
    switch (status) {
    case TdataResult::Done:
        return "done";
    case TdataResult::Closed:
        return "the catalogue is not open";
    case TdataResult::NotACatalogue:
        return "not a catalogue file";
    case TdataResult::HeldByAnotherCopy:
        return "held by another running copy";
    case TdataResult::SecondName:
        return "the file has another name (a hard link)";
    case TdataResult::NameShared:
        return "another record's key is equal to this one's";
    case TdataResult::NoWriteAccess:
        return "no write access";
    case TdataResult::NameTaken:
        return "the key is taken";
    case TdataResult::EmptyKey:
        return "an empty key";
    case TdataResult::KeyTooLong:
        return "a key too long";
    case TdataResult::NoSuchIndex:
        return "no such index";
    case TdataResult::TooLarge:
        return "past the largest size of the format";
    case TdataResult::IoError:
        return "I/O error";
    case TdataResult::OpenedForReading:
        return "opened for reading only";
    case TdataResult::JournalInTheWay:
        return "the rollback journal is in the way";
    case TdataResult::Replaced:
        return "the file was replaced";
    }
    return "refused";
}

// Keys reserved up front; a header may claim far more slots than hold keys.
constexpr int64_t kReservedKeys = 1 << 20;

// The name a thing at the journal's place is set aside under.
std::string asideSuffix(JournalFinding::Kind kind)
{
    switch (kind) {
    case JournalFinding::NotForThisFile:
        return ".not-for-this-catalogue";
    case JournalFinding::NotAFile:
        return ".not-a-file";
    default:
        return ".not-a-journal";
    }
}

bool allZero(const uint8_t* bytes, size_t size)
{
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// One bit per slot while Open checks the free chain.
class SlotBits {
public:
    explicit SlotBits(int64_t slots) : words_(size_t((slots + 63) / 64), 0) {}
    bool test(int64_t s) const { return words_[size_t(s >> 6)] >> (s & 63) & 1; }
    void set(int64_t s, bool value)
    {
        const uint64_t bit = uint64_t(1) << (s & 63);
        words_[size_t(s >> 6)] = value ? words_[size_t(s >> 6)] | bit : words_[size_t(s >> 6)] & ~bit;
    }

private:
    std::vector<uint64_t> words_;
};

} // namespace

EInOutError::EInOutError(const TdataResult& result) : std::runtime_error(result.message), ErrorCode(result.error) {}

// The record layout Open loads a file with, and where it came from.
struct Tdata::Layout {
    store::StoreHeader header;
    bool zeroHeader = false; // the caller's sizes: the file's header is all zeros
};

// What loading the slots found.
struct Tdata::Loaded {
    explicit Loaded(const catalogue::Collation& collation) : keys(collation) {}
    catalogue::KeyIndex::Keys keys;
    int64_t slots = 0;
    int32_t occupied = 0; // slots holding a record, indexed or not
    int32_t freeHead = -1;
};

Tdata::Tdata() : Tdata(FileSystem::posix()) {}

Tdata::Tdata(FileSystem& fileSystem, const catalogue::Collation& collation)
    : fs_(&fileSystem), keyList_(collation), hidden_(collation)
{
}

Tdata::~Tdata()
{
    // Never throws; nothing is left to write: every command stored its all.
    if (file_)
        (void)file_->close();
}

void Tdata::setDupkeys(TDuplicates value)
{
    dupkeys_ = value;
    indexDup_ = value;
}

// "I/O error 5 (Input/output error) on ./board2.TDA"; a status without an
// error code by its meaning.
TdataResult Tdata::failure(TdataResult::Status status, int error) const
{
    std::string message = meaning(status);
    if (error != 0)
        message += " " + std::to_string(error) + " (" + std::strerror(error) + ")";
    if (!path_.empty())
        message += " on " + path_;
    return TdataResult::failed(status, error, std::move(message));
}

void Tdata::setFilename(const std::string& value)
{
    filename_ = value;
    path_ = pathOf(value);
}

void Tdata::setPath(const std::string& value)
{
    filename_.clear();
    path_ = value;
}

// ExtractFileDir + "\" + ExtractFileName + ".TDA", with "/" for "\".
std::string Tdata::pathOf(const std::string& filename)
{
    const size_t last = filename.find_last_of("\\:");
    const std::string name = last == std::string::npos ? filename : filename.substr(last + 1);
    if (name.empty())
        return {};
    size_t dirLength = last == std::string::npos ? 0 : last + 1;
    // drop the final backslash unless it follows a drive colon or another backslash
    if (last != std::string::npos && last > 0 && filename[last] == '\\' && filename[last - 1] != '\\' &&
        filename[last - 1] != ':')
        dirLength = last;
    std::string path = filename.substr(0, dirLength) + "\\" + name + ".TDA";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TdataResult Tdata::writeAccess() const
{
    if (!isOpen_ || !file_)
        return failure(TdataResult::Closed);
    if (readOnly_ != TdataResult::Done)
        return failure(readOnly_, readOnly_ == TdataResult::JournalInTheWay ? journalReport_.error : 0);
    if (journal_->unfinished())
        return failure(TdataResult::IoError, EIO);
    // The lock holds the file, not the path: a file renamed over it since
    // Open would be locked by the next copy, and what is stored here lost.
    catalogue::FileId held, named;
    catalogue::FileKind kind = catalogue::FileKind::Missing;
    if (int err = file_->identity(held))
        return failure(TdataResult::IoError, err);
    if (int err = fs_->kindOf(path_, kind, named))
        return failure(TdataResult::IoError, err);
    if (kind != catalogue::FileKind::Regular || named != held)
        return failure(TdataResult::Replaced);
    // A copy that reached the file by another name keeps its journal where
    // this one would not look.
    if (held.names > 1)
        return failure(TdataResult::SecondName);
    return TdataResult::done();
}

TdataResult Tdata::claimWriteAccess()
{
    if (!isOpen_)
        return failure(TdataResult::Closed);
    if (readOnly_ != TdataResult::HeldByAnotherCopy)
        return writeAccess();
    std::unique_ptr<File> file;
    if (int err = fs_->openExisting(path_, FileSystem::Access::ReadWrite, file))
        return failure(TdataResult::IoError, err);
    if (int err = file->tryLock())
        return failure(err == EWOULDBLOCK ? TdataResult::HeldByAnotherCopy : TdataResult::IoError, err);
    const std::string current(currIndex_ >= 0 && currIndex_ < keyList_.size() ? keyList_.keyAt(currIndex_)
                                                                              : std::string_view());
    const std::string key = key_;
    (void)file_->close();
    file_.reset();
    journal_.reset();
    keyList_.clear();
    hidden_.clear();
    isOpen_ = false;
    readOnly_ = TdataResult::Done;
    if (TdataResult opened = openFile(std::move(file)); !opened.ok())
        return opened;
    if (!current.empty())
        currIndex_ = keyList_.find(current); // -1 where it is gone
    key_ = key;
    return writeAccess();
}

// --- Open --------------------------------------------------------------------

TdataResult Tdata::refuse(TdataResult::Status status, int error)
{
    currIndex_ = -1;
    return failure(status, error);
}

TdataResult Tdata::open(OpenMode mode)
{
    if (isOpen_) {
        if (TdataResult closed = close(); !closed.ok())
            return closed;
    }
    isOpen_ = false;
    if (dataSize_ <= 0 || keySize_ <= 0 || path_.empty())
        return failure(TdataResult::Closed);
    journalReport_ = {};
    std::unique_ptr<File> file;
    if (int err = openExisting(mode, file)) {
        if (err == ENOENT && mode == OpenMode::ReadWrite)
            return createFile();
        // A FIFO or a device: no catalogue, and left as it is
        return refuse(err == EINVAL ? TdataResult::NotACatalogue : TdataResult::IoError, err);
    }
    return openFile(std::move(file));
}

// Opens the existing file: only for reading in OpenMode::ReadOnly; else for
// reading and writing under the lock, or for reading only where that cannot
// be had (readOnly_ says why).
int Tdata::openExisting(OpenMode mode, std::unique_ptr<File>& file)
{
    readOnly_ = TdataResult::Done;
    if (mode == OpenMode::ReadOnly) {
        readOnly_ = TdataResult::OpenedForReading;
        return fs_->openExisting(path_, FileSystem::Access::ReadOnly, file);
    }
    int err = fs_->openExisting(path_, FileSystem::Access::ReadWrite, file);
    if (err == EACCES || err == EROFS || err == EPERM) {
        if (fs_->openExisting(path_, FileSystem::Access::ReadOnly, file) != 0)
            return err;
        readOnly_ = TdataResult::NoWriteAccess;
        return 0;
    }
    if (err)
        return err;
    err = file->tryLock();
    if (err == EWOULDBLOCK)
        readOnly_ = TdataResult::HeldByAnotherCopy;
    else if (err && err != ENOLCK && err != EOPNOTSUPP) // a file system without locks: we are the only copy
        return err;
    catalogue::FileId id;
    if (int ierr = file->identity(id))
        return ierr;
    if (id.names > 1 && readOnly_ == TdataResult::Done)
        readOnly_ = TdataResult::SecondName;
    return 0;
}

TdataResult Tdata::createFile()
{
    if (!store::layoutUsable(dataSize_, keySize_, keyPos_))
        return refuse(TdataResult::Closed);
    std::unique_ptr<File> file;
    int err = fs_->createNew(path_, file);
    if (err == EEXIST) { // another copy made it a moment ago
        if (int oerr = openExisting(OpenMode::ReadWrite, file))
            return refuse(TdataResult::IoError, oerr);
        return openFile(std::move(file));
    }
    if (err)
        return refuse(TdataResult::IoError, err);
    readOnly_ = file->tryLock() == EWOULDBLOCK ? TdataResult::HeldByAnotherCopy : TdataResult::Done;
    // A journal beside a file that is gone belongs to no file of ours: it
    // fits no empty file, and is set aside.
    settleJournal(file);
    return startEmpty(std::move(file), true);
}

// A catalogue without records, with the caller's sizes. `makeAnew` writes
// the 500 zero bytes of a new file, where this copy may write.
TdataResult Tdata::startEmpty(std::unique_ptr<File> file, bool makeAnew)
{
    if (makeAnew && readOnly_ == TdataResult::Done) {
        static const uint8_t zeros[store::kHeaderSize] = {};
        if (int err = file->writeAt(0, zeros, sizeof zeros))
            return refuse(TdataResult::IoError, err);
    }
    store::StoreHeader h;
    h.keyPos = keyPos_;
    h.dataSize = dataSize_;
    h.keySize = keySize_;
    Layout layout{h, true};
    adopt(std::move(file), layout, Loaded(keyList_.collation()));
    return TdataResult::done();
}

// What lies at the journal's place is dealt with before the file is read.
// A copy that writes rolls back a journal that fits, removes one cut short
// and sets aside anything else; one that may not write reads the file as
// the rollback would leave it. What cannot be done leaves the file browsed
// only, as the rollback would leave it.
void Tdata::settleJournal(std::unique_ptr<File>& file)
{
    store::StoreHeader callerLayout;
    callerLayout.dataSize = dataSize_;
    callerLayout.keySize = keySize_;
    callerLayout.keyPos = keyPos_;
    auto journal =
        std::make_unique<catalogue::RollbackJournal>(*fs_, catalogue::RollbackJournal::pathFor(*fs_, path()));
    JournalFinding found = journal->find(*file, callerLayout);
    // The version before this one kept its journal beside the path it was
    // given: through a symbolic link, beside the link. Only such a journal
    // is taken from there.
    if (const std::string given = path() + "-journal"; found.kind == JournalFinding::None && given != journal->path()) {
        auto old = std::make_unique<catalogue::RollbackJournal>(*fs_, given);
        JournalFinding oldFound = old->find(*file, callerLayout);
        if ((oldFound.kind == JournalFinding::Fits || oldFound.kind == JournalFinding::NotForThisFile) &&
            oldFound.content.version == 1) {
            journal = std::move(old);
            found = std::move(oldFound);
        }
    }
    journalReport_ = {found.kind, JournalReport::Nothing, found.error, journal->path(), {}};
    const bool writes = readOnly_ == TdataResult::Done;
    int err = 0;
    switch (found.kind) {
    case JournalFinding::None:
        return;
    case JournalFinding::Fits:
        if (writes && (err = journal->rollBack(*file, found.content)) == 0) {
            journalReport_.action = JournalReport::RolledBack;
            return;
        }
        file = catalogue::RollbackJournal::rolledBackView(std::move(file), found.content);
        journalReport_.action = JournalReport::ReadRolledBack;
        break;
    case JournalFinding::CutShort:
        if (writes && (err = journal->removeJournal()) == 0)
            journalReport_.action = JournalReport::Removed;
        break;
    case JournalFinding::NotForThisFile:
    case JournalFinding::NotAJournal:
    case JournalFinding::NotAFile:
        if (writes && (err = journal->setAside(asideSuffix(found.kind), journalReport_.asidePath)) == 0)
            journalReport_.action = JournalReport::SetAside;
        break;
    case JournalFinding::Unreadable:
        err = found.error;
        break;
    }
    if (writes && err) {
        journalReport_.action = JournalReport::Failed;
        journalReport_.error = err;
        readOnly_ = TdataResult::JournalInTheWay;
    }
}

TdataResult Tdata::openFile(std::unique_ptr<File> file)
{
    settleJournal(file);
    int64_t size = 0;
    if (int err = file->size(size))
        return refuse(TdataResult::IoError, err);
    const bool callerLayout = store::layoutUsable(dataSize_, keySize_, keyPos_);

    // The first 500 bytes decide whether the file is a catalogue at all.
    std::vector<uint8_t> head(size_t(std::min<int64_t>(size, store::kHeaderSize)));
    if (int err = file->readAt(0, head.data(), head.size()))
        return refuse(TdataResult::IoError, err);
    Layout layout;
    if (size >= store::kHeaderBlockSize)
        layout.header = store::decodeHeader(head.data());
    const store::StoreHeader& h = layout.header;
    if (size < store::kHeaderBlockSize || h.dataSize <= 0 || h.keySize <= 0) {
        // No usable header: a new catalogue, or one whose run ended before
        // its first store, has only zeros there. Anything else is not ours.
        if (!callerLayout || !allZero(head.data(), head.size()))
            return refuse(TdataResult::NotACatalogue);
        if (size <= store::kHeaderSize)
            return startEmpty(std::move(file), true);
        layout.header = store::StoreHeader{};
        layout.header.keyPos = keyPos_;
        layout.header.dataSize = dataSize_;
        layout.header.keySize = keySize_;
        layout.zeroHeader = true;
    } else if (!store::layoutUsable(h.dataSize, h.keySize, h.keyPos)) {
        return refuse(TdataResult::NotACatalogue);
    }

    Loaded loaded(keyList_.collation());
    if (int err = loadSlots(*file, size, layout, loaded))
        return refuse(err == EFBIG ? TdataResult::TooLarge : TdataResult::IoError, err);
    adopt(std::move(file), layout, std::move(loaded));
    return TdataResult::done();
}

// One pass over the slots, front to back: every key goes to the index, and
// the free chain is checked with one bit per slot. Until slot s is read its
// bit says that a link read so far names it; once read, that it is free and
// named by no link yet. A link to a live slot, a slot named twice or a head
// that is named makes the chain one that cannot be followed safely.
int Tdata::loadSlots(File& file, int64_t fileSize, const Layout& layout, Loaded& loaded) const
{
    const store::StoreHeader& h = layout.header;
    const int32_t ds = h.dataSize;
    const int64_t slots = store::wholeSlots(fileSize, ds);
    if (store::slotOffset(0, ds) + slots * ds > store::kMaxOffset + 1)
        return EFBIG;
    loaded.slots = slots;
    loaded.keys.reserve(size_t(std::min(slots, kReservedKeys)), size_t(h.keySize - 1));

    SlotBits bits(slots);
    bool chainHolds = !layout.zeroHeader;
    auto take = [&](int32_t s, const uint8_t* keyField) {
        const bool named = bits.test(s);
        if (!store::isFree(keyField)) {
            ++loaded.occupied;
            loaded.keys.add(s, store::loadedKeyText(keyField, h.keySize));
            chainHolds = chainHolds && !named;
            bits.set(s, false);
            return;
        }
        bits.set(s, !named);
        const int32_t next = store::freeMarkNext(keyField);
        if (next == store::kNoSlot || !chainHolds)
            return;
        if (next < 0 || next >= slots || next == s || bits.test(next) == (next > s))
            chainHolds = false;
        else
            bits.set(next, next > s);
    };
    const int32_t fieldBytes = std::max(h.keySize, store::kFreeMarkSize);
    const catalogue::FieldReader::Shape shape{store::slotOffset(0, ds), slots, ds, h.keyPos, fieldBytes};
    if (int err = catalogue::FieldReader::forEach(file, shape, take))
        return err;
    const int32_t head = h.freeHead > h.slotCount ? store::kNoSlot : h.freeHead;
    if (head != store::kNoSlot && (head < 0 || head >= slots || !bits.test(head)))
        chainHolds = false;
    loaded.freeHead = chainHolds ? head : store::kNoSlot;
    return 0;
}

void Tdata::adopt(std::unique_ptr<File> file, const Layout& layout, Loaded&& loaded)
{
    const store::StoreHeader& h = layout.header;
    catalogue::KeyIndex::Keys left(keyList_.collation());
    // Names stored as two designs (another program's, or an order of
    // names that once held them apart) stay reachable side by side; a
    // new name equal to one held is still refused.
    keyList_.assign(std::move(loaded.keys), indexDup_ == dupError ? dupAccept : indexDup_, &left);
    hidden_.assign(std::move(left), dupError); // the lowest slot of each key
    file_ = std::move(file);
    journal_ = std::make_unique<catalogue::RollbackJournal>(*fs_, catalogue::RollbackJournal::pathFor(*fs_, path_));
    isOpen_ = true;
    reserved_ = h.reserved;
    keyPos_ = h.keyPos;
    dataSize_ = h.dataSize;
    keySize_ = h.keySize;
    // The records themselves: a Count that differs is that of a header
    // written before an abnormal end, or a crafted one.
    count_ = loaded.occupied;
    key_ = h.key;
    slotCount_ = int32_t(loaded.slots);
    freeHead_ = loaded.freeHead;
    currIndex_ = -1;
}

// --- Close -------------------------------------------------------------------

// A file that fails to close stays as it is: the file error is the answer.
TdataResult Tdata::close()
{
    if (isOpen_ && file_) {
        if (int err = file_->close())
            return failure(TdataResult::IoError, err);
    }
    file_.reset();
    journal_.reset();
    keyList_.clear();
    hidden_.clear();
    indexDup_ = dupError;
    isOpen_ = false;
    readOnly_ = TdataResult::Done;
    return TdataResult::done();
}

// --- lookup and cursor ---------------------------------------------------------

int32_t Tdata::Find(const std::string& key)
{
    key_.clear();
    std::string_view k(key);
    if (k.size() > store::kMaxKeyChars)
        k = k.substr(0, store::kMaxKeyChars);
    int32_t i = keyList_.find(k);
    if (i < 0)
        return -1;
    // Of names held side by side as equal since Open, the one spelt as asked.
    for (int32_t j = i;
         indexDup_ != dupAccept && j < keyList_.size() && keyList_.collation().compare(keyList_.keyAt(j), k) == 0; ++j)
        if (keyList_.keyAt(j) == k) {
            i = j;
            break;
        }
    currIndex_ = i;
    key_.assign(keyList_.keyAt(i));
    return i;
}

bool Tdata::Next()
{
    if (currIndex_ < -1 || currIndex_ > keyList_.size() - 2)
        return false;
    ++currIndex_;
    key_.assign(keyList_.keyAt(currIndex_));
    return true;
}

bool Tdata::Prior()
{
    if (currIndex_ < 1 || currIndex_ > keyList_.size())
        return false;
    --currIndex_;
    key_.assign(keyList_.keyAt(currIndex_));
    return true;
}

// --- records -------------------------------------------------------------------

std::vector<uint8_t> Tdata::headerBlock(int32_t count, int32_t slotCount, int32_t freeHead, int32_t currIndex) const
{
    store::StoreHeader h;
    h.currIndex = currIndex;
    h.reserved = reserved_;
    h.keyPos = keyPos_;
    h.dataSize = dataSize_;
    h.keySize = keySize_;
    h.count = count;
    h.slotCount = slotCount;
    h.freeHead = freeHead;
    h.key = key_;
    const store::HeaderBlock block = store::encodeHeader(h);
    return {block.begin(), block.end()};
}

TdataResult Tdata::store(const std::vector<Change>& changes, int64_t fileSize)
{
    if (int err = journal_->apply(*file_, fileSize, changes))
        return failure(TdataResult::IoError, err);
    return TdataResult::done();
}

// The slot for a new record: the head of the free chain when it is free on
// disk, else the end of the file. `nextFree` is the chain's head after it.
TdataResult Tdata::chooseSlot(int32_t& slot, int32_t& nextFree, int64_t& fileSize)
{
    if (int err = file_->size(fileSize))
        return failure(TdataResult::IoError, err);
    const int64_t whole = store::wholeSlots(fileSize, dataSize_);
    nextFree = store::kNoSlot;
    if (freeHead_ >= 0 && freeHead_ < whole) {
        store::FreeMark mark{};
        const int64_t where = store::slotOffset(freeHead_, dataSize_) + keyPos_;
        if (int err = file_->readAt(where, mark.data(), mark.size()))
            return failure(TdataResult::IoError, err);
        if (store::isFree(mark.data())) { // else the chain names a live record: drop it, append
            slot = freeHead_;
            nextFree = store::freeMarkNext(mark.data());
            return TdataResult::done();
        }
    }
    if (store::slotOffset(0, dataSize_) + (whole + 1) * dataSize_ > store::kMaxOffset + 1)
        return failure(TdataResult::TooLarge, EFBIG);
    slot = int32_t(whole);
    return TdataResult::done();
}

TdataResult Tdata::insert(const void* record)
{
    if (!isOpen_ || !file_ || !store::layoutUsable(dataSize_, keySize_, keyPos_))
        return failure(TdataResult::Closed);
    if (TdataResult access = writeAccess(); !access.ok())
        return access;
    const auto* keyField = static_cast<const uint8_t*>(record) + keyPos_;
    const int32_t length = keyField[0];
    if (length == 0)
        return failure(TdataResult::EmptyKey); // would read back as a free slot
    if (length >= keySize_)
        return failure(TdataResult::KeyTooLong); // would not load back whole
    const std::string_view key(reinterpret_cast<const char*>(keyField + 1), size_t(length));
    const catalogue::KeyIndex::Position at = keyList_.lowerBound(key);
    if (at.found && indexDup_ != dupAccept)
        return failure(TdataResult::NameTaken); // dupError, and dupIgnore too

    int32_t slot = -1, nextFree = -1;
    int64_t fileSize = 0;
    if (TdataResult chosen = chooseSlot(slot, nextFree, fileSize); !chosen.ok())
        return chosen;
    // A slot left out by Open with an equal key, lower than ours, would be
    // loaded instead of this record: it could not be found again.
    if (const int32_t twin = hidden_.find(key); twin >= 0 && hidden_.slotAt(twin) < slot)
        return failure(TdataResult::NameTaken);
    const bool appended = slot >= store::wholeSlots(fileSize, dataSize_);
    const int32_t slotCount = appended ? slot + 1 : slotCount_;
    const auto* bytes = static_cast<const uint8_t*>(record);
    const std::vector<Change> changes{
        {store::slotOffset(slot, dataSize_), {bytes, bytes + dataSize_}},
        {0, headerBlock(count_ + 1, slotCount, nextFree, at.index)},
    };
    if (TdataResult stored = store(changes, fileSize); !stored.ok())
        return stored;
    keyList_.insertAt(at.index, key, slot);
    ++count_;
    freeHead_ = nextFree;
    slotCount_ = slotCount;
    currIndex_ = at.index;
    return TdataResult::done(at.index);
}

bool Tdata::sharesItsKey(int32_t index) const
{
    const catalogue::Collation& c = keyList_.collation();
    return (index > 0 && c.compare(keyList_.keyAt(index - 1), keyList_.keyAt(index)) == 0) ||
           (index + 1 < keyList_.size() && c.compare(keyList_.keyAt(index + 1), keyList_.keyAt(index)) == 0);
}

TdataResult Tdata::replace(int32_t index, const void* record)
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return failure(TdataResult::NoSuchIndex);
    if (TdataResult access = writeAccess(); !access.ok())
        return access;
    if (indexDup_ != dupAccept && sharesItsKey(index))
        return failure(TdataResult::NameShared); // one is to be renamed first
    int64_t fileSize = 0;
    if (int err = file_->size(fileSize))
        return failure(TdataResult::IoError, err);
    const auto* bytes = static_cast<const uint8_t*>(record);
    const std::vector<Change> changes{
        {store::slotOffset(keyList_.slotAt(index), dataSize_), {bytes, bytes + dataSize_}},
        {0, headerBlock(count_, slotCount_, freeHead_, index)},
    };
    if (TdataResult stored = store(changes, fileSize); !stored.ok())
        return stored;
    currIndex_ = index;
    return TdataResult::done(index);
}

TdataResult Tdata::rename(int32_t index, const void* record)
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return failure(TdataResult::NoSuchIndex);
    if (TdataResult access = writeAccess(); !access.ok())
        return access;
    const auto* bytes = static_cast<const uint8_t*>(record);
    const uint8_t* keyField = bytes + keyPos_;
    const int32_t length = keyField[0];
    if (length == 0)
        return failure(TdataResult::EmptyKey);
    if (length >= keySize_)
        return failure(TdataResult::KeyTooLong);
    const std::string_view key(reinterpret_cast<const char*>(keyField + 1), size_t(length));
    const int32_t slot = keyList_.slotAt(index);
    // Equal to its own key but for letter case, the entry keeps its place.
    const catalogue::KeyIndex::Position at = keyList_.lowerBound(key);
    const bool self = at.found && keyList_.find(key) == index;
    if (at.found && !self && indexDup_ != dupAccept)
        return failure(TdataResult::NameTaken);
    if (const int32_t twin = hidden_.find(key); twin >= 0 && hidden_.slotAt(twin) < slot)
        return failure(TdataResult::NameTaken); // the next Open would load that one instead
    const int32_t moved = self ? index : (at.index > index ? at.index - 1 : at.index);
    int64_t fileSize = 0;
    if (int err = file_->size(fileSize))
        return failure(TdataResult::IoError, err);
    const std::vector<Change> changes{
        {store::slotOffset(slot, dataSize_), {bytes, bytes + dataSize_}},
        {0, headerBlock(count_, slotCount_, freeHead_, moved)},
    };
    if (TdataResult stored = store(changes, fileSize); !stored.ok())
        return stored;
    keyList_.eraseAt(index);
    keyList_.insertAt(moved, key, slot);
    currIndex_ = moved;
    key_.assign(key);
    return TdataResult::done(moved);
}

TdataResult Tdata::read(int32_t index, void* buffer)
{
    if (TdataResult r = look(index, buffer); !r.ok())
        return r;
    currIndex_ = index;
    key_.assign(keyList_.keyAt(index));
    return TdataResult::done(index);
}

TdataResult Tdata::look(int32_t index, void* buffer) const
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return failure(TdataResult::NoSuchIndex);
    if (!file_)
        return failure(TdataResult::Closed);
    const int64_t where = store::slotOffset(keyList_.slotAt(index), dataSize_);
    if (int err = file_->readAt(where, buffer, size_t(dataSize_)))
        return failure(TdataResult::IoError, err);
    return TdataResult::done(index);
}

int64_t Tdata::fieldsOffset() const
{
    return store::slotOffset(0, dataSize_);
}

TdataResult Tdata::remove(int32_t index)
{
    if (index < 0 || index >= keyList_.size())
        return failure(TdataResult::NoSuchIndex);
    if (!store::layoutUsable(dataSize_, keySize_, keyPos_))
        return failure(TdataResult::Closed);
    if (TdataResult access = writeAccess(); !access.ok())
        return access;
    int64_t fileSize = 0;
    if (int err = file_->size(fileSize))
        return failure(TdataResult::IoError, err);
    const int32_t slot = keyList_.slotAt(index);
    const store::FreeMark mark = store::encodeFreeMark(freeHead_);
    const std::string key = std::move(key_);
    key_.clear(); // the header stores the Key as Delete leaves it
    const std::vector<Change> changes{
        {store::slotOffset(slot, dataSize_) + keyPos_, {mark.begin(), mark.end()}},
        {0, headerBlock(count_ - 1, slotCount_, slot, currIndex_ - 1)},
    };
    if (TdataResult stored = store(changes, fileSize); !stored.ok()) {
        key_ = key;
        return stored;
    }
    freeHead_ = slot;
    keyList_.eraseAt(index);
    --currIndex_;
    --count_;
    return TdataResult::done();
}

// --- the original interface, over the forms above ----------------------------

bool Tdata::Close()
{
    if (TdataResult closed = close(); !closed.ok())
        raise(closed);
    return true;
}

int32_t Tdata::Add(const void* record)
{
    const TdataResult r = insert(record);
    if (r.ok())
        return r.index;
    return r.status == TdataResult::KeyTooLong ? -2 : -1;
}

void Tdata::Put(int32_t index, const void* record)
{
    const TdataResult r = replace(index, record);
    if (!r.ok() && r.status != TdataResult::NoSuchIndex)
        raise(r);
}

bool Tdata::Get(int32_t index, void* buffer)
{
    const TdataResult r = read(index, buffer);
    if (!r.ok() && r.status != TdataResult::NoSuchIndex)
        raise(r);
    return r.ok();
}

bool Tdata::GetCurrent(void* buffer)
{
    return Get(currIndex_, buffer);
}

int32_t Tdata::Delete(int32_t index)
{
    return remove(index).ok() ? 0 : -1;
}

// The file error of a refusal, as Put, Get, GetCurrent and Close raise it.
void Tdata::raise(const TdataResult& refused) const
{
    switch (refused.status) {
    case TdataResult::IoError:
        throw EInOutError(refused);
    case TdataResult::HeldByAnotherCopy:
        throw EInOutError(failure(TdataResult::IoError, EWOULDBLOCK));
    case TdataResult::NoWriteAccess:
        throw EInOutError(failure(TdataResult::IoError, EROFS));
    default:
        throw EInOutError(failure(TdataResult::IoError, EBADF));
    }
}
