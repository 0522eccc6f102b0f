// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Standard output as the command line writes to it: the list, the figures,
// and the outline or the offsets table when the file named is "-". Every
// write is flushed and checked, and so is the close at the end, so that a
// full disk or a closed pipe ends the run with status 1 instead of a
// silent loss.
namespace StandardOutput {

// Whether `fileName` names standard output: "-", or /dev/stdout,
// /dev/fd/1 or /proc/self/fd/1 as spelled. Written as a file, such a path
// would be replaced by a temporary file renamed over it, which the device
// refuses.
bool isNamed(const QString& fileName);

// Refuses, with std::runtime_error, when standard output is one of `keep`
// (the catalogue and its journal, redirected onto by the shell): nothing is
// written there.
void checkNotKept(const QStringList& keep);

// Writes `bytes` and flushes them; throws std::runtime_error saying why
// they were not written.
void write(const QByteArray& bytes);

// Flushes and closes standard output at the end of a run that ended with
// `status`: a run that succeeded but lost its output is told on stderr and
// ends with CommandLine::Failed instead. Returns the exit status.
int close(int status);

} // namespace StandardOutput
