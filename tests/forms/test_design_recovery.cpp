// SPDX-License-Identifier: GPL-3.0-or-later
// A logout drops no design: a changed design not stored is kept at logout
// in the user's state folder (here the test's own), offered at the next
// start, and gone once stored or declined; never written through a link
// onto the catalogue. The real windows, offscreen.
#include "commands/DesignRecovery.h"

#include "catalogue/Tdata.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

QByteArray Catalogue()
{
    return CatalogueHeader(268, 1, 1) + DesignSlot("Gun", Sliders{0, 0, 220, 600, 0, 0, 0}, "Balsa");
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DesignRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<WorkingDirectory>();
        settings_ = std::make_unique<QTemporaryDir>();
        WriteCatalogue(dir_->catalogue(), Catalogue());
    }
    void cleanup()
    {
        windows_.reset();
        settings_.reset();
        dir_.reset();
    }

    void aChangedDesignIsOfferedAtTheNextStart_data();
    void aChangedDesignIsOfferedAtTheNextStart();
    void anUnchangedDesignIsNotKept();
    void aLinkOntoTheCatalogueIsRefused();

private:
    // A start on the settings and state folder of the test; `answer` to the
    // recovery question, which is noted.
    void Start(QMessageBox::StandardButton answer = QMessageBox::NoButton)
    {
        asked_.clear();
        QTimer answering;
        connect(&answering, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->objectName() == "RecoveryQuestion") {
                asked_ << box->text();
                box->done(answer);
            }
        });
        answering.start(10);
        windows_ = std::make_unique<Windows>(DesignCatalogue::defaultPath(), settings_->path());
        windows_->Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->Form1));
        QTest::qWait(50); // the offer comes once the window is up
    }
    // Logout, as SIGTERM and the desktop's logout run it.
    void Logout()
    {
        windows_->Form1.keepForRecovery();
        windows_->Form1.closeWithoutAsking();
        windows_.reset();
    }

    std::unique_ptr<WorkingDirectory> dir_;
    std::unique_ptr<QTemporaryDir> settings_;
    std::unique_ptr<Windows> windows_;
    QStringList asked_;
};

void DesignRecoveryTest::aChangedDesignIsOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored, then stored") << true;
    QTest::newRow("declined") << false;
}

void DesignRecoveryTest::aChangedDesignIsOfferedAtTheNextStart()
{
    QFETCH(bool, restore);
    Start();
    windows_->Controls.TrackBar7->setValue(40);
    windows_->Controls.TrackBar3->setValue(333);
    Logout();
    QVERIFY(QFile::exists(DesignRecovery::path()));
    QVERIFY(DesignRecovery::path().startsWith(settings_->path()));
    QCOMPARE(Read(dir_->catalogue()), Catalogue()); // never in the catalogue

    Start(restore ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(asked_, QStringList{"Restore the design you were working on at logout?"});
    Form1Controls& c = windows_->Controls;
    if (!restore) {
        QCOMPARE(c.TrackBar7->value(), 0);
        QVERIFY(!QFile::exists(DesignRecovery::path()));
        return;
    }
    QCOMPARE(c.TrackBar7->value(), 40);
    QCOMPARE(c.TrackBar3->value(), 333);
    QVERIFY(windows_->Form1.windowTitle().endsWith('*'));
    QVERIFY(QFile::exists(DesignRecovery::path())); // until stored
    QTest::mouseClick(c.Button3, Qt::LeftButton);   // Add
    QCOMPARE(windows_->Session.data2.Count(), 2);
    QVERIFY(!QFile::exists(DesignRecovery::path()));

    Logout(); // stored: nothing to keep, nothing offered
    Start(QMessageBox::Yes);
    QCOMPARE(asked_, QStringList{});
}

void DesignRecoveryTest::anUnchangedDesignIsNotKept()
{
    Start();
    windows_->Controls.TrackBar7->setValue(40);
    windows_->Controls.TrackBar7->setValue(0); // as it was
    Logout();
    QVERIFY(!QFile::exists(DesignRecovery::path()));
}

// The recovery file's place a link onto the catalogue: nothing is written
// through it, and the catalogue stays byte for byte.
void DesignRecoveryTest::aLinkOntoTheCatalogueIsRefused()
{
    Start();
    QVERIFY(QDir().mkpath(QFileInfo(DesignRecovery::path()).path()));
    QVERIFY(QFile::link(dir_->catalogue(), DesignRecovery::path()));
    windows_->Controls.TrackBar7->setValue(40);
    Logout();
    QCOMPARE(Read(dir_->catalogue()), Catalogue());
    QVERIFY(QFileInfo(DesignRecovery::path()).isSymLink());
}

QTEST_MAIN(DesignRecoveryTest)
#include "test_design_recovery.moc"
