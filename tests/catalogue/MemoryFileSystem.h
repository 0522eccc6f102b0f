#pragma once
// A FileSystem over memory, with faults to inject: for the catalogue's tests
// and its fuzz target.

#include "catalogue/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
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
    char kind; // 'r' read, 'w' write, 's' size, 'c' close, 'o' open, 'n' create
    std::string path;
    int64_t offset = 0;
    size_t size = 0;
};

class MemoryFileSystem : public catalogue::FileSystem {
public:
    std::map<std::string, std::shared_ptr<Bytes>> files;
    std::vector<Op> log;
    Fault openFault, createFault, readFault, writeFault, sizeFault, closeFault;
    // Largest size a file may grow to (a full disk); < 0 = no limit. A write
    // that would pass it writes what fits and fails with ENOSPC.
    int64_t capacity = -1;

    Bytes& file(const std::string& path) { return *files.at(path); }
    bool exists(const std::string& path) const { return files.count(path) != 0; }
    void put(const std::string& path, Bytes bytes) { files[path] = std::make_shared<Bytes>(std::move(bytes)); }
    size_t count(char kind) const
    {
        return size_t(std::count_if(log.begin(), log.end(), [&](const Op& o) { return o.kind == kind; }));
    }

    int openExisting(const std::string& path, std::unique_ptr<catalogue::File>& out) override
    {
        log.push_back({'o', path});
        if (int e = openFault.check())
            return e;
        auto it = files.find(path);
        if (it == files.end())
            return ENOENT;
        out = std::make_unique<MemFile>(this, path, it->second);
        return 0;
    }

    int createNew(const std::string& path, std::unique_ptr<catalogue::File>& out) override
    {
        log.push_back({'n', path});
        if (int e = createFault.check())
            return e;
        if (files.count(path))
            return EEXIST;
        auto data = std::make_shared<Bytes>();
        files[path] = data;
        out = std::make_unique<MemFile>(this, path, data);
        return 0;
    }

private:
    class MemFile : public catalogue::File {
    public:
        MemFile(MemoryFileSystem* fs, std::string path, std::shared_ptr<Bytes> data)
            : fs_(fs), path_(std::move(path)), data_(std::move(data))
        {
        }

        int readAt(int64_t offset, void* buffer, size_t size) override
        {
            fs_->log.push_back({'r', path_, offset, size});
            if (closed_)
                return EBADF;
            if (int e = fs_->readFault.check())
                return e;
            if (offset < 0)
                return EINVAL;
            const auto& d = *data_;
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
            if (int e = fs_->writeFault.check())
                return e;
            if (offset < 0)
                return EINVAL;
            auto& d = *data_;
            uint64_t end = uint64_t(offset) + size;
            int result = 0;
            if (fs_->capacity >= 0 && end > uint64_t(std::max<int64_t>(fs_->capacity, int64_t(d.size())))) {
                // what fits, then a full disk
                end = uint64_t(std::max<int64_t>(fs_->capacity, int64_t(d.size())));
                result = ENOSPC;
                if (end <= uint64_t(offset))
                    return ENOSPC;
                size = size_t(end - uint64_t(offset));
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
            size = int64_t(data_->size());
            return 0;
        }

        int close() override
        {
            if (closed_)
                return 0;
            fs_->log.push_back({'c', path_});
            closed_ = true; // released even when it fails, like POSIX close
            return fs_->closeFault.check();
        }

    private:
        MemoryFileSystem* fs_;
        std::string path_;
        std::shared_ptr<Bytes> data_;
        bool closed_ = false;
    };
};

} // namespace fake
