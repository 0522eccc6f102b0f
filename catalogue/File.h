// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small file interface the catalogue reads and writes through, so that
// tests can run it over memory, inject faults and cut the power. Every
// operation returns 0 on success or the operating system's error code
// (errno) on failure; a read or write that moves fewer bytes than asked is a
// failure too (kShortRead for a read that meets the end of the file).

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace catalogue {

// Error code of a read that meets the end of the file before `size` bytes.
constexpr int kShortRead = EIO;

// Which file a path or an open file is: the same device and inode number
// (what stat gives) is the same file, whatever path reached it. `names`
// counts the file's names (hard links); it does not tell files apart.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t names = 1;
    friend bool operator==(const FileId& a, const FileId& b) { return a.device == b.device && a.inode == b.inode; }
};

// What a path names, following symbolic links.
enum class FileKind {
    Missing, // nothing, or a symbolic link to nothing
    Regular, // a file
    Directory,
    Other, // a FIFO, a device node or a socket: never opened as a file
};

class File {
public:
    virtual ~File() = default;
    virtual int readAt(int64_t offset, void* buffer, size_t size) = 0;
    virtual int writeAt(int64_t offset, const void* data, size_t size) = 0;
    virtual int size(int64_t& size) = 0;
    virtual int truncate(int64_t size) = 0;
    // Returns once everything written so far would survive a power cut.
    virtual int sync() = 0;
    // Takes the exclusive lock that marks the one running copy allowed to
    // write the file, without waiting: EWOULDBLOCK while another open file
    // holds it. Closing the file releases it, and so does the end of the
    // process, however it ends.
    virtual int tryLock() = 0;
    // Which file this is, however it was reached.
    virtual int identity(FileId& id) = 0;
    // Releases the file also when it fails; closing a closed file returns 0.
    // Any other operation on a closed file fails with EBADF.
    virtual int close() = 0;
};

class FileSystem {
public:
    enum class Access { ReadWrite, ReadOnly };

    virtual ~FileSystem() = default;
    // Opens an existing regular file, following symbolic links. Anything
    // else is refused without waiting (opening a FIFO for reading would
    // wait for a writer): a directory with EISDIR, a FIFO or a device with
    // EINVAL.
    virtual int openExisting(const std::string& path, Access access, std::unique_ptr<File>& file) = 0;
    // Creates a new, empty file for reading and writing; fails (EEXIST) when
    // the path exists already, so an existing file is never emptied.
    virtual int createNew(const std::string& path, std::unique_ptr<File>& file) = 0;
    // ENOENT when there is nothing at the path. A symbolic link is removed,
    // not the file it names.
    virtual int remove(const std::string& path) = 0;
    // Gives the file (or link, or anything else) at `from` the name `to` in
    // one step; fails with EEXIST, changing nothing, when `to` exists.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // What `path` names, following symbolic links, and which file it is;
    // 0 with FileKind::Missing when there is nothing.
    virtual int kindOf(const std::string& path, FileKind& kind, FileId& id) = 0;
    // The path of the file `path` names with every symbolic link resolved:
    // the one place of the file, whatever path reached it.
    virtual int realPath(const std::string& path, std::string& real) = 0;
    // Makes the creation and removal of files in the directory that holds
    // `path` survive a power cut.
    virtual int syncDirectoryOf(const std::string& path) = 0;

    // The operating system's files (POSIX open/pread/pwrite/fsync/flock).
    static FileSystem& posix();
};

} // namespace catalogue
