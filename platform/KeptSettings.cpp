// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeptSettings.h"

#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of the regular file at `path`, a path with no link in it.
// Opened without waiting (a FIFO put there since would otherwise hold the
// program until a writer came) and checked as the file opened; nothing
// when it is no regular file or cannot be read.
QByteArray readRegularFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.readAll();
}

QString notKept(const QString& fileName, const QString& reason)
{
    QString why = reason;
    if (why.endsWith('.'))
        why.chop(1);
    return QStringLiteral("The settings (\"Inches\" and the calibration) are not kept in %1: %2. They hold until the "
                          "program ends.")
        .arg(fileName, why);
}

} // namespace

QString KeptSettings::userFile(const QString& application)
{
    // Where QSettings puts the user's settings of an application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + application +
           QLatin1Char('/') + application + QStringLiteral(".conf");
}

KeptSettings::KeptSettings(const QString& fileName, const QStringList& keep) : fileName_(fileName), keep_(keep)
{
    QByteArray kept;
    if (const WriteTarget target = ResolveWriteTarget(fileName_, keep_); target.refused.isEmpty())
        kept = readRegularFile(target.path);
    if (!copyFolder_.isValid()) {
        // Without a file of its own QSettings holds the values in memory.
        settings_ = std::make_unique<QSettings>(QString(), QSettings::NativeFormat);
        return;
    }
    const QString copy = copyFolder_.filePath(QStringLiteral("settings.conf"));
    QFile file(copy);
    if (file.open(QIODevice::WriteOnly))
        file.write(kept);
    file.close();
    settings_ = std::make_unique<QSettings>(copy, QSettings::NativeFormat);
}

QString KeptSettings::store()
{
    QString failure;
    settings_->sync();
    if (!copyFolder_.isValid()) {
        failure = QStringLiteral("the program has no temporary folder to hold them in");
    } else if (settings_->status() == QSettings::AccessError) {
        failure = QStringLiteral("their copy for this run could not be written");
    } else {
        // The folder the user's file goes in, as QSettings would make it.
        QDir().mkpath(QFileInfo(fileName_).path());
        const WriteTarget target = ResolveWriteTarget(fileName_, keep_);
        QFile copy(settings_->fileName());
        if (!target.refused.isEmpty())
            failure = target.refused;
        else if (!copy.open(QIODevice::ReadOnly))
            failure = copy.errorString();
        else
            failure = WriteWholeFile(target.path, copy.readAll());
    }
    if (failure.isEmpty() || told_)
        return {};
    told_ = true;
    return notKept(fileName_, failure);
}
