#pragma once
// The changes of one command to the catalogue file, made all or nothing
// across a power cut: before the file is touched, the bytes the command will
// overwrite and the file's size go into a journal beside it (its path and
// "-journal"), which is synced. Then the file is written and synced, and
// the journal removed; its removal is the moment the change counts. Open
// finds a journal only after an interrupted command and puts the old bytes
// back (recover). The journal's layout is in StoreFormat.h.

#include "catalogue/File.h"

#include <cstdint>
#include <string>
#include <vector>

namespace catalogue {

// Bytes to write at an offset of the catalogue file.
struct Change {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
};

class RollbackJournal {
public:
    RollbackJournal(FileSystem& fileSystem, std::string catalogueFilePath);

    const std::string& path() const { return path_; }

    // Puts back what an interrupted command left in `file`, then removes the
    // journal. A journal that was cut short while it was written is removed
    // alone: the file was not yet touched then. 0 also when there is none.
    int recover(File& file);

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
