#pragma once
// A FileSystem over memory, for the catalogue's tests and its fuzz target:
// faults to inject, locks held per open file, files without write access,
// and power cuts. It remembers what would survive a power cut (the bytes as
// of each file's last sync, the names as of each directory's last sync), can
// stop dead at any mutating operation, tearing a write at a 512-byte sector
// boundary, and then gives the disk as a power cut would leave it.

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
    // power is gone. A write stopped so may leave some of its sectors:
    // `tornBytes` of it (cut at a 512-byte boundary of the file) from its
    // start, or, with `tornFromEnd`, from its end.
    void stopAt(int at, size_t tornBytes = 0, bool tornFromEnd = false)
    {
        stopAt_ = mutations_ + at;
        tornBytes_ = tornBytes;
        tornFromEnd_ = tornFromEnd;
    }
    bool stopped() const { return stopped_; }
    // The disk after the power cut: each file's durable bytes (and with
    // `keepUnsynced`, all that was written since), plus what the stopped
    // write left; the names of the last directory sync (or, with
    // `keepUnsynced`, the current ones). Locks are gone with the process.
    void cutPower(bool keepUnsynced)
    {
        std::map<std::string, std::shared_ptr<Node>> names = keepUnsynced ? nodes_ : durableNames_;
        for (auto& [path, node] : names) {
            if (!keepUnsynced)
                node->data = node->durable;
            applyTorn(path, *node);
            node->durable = node->data;
            node->lockHolder = nullptr;
        }
        nodes_ = names;
        durableNames_ = names;
        stopAt_ = -1;
        stopped_ = false;
        torn_.reset();
    }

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
        return nodes_.erase(path) ? 0 : ENOENT;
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
        return 0;
    }

private:
    // A node is its own inode number.
    static catalogue::FileId idOf(const Node& node) { return {1, uint64_t(reinterpret_cast<uintptr_t>(&node))}; }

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

    // Counts a mutating operation; EIO once the power is gone.
    int mutate(const std::string& path = {}, int64_t offset = 0, const void* data = nullptr, size_t size = 0)
    {
        if (stopped_)
            return EIO;
        if (stopAt_ >= 0 && mutations_ == stopAt_) {
            stopped_ = true;
            if (data && tornBytes_ > 0)
                torn_ = std::make_unique<Torn>(Torn{
                    path, offset, Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)});
            return EIO;
        }
        ++mutations_;
        return mutationFault.check();
    }

    // The sectors of the stopped write that reached the disk.
    void applyTorn(const std::string& path, Node& node) const
    {
        if (!torn_ || torn_->path != path)
            return;
        const int64_t begin = torn_->offset, end = begin + int64_t(torn_->bytes.size());
        const int64_t cut = tornFromEnd_ ? std::max(begin, (end - int64_t(tornBytes_) + 511) / 512 * 512)
                                         : std::min(end, (begin + int64_t(tornBytes_)) / 512 * 512);
        const int64_t from = tornFromEnd_ ? cut : begin, to = tornFromEnd_ ? end : cut;
        if (from >= to)
            return;
        if (node.data.size() < size_t(to))
            node.data.resize(size_t(to), 0);
        std::memcpy(node.data.data() + from, torn_->bytes.data() + (from - begin), size_t(to - from));
    }

    struct Torn {
        std::string path;
        int64_t offset;
        Bytes bytes;
    };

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
            if (int e = fs_->mutate(path_, offset, data, size))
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
            if (size)
                std::memcpy(d.data() + offset, data, size);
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
            return 0;
        }

        int identity(catalogue::FileId& id) override
        {
            if (closed_)
                return EBADF;
            id = idOf(*node_);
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
    int mutations_ = 0;
    int stopAt_ = -1;
    bool stopped_ = false;
    size_t tornBytes_ = 0;
    bool tornFromEnd_ = false;
    std::unique_ptr<Torn> torn_;
};

} // namespace fake
