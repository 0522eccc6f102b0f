// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StandardOutput.h"

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace {

QString failure(int error)
{
    return QStringLiteral("Standard output could not be written: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

bool StandardOutput::isNamed(const QString& fileName)
{
    static const QStringList names{QStringLiteral("-"), QStringLiteral("/dev/stdout"), QStringLiteral("/dev/fd/1"),
                                   QStringLiteral("/proc/self/fd/1")};
    // A path is cleaned first, so /dev//stdout matches too; cleaning works on the text alone and
    // follows no links.
    return names.contains(fileName == QStringLiteral("-") ? fileName : QDir::cleanPath(fileName));
}

void StandardOutput::checkNotKept(const QStringList& keep)
{
    struct stat out {};
    if (::fstat(fileno(stdout), &out) != 0)
        return; // closed: the write says why
    for (const QString& kept : keep) {
        struct stat file {};
        // Device and inode identify the file, so links and other spellings of the path match too;
        // a kept file that does not exist is passed over.
        if (::stat(QFile::encodeName(kept).constData(), &file) == 0 && file.st_dev == out.st_dev &&
            file.st_ino == out.st_ino)
            throw std::runtime_error(
                QStringLiteral("Standard output is the design catalogue's own file %1, which the program never "
                               "writes to; nothing was written.")
                    .arg(kept)
                    .toStdString());
    }
}

void StandardOutput::write(const QByteArray& bytes)
{
    // Cleared so that failure() does not report an error left by an earlier call.
    errno = 0;
    // fwrite may only fill the buffer; the flush brings out errors such as a full disk.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        throw std::runtime_error(failure(errno).toStdString());
}

int StandardOutput::close(int status)
{
    errno = 0;
    // A failed flush skips fclose, so errno still holds the flush's error.
    const bool written = std::fflush(stdout) == 0 && std::fclose(stdout) == 0;
    // A run that already failed keeps its status, with no second message.
    if (written || status != 0)
        return status;
    CommandLine::printError(failure(errno));
    return CommandLine::Failed;
}
