// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FileSystem over memory, for the catalogue's tests and its fuzz target:
// faults to inject, locks held per open file, files without write access,
// and power cuts. It remembers what would survive a power cut (the bytes as
// of each file's last sync, the names as of each directory's last sync) and
// every change since, can stop dead at any mutating operation, and then
// gives the disk as a power cut would leave it: with any subset of the
// unsynced changes, a write's 512-byte sectors each kept or lost on its own,
// as a disk's write-back cache may order them.

#include "catalogue/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fake {

// Fails one call (or every call from then on, if sticky) after `countdown`
// calls that succeed; countdown < 0 never fails.
struct Fault {
    int countdown = -1;
    int error = EIO;
    bool sticky = false;

    void arm(int after, int err, bool always = false)
    {
        countdown = after;
        error = err;
        sticky = always;
    }
    void disarm() { countdown = -1; }
    int check()
    {
        if (countdown < 0)
            return 0;
        if (countdown == 0) {
            if (!sticky)
                countdown = -1;
            return error;
        }
        --countdown;
        return 0;
    }
};

using Bytes = std::vector<uint8_t>;

struct Op {
    char kind; // 'r' read, 'w' write, 's' size, 't' truncate, 'y' sync, 'l' lock, 'c' close,
               // 'o' open, 'n' create, 'd' remove, 'D' directory sync, 'm' rename, 'k' kind of a path
    std::string path;
    int64_t offset = 0;
    size_t size = 0;
};

class MemoryFileSystem : public catalogue::FileSystem {
    struct Node {
        Bytes data;    // what a reader sees
        Bytes durable; // what a power cut leaves
        const void* lockHolder = nullptr;
    };

public:
    std::vector<Op> log;
    Fault openFault, createFault, readFault, writeFault, sizeFault, syncFault, closeFault;
    // Fails mutating operations (see mutations()) as counted from when it is armed.
    Fault mutationFault;
    // Largest number of bytes all files together may hold (a full disk); < 0
    // = no limit. A write that would pass it writes what fits and fails with
    // ENOSPC.
    int64_t capacity = -1;
    // Paths that open for reading only: opening them for writing fails with
    // readOnlyError.
    std::set<std::string> readOnly;
    int readOnlyError = EROFS;

    // --- paths that are no files of this file system's own -------------------------
    // Symbolic links: a path and the path it leads to.
    std::map<std::string, std::string> links;
    // Paths that hold no file (a FIFO, a device, a folder): never opened,
    // but each attempt is counted in specialOpens.
    std::map<std::string, catalogue::FileKind> specials;
    int specialOpens = 0;
    // Directories whose names cannot be changed: creating, removing or
    // renaming in them fails with EACCES.
    std::set<std::string> readOnlyDirectories;
    // Paths that cannot be opened at all (EACCES).
    std::set<std::string> unreadable;

    // What a path leads to once every link is followed.
    std::string resolve(std::string path) const
    {
        for (int hops = 0; hops < 16 && links.count(path); ++hops)
            path = links.at(path);
        return path;
    }
    // A second name for the file at `existing` (a hard link), durable.
    void hardLink(const std::string& existing, const std::string& name)
    {
        nodes_[name] = nodes_.at(existing);
        durableNames_[name] = nodes_[name];
    }
    // Another file renamed over `to`, as a backup or sync tool does: `to`
    // now names the file that was `from`.
    void renameOver(const std::string& from, const std::string& to)
    {
        nodes_[to] = nodes_.at(from);
        durableNames_[to] = nodes_[to];
        nodes_.erase(from);
        durableNames_.erase(from);
    }

    // --- files as a test sets them up and looks at them ------------------------
    Bytes& file(const std::string& path) { return nodes_.at(path)->data; }
    bool exists(const std::string& path) const { return nodes_.count(path) != 0; }
    // A file that was on the disk before the run: durable, name and bytes.
    void put(const std::string& path, Bytes bytes)
    {
        auto node = std::make_shared<Node>();
        node->durable = bytes;
        node->data = std::move(bytes);
        nodes_[path] = node;
        durableNames_[path] = node;
    }
    size_t count(char kind) const
    {
        return size_t(std::count_if(log.begin(), log.end(), [&](const Op& o) { return o.kind == kind; }));
    }
    size_t count(char kind, const std::string& path) const
    {
        return size_t(
            std::count_if(log.begin(), log.end(), [&](const Op& o) { return o.kind == kind && o.path == path; }));
    }

    // --- power cuts ------------------------------------------------------------
    // The number of mutating operations (write, truncate, sync, create,
    // remove, directory sync) so far.
    int mutations() const { return mutations_; }
    // Stops dead at mutation number `at` (counted from now, 0 = the next):
    // it and every operation after it fail with EIO, as in a machine whose
    // power is gone. A write stopped so is still on its way to the disk: its
    // sectors are among the unsynced pieces a cut may keep.
    void stopAt(int at) { stopAt_ = mutations_ + at; }
    bool stopped() const { return stopped_; }

    // One piece of what is not yet durable, in the order it was done: a
    // 512-byte sector of the file (or the part of one) that an unsynced write
    // covers, a truncation, or a name created or removed since its
    // directory's last sync.
    struct Piece {
        char kind; // 'w', 't', 'n' or 'd', as in Op
        std::string path;
        int64_t offset = 0; // 'w': where the piece starts in the file; 't': the new size
        size_t size = 0;    // 'w': its length
        int change = 0;     // the operation it comes from: the sectors of one write share it
    };
    std::vector<Piece> unsynced() const
    {
        std::vector<Piece> pieces;
        for (size_t c = 0; c < unsynced_.size(); ++c) {
            const Change& u = unsynced_[c];
            if (u.kind != 'w') {
                pieces.push_back({u.kind, u.path, u.offset, 0, int(c)});
                continue;
            }
            const int64_t end = u.offset + int64_t(u.bytes.size());
            for (int64_t from = u.offset; from < end;) {
                const int64_t to = std::min(end, (from / kSector + 1) * kSector);
                pieces.push_back({'w', u.path, from, size_t(to - from), int(c)});
                from = to;
            }
        }
        return pieces;
    }

    // The disk after the power cut: the names as of each directory's last
    // sync and each file's bytes as of its last sync, then the pieces of
    // unsynced() whose `keep` is true, applied in their order. Locks are gone
    // with the process.
    void cutPower(const std::vector<bool>& keep)
    {
        const std::vector<Piece> pieces = unsynced();
        std::map<std::string, std::shared_ptr<Node>> names = durableNames_;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Change& u = unsynced_[size_t(pieces[i].change)];
            if (keep[i] && u.kind == 'n')
                names[u.path] = u.node;
            if (keep[i] && u.kind == 'd')
                names.erase(u.path);
        }
        std::set<Node*> done;
        for (auto& [path, node] : names) {
            if (!done.insert(node.get()).second)
                continue;
            Bytes disk = node->durable;
            for (size_t i = 0; i < pieces.size(); ++i) {
                const Change& u = unsynced_[size_t(pieces[i].change)];
                if (!keep[i] || u.node != node)
                    continue;
                if (u.kind == 't')
                    disk.resize(size_t(u.offset), 0);
                if (u.kind != 'w')
                    continue;
                const Piece& p = pieces[i];
                if (disk.size() < size_t(p.offset) + p.size)
                    disk.resize(size_t(p.offset) + p.size, 0);
                std::memcpy(disk.data() + p.offset, u.bytes.data() + (p.offset - u.offset), p.size);
            }
            node->data = disk;
            node->durable = std::move(disk);
            node->lockHolder = nullptr;
        }
        nodes_ = names;
        durableNames_ = std::move(names);
        unsynced_.clear();
        stopAt_ = -1;
        stopped_ = false;
    }
    // Keeps all that was not yet durable, or none of it.
    void cutPower(bool keepUnsynced) { cutPower(std::vector<bool>(unsynced().size(), keepUnsynced)); }

    // --- FileSystem ---------------------------------------------------------------
    int openExisting(const std::string& path, Access access, std::unique_ptr<catalogue::File>& out) override
    {
        log.push_back({'o', path});
        if (int e = openFault.check())
            return e;
        if (auto special = specials.find(resolve(path)); special != specials.end()) {
            ++specialOpens;
            return special->second == catalogue::FileKind::Directory ? EISDIR : EINVAL;
        }
        if (unreadable.count(resolve(path)))
            return EACCES;
        auto it = nodes_.find(resolve(path));
        if (it == nodes_.end())
            return ENOENT;
        if (access == Access::ReadWrite && readOnly.count(path))
            return readOnlyError;
        out = std::make_unique<MemFile>(this, path, it->second, access == Access::ReadWrite);
        return 0;
    }

    int createNew(const std::string& path, std::unique_ptr<catalogue::File>& out) override
    {
        log.push_back({'n', path});
        if (int e = mutate())
            return e;
        if (int e = createFault.check())
            return e;
        if (readOnlyDirectories.count(directoryOf(path)))
            return EACCES;
        if (nodes_.count(path) || links.count(path) || specials.count(path))
            return EEXIST;
        auto node = std::make_shared<Node>();
        nodes_[path] = node;
        unsynced_.push_back({'n', path, node, 0, {}});
        out = std::make_unique<MemFile>(this, path, node, true);
        return 0;
    }

    int remove(const std::string& path) override
    {
        log.push_back({'d', path});
        if (int e = mutate())
            return e;
        if (readOnlyDirectories.count(directoryOf(path)))
            return EACCES;
        if (links.erase(path) || specials.erase(path))
            return 0;
        auto it = nodes_.find(path);
        if (it == nodes_.end())
            return ENOENT;
        unsynced_.push_back({'d', path, it->second, 0, {}});
        nodes_.erase(it);
        return 0;
    }

    int rename(const std::string& from, const std::string& to) override
    {
        log.push_back({'m', from});
        if (int e = mutate())
            return e;
        if (readOnlyDirectories.count(directoryOf(from)) || readOnlyDirectories.count(directoryOf(to)))
            return EACCES;
        if (nodes_.count(to) || links.count(to) || specials.count(to))
            return EEXIST;
        if (auto link = links.extract(from))
            links[to] = link.mapped();
        else if (auto special = specials.extract(from))
            specials[to] = special.mapped();
        else if (auto node = nodes_.extract(from))
            nodes_[to] = node.mapped();
        else
            return ENOENT;
        return 0;
    }

    int kindOf(const std::string& path, catalogue::FileKind& kind, catalogue::FileId& id) override
    {
        log.push_back({'k', path});
        const std::string real = resolve(path);
        id = {};
        if (auto special = specials.find(real); special != specials.end()) {
            kind = special->second;
            return 0;
        }
        auto it = nodes_.find(real);
        kind = it == nodes_.end() ? catalogue::FileKind::Missing : catalogue::FileKind::Regular;
        if (it != nodes_.end())
            id = idOf(*it->second);
        return 0;
    }

    int realPath(const std::string& path, std::string& real) override
    {
        real = resolve(path);
        return nodes_.count(real) || specials.count(real) ? 0 : ENOENT;
    }

    int syncDirectoryOf(const std::string& path) override
    {
        log.push_back({'D', path});
        if (int e = mutate())
            return e;
        const std::string dir = directoryOf(path);
        for (auto it = durableNames_.begin(); it != durableNames_.end();)
            it = directoryOf(it->first) == dir ? durableNames_.erase(it) : std::next(it);
        for (auto& [p, node] : nodes_)
            if (directoryOf(p) == dir)
                durableNames_[p] = node;
        std::erase_if(unsynced_,
                      [&](const Change& u) { return (u.kind == 'n' || u.kind == 'd') && directoryOf(u.path) == dir; });
        return 0;
    }

private:
    // A node is its own inode number; its names are the paths that hold it.
    catalogue::FileId idOf(const Node& node) const
    {
        const auto names =
            std::count_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n.second.get() == &node; });
        return {1, uint64_t(reinterpret_cast<uintptr_t>(&node)), uint64_t(names)};
    }

    static std::string directoryOf(const std::string& path)
    {
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? "." : path.substr(0, slash);
    }

    int64_t totalBytes() const
    {
        int64_t n = 0;
        for (auto& [path, node] : nodes_)
            n += int64_t(node->data.size());
        return n;
    }

    // Counts a mutating operation; EIO once the power is gone. A write
    // stopped so stays among the unsynced changes.
    int mutate(const std::shared_ptr<Node>& node = nullptr, const std::string& path = {}, int64_t offset = 0,
               const void* data = nullptr, size_t size = 0)
    {
        if (stopped_)
            return EIO;
        if (stopAt_ >= 0 && mutations_ == stopAt_) {
            stopped_ = true;
            if (data && size > 0 && offset >= 0) {
                const auto* bytes = static_cast<const uint8_t*>(data);
                unsynced_.push_back({'w', path, node, offset, Bytes(bytes, bytes + size)});
            }
            return EIO;
        }
        ++mutations_;
        return mutationFault.check();
    }

    // A change since the last sync of its file (write, truncation) or of
    // its directory (creation, removal).
    struct Change {
        char kind;
        std::string path;
        std::shared_ptr<Node> node;
        int64_t offset = 0; // a write's start; a truncation's new size
        Bytes bytes;        // a write's bytes
    };
    static constexpr int64_t kSector = 512;

    class MemFile : public catalogue::File {
    public:
        MemFile(MemoryFileSystem* fs, std::string path, std::shared_ptr<Node> node, bool writable)
            : fs_(fs), path_(std::move(path)), node_(std::move(node)), writable_(writable)
        {
        }
        ~MemFile() override { close(); }

        int readAt(int64_t offset, void* buffer, size_t size) override
        {
            fs_->log.push_back({'r', path_, offset, size});
            if (closed_)
                return EBADF;
            if (int e = fs_->readFault.check())
                return e;
            if (offset < 0)
                return EINVAL;
            const auto& d = node_->data;
            if (uint64_t(offset) + size > d.size()) {
                if (uint64_t(offset) < d.size())
                    std::memcpy(buffer, d.data() + offset, d.size() - size_t(offset));
                return catalogue::kShortRead;
            }
            if (size)
                std::memcpy(buffer, d.data() + offset, size);
            return 0;
        }

        int writeAt(int64_t offset, const void* data, size_t size) override
        {
            fs_->log.push_back({'w', path_, offset, size});
            if (closed_)
                return EBADF;
            if (!writable_)
                return EBADF;
            if (int e = fs_->mutate(node_, path_, offset, data, size))
                return e;
            if (int e = fs_->writeFault.check())
                return e;
            if (offset < 0)
                return EINVAL;
            auto& d = node_->data;
            uint64_t end = uint64_t(offset) + size;
            int result = 0;
            if (fs_->capacity >= 0 && end > d.size()) {
                const int64_t room = fs_->capacity - fs_->totalBytes() + int64_t(d.size());
                if (int64_t(end) > room) { // what fits, then a full disk
                    result = ENOSPC;
                    if (room <= offset)
                        return ENOSPC;
                    end = uint64_t(room);
                    size = size_t(end - uint64_t(offset));
                }
            }
            if (end > d.size())
                d.resize(size_t(end), 0);
            if (size) {
                std::memcpy(d.data() + offset, data, size);
                const auto* bytes = static_cast<const uint8_t*>(data);
                fs_->unsynced_.push_back({'w', path_, node_, offset, Bytes(bytes, bytes + size)});
            }
            return result;
        }

        int size(int64_t& size) override
        {
            fs_->log.push_back({'s', path_});
            if (closed_)
                return EBADF;
            if (int e = fs_->sizeFault.check())
                return e;
            size = int64_t(node_->data.size());
            return 0;
        }

        int truncate(int64_t size) override
        {
            fs_->log.push_back({'t', path_, size});
            if (closed_ || !writable_)
                return EBADF;
            if (int e = fs_->mutate())
                return e;
            node_->data.resize(size_t(size), 0);
            fs_->unsynced_.push_back({'t', path_, node_, size, {}});
            return 0;
        }

        int sync() override
        {
            fs_->log.push_back({'y', path_});
            if (closed_)
                return EBADF;
            if (int e = fs_->mutate())
                return e;
            if (int e = fs_->syncFault.check())
                return e;
            node_->durable = node_->data;
            std::erase_if(fs_->unsynced_,
                          [&](const Change& u) { return (u.kind == 'w' || u.kind == 't') && u.node == node_; });
            return 0;
        }

        int identity(catalogue::FileId& id) override
        {
            if (closed_)
                return EBADF;
            id = fs_->idOf(*node_);
            return 0;
        }

        int tryLock() override
        {
            fs_->log.push_back({'l', path_});
            if (closed_)
                return EBADF;
            if (node_->lockHolder && node_->lockHolder != this)
                return EWOULDBLOCK;
            node_->lockHolder = this;
            return 0;
        }

        int close() override
        {
            if (closed_)
                return 0;
            fs_->log.push_back({'c', path_});
            closed_ = true; // released even when it fails, like POSIX close
            if (node_->lockHolder == this)
                node_->lockHolder = nullptr;
            return fs_->closeFault.check();
        }

    private:
        MemoryFileSystem* fs_;
        std::string path_;
        std::shared_ptr<Node> node_;
        bool writable_;
        bool closed_ = false;
    };

    std::map<std::string, std::shared_ptr<Node>> nodes_;
    std::map<std::string, std::shared_ptr<Node>> durableNames_;
    std::vector<Change> unsynced_; // in the order they were made
    int mutations_ = 0;
    int stopAt_ = -1;
    bool stopped_ = false;
};

} // namespace fake
