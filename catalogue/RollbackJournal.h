// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The changes of one command to the catalogue file, made all or nothing
// across a power cut: before the file is touched, the bytes the command will
// overwrite, the bytes it will write and the file's size go into a journal
// beside it, which is synced. Then the file is written and synced, and the
// journal removed; its removal is the moment the change counts. Open finds
// a journal only after an interrupted command, and puts the old bytes back
// (rollBack) when the journal fits the file (JournalFit.h). The journal's
// layout is in StoreFormat.h.
//
// One file has one journal, whatever path it is opened by: the journal lies
// beside the file itself, every symbolic link resolved (pathFor).

#include "catalogue/File.h"
#include "catalogue/StoreFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace catalogue {

// Bytes to write at an offset of the catalogue file.
struct Change {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
};

// What lies at the journal's place, judged against the catalogue file.
struct JournalFinding {
    enum Kind {
        None,           // nothing
        CutShort,       // a journal cut short while it was written: the file was not touched yet
        Fits,           // a whole journal of this file's interrupted change: to be rolled back
        NotForThisFile, // a whole journal that does not fit the file: never applied
        NotAJournal,    // a file whose bytes are no journal of ours
        NotAFile,       // a FIFO, a device, a directory: never opened
        Unreadable,     // could not be read: `error` says why
    };
    Kind kind = None;
    int error = 0;
    store::JournalContent content; // Fits
};

class RollbackJournal {
public:
    // `journalPath` as pathFor gives it.
    RollbackJournal(FileSystem& fileSystem, std::string journalPath);

    // The journal of the catalogue file at `catalogueFilePath`: beside the
    // file every link of the path leads to, "-journal" added to its name.
    static std::string pathFor(FileSystem& fileSystem, const std::string& catalogueFilePath);

    const std::string& path() const { return path_; }

    // Looks at the journal's place and judges what lies there against
    // `file`, the catalogue as it is now; `callerLayout` holds the record
    // layout the file is opened with. Writes nothing, and opens nothing but
    // a regular file, so a FIFO there cannot make it wait.
    JournalFinding find(File& file, const store::StoreHeader& callerLayout);

    // Puts back the old bytes of a journal that fits `file`, cuts the file
    // to its old size, syncs it, then removes the journal. Cut short at any
    // step, it can be run again.
    int rollBack(File& file, const store::JournalContent& content);
    // Removes what lies at the journal's place (a journal cut short).
    int removeJournal();
    // Moves what lies at the journal's place out of it, to its path with
    // `suffix` added (and a number, where that name is taken), which goes
    // into `asidePath`.
    int setAside(const std::string& suffix, std::string& asidePath);

    // `file` as rolling back `content` would leave it, for a copy that may
    // not write: reads see the old bytes, and the old size. Nothing can be
    // written through it.
    static std::unique_ptr<File> rolledBackView(std::unique_ptr<File> file, const store::JournalContent& content);

    // Writes `changes` into `file`, which is `fileSize` bytes long, and
    // returns once they are durable. On failure the file holds its old
    // bytes again, or, if even that failed, unfinished() is true and the
    // journal is left for the next Open to put them back.
    int apply(File& file, int64_t fileSize, const std::vector<Change>& changes);

    bool unfinished() const { return unfinished_; }

private:
    int writeJournal(const std::vector<uint8_t>& bytes);
    int restore(File& file, int64_t fileSize, const std::vector<Change>& oldBytes);

    FileSystem& fs_;
    std::string path_;
    bool unfinished_ = false;
};

} // namespace catalogue
