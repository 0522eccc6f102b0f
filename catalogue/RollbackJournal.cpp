// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RollbackJournal.h"

#include "catalogue/JournalFit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace catalogue {
namespace {

// Far above any journal of ours (a record and a header, twice); a bigger
// file at the journal's path is not one.
constexpr int64_t kMaxJournalBytes = 64 << 20;

// The whole file; `tooLarge` instead of reading one that is no journal.
int readWhole(File& file, std::vector<uint8_t>& bytes, bool& tooLarge)
{
    int64_t size = 0;
    if (int err = file.size(size))
        return err;
    tooLarge = size > kMaxJournalBytes;
    bytes.resize(tooLarge ? 0 : size_t(size));
    return file.readAt(0, bytes.data(), bytes.size());
}

// The catalogue as a rollback would leave it, read through the journal's
// old bytes; nothing is written.
class RolledBackView final : public File {
public:
    RolledBackView(std::unique_ptr<File> file, const store::JournalContent& content)
        : file_(std::move(file)), content_(content)
    {
    }

    int readAt(int64_t offset, void* buffer, size_t size) override
    {
        const size_t inside = offset < content_.originalSize
                                  ? size_t(std::min<int64_t>(int64_t(size), content_.originalSize - offset))
                                  : 0;
        if (inside > 0)
            if (int err = file_->readAt(offset, buffer, inside))
                return err;
        auto* out = static_cast<uint8_t*>(buffer);
        for (const store::JournalEntry& e : content_.entries) {
            const int64_t from = std::max(offset, e.offset);
            const int64_t to = std::min(offset + int64_t(inside), e.offset + int64_t(e.oldBytes.size()));
            if (from < to)
                std::memcpy(out + (from - offset), e.oldBytes.data() + (from - e.offset), size_t(to - from));
        }
        return inside == size ? 0 : kShortRead;
    }
    int writeAt(int64_t, const void*, size_t) override { return EBADF; }
    int size(int64_t& size) override
    {
        size = content_.originalSize;
        return 0;
    }
    int truncate(int64_t) override { return EBADF; }
    int sync() override { return EBADF; }
    int tryLock() override { return file_->tryLock(); }
    int identity(FileId& id) override { return file_->identity(id); }
    int close() override { return file_->close(); }

private:
    std::unique_ptr<File> file_;
    store::JournalContent content_;
};

} // namespace

RollbackJournal::RollbackJournal(FileSystem& fileSystem, std::string journalPath)
    : fs_(fileSystem), path_(std::move(journalPath))
{
}

std::string RollbackJournal::pathFor(FileSystem& fileSystem, const std::string& catalogueFilePath)
{
    std::string real;
    // A file that cannot be resolved (not there yet) is reached by no link.
    if (fileSystem.realPath(catalogueFilePath, real) != 0)
        real = catalogueFilePath;
    return real + "-journal";
}

JournalFinding RollbackJournal::find(File& file, const store::StoreHeader& callerLayout)
{
    JournalFinding found;
    FileKind kind = FileKind::Missing;
    FileId id;
    if (int err = fs_.kindOf(path_, kind, id)) {
        found.kind = JournalFinding::Unreadable;
        found.error = err;
        return found;
    }
    if (kind == FileKind::Missing)
        return found;
    if (kind != FileKind::Regular) {
        found.kind = JournalFinding::NotAFile;
        return found;
    }
    std::unique_ptr<File> journal;
    int err = fs_.openExisting(path_, FileSystem::Access::ReadOnly, journal);
    if (err == ENOENT) // removed a moment ago
        return found;
    if (err == EINVAL || err == EISDIR) { // and replaced by something that is no file
        found.kind = JournalFinding::NotAFile;
        return found;
    }
    std::vector<uint8_t> bytes;
    bool tooLarge = false;
    if (!err) {
        err = readWhole(*journal, bytes, tooLarge);
        (void)journal->close();
    }
    if (err) {
        found.kind = JournalFinding::Unreadable;
        found.error = err;
        return found;
    }
    if (tooLarge) {
        found.kind = JournalFinding::NotAJournal;
        return found;
    }
    switch (store::decodeJournal(bytes.data(), bytes.size(), found.content)) {
    case store::JournalBytes::CutShort:
        found.kind = JournalFinding::CutShort;
        return found;
    case store::JournalBytes::Foreign:
        found.kind = JournalFinding::NotAJournal;
        return found;
    case store::JournalBytes::Whole:
        break;
    }
    if (journalFits(found.content, file, callerLayout, err)) {
        found.kind = JournalFinding::Fits;
    } else if (err) {
        found.kind = JournalFinding::Unreadable;
        found.error = err;
    } else {
        found.kind = JournalFinding::NotForThisFile;
    }
    return found;
}

int RollbackJournal::rollBack(File& file, const store::JournalContent& content)
{
    for (const store::JournalEntry& e : content.entries)
        if (int err = file.writeAt(e.offset, e.oldBytes.data(), e.oldBytes.size()))
            return err;
    if (int err = file.truncate(content.originalSize))
        return err;
    if (int err = file.sync())
        return err;
    return removeJournal();
}

int RollbackJournal::removeJournal()
{
    if (int err = fs_.remove(path_); err && err != ENOENT)
        return err;
    unfinished_ = false;
    return fs_.syncDirectoryOf(path_);
}

int RollbackJournal::setAside(const std::string& suffix, std::string& asidePath)
{
    for (int n = 1; n <= 100; ++n) {
        const std::string name = path_ + suffix + (n > 1 ? "-" + std::to_string(n) : std::string());
        const int err = fs_.rename(path_, name);
        if (err == EEXIST)
            continue;
        if (err)
            return err;
        asidePath = name;
        return fs_.syncDirectoryOf(path_);
    }
    return EEXIST;
}

std::unique_ptr<File> RollbackJournal::rolledBackView(std::unique_ptr<File> file, const store::JournalContent& content)
{
    return std::make_unique<RolledBackView>(std::move(file), content);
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
        // What lies past the old end has no old bytes: the truncation to
        // fileSize takes it back.
        Change old{c.offset, std::vector<uint8_t>(store::oldLength(c.offset, c.bytes.size(), fileSize))};
        if (!old.bytes.empty())
            if (int err = file.readAt(old.offset, old.bytes.data(), old.bytes.size()))
                return err;
        content.entries.push_back({old.offset, old.bytes, c.bytes});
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
