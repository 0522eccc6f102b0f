#include "printing/ExportFile.h"

#include "platform/UserError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& reason)
{
    QString why = reason;
    if (why.endsWith('.'))
        why.chop(1);
    throw UserError(QStringLiteral("The outline was not exported to \"%1\": %2.").arg(fileName, why));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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

// What a path that is neither a file nor a folder is, for the user.
QString kindOf(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO (a named pipe)") : QStringLiteral("a device or a socket");
}

// QSaveFile would replace whatever the path leads to with a regular file:
// the catalogue itself through a link, a FIFO's reader, a device.
void checkTarget(const QString& fileName, const QStringList& keep)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0) {
        if (errno == ENOENT)
            return; // a new file
        fail(fileName, systemReason(errno));
    }
    const QString through = S_ISLNK(link.st_mode) ? QStringLiteral(" (through a symbolic link)") : QString();
    struct stat target {};
    if (::stat(path.constData(), &target) != 0)
        fail(fileName, errno == ENOENT ? QStringLiteral("it is a symbolic link to nothing, and was left as it was")
                                       : systemReason(errno));
    // A folder cannot be replaced by a file: QSaveFile says so itself.
    if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        fail(fileName, QStringLiteral("it is %1%2, not a file, and was left as it was").arg(kindOf(target), through));
    for (const QString& kept : keep) {
        struct stat st {};
        if (::stat(QFile::encodeName(kept).constData(), &st) == 0 && st.st_dev == target.st_dev &&
            st.st_ino == target.st_ino)
            fail(fileName,
                 QStringLiteral("it is the design catalogue's own file %1%2, which an export never overwrites; it was "
                                "left as it was")
                     .arg(kept, through));
    }
}

} // namespace

void ExportFile::write(const QString& fileName, const QByteArray& bytes, const QStringList& keep)
{
    checkTarget(fileName, keep);
    // Until commit() the bytes go to a temporary file beside the target,
    // which the QSaveFile removes when it is destroyed uncommitted.
    QSaveFile file(fileName);
    // Unbuffered, with a write that takes only part of the bytes going on
    // with the rest: the write that fails then says why. A buffered flush
    // reports a file grown past its size limit as "Unknown error".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(fileName, file.errorString());
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            fail(fileName, file.errorString());
        written += step;
    }
    // commit() syncs too, but goes on when the sync fails: a disk that
    // fails to store the bytes must stop the export here.
    if (::fsync(file.handle()) != 0)
        fail(fileName, systemReason(errno));
    if (!file.commit())
        fail(fileName, file.errorString());
    const QFileInfo written(QFileInfo(fileName).canonicalFilePath());
    if (const int error = syncDirectory(written.absolutePath()))
        fail(fileName, systemReason(error));
}
