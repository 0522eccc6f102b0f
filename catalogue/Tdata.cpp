#include "catalogue/Tdata.h"

#include "catalogue/StoreFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

using catalogue::File;
using catalogue::FileSystem;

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

} // namespace

EInOutError::EInOutError(int errorCode, const std::string& path)
    : std::runtime_error(describe(errorCode, path)), ErrorCode(errorCode)
{
}

Tdata::Tdata() : Tdata(FileSystem::posix()) {}

Tdata::Tdata(FileSystem& fileSystem, const catalogue::Collation& collation)
    : fs_(&fileSystem), keyList_(collation), hidden_(collation)
{
}

Tdata::~Tdata()
{
    if (!file_)
        return;
    // Never throws: see the header. The records are already in the file.
    if (headerDirty_)
        (void)writeHeader();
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

int Tdata::writeHeader()
{
    if (!file_)
        return EBADF;
    store::StoreHeader h;
    h.currIndex = currIndex_;
    h.reserved = reserved_;
    h.keyPos = keyPos_;
    h.dataSize = dataSize_;
    h.keySize = keySize_;
    h.count = count_;
    h.slotCount = slotCount_;
    h.freeHead = freeHead_;
    h.key = key_;
    const store::HeaderBlock block = store::encodeHeader(h);
    return file_->writeAt(0, block.data(), block.size());
}

// --- Open --------------------------------------------------------------------

bool Tdata::refuse(File* file, int error)
{
    if (file)
        (void)file->close(); // nothing was written to it
    lastError_ = error;
    currIndex_ = -1;
    return false;
}

// The end of step 4: a file of 500 zero bytes, open, with no records.
bool Tdata::startNewFile(std::unique_ptr<File> file)
{
    static const uint8_t zeros[store::kHeaderSize] = {};
    if (int err = file->writeAt(0, zeros, sizeof zeros))
        return refuse(file.get(), err);
    keyList_.clear();
    hidden_.clear();
    file_ = std::move(file);
    reserved_ = 0;
    count_ = 0;
    slotCount_ = 0;
    freeHead_ = -1;
    headerDirty_ = true;
    isOpen_ = true;
    currIndex_ = -1;
    return true;
}

bool Tdata::Open()
{
    lastError_ = 0;
    if (isOpen_) {
        try {
            Close();
        } catch (const EInOutError& e) {
            lastError_ = e.ErrorCode;
            return false;
        }
    }
    // 1.
    isOpen_ = false;
    if (dataSize_ <= 0 || keySize_ <= 0)
        return false;
    // 2.
    const std::string filePath = path();
    if (filePath.empty())
        return false;
    const bool callerLayout = store::layoutUsable(dataSize_, keySize_, keyPos_);

    // 3.
    std::unique_ptr<File> file;
    if (int err = fs_->openExisting(filePath, file)) {
        if (err != ENOENT)
            return refuse(nullptr, err);
        // 4. no file at the path
        if (!callerLayout)
            return refuse(nullptr, 0);
        if (int e = fs_->createNew(filePath, file))
            return refuse(nullptr, e);
        return startNewFile(std::move(file));
    }

    // 5.
    int64_t size = 0;
    if (int err = file->size(size))
        return refuse(file.get(), err);
    if (size < store::kHeaderBlockSize) {
        if (!callerLayout)
            return refuse(file.get(), 0);
        return startNewFile(std::move(file)); // holds no record: written anew in place
    }
    store::HeaderBlock block{};
    if (int err = file->readAt(0, block.data(), block.size()))
        return refuse(file.get(), err);
    store::StoreHeader h = store::decodeHeader(block.data());

    if (h.dataSize <= 0 || h.keySize <= 0) {
        if (!callerLayout)
            return refuse(file.get(), 0);
        if (size <= store::kHeaderSize)
            return startNewFile(std::move(file));
        // Records behind a header that is all zeros: a run ended before its
        // first Close. Load them with the caller's sizes.
        uint8_t whole[store::kHeaderSize];
        if (int err = file->readAt(0, whole, sizeof whole))
            return refuse(file.get(), err);
        if (std::any_of(whole, whole + sizeof whole, [](uint8_t b) { return b != 0; }))
            return refuse(file.get(), 0);
        store::StoreHeader mine;
        mine.keyPos = keyPos_;
        mine.dataSize = dataSize_;
        mine.keySize = keySize_;
        return load(std::move(file), size, mine, true);
    }
    if (!store::layoutUsable(h.dataSize, h.keySize, h.keyPos))
        return refuse(file.get(), 0);
    return load(std::move(file), size, h, false);
}

bool Tdata::load(std::unique_ptr<File> file, int64_t fileSize, const store::StoreHeader& h, bool zeroHeader)
{
    const int32_t ds = h.dataSize;
    const int64_t slots = store::wholeSlots(fileSize, ds);
    if (store::slotOffset(0, ds) + slots * ds > store::kMaxOffset + 1)
        return refuse(file.get(), EFBIG);

    // LoadKey for every slot, reading the slot region in large blocks.
    catalogue::KeyIndex::Builder builder(keyList_.collation());
    builder.reserve(size_t(slots), size_t(h.keySize - 1));
    std::vector<FreeSlot> freeSlots; // ascending
    auto take = [&](int32_t slot, const uint8_t* keyField) {
        if (store::isFree(keyField))
            freeSlots.push_back({slot, store::freeMarkNext(keyField)});
        else
            builder.add(slot, store::loadedKeyText(keyField, h.keySize));
    };
    if (ds <= kBulkSlotLimit) {
        const int64_t perRead = std::max<int64_t>(1, kLoadBlockBytes / ds);
        std::vector<uint8_t> buffer(size_t(std::min(perRead, std::max<int64_t>(slots, 1)) * ds));
        for (int64_t s = 0; s < slots; s += perRead) {
            const int64_t n = std::min(perRead, slots - s);
            if (int err = file->readAt(store::slotOffset(int32_t(s), ds), buffer.data(), size_t(n * ds)))
                return refuse(file.get(), err);
            for (int64_t j = 0; j < n; ++j)
                take(int32_t(s + j), buffer.data() + j * ds + h.keyPos);
        }
    } else {
        uint8_t keyField[store::kMaxKeySize];
        const size_t bytes = size_t(std::max(h.keySize, store::kFreeMarkSize));
        for (int64_t s = 0; s < slots; ++s) {
            if (int err = file->readAt(store::slotOffset(int32_t(s), ds) + h.keyPos, keyField, bytes))
                return refuse(file.get(), err);
            take(int32_t(s), keyField);
        }
    }
    // Slots that hold a record, indexed or left out. A stored Count outside
    // 0..occupied is no count of this file (a hostile or damaged header):
    // taken as it stands, Add and Delete would step it past int32.
    const int32_t occupied = int32_t(builder.size());
    catalogue::KeyIndex::Builder left(keyList_.collation());
    keyList_.assign(std::move(builder), indexDup_, &left);
    hidden_.assign(std::move(left), dupError); // the lowest slot of each key

    // The free chain: as stored, if every link is in range, names a slot
    // that is free on disk and no slot comes twice; else rebuilt.
    int32_t head = h.freeHead > h.slotCount || h.freeHead < 0 ? -1 : h.freeHead;
    bool chainHolds = !zeroHeader;
    if (chainHolds) {
        std::vector<char> seen(freeSlots.size(), 0);
        for (int32_t at = head; at >= 0;) {
            auto it = std::lower_bound(freeSlots.begin(), freeSlots.end(), at,
                                       [](const FreeSlot& f, int32_t s) { return f.slot < s; });
            if (at >= slots || it == freeSlots.end() || it->slot != at || seen[it - freeSlots.begin()]) {
                chainHolds = false;
                break;
            }
            seen[it - freeSlots.begin()] = 1;
            at = it->next;
        }
    }
    if (!chainHolds) {
        // Lowest free slot first; only the links of free slots are written.
        head = freeSlots.empty() ? -1 : freeSlots.front().slot;
        for (size_t i = 0; i < freeSlots.size(); ++i) {
            const int32_t next = i + 1 < freeSlots.size() ? freeSlots[i + 1].slot : -1;
            if (freeSlots[i].next == next)
                continue;
            uint8_t link[4];
            store::putI32(link, next);
            if (file->writeAt(store::slotOffset(freeSlots[i].slot, ds) + h.keyPos + 4, link, 4) != 0) {
                head = -1; // new records go to the end; no free slot is reused
                break;
            }
        }
    }

    file_ = std::move(file);
    isOpen_ = true;
    reserved_ = h.reserved;
    keyPos_ = h.keyPos;
    dataSize_ = h.dataSize;
    keySize_ = h.keySize;
    count_ = zeroHeader || h.count < 0 || h.count > occupied ? occupied : h.count;
    key_ = h.key;
    slotCount_ = int32_t(slots);
    freeHead_ = head;
    if (zeroHeader || !chainHolds)
        headerDirty_ = true;
    currIndex_ = -1;
    return true;
}

// --- Close -------------------------------------------------------------------

bool Tdata::Close()
{
    if (headerDirty_) {
        if (int err = writeHeader())
            raise(err);
        headerDirty_ = false;
    }
    if (isOpen_ && file_) {
        if (int err = file_->close())
            raise(err);
    }
    file_.reset();
    keyList_.clear();
    hidden_.clear();
    indexDup_ = dupError;
    isOpen_ = false;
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

int32_t Tdata::Add(const void* record)
{
    lastError_ = 0;
    if (!isOpen_ || !file_ || !store::layoutUsable(dataSize_, keySize_, keyPos_))
        return -1;
    const auto* keyField = static_cast<const uint8_t*>(record) + keyPos_;
    // 1.
    const int32_t length = keyField[0];
    if (length == 0)
        return -1; // would read back as a free slot
    if (length >= keySize_)
        return -2; // would not load back whole
    const std::string_view key(reinterpret_cast<const char*>(keyField + 1), size_t(length));
    // 2.
    const catalogue::KeyIndex::Position at = keyList_.lowerBound(key);
    if (at.found && indexDup_ != dupAccept)
        return -1; // dupError, and dupIgnore too
    // 3. Choose the slot: the head of the free chain, or the end of the file.
    int32_t slot = -1;
    int32_t nextFree = freeHead_;
    if (freeHead_ >= 0) {
        store::FreeMark mark{};
        const int64_t where = store::slotOffset(freeHead_, dataSize_) + keyPos_;
        if (int err = file_->readAt(where, mark.data(), mark.size())) {
            lastError_ = err;
            return -1;
        }
        if (store::isFree(mark.data())) {
            slot = freeHead_;
            nextFree = store::freeMarkNext(mark.data());
        } else {
            nextFree = -1; // the chain names a live record: drop the chain, append
        }
    }
    const bool appended = slot < 0;
    if (appended) {
        int64_t size = 0;
        if (int err = file_->size(size)) {
            lastError_ = err;
            return -1;
        }
        const int64_t whole = store::wholeSlots(size, dataSize_);
        if (store::slotOffset(0, dataSize_) + (whole + 1) * dataSize_ > store::kMaxOffset + 1) {
            lastError_ = EFBIG; // past the format's 32-bit offsets
            return -1;
        }
        slot = int32_t(whole);
    }
    // A slot left out by Open with an equal key, lower than ours, would be
    // loaded instead of this record: it could not be found again.
    if (const int32_t twin = hiddenSlot(key); twin >= 0 && twin < slot)
        return -1;
    freeHead_ = nextFree;
    if (appended)
        slotCount_ = slot + 1;
    // 4.
    ++count_;
    keyList_.insertAt(at.index, key, slot);
    // 5. Put
    if (int err = file_->writeAt(store::slotOffset(slot, dataSize_), record, size_t(dataSize_))) {
        keyList_.eraseAt(at.index);
        lastError_ = err;
        return -1;
    }
    headerDirty_ = true;
    currIndex_ = at.index;
    // 6.
    return at.index;
}

void Tdata::Put(int32_t index, const void* record)
{
    if (index < 0 || index >= keyList_.size() || dataSize_ <= 0)
        return;
    if (!file_)
        raise(EBADF);
    const int64_t where = store::slotOffset(keyList_.slotAt(index), dataSize_);
    if (int err = file_->writeAt(where, record, size_t(dataSize_)))
        raise(err);
    headerDirty_ = true;
    currIndex_ = index;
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

int32_t Tdata::hiddenSlot(std::string_view key) const
{
    const int32_t i = hidden_.find(key);
    return i < 0 ? -1 : hidden_.slotAt(i);
}

int32_t Tdata::Delete(int32_t index)
{
    lastError_ = 0;
    if (index < 0 || index >= keyList_.size() || !file_ || !store::layoutUsable(dataSize_, keySize_, keyPos_))
        return -1;
    const int32_t slot = keyList_.slotAt(index);
    const store::FreeMark mark = store::encodeFreeMark(freeHead_);
    if (int err = file_->writeAt(store::slotOffset(slot, dataSize_) + keyPos_, mark.data(), mark.size())) {
        lastError_ = err;
        return -1;
    }
    freeHead_ = slot;
    keyList_.eraseAt(index);
    headerDirty_ = true;
    --currIndex_;
    --count_;
    key_.clear();
    return 0;
}
