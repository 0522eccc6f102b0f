// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WriteTarget.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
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
