// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/File.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogue {
namespace {

// Carries out the File and FileSystem interfaces with POSIX and Linux calls, reporting 0 for
// success and otherwise an errno value, or kShortRead when a read meets the end of the file. The
// file system object keeps no state: it opens a descriptor and hands it to a PosixFile, which owns
// it until close() or destruction. Reads and writes carry their own offsets, so they neither use
// nor move a shared file position.
FileId idOf(const struct stat& st)
{
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_nlink)};
}

// Repeats an open that a signal interrupts, and leaves errno for the caller when it returns a
// negative value. O_CLOEXEC keeps the descriptor out of programs started with exec.
int retryOpen(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { close(); }

    int readAt(int64_t offset, void* buffer, size_t size) override
    {
        if (fd_ < 0)
            return EBADF;
        auto* p = static_cast<char*>(buffer);
        // pread may deliver less than asked: if 4096 bytes at offset 8192 bring 1000, the next
        // round asks for 3096 at 9192.
        while (size > 0) {
            ssize_t n = ::pread(fd_, p, size, offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            // End of file before the buffer is full; the bytes read so far stay in it.
            if (n == 0)
                return kShortRead;
            p += n;
            offset += n;
            size -= size_t(n);
        }
        return 0;
    }

    int writeAt(int64_t offset, const void* data, size_t size) override
    {
        if (fd_ < 0)
            return EBADF;
        auto* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = ::pwrite(fd_, p, size, offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno; // a full disk reports ENOSPC here after a partial write
            }
            // No progress and no error: going round again might never end.
            if (n == 0)
                return EIO;
            p += n;
            offset += n;
            size -= size_t(n);
        }
        return 0;
    }

    int size(int64_t& size) override
    {
        if (fd_ < 0)
            return EBADF;
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return errno;
        size = st.st_size;
        return 0;
    }

    int truncate(int64_t size) override
    {
        if (fd_ < 0)
            return EBADF;
        while (::ftruncate(fd_, size) != 0)
            if (errno != EINTR)
                return errno;
        return 0;
    }

    int sync() override
    {
        if (fd_ < 0)
            return EBADF;
        while (::fsync(fd_) != 0)
            if (errno != EINTR)
                return errno;
        return 0;
    }

    // Never waits: EWOULDBLOCK means the lock is held elsewhere. A lock obtained lasts until the
    // descriptor is closed.
    int tryLock() override
    {
        if (fd_ < 0)
            return EBADF;
        // flock, not fcntl: its lock belongs to this open file, so a second
        // Tdata in the same process is kept out as another process is.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            if (errno != EINTR)
                return errno == EAGAIN ? EWOULDBLOCK : errno;
        return 0;
    }

    int identity(FileId& id) override
    {
        if (fd_ < 0)
            return EBADF;
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return errno;
        id = idOf(st);
        return 0;
    }

    // A second call returns 0, so the destructor may follow an explicit close. The destructor
    // drops the result; a caller that needs the error must call this first.
    int close() override
    {
        if (fd_ < 0)
            return 0;
        int fd = fd_;
        fd_ = -1; // on Linux the descriptor is released even when close fails
        // Not repeated on EINTR: the number may already belong to a file another thread has
        // opened.
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    int openExisting(const std::string& path, Access access, std::unique_ptr<File>& file) override
    {
        // A device or FIFO is no catalogue file, and opening a FIFO for
        // reading waits for a writer: look before opening, and open without
        // waiting in case the path changed in between.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return errno;
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (!S_ISREG(st.st_mode))
            return EINVAL;
        const int fd =
            retryOpen(path.c_str(), (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return errno;
        // The type is checked again on the descriptor, which stays with one file whatever happens
        // to the path.
        int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
        // O_NONBLOCK was for the open alone; the other status flags are kept.
        if (!err && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            err = errno;
        // No PosixFile owns the descriptor yet. The error is already in err, as close may change
        // errno.
        if (err) {
            ::close(fd);
            return err;
        }
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int createNew(const std::string& path, std::unique_ptr<File>& file) override
    {
        // With O_EXCL an existing file gives EEXIST and is left untouched. The umask narrows 0666,
        // for example 022 to 0644.
        const int fd = retryOpen(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd < 0)
            return errno;
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    int rename(const std::string& from, const std::string& to) override
    {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // Other errors are final, among them EEXIST for a target that is already there.
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system without RENAME_NOREPLACE: a second name that cannot
        // replace anything, then the first one removed.
        if (::link(from.c_str(), to.c_str()) != 0)
            return errno;
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    }

    int kindOf(const std::string& path, FileKind& kind, FileId& id) override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // A missing path is an answer, not a failure. stat follows symbolic links, so a
            // dangling one counts as missing too.
            if (errno != ENOENT)
                return errno;
            kind = FileKind::Missing;
            id = {};
            return 0;
        }
        kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
        id = idOf(st);
        return 0;
    }

    int realPath(const std::string& path, std::string& real) override
    {
        // Given a null buffer, realpath allocates the result with malloc, hence the free below.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved)
            return errno;
        real = resolved;
        std::free(resolved);
        return 0;
    }

    // A new, renamed or removed name is sure to survive a crash only once its directory is synced;
    // syncing the file need not cover it.
    int syncDirectoryOf(const std::string& path) override
    {
        const size_t slash = path.find_last_of('/');
        // "a/b" gives "a", "b" gives "."; "/b" needs its own case, since the text before its slash
        // is empty.
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const int fd = retryOpen(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return errno;
        int err = 0;
        while (::fsync(fd) != 0)
            if (errno != EINTR) {
                err = errno;
                break;
            }
        ::close(fd);
        return err;
    }
};

} // namespace

// Built on the first call, then shared by all callers.
FileSystem& FileSystem::posix()
{
    static PosixFileSystem fs;
    return fs;
}

} // namespace catalogue
