// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// A fresh, empty current directory for as long as this lives, so that the
// catalogue ./board2.TDA a test makes starts missing and is gone afterwards.
class WorkingDirectory {
public:
    WorkingDirectory() : previous_(QDir::currentPath())
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }

    QString path() const { return dir_.path(); }
    QString catalogue() const { return dir_.filePath("board2.TDA"); }

private:
    QString previous_;
    QTemporaryDir dir_;
};
