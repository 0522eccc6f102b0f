// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ExportFile.h"

#include "platform/UserError.h"
#include "platform/WriteTarget.h"

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& reason)
{
    QString why = reason;
    if (why.endsWith('.'))
        why.chop(1);
    throw UserError(QStringLiteral("The outline was not exported to \"%1\": %2.").arg(fileName, why));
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
    if (const QString failure = WriteWholeFile(checkedTarget(fileName, keep), bytes); !failure.isEmpty())
        fail(fileName, failure);
}
