// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WriteTarget.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a path that is neither a file nor a folder is, for the user.
QString kindOf(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO (a named pipe)") : QStringLiteral("a device or a socket");
}

} // namespace

QString RefusedWriteTarget(const QString& fileName, const QStringList& keep)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0)
        return errno == ENOENT ? QString() : systemReason(errno); // a new file
    const QString through = S_ISLNK(link.st_mode) ? QStringLiteral(" (through a symbolic link)") : QString();
    struct stat target {};
    if (::stat(path.constData(), &target) != 0)
        return errno == ENOENT ? QStringLiteral("it is a symbolic link to nothing, and was left as it was")
                               : systemReason(errno);
    // A folder cannot be replaced by a file: QSaveFile says so itself.
    if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        return QStringLiteral("it is %1%2, not a file, and was left as it was").arg(kindOf(target), through);
    for (const QString& kept : keep) {
        struct stat st {};
        if (::stat(QFile::encodeName(kept).constData(), &st) == 0 && st.st_dev == target.st_dev &&
            st.st_ino == target.st_ino)
            return QStringLiteral("it is the design catalogue's own file %1%2, which the program never writes over; "
                                  "it was left as it was")
                .arg(kept, through);
    }
    return {};
}
