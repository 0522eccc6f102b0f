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

std::string describe(int code, const std::string& path)
{
    std::string s = "I/O error " + std::to_string(code) + " (" + std::strerror(code) + ")";
    if (!path.empty())
        s += " on " + path;
    return s;
}

// Bytes read from the slot region per read while loading.
constexpr int64_t kLoadBlockBytes = 1 << 20;
// Above this record size loading reads each key field on its own.
constexpr int32_t kBulkSlotLimit = 1 << 16;
// Keys reserved up front; a header may claim far more slots than hold keys.
constexpr int64_t kReservedKeys = 1 << 20;

StoreResult fail(StoreResult::Status status, int error = 0)
{
    return {status, error};
}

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

EInOutError::EInOutError(int errorCode, const std::string& path)
    : std::runtime_error(describe(errorCode, path)), ErrorCode(errorCode)
{
}

// The record layout Open loads a file with, and where it came from.
struct Tdata::Layout {
    store::StoreHeader header;
    bool zeroHeader = false; // the caller's sizes: the file's header is all zeros
};

// What loading the slots found.
struct Tdata::Loaded {
    explicit Loaded(const catalogue::Collation& collation) : keys(collation) {}
    catalogue::KeyIndex::Builder keys;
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

void Tdata::raise(int error) const
{
    throw EInOutError(error, path());
}

// ExtractFileDir + "\" + ExtractFileName + ".TDA", with "/" for "\".
std::string Tdata::resolvePath(const std::string& filename)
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

std::string Tdata::path() const
{
    return resolvePath(filename_);
}

StoreResult Tdata::writeAccess() const
{
    if (!isOpen_ || !file_)
        return {StoreResult::Closed};
    if (readOnly_ != StoreResult::Done)
        return {readOnly_, readOnly_ == StoreResult::JournalInTheWay ? journalReport_.error : 0};
    if (journal_->unfinished())
        return {StoreResult::IoError, EIO};
    // The lock holds the file, not the path: a file renamed over it since
    // Open would be locked by the next copy, and what is stored here lost.
    catalogue::FileId held, named;
    catalogue::FileKind kind = catalogue::FileKind::Missing;
    if (int err = file_->identity(held))
        return {StoreResult::IoError, err};
    if (int err = fs_->kindOf(path(), kind, named))
        return {StoreResult::IoError, err};
    if (kind != catalogue::FileKind::Regular || named != held)
        return {StoreResult::Replaced};
    return {};
}

bool Tdata::claimWriteAccess()
{
    if (!isOpen_ || readOnly_ != StoreResult::HeldByAnotherCopy)
        return false;
    std::unique_ptr<File> file;
    if (fs_->openExisting(path(), FileSystem::Access::ReadWrite, file) != 0 || file->tryLock() != 0)
        return false;
    const std::string current(currIndex_ >= 0 && currIndex_ < keyList_.size() ? keyList_.keyAt(currIndex_)
                                                                              : std::string_view());
    const std::string key = key_;
    (void)file_->close();
    file_.reset();
    journal_.reset();
    keyList_.clear();
    hidden_.clear();
    isOpen_ = false;
    readOnly_ = StoreResult::Done;
    if (!openFile(std::move(file)))
        return false;
    if (!current.empty())
        currIndex_ = keyList_.find(current); // -1 where it is gone
    key_ = key;
    return writeAccess().ok();
}

// --- Open --------------------------------------------------------------------

bool Tdata::refuse(StoreResult::Status status, int error)
{
    openResult_ = {status, error};
    currIndex_ = -1;
    return false;
}

bool Tdata::Open()
{
    openResult_ = {};
    if (isOpen_) {
        try {
            Close();
        } catch (const EInOutError& e) {
            openResult_ = {StoreResult::IoError, e.ErrorCode};
            return false;
        }
    }
    isOpen_ = false;
    if (dataSize_ <= 0 || keySize_ <= 0) {
        openResult_ = {StoreResult::Closed};
        return false;
    }
    const std::string filePath = path();
    if (filePath.empty()) {
        openResult_ = {StoreResult::Closed};
        return false;
    }
    journalReport_ = {};
    std::unique_ptr<File> file;
    if (int err = openForWriting(filePath, file)) {
        if (err == ENOENT && !readOnlyMode_)
            return createFile(filePath);
        // A FIFO or a device: no catalogue, and left as it is
        return refuse(err == EINVAL ? StoreResult::NotACatalogue : StoreResult::IoError, err);
    }
    return openFile(std::move(file));
}

// Opens an existing file for reading and writing under the lock, or for
// reading only where that cannot be had (readOnly_ says why).
int Tdata::openForWriting(const std::string& filePath, std::unique_ptr<File>& file)
{
    readOnly_ = StoreResult::Done;
    if (readOnlyMode_) {
        readOnly_ = StoreResult::OpenedForReading;
        return fs_->openExisting(filePath, FileSystem::Access::ReadOnly, file);
    }
    int err = fs_->openExisting(filePath, FileSystem::Access::ReadWrite, file);
    if (err == EACCES || err == EROFS || err == EPERM) {
        if (fs_->openExisting(filePath, FileSystem::Access::ReadOnly, file) != 0)
            return err;
        readOnly_ = StoreResult::NoWriteAccess;
        return 0;
    }
    if (err)
        return err;
    err = file->tryLock();
    if (err == EWOULDBLOCK)
        readOnly_ = StoreResult::HeldByAnotherCopy;
    else if (err && err != ENOLCK && err != EOPNOTSUPP) // a file system without locks: we are the only copy
        return err;
    return 0;
}

bool Tdata::createFile(const std::string& filePath)
{
    if (!store::layoutUsable(dataSize_, keySize_, keyPos_))
        return refuse(StoreResult::Closed);
    std::unique_ptr<File> file;
    int err = fs_->createNew(filePath, file);
    if (err == EEXIST) { // another copy made it a moment ago
        if (int oerr = openForWriting(filePath, file))
            return refuse(StoreResult::IoError, oerr);
        return openFile(std::move(file));
    }
    if (err)
        return refuse(StoreResult::IoError, err);
    readOnly_ = file->tryLock() == EWOULDBLOCK ? StoreResult::HeldByAnotherCopy : StoreResult::Done;
    // A journal beside a file that is gone belongs to no file of ours: it
    // fits no empty file, and is set aside.
    settleJournal(file);
    return startEmpty(std::move(file), true);
}

// A catalogue without records, with the caller's sizes. `makeAnew` writes
// the 500 zero bytes of a new file, where this copy may write.
bool Tdata::startEmpty(std::unique_ptr<File> file, bool makeAnew)
{
    if (makeAnew && readOnly_ == StoreResult::Done) {
        static const uint8_t zeros[store::kHeaderSize] = {};
        if (int err = file->writeAt(0, zeros, sizeof zeros))
            return refuse(StoreResult::IoError, err);
    }
    store::StoreHeader h;
    h.keyPos = keyPos_;
    h.dataSize = dataSize_;
    h.keySize = keySize_;
    Layout layout{h, true};
    adopt(std::move(file), layout, Loaded(keyList_.collation()));
    return true;
}

// What lies at the journal's place is dealt with before the file is read.
// A copy that writes rolls back a journal that fits, removes one cut short
// and sets aside anything else; one that may not write reads the file as
// the rollback would leave it. What cannot be done leaves the file browsed
// only, as the rollback would leave it.
void Tdata::settleJournal(std::unique_ptr<File>& file)
{
    const std::string journalPath = catalogue::RollbackJournal::pathFor(*fs_, path());
    catalogue::RollbackJournal journal(*fs_, journalPath);
    store::StoreHeader callerLayout;
    callerLayout.dataSize = dataSize_;
    callerLayout.keySize = keySize_;
    callerLayout.keyPos = keyPos_;
    const JournalFinding found = journal.find(*file, callerLayout);
    journalReport_ = {found.kind, JournalReport::Nothing, found.error, journalPath, {}};
    const bool writes = readOnly_ == StoreResult::Done;
    int err = 0;
    switch (found.kind) {
    case JournalFinding::None:
        return;
    case JournalFinding::Fits:
        if (writes && (err = journal.rollBack(*file, found.content)) == 0) {
            journalReport_.action = JournalReport::RolledBack;
            return;
        }
        file = catalogue::RollbackJournal::rolledBackView(std::move(file), found.content);
        journalReport_.action = JournalReport::ReadRolledBack;
        break;
    case JournalFinding::CutShort:
        if (writes && (err = journal.removeJournal()) == 0)
            journalReport_.action = JournalReport::Removed;
        break;
    case JournalFinding::NotForThisFile:
    case JournalFinding::NotAJournal:
    case JournalFinding::NotAFile:
        if (writes && (err = journal.setAside(asideSuffix(found.kind), journalReport_.asidePath)) == 0)
            journalReport_.action = JournalReport::SetAside;
        break;
    case JournalFinding::Unreadable:
        err = found.error;
        break;
    }
    if (writes && err) {
        journalReport_.action = JournalReport::Failed;
        journalReport_.error = err;
        readOnly_ = StoreResult::JournalInTheWay;
    }
}

bool Tdata::openFile(std::unique_ptr<File> file)
{
    settleJournal(file);
    int64_t size = 0;
    if (int err = file->size(size))
        return refuse(StoreResult::IoError, err);
    const bool callerLayout = store::layoutUsable(dataSize_, keySize_, keyPos_);

    // The first 500 bytes decide whether the file is a catalogue at all.
    std::vector<uint8_t> head(size_t(std::min<int64_t>(size, store::kHeaderSize)));
    if (int err = file->readAt(0, head.data(), head.size()))
        return refuse(StoreResult::IoError, err);
    Layout layout;
    if (size >= store::kHeaderBlockSize)
        layout.header = store::decodeHeader(head.data());
    const store::StoreHeader& h = layout.header;
    if (size < store::kHeaderBlockSize || h.dataSize <= 0 || h.keySize <= 0) {
        // No usable header: a new catalogue, or one whose run ended before
        // its first store, has only zeros there. Anything else is not ours.
        if (!callerLayout || !allZero(head.data(), head.size()))
            return refuse(StoreResult::NotACatalogue);
        if (size <= store::kHeaderSize)
            return startEmpty(std::move(file), true);
        layout.header = store::StoreHeader{};
        layout.header.keyPos = keyPos_;
        layout.header.dataSize = dataSize_;
        layout.header.keySize = keySize_;
        layout.zeroHeader = true;
    } else if (!store::layoutUsable(h.dataSize, h.keySize, h.keyPos)) {
        return refuse(StoreResult::NotACatalogue);
    }

    Loaded loaded(keyList_.collation());
    if (int err = loadSlots(*file, size, layout, loaded))
        return refuse(err == EFBIG ? StoreResult::TooLarge : StoreResult::IoError, err);
    adopt(std::move(file), layout, std::move(loaded));
    return true;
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
    if (ds <= kBulkSlotLimit) {
        const catalogue::FieldReader::Shape shape{store::slotOffset(0, ds), slots, ds, h.keyPos, fieldBytes};
        catalogue::FieldReader reader(file, shape, kLoadBlockBytes);
        catalogue::FieldReader::Batch batch;
        do {
            if (int err = reader.next(batch))
                return err;
            for (int64_t j = 0; j < batch.count; ++j)
                take(int32_t(batch.first + j), batch.data + j * batch.stride);
        } while (batch.count > 0);
    } else {
        uint8_t keyField[store::kMaxKeySize];
        for (int64_t s = 0; s < slots; ++s) {
            if (int err = file.readAt(store::slotOffset(int32_t(s), ds) + h.keyPos, keyField, size_t(fieldBytes)))
                return err;
            take(int32_t(s), keyField);
        }
    }
    const int32_t head = h.freeHead > h.slotCount ? store::kNoSlot : h.freeHead;
    if (head != store::kNoSlot && (head < 0 || head >= slots || !bits.test(head)))
        chainHolds = false;
    loaded.freeHead = chainHolds ? head : store::kNoSlot;
    return 0;
}

void Tdata::adopt(std::unique_ptr<File> file, const Layout& layout, Loaded&& loaded)
{
    const store::StoreHeader& h = layout.header;
    catalogue::KeyIndex::Builder left(keyList_.collation());
    keyList_.assign(std::move(loaded.keys), indexDup_, &left);
    hidden_.assign(std::move(left), dupError); // the lowest slot of each key
    file_ = std::move(file);
    journal_ = std::make_unique<catalogue::RollbackJournal>(*fs_, journalReport_.path);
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
    openResult_ = {};
}

// --- Close -------------------------------------------------------------------

bool Tdata::Close()
{
    if (isOpen_ && file_) {
        if (int err = file_->close())
            raise(err);
    }
    file_.reset();
    journal_.reset();
    keyList_.clear();
    hidden_.clear();
    indexDup_ = dupError;
    isOpen_ = false;
    readOnly_ = StoreResult::Done;
    return true;
}

// --- lookup and cursor ---------------------------------------------------------

int32_t Tdata::Find(const std::string& key)
{
    key_.clear();
    std::string_view k(key);
    if (k.size() > store::kMaxKeyChars)
        k = k.substr(0, store::kMaxKeyChars);
    const int32_t i = keyList_.find(k);
    if (i < 0)
        return -1;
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

StoreResult Tdata::store(const std::vector<Change>& changes, int64_t fileSize)
{
    if (int err = journal_->apply(*file_, fileSize, changes))
        return fail(StoreResult::IoError, err);
    return {};
}

// The slot for a new record: the head of the free chain when it is free on
// disk, else the end of the file. `nextFree` is the chain's head after it.
StoreResult Tdata::chooseSlot(int32_t& slot, int32_t& nextFree, int64_t& fileSize)
{
    if (int err = file_->size(fileSize))
        return fail(StoreResult::IoError, err);
    const int64_t whole = store::wholeSlots(fileSize, dataSize_);
    nextFree = store::kNoSlot;
    if (freeHead_ >= 0 && freeHead_ < whole) {
        store::FreeMark mark{};
        const int64_t where = store::slotOffset(freeHead_, dataSize_) + keyPos_;
        if (int err = file_->readAt(where, mark.data(), mark.size()))
            return fail(StoreResult::IoError, err);
        if (store::isFree(mark.data())) { // else the chain names a live record: drop it, append
            slot = freeHead_;
            nextFree = store::freeMarkNext(mark.data());
            return {};
        }
    }
    if (store::slotOffset(0, dataSize_) + (whole + 1) * dataSize_ > store::kMaxOffset + 1)
        return fail(StoreResult::TooLarge, EFBIG);
    slot = int32_t(whole);
    return {};
}

StoreResult Tdata::insert(const void* record)
{
    if (!isOpen_ || !file_ || !store::layoutUsable(dataSize_, keySize_, keyPos_))
        return fail(StoreResult::Closed);
    if (StoreResult access = writeAccess(); !access.ok())
        return access;
    const auto* keyField = static_cast<const uint8_t*>(record) + keyPos_;
    const int32_t length = keyField[0];
    if (length == 0)
        return fail(StoreResult::EmptyKey); // would read back as a free slot
    if (length >= keySize_)
        return fail(StoreResult::KeyTooLong); // would not load back whole
    const std::string_view key(reinterpret_cast<const char*>(keyField + 1), size_t(length));
    const catalogue::KeyIndex::Position at = keyList_.lowerBound(key);
    if (at.found && indexDup_ != dupAccept)
        return fail(StoreResult::NameTaken); // dupError, and dupIgnore too

    int32_t slot = -1, nextFree = -1;
    int64_t fileSize = 0;
    if (StoreResult chosen = chooseSlot(slot, nextFree, fileSize); !chosen.ok())
        return chosen;
    // A slot left out by Open with an equal key, lower than ours, would be
    // loaded instead of this record: it could not be found again.
    if (const int32_t twin = hidden_.find(key); twin >= 0 && hidden_.slotAt(twin) < slot)
        return fail(StoreResult::NameTaken);
    const bool appended = slot >= store::wholeSlots(fileSize, dataSize_);
    const int32_t slotCount = appended ? slot + 1 : slotCount_;
    const auto* bytes = static_cast<const uint8_t*>(record);
    const std::vector<Change> changes{
        {store::slotOffset(slot, dataSize_), {bytes, bytes + dataSize_}},
        {0, headerBlock(count_ + 1, slotCount, nextFree, at.index)},
    };
    if (StoreResult stored = store(changes, fileSize); !stored.ok())
        return stored;
    keyList_.insertAt(at.index, key, slot);
    ++count_;
    freeHead_ = nextFree;
    slotCount_ = slotCount;
    currIndex_ = at.index;
    return {StoreResult::Done, 0, at.index};
}

int32_t Tdata::Add(const void* record)
{
    const StoreResult r = insert(record);
    if (r.ok())
        return r.index;
    return r.status == StoreResult::KeyTooLong ? -2 : -1;
}

StoreResult Tdata::replace(int32_t index, const void* record)
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return fail(StoreResult::NoSuchIndex);
    if (StoreResult access = writeAccess(); !access.ok())
        return access;
    int64_t fileSize = 0;
    if (int err = file_->size(fileSize))
        return fail(StoreResult::IoError, err);
    const auto* bytes = static_cast<const uint8_t*>(record);
    const std::vector<Change> changes{
        {store::slotOffset(keyList_.slotAt(index), dataSize_), {bytes, bytes + dataSize_}},
        {0, headerBlock(count_, slotCount_, freeHead_, index)},
    };
    if (StoreResult stored = store(changes, fileSize); !stored.ok())
        return stored;
    currIndex_ = index;
    return {StoreResult::Done, 0, index};
}

void Tdata::Put(int32_t index, const void* record)
{
    const StoreResult r = replace(index, record);
    switch (r.status) {
    case StoreResult::Done:
    case StoreResult::NoSuchIndex:
        return;
    case StoreResult::HeldByAnotherCopy:
        raise(EWOULDBLOCK);
    case StoreResult::NoWriteAccess:
        raise(EROFS);
    case StoreResult::IoError:
        raise(r.error);
    default:
        raise(EBADF);
    }
}

bool Tdata::Get(int32_t index, void* buffer)
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return false;
    if (!file_)
        raise(EBADF);
    const int64_t where = store::slotOffset(keyList_.slotAt(index), dataSize_);
    if (int err = file_->readAt(where, buffer, size_t(dataSize_)))
        raise(err);
    currIndex_ = index;
    key_.assign(keyList_.keyAt(index));
    return true;
}

bool Tdata::GetCurrent(void* buffer)
{
    return Get(currIndex_, buffer);
}

StoreResult Tdata::remove(int32_t index)
{
    if (index < 0 || index >= keyList_.size())
        return fail(StoreResult::NoSuchIndex);
    if (!store::layoutUsable(dataSize_, keySize_, keyPos_))
        return fail(StoreResult::Closed);
    if (StoreResult access = writeAccess(); !access.ok())
        return access;
    int64_t fileSize = 0;
    if (int err = file_->size(fileSize))
        return fail(StoreResult::IoError, err);
    const int32_t slot = keyList_.slotAt(index);
    const store::FreeMark mark = store::encodeFreeMark(freeHead_);
    const std::string key = std::move(key_);
    key_.clear(); // the header stores the Key as Delete leaves it
    const std::vector<Change> changes{
        {store::slotOffset(slot, dataSize_) + keyPos_, {mark.begin(), mark.end()}},
        {0, headerBlock(count_ - 1, slotCount_, slot, currIndex_ - 1)},
    };
    if (StoreResult stored = store(changes, fileSize); !stored.ok()) {
        key_ = key;
        return stored;
    }
    freeHead_ = slot;
    keyList_.eraseAt(index);
    --currIndex_;
    --count_;
    return {};
}

int32_t Tdata::Delete(int32_t index)
{
    return remove(index).ok() ? 0 : -1;
}
