#pragma once
// Tdata, the keyed record file: records of one fixed size in one
// file, found by a text key inside each record through a sorted key index
// held in memory. The file format is in StoreFormat.h, the index in
// KeyIndex.h, the file I/O behind File.h.
//
// Where the plain format would lose or overwrite data, this component does
// the following
// (each is tested in tests/catalogue):
//  - Open checks the stored free chain against the slots on disk: every link
//    in range, every linked slot free on disk, no loop. Where it does not
//    hold (after an abnormal end the header is that of the last Close), the
//    chain is rebuilt from the free slots found while loading, lowest slot
//    first, by rewriting the links (bytes 4-7 of the marks) of free slots
//    only; should such a write fail, the chain is dropped (new records are
//    appended). Add, taking a slot from the chain, still checks that its key
//    byte is 0 and drops the chain otherwise. A live record is never
//    overwritten by Add.
//  - A file longer than 500 bytes whose first 500 bytes are all zero (made by
//    a run that ended before its first Close) is loaded with the caller's
//    DataSize, keySize and keyPos; its Count is the number of records found (it
//    has no stored Count), its free chain is rebuilt, and the header is
//    written at the next Close.
//  - A stored header whose keySize exceeds 256, or whose key field or free
//    mark does not lie inside the record (keyPos < 0, keyPos + keySize >
//    DataSize, keyPos + 8 > DataSize), is refused: Open returns false and the
//    file is left byte for byte as it was. So are files whose slots reach
//    past offset 2^31 (the format's offsets are 32-bit). The caller's sizes
//    are held to the same limits where they are used (a new file, a zero
//    header). Loading takes at most keySize - 1 characters of a key.
//  - Open creates a file only when none exists at the path (ENOENT), and
//    then exclusively; any other failure to open makes Open return false.
//  - Add refuses an empty key (-1) and a key of keySize characters or more
//    (-2): neither could be loaded back.
//  - Under dupIgnore, Add of a key equal to a held one returns -1 and
//    changes nothing, as under dupError: no held record is overwritten.
//  - Open keeps the keys of the slots it left out of the index (an equal key
//    in a lower slot came first). Add refuses (-1, nothing changes) a key
//    equal to one of them when its record would go to a higher slot than that
//    one: the next Open would take the older record and hide the new one.
//  - Open on an open component first closes it (if that Close raises, Open
//    returns false and the component stays open).
//  - Destruction writes the header if it is dirty and closes the file, but
//    never throws: an error there is dropped. Nothing is lost by it: every
//    record and free mark is already in the file, and the next Open's checks
//    above make a stale header safe (only a stale Count remains). Call
//    Close() to see such an error.
// Count is taken from the header and never recounted.

#include "catalogue/File.h"
#include "catalogue/KeyIndex.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace store {
struct StoreHeader;
}

// A file error, with the operating system's error code (errno).
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& path);
    int ErrorCode;
};

class Tdata {
public:
    Tdata();
    // For tests: the files and the key order to use.
    explicit Tdata(catalogue::FileSystem& fileSystem,
                   const catalogue::Collation& collation = catalogue::Collation::forUser());
    ~Tdata();
    Tdata(const Tdata&) = delete;
    Tdata& operator=(const Tdata&) = delete;

    int32_t Count() const { return count_; }
    int32_t curr_index() const { return currIndex_; }
    const std::string& Key() const { return key_; } // Windows-1252 characters

    TDuplicates dupkeys() const { return dupkeys_; }
    void setDupkeys(TDuplicates value);
    int32_t DataSize() const { return dataSize_; }
    void setDataSize(int32_t value) { dataSize_ = value; }
    int32_t keySize() const { return keySize_; }
    void setKeySize(int32_t value) { keySize_ = value; }
    int32_t keyPos() const { return keyPos_; }
    void setKeyPos(int32_t value) { keyPos_ = value; }
    // Directory and base name, backslash separating directories: ".\\board2".
    const std::string& Filename() const { return filename_; }
    void setFilename(const std::string& value) { filename_ = value; }

    bool Open();
    bool Close(); // throws EInOutError
    int32_t Find(const std::string& key);
    int32_t Add(const void* record);
    void Put(int32_t index, const void* record); // throws EInOutError
    bool Get(int32_t index, void* buffer);       // throws EInOutError
    bool GetCurrent(void* buffer);               // throws EInOutError
    int32_t Delete(int32_t index);
    bool Next();
    bool Prior();

    bool isOpen() const { return isOpen_; }
    // The file Open uses for Filename on Linux ("" when the name part is
    // empty): the directory part, "/", the name part, ".TDA".
    std::string path() const;
    // errno of the last file failure that Open, Add or Delete reported by
    // result; 0 when the last such call failed for another reason or not at all.
    int lastError() const { return lastError_; }

    // The lowest slot that Open left out of the index holding a key equal to
    // `key`, or -1.
    int32_t hiddenSlot(std::string_view key) const;

    // Number of keys in the index (may differ from Count).
    int32_t entries() const { return keyList_.size(); }
    const catalogue::KeyIndex& keyIndex() const { return keyList_; }

    // Open's path rule, on a Filename (exposed for tests).
    static std::string resolvePath(const std::string& filename);

private:
    struct FreeSlot {
        int32_t slot;
        int32_t next;
    };
    bool startNewFile(std::unique_ptr<catalogue::File> file);
    bool refuse(catalogue::File* file, int error);
    bool load(std::unique_ptr<catalogue::File> file, int64_t fileSize, const store::StoreHeader& h, bool zeroHeader);
    int writeHeader();
    [[noreturn]] void raise(int error) const;

    catalogue::FileSystem* fs_;
    std::unique_ptr<catalogue::File> file_;
    catalogue::KeyIndex keyList_;
    catalogue::KeyIndex hidden_;      // keys Open left out, each with its lowest slot
    TDuplicates dupkeys_ = dupIgnore; // the property
    TDuplicates indexDup_ = dupError; // keyList's handling of equal keys
    int32_t count_ = 0;
    int32_t currIndex_ = -1;
    int32_t reserved_ = 0;
    int32_t dataSize_ = 0;
    int32_t keySize_ = 0;
    int32_t keyPos_ = 0;
    int32_t slotCount_ = 0;
    int32_t freeHead_ = -1;
    bool isOpen_ = false;
    bool headerDirty_ = false;
    std::string key_;
    std::string filename_;
    int lastError_ = 0;
};
