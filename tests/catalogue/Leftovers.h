// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Catalogues, and the journals that commands cut short by a power cut leave
// beside them, made by the catalogue itself in the in-memory file system:
// the program is stopped dead in the middle of a command, and the files are
// taken as the disk then holds them, every write kept. Tests move, copy or
// change them from there.
#include "tests/catalogue/TestUtil.h"

#include <map>
#include <string>

namespace leftover {

using testutil::Bytes;

const std::string kJournal = testutil::kPath + "-journal";

// "Board nr 0" .. "Board nr <designs - 1>", each record a pattern from
// `seed` and its number.
inline std::map<std::string, Bytes> designs(int count, uint32_t seed)
{
    std::map<std::string, Bytes> out;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Board nr " + std::to_string(i);
        out[name] = testutil::record(name, seed + uint32_t(i));
    }
    return out;
}

// A catalogue file holding `stored`, every command done.
inline Bytes catalogueOf(const std::map<std::string, Bytes>& stored)
{
    fake::MemoryFileSystem fs;
    Tdata t(fs, testutil::collation());
    testutil::setUp(t);
    t.Open();
    for (const auto& [name, record] : stored)
        t.Add(record.data());
    t.Close();
    return fs.file(testutil::kPath);
}

enum class Command { Add, Put, Delete };

struct Interrupted {
    std::map<std::string, Bytes> stored; // what the catalogue held before the command
    Bytes before;                        // its bytes then
    Bytes catalogue;                     // its bytes when the power went
    Bytes journal;                       // the journal beside it
    std::string name;                    // the design the command was storing or deleting
    Bytes record;                        // what it was storing
};

// `command` storing `record` as `name` (Add, Put) or deleting `name`, on a
// catalogue holding `stored`, stopped at the catalogue's `step`th write (0:
// the record or free mark, 1: the header), which does not happen. (The
// power tests tear writes and lose unsynced ones.)
inline Interrupted interrupted(Command command, const std::map<std::string, Bytes>& stored, const std::string& name,
                               const Bytes& record, int step = 1)
{
    Interrupted out;
    out.stored = stored;
    out.name = name;
    out.record = record;
    fake::MemoryFileSystem fs;
    fs.put(testutil::kPath, catalogueOf(out.stored));
    out.before = fs.file(testutil::kPath);
    Tdata t(fs, testutil::collation());
    testutil::setUp(t);
    t.Open();
    // The journal is made, written, synced and its name synced; then the
    // catalogue is written.
    fs.stopAt(4 + step);
    try {
        if (command == Command::Add)
            t.Add(out.record.data());
        else if (command == Command::Put)
            t.Put(t.Find(out.name), out.record.data());
        else
            t.Delete(t.Find(out.name));
    } catch (const EInOutError&) { // the power is gone
    }
    out.catalogue = fs.file(testutil::kPath);
    out.journal = fs.file(kJournal);
    return out;
}

// The same on `count` designs from `seed`: Add stores the next number, Put
// and Delete take "Board nr 1".
inline Interrupted interrupted(Command command, int count, uint32_t seed, int step = 1)
{
    const std::string name = command == Command::Add ? "Board nr " + std::to_string(count) : "Board nr 1";
    return interrupted(command, designs(count, seed), name, testutil::record(name, seed + 1000), step);
}

// The same journal in the layout of the version before this one, which
// kept only the old bytes.
inline Bytes asVersion1(const Bytes& journal)
{
    store::JournalContent content;
    if (store::decodeJournal(journal.data(), journal.size(), content) != store::JournalBytes::Whole)
        return {};
    content.version = 1;
    std::erase_if(content.entries, [](const store::JournalEntry& e) { return e.oldBytes.empty(); });
    return store::encodeJournal(content);
}

// The records a Tdata holds, by key.
inline std::map<std::string, Bytes> held(Tdata& t)
{
    std::map<std::string, Bytes> out;
    for (int32_t i = 0; i < t.entries(); ++i) {
        Bytes r = testutil::getRecord(t, i);
        out[t.Key()] = r;
    }
    return out;
}

} // namespace leftover
