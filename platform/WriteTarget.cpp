// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WriteTarget.h"

#include "platform/SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a path that is neither a file nor a folder is, for the user.
QString kindOf(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO (a named pipe)") : QStringLiteral("a device or a socket");
}

// The kernel's reading of `path`, every link followed; 0 or errno.
int realPath(const QString& path, QString& resolved)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return errno;
    resolved = QFile::decodeName(real);
    std::free(real);
    return 0;
}

// A path resolved: what lies there (when something does) and where it is.
struct Place {
    int error = 0; // errno of the resolution; ENOENT from a link to nothing
    bool exists = false;
    bool throughLink = false;
    struct stat st {};
    QString path;
};

Place resolve(const QString& fileName)
{
    Place place;
    const QByteArray name = QFile::encodeName(fileName);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0) {
        place.error = errno;
        if (place.error != ENOENT)
            return place;
        // A new file: its folder resolved, its name as given.
        const QFileInfo info(fileName);
        place.error = realPath(info.path(), place.path);
        if (!place.error)
            place.path += QLatin1Char('/') + info.fileName();
        return place;
    }
    place.throughLink = S_ISLNK(link.st_mode);
    place.error = realPath(fileName, place.path);
    // The one name stat() and the write both take from now on.
    if (!place.error && ::lstat(QFile::encodeName(place.path).constData(), &place.st) != 0)
        place.error = errno;
    place.exists = !place.error;
    return place;
}

// Whether `target` is `kept`: the same file (a hard link too), or, for a
// file not there yet, the same place.
bool samePlace(const Place& target, const Place& kept)
{
    if (target.exists && kept.exists)
        return target.st.st_dev == kept.st.st_dev && target.st.st_ino == kept.st.st_ino;
    return !target.error && !kept.error && target.path == kept.path;
}

// The rename that put the file in place is stored only with its directory.
// A file system that cannot sync a directory says so with EINVAL; it has
// nothing to sync.
int syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

WriteTarget ResolveWriteTarget(const QString& fileName, const QStringList& keep)
{
    const Place target = resolve(fileName);
    if (target.error == ENOENT && target.throughLink)
        return {fileName, QStringLiteral("it is a symbolic link to nothing, and was left as it was")};
    if (target.error)
        return {fileName, systemReason(target.error)};
    const QString through = target.throughLink ? QStringLiteral(" (through a symbolic link)") : QString();
    // A folder cannot be replaced by a file: the writer says so itself.
    if (target.exists && !S_ISREG(target.st.st_mode) && !S_ISDIR(target.st.st_mode))
        return {target.path,
                QStringLiteral("it is %1%2, not a file, and was left as it was").arg(kindOf(target.st), through)};
    for (const QString& kept : keep) {
        if (samePlace(target, resolve(kept)))
            return {target.path,
                    QStringLiteral("it is the design catalogue's own file %1%2, which the program never writes over; "
                                   "it was left as it was")
                        .arg(kept, through)};
    }
    return {target.path, {}};
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // Until commit() the bytes go to a temporary file beside the target,
    // which the QSaveFile removes when it is destroyed uncommitted.
    QSaveFile file(path);
    // Unbuffered, with a write that takes only part of the bytes going on
    // with the rest: the write that fails then says why. A buffered flush
    // reports a file grown past its size limit as "Unknown error".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return file.errorString();
        written += step;
    }
    // commit() syncs too, but goes on when the sync fails: a disk that
    // fails to store the bytes must stop the write here.
    if (::fsync(file.handle()) != 0)
        return systemReason(errno);
    if (!file.commit())
        return file.errorString();
    if (const int error = syncDirectory(QFileInfo(path).path()))
        return systemReason(error);
    return {};
}
