// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: Tdata opens arbitrary file bytes, with an arbitrary
// journal beside it, and runs a sequence of operations, with injected
// faults, over the in-memory file system.
//
// Input: byte 0 picks dupkeys (bits 0-1), whether a file exists (bit 2), the
// record layout (bits 3-4), whether a journal lies beside the file (bit 5)
// and whether the harness mends that journal's checksum (bit 6), so that
// its shape and content are explored and not only its checksum; bytes 1-3
// give sizes for the free layout; byte 4 is the number of operations, 4
// bytes each; then, with a journal, its length (2 bytes, little-endian) and
// its bytes; the rest is the file.
//
// Checked: an Open that only reads (an export's) writes nothing and sees the
// records that the Open of a window then holds; the window's Open writes
// nothing to a given file (but the zeros of one it makes anew, and the
// rollback of a journal), and one that returns false leaves it as it was; a
// journal rolled back takes back only bytes its change could have written:
// the file was no shorter than before the change, every byte past that
// size lies in a change, and (version 2) every 512-byte sector of a change
// held its old or its new bytes, and no record within the old end is taken
// back but one that an Add put in the head of the free chain the restored
// header names; a journal not rolled back leaves the file
// as it was. Add of a valid new key succeeds unless a fault was injected;
// every record held (loaded, added or put with a key that is not empty) is
// found again, byte for byte, after the operations and after Close and
// Open, so no operation ever overwrites a record it did not target.
#include "catalogue/Tdata.h"
#include "tests/catalogue/MemoryFileSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPath = "./fuzz.TDA";
const std::string kJournal = kPath + "-journal";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_tdata: %s\n", what);
    std::abort();
}

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t byte()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
};

const catalogue::Collation& collation()
{
    static const catalogue::Collation c("en_US");
    return c;
}

struct Harness {
    fake::MemoryFileSystem fs;
    Tdata t{fs, collation()};
    TDuplicates dup = dupError;
    std::vector<Bytes> model; // records that must stay in the file
    bool faulted = false;     // a fault was injected since the last check

    Bytes makeRecord(const std::string& key, uint8_t fill) const
    {
        Bytes r(size_t(std::max(1, t.DataSize())));
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = uint8_t(fill + i * 13);
        if (t.keyPos() < 0 || size_t(t.keyPos()) + 1 + key.size() > r.size())
            return r;
        r[size_t(t.keyPos())] = uint8_t(key.size());
        std::copy(key.begin(), key.end(), r.begin() + t.keyPos() + 1);
        return r;
    }

    std::vector<Bytes> held()
    {
        std::vector<Bytes> v;
        // A header may claim records of up to 2 GiB; only a file that holds
        // one (and so is that long) makes the buffer worth having.
        if (t.entries() == 0)
            return v;
        Bytes b(size_t(t.DataSize()));
        for (int32_t i = 0; i < t.entries(); ++i) {
            try {
                if (!t.Get(i, b.data()))
                    fail("Get of a held index returned false");
            } catch (const EInOutError&) {
                if (!faulted)
                    fail("Get raised without a fault");
                continue;
            }
            v.push_back(b);
        }
        return v;
    }

    void checkModel()
    {
        if (!t.isOpen())
            return;
        std::vector<Bytes> h = held();
        std::sort(h.begin(), h.end());
        std::vector<Bytes> m = model;
        std::sort(m.begin(), m.end());
        if (!std::includes(h.begin(), h.end(), m.begin(), m.end()))
            fail("a held record was lost or damaged");
    }

    bool open()
    {
        t.setDupkeys(dup);
        bool ok = t.Open();
        if (ok) {
            model = held();
        }
        return ok;
    }
};

std::string makeKey(uint8_t a, uint8_t b, int32_t keySize)
{
    static const char alphabet[] = "aAbBcC 09_\xe9\xc9\x80\x01";
    const size_t maxLen = size_t(std::max(1, std::min(keySize - 1, 6)));
    std::string k(1 + a % maxLen, 'a');
    for (size_t i = 0; i < k.size(); ++i)
        k[i] = alphabet[(b + i * 7 + a) % (sizeof alphabet - 1)];
    return k;
}

// Every sector of the change held its old or its new bytes, as a journal of
// version 2 must find them before it is rolled back.
bool sectorsWereOldOrNew(const store::JournalEntry& e, int64_t originalSize, const Bytes& file)
{
    const size_t length = e.newBytes.size();
    for (size_t i = 0; i < length;) {
        const int64_t at = e.offset + int64_t(i);
        int64_t next = (at / 512 + 1) * 512;
        if (at < originalSize)
            next = std::min(next, originalSize);
        const size_t end = std::min(length, size_t(next - e.offset));
        bool isOld = at < originalSize, isNew = true, isZero = true;
        for (size_t k = i; k < end; ++k) {
            if (uint64_t(at) + (k - i) >= file.size())
                break; // not written yet
            const uint8_t b = file[size_t(at) + (k - i)];
            isOld = isOld && k < e.oldBytes.size() && b == e.oldBytes[k];
            isNew = isNew && b == e.newBytes[k];
            isZero = isZero && b == 0;
        }
        if (!isOld && !isNew && !(at >= originalSize && isZero))
            return false;
        i = end;
    }
    return true;
}

// A rollback takes a record back out of a slot inside the old end only as
// the undo of an Add into a free slot, which took the head of the free
// chain: the header put back names that slot as the head.
void checkNoDesignTakenBack(const store::JournalContent& j, const Bytes& original, const Bytes& after)
{
    if (after.size() < size_t(store::kHeaderBlockSize))
        return;
    store::StoreHeader h = store::decodeHeader(after.data());
    if (!store::layoutUsable(h.dataSize, h.keySize, h.keyPos)) {
        const auto header = std::find_if(j.entries.begin(), j.entries.end(),
                                         [](const store::JournalEntry& e) { return e.offset == 0; });
        if (j.version != 2 || header == j.entries.end() || header->newBytes.size() < size_t(store::kHeaderBlockSize))
            return;
        h = store::decodeHeader(header->newBytes.data());
        h.freeHead = store::kNoSlot; // an old header of zeros names no chain
        if (!store::layoutUsable(h.dataSize, h.keySize, h.keyPos))
            return;
    }
    for (int64_t s = 0; s < store::wholeSlots(int64_t(after.size()), h.dataSize); ++s) {
        const size_t key = size_t(store::slotOffset(int32_t(s), h.dataSize) + h.keyPos);
        if (key < original.size() && !store::isFree(&original[key]) && store::isFree(&after[key]) && h.freeHead != s)
            fail("a rollback took back a design that no Add had stored");
    }
}

// What rolling `journal` back into `original` gave is what it may give.
void checkRollback(const Bytes& journal, const Bytes& original, const Bytes& after)
{
    store::JournalContent j;
    if (store::decodeJournal(journal.data(), journal.size(), j) != store::JournalBytes::Whole)
        fail("a journal that is not whole was rolled back");
    if (int64_t(original.size()) < j.originalSize)
        fail("a rollback made the file longer");
    // Past the old end, a file shorter than its header grew zeros up to the
    // record appended.
    for (int64_t at = j.originalSize; at < int64_t(original.size()); ++at)
        if (original[size_t(at)] != 0 &&
            std::none_of(j.entries.begin(), j.entries.end(), [&](const store::JournalEntry& e) {
                return at >= e.offset && at < e.offset + int64_t(std::max(e.oldBytes.size(), e.newBytes.size()));
            }))
            fail("a rollback cut off bytes that no change wrote");
    Bytes expected = original;
    for (const store::JournalEntry& e : j.entries) {
        if (j.version == 2 && !sectorsWereOldOrNew(e, j.originalSize, original))
            fail("a journal was rolled back into a file it was not written for");
        if (expected.size() < size_t(e.offset) + e.oldBytes.size())
            expected.resize(size_t(e.offset) + e.oldBytes.size(), 0);
        std::copy(e.oldBytes.begin(), e.oldBytes.end(), expected.begin() + e.offset);
    }
    expected.resize(size_t(j.originalSize), 0);
    if (after != expected)
        fail("a rollback wrote other bytes than the journal's");
    checkNoDesignTakenBack(j, original, after);
}

// The records an Open that only reads sees: no write, no file made.
std::optional<std::vector<Bytes>> readOnlyView(Harness& h, bool fileGiven, const Bytes& original, const Bytes& journal)
{
    Tdata reader(h.fs, collation());
    reader.setDupkeys(h.dup);
    reader.setDataSize(h.t.DataSize());
    reader.setKeySize(h.t.keySize());
    reader.setKeyPos(h.t.keyPos());
    reader.setFilename(h.t.Filename());
    const size_t logged = h.fs.log.size();
    const bool opened = reader.open(OpenMode::ReadOnly).ok();
    for (size_t i = logged; i < h.fs.log.size(); ++i)
        if (std::string_view("wtnymdDl").find(h.fs.log[i].kind) != std::string_view::npos)
            fail("an Open that only reads wrote");
    if (h.fs.exists(kPath) != fileGiven || (fileGiven && h.fs.file(kPath) != original) ||
        h.fs.file(kJournal) != journal)
        fail("an Open that only reads changed a file");
    if (!opened || reader.DataSize() > (1 << 16))
        return std::nullopt;
    std::vector<Bytes> records;
    Bytes b(size_t(reader.DataSize()));
    for (int32_t i = 0; i < reader.entries(); ++i) {
        if (!reader.Get(i, b.data()))
            fail("Get of a held index returned false");
        records.push_back(b);
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    Harness h;
    const uint8_t cfg = in.byte();
    const uint8_t s1 = in.byte(), s2 = in.byte(), s3 = in.byte();
    h.dup = TDuplicates(cfg & 3) == 3 ? dupError : TDuplicates(cfg & 3);
    switch ((cfg >> 3) & 3) {
    case 0:
        h.t.setDataSize(268);
        h.t.setKeySize(21);
        h.t.setKeyPos(0);
        break;
    case 1:
        h.t.setDataSize(64);
        h.t.setKeySize(16);
        h.t.setKeyPos(40);
        break;
    case 2:
        h.t.setDataSize(16);
        h.t.setKeySize(9);
        h.t.setKeyPos(3);
        break;
    default:
        h.t.setDataSize(1 + s1 % 120);
        h.t.setKeySize(s2 % 40);
        h.t.setKeyPos(s3 % 64 - 2);
        break;
    }
    h.t.setFilename(".\\fuzz");
    const size_t nOps = in.byte() % 48;
    std::vector<std::array<uint8_t, 4>> ops(nOps);
    for (auto& op : ops)
        for (auto& b : op)
            b = in.byte();
    const bool fileGiven = cfg & 4;
    const bool journalGiven = cfg & 0x20;
    Bytes journal;
    if (journalGiven) {
        const size_t length = std::min<size_t>(in.byte() | size_t(in.byte()) << 8, in.n);
        journal.assign(in.p, in.p + length);
        in.p += length;
        in.n -= length;
        if ((cfg & 0x40) && journal.size() >= 4)
            store::putI32(&journal[journal.size() - 4],
                          int32_t(store::journalChecksum(journal.data(), journal.size() - 4)));
        h.fs.put(kJournal, journal);
    }
    const Bytes original(in.p, in.p + in.n);
    if (fileGiven)
        h.fs.put(kPath, original);

    std::optional<std::vector<Bytes>> viewed;
    if (journalGiven)
        viewed = readOnlyView(h, fileGiven, original, journal);
    const bool opened = h.open();
    const JournalReport& report = h.t.journalReport();
    static const bool trace = std::getenv("FUZZ_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "open %d, journal found %d, action %d\n", int(opened), int(report.found),
                     int(report.action));
    if (report.action == JournalReport::RolledBack)
        checkRollback(journal, original, h.fs.file(kPath));
    if (journalGiven && report.action == JournalReport::SetAside && h.fs.file(report.asidePath) != journal)
        fail("a journal set aside changed");
    if (h.fs.exists(kJournal) && report.action != JournalReport::Nothing && report.action != JournalReport::Failed)
        fail("a journal dealt with was left in its place");
    if (viewed && opened && h.t.DataSize() <= (1 << 16)) {
        std::vector<Bytes> seen = *viewed, now = h.model;
        std::sort(seen.begin(), seen.end());
        std::sort(now.begin(), now.end());
        if (seen != now)
            fail("an Open that only reads saw other records than the window's Open");
    }
    // Open writes nothing, but the 500 zero bytes of a file it makes anew
    // and the rollback of a journal.
    const bool madeAnew =
        original.size() <= 500 && std::all_of(original.begin(), original.end(), [](uint8_t b) { return b == 0; });
    if (fileGiven && opened && !madeAnew && report.action != JournalReport::RolledBack && h.fs.file(kPath) != original)
        fail("Open changed the file");
    if (!opened) {
        if (fileGiven && report.action != JournalReport::RolledBack && h.fs.file(kPath) != original)
            fail("a refused Open changed the file");
        if (!fileGiven && h.t.DataSize() > 0 && h.t.keySize() > 0 && h.fs.exists(kPath) &&
            h.fs.file(kPath).size() > 500)
            fail("a failed Open left records");
    }

    // A header may give records of up to 2 GiB; the caller's buffers are
    // its own business, so the harness runs no operations on those.
    if (h.t.DataSize() > (1 << 16))
        return 0;
    Bytes buf(size_t(std::max(1, h.t.DataSize())));
    for (auto& op : ops) {
        const int32_t entries = h.t.entries();
        const int32_t index = int32_t(op[1] % (entries + 2)) - 1; // -1 .. entries
        const bool open = h.t.isOpen();
        if (trace)
            std::fprintf(stderr, "op %d index %d entries %d model %zu cur %d faulted %d\n", op[0] % 12, index, entries,
                         h.model.size(), h.t.curr_index(), int(h.faulted));
        try {
            switch (op[0] % 12) {
            case 0: { // Add a valid key
                if (!open) {
                    Bytes r = h.makeRecord("x", 1);
                    if (h.t.DataSize() > 0 && h.t.keyPos() >= 0 && h.t.keyPos() < h.t.DataSize() &&
                        h.t.Add(r.data()) != -1)
                        fail("Add on a closed component");
                    break;
                }
                const std::string key = makeKey(op[1], op[2], h.t.keySize());
                Bytes r = h.makeRecord(key, op[3]);
                const bool taken = h.t.Find(key) >= 0;
                const TdataResult stored = h.t.insert(r.data());
                if (h.t.keySize() <= 1) {
                    if (stored.status != TdataResult::KeyTooLong)
                        fail("Add of a too long key");
                } else if (stored.ok()) {
                    if (taken && h.dup != dupAccept)
                        fail("Add took an equal key");
                    h.model.push_back(r);
                } else if (stored.status == TdataResult::NameTaken) {
                    // also when a slot that Open left out holds an equal key
                    // and would hide the new record at the next Open
                    if (taken && h.dup == dupAccept)
                        fail("Add under dupAccept refused an equal key");
                } else if (stored.status != TdataResult::TooLarge && !h.faulted) {
                    fail("Add of a new key failed without a fault");
                }
                break;
            }
            case 1: { // Add an invalid key
                if (!open)
                    break;
                Bytes r = h.makeRecord("", op[3]);
                if (op[2] & 1) {
                    // A length byte cannot reach a keySize of 256: every key fits.
                    if (h.t.keySize() > 255)
                        break;
                    const int32_t len = std::min(255, h.t.keySize() + op[2] % 4);
                    r[size_t(h.t.keyPos())] = uint8_t(len);
                    if (h.t.Add(r.data()) != -2)
                        fail("Add of a key of keySize characters or more");
                } else if (h.t.Add(r.data()) != -1) {
                    fail("Add of an empty key");
                }
                break;
            }
            case 2: { // Put with the entry's own key
                if (index < 0 || index >= entries) {
                    h.t.Put(index, buf.data());
                    break;
                }
                Bytes old(size_t(h.t.DataSize()));
                if (!h.t.Get(index, old.data()))
                    fail("Get");
                Bytes r = h.makeRecord(h.t.Key(), op[3]);
                h.t.Put(index, r.data());
                // Under a stored keySize of 1 every key loads as empty, and a
                // record put with that empty key has key length 0: on disk it
                // reads as a free slot, so the next Open does not load it.
                const bool loadsBack = !h.t.Key().empty();
                auto it = std::find(h.model.begin(), h.model.end(), old);
                if (it != h.model.end()) {
                    if (loadsBack)
                        *it = r;
                    else
                        h.model.erase(it);
                } else if (loadsBack) {
                    h.model.push_back(r);
                }
                break;
            }
            case 3:
                if (h.t.Get(index, buf.data()) != (index >= 0 && index < entries))
                    fail("Get result");
                break;
            case 4: {
                Bytes old(size_t(std::max(1, h.t.DataSize())));
                const bool valid = index >= 0 && index < entries;
                if (valid && !h.t.Get(index, old.data()))
                    fail("Get");
                const int32_t r = h.t.Delete(index);
                if (!valid && r != -1)
                    fail("Delete of an invalid index");
                if (r == 0) {
                    auto it = std::find(h.model.begin(), h.model.end(), old);
                    if (it != h.model.end())
                        h.model.erase(it);
                    if (h.t.entries() != entries - 1)
                        fail("Delete left the entry");
                } else if (valid && !h.faulted) {
                    fail("Delete failed without a fault");
                }
                break;
            }
            case 5:
                h.t.Find(makeKey(op[1], op[2], h.t.keySize()));
                break;
            case 6:
                h.t.Next();
                break;
            case 7:
                h.t.Prior();
                break;
            case 8:
                h.t.GetCurrent(buf.data());
                break;
            case 9: // Close and open again
                h.fs.writeFault.disarm();
                h.fs.readFault.disarm();
                h.fs.capacity = -1;
                h.checkModel();
                h.t.Close();
                h.faulted = false;
                {
                    std::vector<Bytes> keep = h.model;
                    if (!h.open() && open)
                        fail("Open after Close failed");
                    std::vector<Bytes> m = h.model;
                    std::sort(m.begin(), m.end());
                    std::sort(keep.begin(), keep.end());
                    if (!std::includes(m.begin(), m.end(), keep.begin(), keep.end()))
                        fail("a record was lost across Close and Open");
                }
                break;
            case 10: // a full disk, or a failing write
                h.faulted = true;
                if (op[1] & 1) {
                    h.fs.capacity = h.fs.exists(kPath) ? int64_t(h.fs.file(kPath).size()) + op[2] : op[2];
                } else {
                    h.fs.writeFault.arm(op[2] % 3, op[3] & 1 ? EIO : ENOSPC);
                }
                break;
            case 11:
                h.faulted = true;
                h.fs.readFault.arm(op[2] % 3, EIO);
                break;
            }
        } catch (const EInOutError& e) {
            if (!h.faulted && e.ErrorCode != EBADF)
                fail("an error without a fault");
        }
    }

    // Everything held is still there, also after Close and Open.
    h.fs.writeFault.disarm();
    h.fs.readFault.disarm();
    h.fs.capacity = -1;
    if (!h.faulted)
        h.checkModel();
    std::vector<Bytes> keep = h.model;
    try {
        h.t.Close();
    } catch (const EInOutError&) {
        fail("Close failed without a fault");
    }
    if (!keep.empty()) {
        h.faulted = false;
        if (!h.open())
            fail("reopen failed");
        std::vector<Bytes> m = h.model;
        std::sort(m.begin(), m.end());
        std::sort(keep.begin(), keep.end());
        if (!std::includes(m.begin(), m.end(), keep.begin(), keep.end()))
            fail("a record was lost at the end");
    }
    return 0;
}
