// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignRecovery.h"

#include "platform/UserError.h"
#include "platform/WriteTarget.h"
#include "printing/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString DesignRecovery::path()
{
    // Qt 6.4 has no state location of its own: the XDG rule, by hand.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/board/design-at-logout.brd");
}

QString DesignRecovery::keep(const BoardRecord& design, const QStringList& catalogueFiles)
{
    const QString file = path();
    // The folder first: a path is resolved, and so checked, only where it
    // exists.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return QStringLiteral("the folder %1 could not be made").arg(QFileInfo(file).path());
    if (const QString refused = ResolveWriteTarget(file, catalogueFiles).refused; !refused.isEmpty())
        return refused;
    try {
        ExportFile::write(file, QByteArray(reinterpret_cast<const char*>(design.data()), BoardRecord::Size),
                          catalogueFiles);
    } catch (const UserError& refused) {
        return QString::fromStdString(refused.what());
    }
    return {};
}

std::optional<BoardRecord> DesignRecovery::kept()
{
    // Read only from a regular file: a FIFO there would hang the start.
    const QFileInfo info(path());
    if (!info.isFile() || info.size() != BoardRecord::Size)
        return std::nullopt;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(BoardRecord::Size);
    if (bytes.size() != BoardRecord::Size)
        return std::nullopt;
    BoardRecord design;
    std::copy(bytes.begin(), bytes.end(), design.data());
    return design;
}

void DesignRecovery::forget()
{
    // Only the file this program put there: a link is removed, not followed.
    const QFileInfo info(path());
    if (info.isSymLink() || info.isFile())
        QFile::remove(info.filePath());
}
