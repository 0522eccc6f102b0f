#include "catalogue/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogue {
namespace {

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { close(); }

    int readAt(int64_t offset, void* buffer, size_t size) override
    {
        if (fd_ < 0)
            return EBADF;
        auto* p = static_cast<char*>(buffer);
        while (size > 0) {
            ssize_t n = ::pread(fd_, p, size, offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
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

    int close() override
    {
        if (fd_ < 0)
            return 0;
        int fd = fd_;
        fd_ = -1; // on Linux the descriptor is released even when close fails
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    int openExisting(const std::string& path, std::unique_ptr<File>& file) override
    {
        int fd;
        do
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            int err = errno;
            ::close(fd);
            return err;
        }
        if (!S_ISREG(st.st_mode)) { // a device or pipe is no catalogue file
            ::close(fd);
            return EINVAL;
        }
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int createNew(const std::string& path, std::unique_ptr<File>& file) override
    {
        int fd;
        do
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }
};

} // namespace

FileSystem& FileSystem::posix()
{
    static PosixFileSystem fs;
    return fs;
}

} // namespace catalogue
