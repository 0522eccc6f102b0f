// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/DesignCatalogue.h"
#include "commands/DesignHistory.h"
#include "commands/DesignSession.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

// The child of `parent` named `name`, as Qt's findChild finds it; a test
// that asks for one the window lacks ends there, naming it.
template <class Child>
Child* NamedChild(const QObject& parent, const char* name)
{
    auto* child = parent.findChild<Child*>(QString::fromLatin1(name));
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(parent.objectName()), Child::staticMetaObject.className(), name);
    return child;
}

// The main window's controls by their layout names, its commands and its
// undo history, found as Qt finds a child by its objectName: how a test
// reaches into the window.
struct Form1Controls {
    explicit Form1Controls(const TForm1& form)
        : ListBox1(NamedChild<QListWidget>(form, "ListBox1")), Edit1(NamedChild<QLineEdit>(form, "Edit1")),
          Edit2(NamedChild<QLineEdit>(form, "Edit2")), TrackBar4(NamedChild<QSlider>(form, "TrackBar4")),
          Edit3(NamedChild<QLineEdit>(form, "Edit3")), Panel1(NamedChild<QFrame>(form, "Panel1")),
          TrackBar1(NamedChild<QSlider>(form, "TrackBar1")), TrackBar2(NamedChild<QSlider>(form, "TrackBar2")),
          TrackBar3(NamedChild<QSlider>(form, "TrackBar3")), TrackBar5(NamedChild<QSlider>(form, "TrackBar5")),
          TrackBar6(NamedChild<QSlider>(form, "TrackBar6")), TrackBar7(NamedChild<QSlider>(form, "TrackBar7")),
          Button1(NamedChild<QPushButton>(form, "Button1")), Button2(NamedChild<QPushButton>(form, "Button2")),
          Button3(NamedChild<QPushButton>(form, "Button3")), Button4(NamedChild<QPushButton>(form, "Button4")),
          Button5(NamedChild<QPushButton>(form, "Button5")), Button6(NamedChild<QPushButton>(form, "Button6")),
          Button7(NamedChild<QPushButton>(form, "Button7")), por(NamedChild<QCheckBox>(form, "por")),
          pw(NamedChild<QLineEdit>(form, "pw")), ph(NamedChild<QLineEdit>(form, "ph")),
          UpDown1(NamedChild<UpDown>(form, "UpDown1")), CommandMenu(NamedChild<QMenu>(form, "CommandMenu")),
          PreviewCommand(NamedChild<QAction>(form, "PreviewCommand")),
          HalfLengthCommand(NamedChild<QAction>(form, "HalfLengthCommand")),
          ConstructionLinesCommand(NamedChild<QAction>(form, "ConstructionLinesCommand")),
          CalibrationStripCommand(NamedChild<QAction>(form, "CalibrationStripCommand")),
          History(form.findChild<DesignHistory*>())
    {
        if (!History)
            qFatal("the main window has no undo history");
    }

    QListWidget* ListBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QSlider* TrackBar4;
    QLineEdit* Edit3;
    QFrame* Panel1;
    QSlider* TrackBar1;
    QSlider* TrackBar2;
    QSlider* TrackBar3;
    QSlider* TrackBar5;
    QSlider* TrackBar6;
    QSlider* TrackBar7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QCheckBox* por;
    QLineEdit* pw;
    QLineEdit* ph;
    UpDown* UpDown1;
    QMenu* CommandMenu;
    QAction* PreviewCommand;
    QAction* HalfLengthCommand;
    QAction* ConstructionLinesCommand;
    QAction* CalibrationStripCommand;
    DesignHistory* History;
};

// The program's settings in a folder of the test's own, never the user's:
// a fresh empty one, or `folder` where a test restarts the program on the
// settings an earlier run left.
struct TestSettings {
    explicit TestSettings(const QString& folder = {})
    {
        if (folder.isEmpty()) {
            own = std::make_unique<QTemporaryDir>();
            if (!own->isValid())
                qFatal("no temporary folder for the settings");
        }
        path = folder.isEmpty() ? own->path() : folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
        // The window finds its settings file where QSettings would first.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
        // A design kept at logout, too, in the test's folder.
        qputenv("XDG_STATE_HOME", QFile::encodeName(path + QStringLiteral("/state")));
    }

    std::unique_ptr<QTemporaryDir> own;
    QString path;
};

// The three windows as the program's main() builds them, on the session of
// the catalogue at `cataloguePath`: the main window first, its FormCreate
// run, then the zoom window and the description dialog, both hidden and
// handed to it.
struct Windows {
    TestSettings Settings;
    DesignSession Session;
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    Form1Controls Controls{Form1};

    explicit Windows(const std::string& cataloguePath = DesignCatalogue::defaultPath(),
                     const QString& settingsFolder = {})
        : Settings(settingsFolder), Session(cataloguePath), Form1(Session)
    {
        Form1.attachWindows(Form2, Form3);
    }

    // The main window as its commands see it.
    DesignView& View() { return Form1; }
};
