#pragma once
// The small file interface the catalogue reads and writes through, so that
// tests can run it over memory and inject faults. Every operation returns 0
// on success or the operating system's error code (errno) on failure; a read
// or write that moves fewer bytes than asked is a failure too (kShortRead for
// a read that meets the end of the file).

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace catalogue {

// Error code of a read that meets the end of the file before `size` bytes.
constexpr int kShortRead = EIO;

class File {
public:
    virtual ~File() = default;
    virtual int readAt(int64_t offset, void* buffer, size_t size) = 0;
    virtual int writeAt(int64_t offset, const void* data, size_t size) = 0;
    virtual int size(int64_t& size) = 0;
    // Releases the file also when it fails; closing a closed file returns 0.
    // Any other operation on a closed file fails with EBADF.
    virtual int close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens an existing file for reading and writing.
    virtual int openExisting(const std::string& path, std::unique_ptr<File>& file) = 0;
    // Creates a new, empty file for reading and writing; fails (EEXIST) when
    // the path exists already, so an existing file is never emptied.
    virtual int createNew(const std::string& path, std::unique_ptr<File>& file) = 0;

    // The operating system's files (POSIX open/pread/pwrite/fstat/close).
    static FileSystem& posix();
};

} // namespace catalogue
