// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ExportFile.h"

#include "platform/UserError.h"
#include "platform/WriteTarget.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// QSaveFile would replace whatever the path leads to with a regular file:
// the file checked is the file written.
QString checkedTarget(const QString& fileName, const QStringList& keep)
{
    const WriteTarget target = ResolveWriteTarget(fileName, keep);
    if (!target.refused.isEmpty())
        fail(fileName, target.refused);
    return target.path;
}

} // namespace

void ExportFile::write(const QString& fileName, const QByteArray& bytes, const QStringList& keep)
{
    const QString target = checkedTarget(fileName, keep);
    // Until commit() the bytes go to a temporary file beside the target,
    // which the QSaveFile removes when it is destroyed uncommitted.
    QSaveFile file(target);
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
    if (const int error = syncDirectory(QFileInfo(target).path()))
        fail(fileName, systemReason(error));
}
