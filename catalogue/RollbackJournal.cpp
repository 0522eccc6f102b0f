#include "catalogue/RollbackJournal.h"

#include "catalogue/StoreFormat.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace catalogue {
namespace {

// Far above any journal of ours (a record and a header); a bigger file at
// the journal's path is not one.
constexpr int64_t kMaxJournalBytes = 64 << 20;

int readWhole(File& file, std::vector<uint8_t>& bytes)
{
    int64_t size = 0;
    if (int err = file.size(size))
        return err;
    if (size > kMaxJournalBytes) {
        bytes.clear();
        return 0;
    }
    bytes.resize(size_t(size));
    return file.readAt(0, bytes.data(), bytes.size());
}

} // namespace

RollbackJournal::RollbackJournal(FileSystem& fileSystem, std::string catalogueFilePath)
    : fs_(fileSystem), path_(std::move(catalogueFilePath) + "-journal")
{
}

int RollbackJournal::recover(File& file)
{
    std::unique_ptr<File> journal;
    if (int err = fs_.openExisting(path_, FileSystem::Access::ReadOnly, journal))
        return err == ENOENT ? 0 : err;
    std::vector<uint8_t> bytes;
    int err = readWhole(*journal, bytes);
    (void)journal->close();
    if (err)
        return err;
    store::JournalContent content;
    if (store::decodeJournal(bytes.data(), bytes.size(), content)) {
        for (const store::JournalEntry& e : content.entries)
            if (int werr = file.writeAt(e.offset, e.bytes.data(), e.bytes.size()))
                return werr;
        if (int terr = file.truncate(content.originalSize))
            return terr;
        if (int serr = file.sync())
            return serr;
    }
    if (int rerr = fs_.remove(path_); rerr && rerr != ENOENT)
        return rerr;
    unfinished_ = false;
    return fs_.syncDirectoryOf(path_);
}

int RollbackJournal::writeJournal(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<File> journal;
    int err = fs_.createNew(path_, journal);
    if (err == EEXIST && fs_.remove(path_) == 0) // none is left but by a failed removal
        err = fs_.createNew(path_, journal);
    if (err)
        return err;
    err = journal->writeAt(0, bytes.data(), bytes.size());
    if (!err)
        err = journal->sync();
    if (int cerr = journal->close(); !err)
        err = cerr;
    // The journal must be found after a power cut, so its name must be
    // durable too before the catalogue is touched.
    if (!err)
        err = fs_.syncDirectoryOf(path_);
    if (err)
        (void)fs_.remove(path_);
    return err;
}

int RollbackJournal::restore(File& file, int64_t fileSize, const std::vector<Change>& oldBytes)
{
    for (const Change& c : oldBytes)
        if (int err = file.writeAt(c.offset, c.bytes.data(), c.bytes.size()))
            return err;
    if (int err = file.truncate(fileSize))
        return err;
    return file.sync();
}

int RollbackJournal::apply(File& file, int64_t fileSize, const std::vector<Change>& changes)
{
    if (unfinished_)
        return EIO;
    store::JournalContent content;
    content.originalSize = fileSize;
    std::vector<Change> oldBytes;
    for (const Change& c : changes) {
        const int64_t end = std::min<int64_t>(c.offset + int64_t(c.bytes.size()), fileSize);
        if (c.offset >= end)
            continue; // appended: the truncation to fileSize takes it back
        Change old{c.offset, std::vector<uint8_t>(size_t(end - c.offset))};
        if (int err = file.readAt(old.offset, old.bytes.data(), old.bytes.size()))
            return err;
        content.entries.push_back({old.offset, old.bytes});
        oldBytes.push_back(std::move(old));
    }
    if (int err = writeJournal(store::encodeJournal(content)))
        return err;

    int err = 0;
    for (const Change& c : changes)
        if (!err)
            err = file.writeAt(c.offset, c.bytes.data(), c.bytes.size());
    if (!err)
        err = file.sync();
    if (!err)
        err = fs_.remove(path_);
    if (!err)
        err = fs_.syncDirectoryOf(path_);
    if (!err)
        return 0;

    // The change did not become durable: put the old bytes back, so that
    // the file and the caller agree that nothing was stored. Should the
    // journal still be there, it holds the same old bytes.
    if (restore(file, fileSize, oldBytes) == 0) {
        if (fs_.remove(path_) == 0)
            (void)fs_.syncDirectoryOf(path_);
    } else {
        unfinished_ = true;
    }
    return err;
}

} // namespace catalogue
