// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tdata, the keyed record file: records of one fixed size in one file, found
// by a text key inside each record through a sorted key index held in
// memory. The byte layout is in StoreFormat.h and FORMAT.md, the index in
// KeyIndex.h, the file I/O behind File.h.
//
// What it promises beyond reading and writing the format (each is tested in
// tests/catalogue):
//  - A stored record is never lost or silently changed. Every command that
//    stores (Add, Put, Delete) writes its record or free mark and the header
//    through a rollback journal (RollbackJournal.h) and returns only once
//    they are durable; a power cut at any moment leaves the old state or the
//    new one, and Open rolls back what an interrupted command left.
//  - A journal is rolled back only into the file it was written for, told
//    by content (JournalFit.h), and only as Add, Put or Delete leave one.
//    Anything else at the journal's place (a journal of another file, one
//    that makes no sense, no journal at all, a FIFO) is never applied nor
//    opened if it is no file: it is set aside under a name that says what it
//    is, the file opens as it is, and journalReport() tells what was done.
//  - One file has one journal, whatever path it is opened by: beside the
//    file itself, every symbolic link resolved. A second name of the file
//    (a hard link) would put another place beside it, so a file with more
//    than one name is only browsed (SecondName), from Open or from the
//    store at which the second name turns up. A journal of the version
//    before this one, which lay beside the path given, is looked for there
//    too.
//  - One running copy writes a file: Open takes an exclusive lock on it. A
//    second copy, or a file without write access, is opened for reading
//    only: browsing works, storing is refused with the reason
//    (writeAccess()). So is a copy that could not put a leftover journal
//    out of the way (a read-only directory): a file that can be read can
//    always be browsed. A copy that reads only sees the records as the
//    rollback of a journal that fits would leave them.
//  - Before it stores, a copy checks that its path still names the file it
//    holds; a file renamed over it (a backup restored, a sync tool) is
//    refused as Replaced, and nothing is written to either file.
//  - Opened with OpenMode::ReadOnly (an export), Open only reads: no lock,
//    no journal rolled back or set aside, no file made or made anew.
//  - A copy that browses because another copy held the file takes the file
//    over with claimWriteAccess() once that copy is gone, reading it anew.
//  - Open decides whether a file is a catalogue before it writes anything,
//    and writes nothing to one it refuses or loads. A file of at most 500
//    bytes without a usable header is made anew only when every byte in it
//    is zero; anything else that is not a usable catalogue is refused and
//    left byte for byte as it was, followed through a symbolic link or not.
//    Repairs of a stale header (a recounted Count, a dropped free chain)
//    reach the file with the next command that stores.
//  - Open reads the file once, front to back, and holds the keys of the
//    records plus one bit per slot while it checks the free chain.
//  - A stored free chain is kept only when it can be followed safely: every
//    link names a free slot in the file, no slot is named twice and the head
//    is named by none (so it ends without a loop). Otherwise it is dropped:
//    new records are appended and the free slots stay unused. Add, taking a
//    slot from the chain, still checks that its key byte is 0.
//  - Count is the number of records in the file: a header whose Count
//    differs (written before an abnormal end, or crafted) is stale.
//  - A file longer than 500 bytes whose first 500 bytes are all zero (made
//    by a run that ended before its first store) is loaded with the caller's
//    DataSize, keySize and keyPos.
//  - A stored layout whose keySize exceeds 256, or whose key field or free
//    mark does not lie inside the record, is refused, and so are files whose
//    slots reach past offset 2^31 (the format's offsets are 32-bit). The
//    caller's sizes are held to the same limits where they are used.
//  - Keys are ordered and compared by Collation::catalogue(), the same in
//    every locale. Under dupError, Open indexes records whose keys are equal
//    side by side (stored by another program, or while another order held
//    them apart), so that every one is listed and browsed; Find takes the
//    one spelt as asked. Add and rename refuse a key equal to one held, and
//    replace refuses a record whose key another entry shares (NameShared):
//    one of them is to be renamed first.
//  - Add refuses an empty key and a key of keySize characters or more:
//    neither could be loaded back. Under dupIgnore, Add of a key equal to a
//    held one is refused as under dupError: no held record is overwritten.
//    Nor does it take a key equal to one that Open left out of the index
//    (an equal key in a lower slot came first) when its record would go to
//    a higher slot: the next Open would load the older record instead.
//  - A command that fails changes nothing, in the file or in memory.
//
// Every call that can fail answers with a TdataResult: what it came to, the
// system's error code and a message naming the file. The original
// interface keeps its own forms over it: Open a bool, Add an index or
// -1 / -2, Delete 0 or -1, Put, Get, GetCurrent and Close raise the file
// error (EInOutError).

#include "catalogue/FieldReader.h"
#include "catalogue/File.h"
#include "catalogue/KeyIndex.h"
#include "catalogue/RollbackJournal.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {
struct StoreHeader;
}

// What Open found at the catalogue's journal place, and what it did.
struct JournalReport {
    enum Action {
        Nothing,        // nothing there; or nothing to do in a copy that may not write
        RolledBack,     // an interrupted change undone
        Removed,        // a journal cut short removed: the file had not been touched
        SetAside,       // moved to `asidePath`, never applied
        ReadRolledBack, // not written: the file is read as the rollback would leave it
        Failed,         // could not be done (`error`): the file is browsed only
    };
    catalogue::JournalFinding::Kind found = catalogue::JournalFinding::None;
    Action action = Nothing;
    int error = 0;
    std::string path;      // the journal's place
    std::string asidePath; // SetAside
};

// What a call of Tdata came to: Done, or why it did nothing.
struct TdataResult {
    enum Status {
        Done,
        Closed,            // the catalogue is not open
        NotACatalogue,     // Open: the file's bytes are no catalogue it can use
        HeldByAnotherCopy, // another running copy holds the file's lock
        NoWriteAccess,     // the file (or its file system) is read-only
        NameTaken,
        EmptyKey,
        KeyTooLong,
        NoSuchIndex,
        TooLarge,         // past the format's 32-bit offsets
        IoError,          // `error` holds errno
        OpenedForReading, // opened with OpenMode::ReadOnly
        JournalInTheWay,  // Open could not deal with what lay at the journal's place (journalReport())
        Replaced,         // the path names another file than the one this copy holds, or none
        SecondName,       // the file has another name (a hard link), where its journal would not be found
        NameShared,       // replace: another entry's key is equal to this one's (held side by side since Open)
    };
    Status status = Done;
    int error = 0;       // the system's error code (errno), where one is known
    int32_t index = -1;  // the entry stored (insert, replace)
    std::string message; // what went wrong, naming the file; empty when Done

    // Done, at entry `index` where there is one; or why not.
    static TdataResult done(int32_t index = -1) { return {Done, 0, index, {}}; }
    static TdataResult failed(Status status, int error = 0, std::string message = {})
    {
        return {status, error, -1, std::move(message)};
    }
    bool ok() const { return status == Done; }
};

// The file error that Put, Get, GetCurrent and Close raise, with the
// operating system's error code (errno).
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const TdataResult& result);
    int ErrorCode;
};

// Open for reading and writing (the window), or only for reading (an export).
enum class OpenMode { ReadWrite, ReadOnly };

class Tdata {
public:
    Tdata();
    // For tests: the files and the key order to use.
    explicit Tdata(catalogue::FileSystem& fileSystem,
                   const catalogue::Collation& collation = catalogue::Collation::catalogue());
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
    // Setting it sets the path by Open's rule (pathOf).
    const std::string& Filename() const { return filename_; }
    void setFilename(const std::string& value);
    // The file itself, a path as the system takes it; setting it clears
    // Filename.
    const std::string& path() const { return path_; }
    void setPath(const std::string& value);

    // --- the original interface, over the forms below ---------------------
    // Kept for the callers of the original interface and its tests; the
    // program itself calls the forms below, which say what each came to.
    bool Open() { return open().ok(); }
    bool Close(); // throws EInOutError
    // The index of the new entry, -2 for a key too long, -1 for any other
    // refusal; insert() tells which.
    int32_t Add(const void* record);
    void Put(int32_t index, const void* record); // throws EInOutError
    bool Get(int32_t index, void* buffer);       // throws EInOutError
    bool GetCurrent(void* buffer);               // throws EInOutError
    int32_t Delete(int32_t index);               // 0, or -1; remove() tells why
    // ----------------------------------------------------------------------

    int32_t Find(const std::string& key);
    bool Next();
    bool Prior();

    // The program's forms, each saying what it came to: open (Open), close
    // (Close), insert (Add), replace (Put), read (Get, GetCurrent on
    // curr_index()), remove (Delete).
    TdataResult open(OpenMode mode = OpenMode::ReadWrite);
    TdataResult close();
    TdataResult insert(const void* record);
    TdataResult replace(int32_t index, const void* record);
    // Writes `record`, whose key differs from entry `index`'s, over that
    // entry's record in its slot, as replace() does: all or nothing. The
    // index follows the new key only once the record is durable; the
    // cursor is then on it. A key held by another entry is refused.
    TdataResult rename(int32_t index, const void* record);
    TdataResult read(int32_t index, void* buffer);
    TdataResult remove(int32_t index);

    // The record of entry `index` read into `buffer`, the cursor left
    // where it is: for a caller that shows records beside the one browsed.
    TdataResult look(int32_t index, void* buffer) const;
    // Hands `take(slot, field)` the `fieldBytes` bytes at `fieldAt` of every
    // slot of the open file, front to back as Open reads it, free slots
    // included: keyIndex().slotAt() tells which slots hold the entries. For
    // a caller that needs a field of every record at once.
    template <class Take>
    TdataResult readFields(int32_t fieldAt, int32_t fieldBytes, Take&& take) const;

    bool isOpen() const { return isOpen_; }
    // What the last Open found at the journal's place and did about it.
    const JournalReport& journalReport() const { return journalReport_; }
    // Done when the open catalogue may be written; else why not.
    TdataResult writeAccess() const;

    // In a copy that browses because another copy held the file: takes the
    // file over once that copy is gone, reading it anew as that copy left
    // it (its journal rolled back). The cursor stays on the key it was on.
    // Done when this copy may now write (the index has changed then); else
    // why not, the catalogue still open unless reading it anew failed.
    TdataResult claimWriteAccess();

    // Number of keys in the index (may differ from Count).
    int32_t entries() const { return keyList_.size(); }
    const catalogue::KeyIndex& keyIndex() const { return keyList_; }

    // Open's path rule on a Filename ("" when the name part is empty): the
    // directory part, "/", the name part, ".TDA".
    static std::string pathOf(const std::string& filename);

private:
    struct Layout;
    struct Loaded;

    TdataResult failure(TdataResult::Status status, int error = 0) const;
    int64_t fieldsOffset() const; // of slot 0
    TdataResult refuse(TdataResult::Status status, int error = 0);
    int openExisting(OpenMode mode, std::unique_ptr<catalogue::File>& file);
    TdataResult createFile();
    TdataResult startEmpty(std::unique_ptr<catalogue::File> file, bool makeAnew);
    TdataResult openFile(std::unique_ptr<catalogue::File> file);
    void settleJournal(std::unique_ptr<catalogue::File>& file);
    int loadSlots(catalogue::File& file, int64_t fileSize, const Layout& layout, Loaded& loaded) const;
    void adopt(std::unique_ptr<catalogue::File> file, const Layout& layout, Loaded&& loaded);

    std::vector<uint8_t> headerBlock(int32_t count, int32_t slotCount, int32_t freeHead, int32_t currIndex) const;
    TdataResult store(const std::vector<catalogue::Change>& changes, int64_t fileSize);
    TdataResult chooseSlot(int32_t& slot, int32_t& nextFree, int64_t& fileSize);
    bool sharesItsKey(int32_t index) const;
    [[noreturn]] void raise(const TdataResult& refused) const;

    catalogue::FileSystem* fs_;
    std::unique_ptr<catalogue::File> file_;
    std::unique_ptr<catalogue::RollbackJournal> journal_;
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
    TdataResult::Status readOnly_ = TdataResult::Done; // or why the open file is not written
    JournalReport journalReport_;
    std::string key_;
    std::string filename_;
    std::string path_;
};

template <class Take>
TdataResult Tdata::readFields(int32_t fieldAt, int32_t fieldBytes, Take&& take) const
{
    if (!file_)
        return failure(TdataResult::Closed);
    if (fieldAt < 0 || fieldBytes <= 0 || fieldAt + fieldBytes > dataSize_)
        return failure(TdataResult::NoSuchIndex);
    const catalogue::FieldReader::Shape shape{fieldsOffset(), slotCount_, dataSize_, fieldAt, fieldBytes};
    if (int err = catalogue::FieldReader::forEach(*file_, shape, take))
        return failure(TdataResult::IoError, err);
    return TdataResult::done();
}
