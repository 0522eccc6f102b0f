// libFuzzer target: Tdata opens arbitrary file bytes and runs a sequence of
// operations, with injected faults, over the in-memory file system.
//
// Input: byte 0 picks dupkeys, whether a file exists and the record layout;
// bytes 1-3 give sizes for the free layout; byte 4 is the number of
// operations, 4 bytes each; the rest is the file.
//
// Checked: Open writes nothing to a given file (but the zeros of one it
// makes anew), and one that returns false leaves it as it was; Add of a
// valid new key succeeds unless a fault was
// injected; every record held (loaded, added or put with a key that is not
// empty) is found again, byte for byte, after the operations and after Close
// and Open, so no operation ever overwrites a record it did not target.
#include "catalogue/Tdata.h"
#include "tests/catalogue/MemoryFileSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPath = "./fuzz.TDA";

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
    const Bytes original(in.p, in.p + in.n);
    if (fileGiven)
        h.fs.put(kPath, original);

    const bool opened = h.open();
    // Open writes nothing, but the 500 zero bytes of a file it makes anew.
    const bool madeAnew =
        original.size() <= 500 && std::all_of(original.begin(), original.end(), [](uint8_t b) { return b == 0; });
    if (fileGiven && opened && !madeAnew && h.fs.file(kPath) != original)
        fail("Open changed the file");
    if (!opened) {
        if (fileGiven && h.fs.file(kPath) != original)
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
        static const bool trace = std::getenv("FUZZ_TRACE") != nullptr;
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
                const StoreResult stored = h.t.insert(r.data());
                if (h.t.keySize() <= 1) {
                    if (stored.status != StoreResult::KeyTooLong)
                        fail("Add of a too long key");
                } else if (stored.ok()) {
                    if (taken && h.dup != dupAccept)
                        fail("Add took an equal key");
                    h.model.push_back(r);
                } else if (stored.status == StoreResult::NameTaken) {
                    // also when a slot that Open left out holds an equal key
                    // and would hide the new record at the next Open
                    if (taken && h.dup == dupAccept)
                        fail("Add under dupAccept refused an equal key");
                } else if (stored.status != StoreResult::TooLarge && !h.faulted) {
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
