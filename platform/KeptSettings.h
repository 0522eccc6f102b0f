// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The settings the program keeps from one run to the next ("Inches", the
// calibration of each printer), in a settings file written as every file
// the program writes: only a regular file (or a new one) that is none of
// `keep` (the catalogue and its journal), the path resolved once for each
// write (ResolveWriteTarget), the file replaced whole.
//
// QSettings itself works on a private copy for the run and never opens the
// user's file: a FIFO there would hold it at start-up, and its own writes
// follow a link to whatever file it names. The user's file is read only
// when it is a regular file, and written only by store().
class KeptSettings {
public:
    // The file QSettings keeps `application`'s settings in for the user:
    // application/application.conf in the user's configuration folder.
    static QString userFile(const QString& application);

    KeptSettings(const QString& fileName, const QStringList& keep);
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;

    // What the program reads and changes for the run.
    QSettings& settings() { return *settings_; }

    // Writes the settings as they stand to the file. Empty when they are
    // kept there, or when the user was already told they are not; the
    // first time they are not kept, why, for the user: the settings then
    // hold for this run only.
    QString store();

private:
    QString fileName_;
    QStringList keep_;
    QTemporaryDir copyFolder_;
    std::unique_ptr<QSettings> settings_;
    bool told_ = false;
};
