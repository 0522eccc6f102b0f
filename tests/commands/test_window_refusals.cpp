// SPDX-License-Identifier: GPL-3.0-or-later
// The main window where the catalogue refuses: the description dialog
// names the characters the catalogue cannot store and opens again, and a
// journal set aside at start-up is told once the window is up. The real
// windows, on the offscreen platform, pressed as a user would.
#include "catalogue/Tdata.h"
#include "tests/catalogue/Leftovers.h"
#include "tests/support/CloseQuestion.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Acts, in turn, on each modal window that comes up while it lives.
class ModalScript : public QObject {
public:
    explicit ModalScript(QList<std::function<void(QWidget*)>> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == last_ || steps_.isEmpty())
                return;
            last_ = modal; // the same dialog again comes after another one
            steps_.takeFirst()(modal);
        });
        timer_.start();
    }
    bool done() const { return steps_.isEmpty(); }

private:
    QList<std::function<void(QWidget*)>> steps_;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

void writeFile(const QString& path, const testutil::Bytes& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

} // namespace

class WindowRefusalsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dir_ = std::make_unique<WorkingDirectory>(); }
    void cleanup()
    {
        windows_.reset();
        dir_.reset();
    }

    // Ok with a line the catalogue cannot store: a box names the
    // characters, the dialog opens again with what was typed, and what is
    // typed then is taken.
    void theDescriptionDialogNamesTheCharactersItCannotStore()
    {
        start();
        TForm3& dialog = windows_->Form3;
        QString said, offeredAgain;
        ModalScript user({
            [&](QWidget*) {
                dialog.Edit1->setText(QString::fromUtf8("Fish 日本"));
                QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            },
            [&](QWidget* box) {
                said = qobject_cast<QMessageBox*>(box)->text();
                qobject_cast<QMessageBox*>(box)->done(0);
            },
            [&](QWidget*) {
                offeredAgain = dialog.Edit1->text();
                dialog.Edit1->setText("Fish");
                QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            },
        });
        QTest::mouseClick(windows_->Controls.Button7, Qt::LeftButton);
        QVERIFY(user.done());
        QVERIFY2(said.contains(QString::fromUtf8("\"日\" (U+65E5), \"本\" (U+672C)")), qPrintable(said));
        QCOMPARE(offeredAgain, QString::fromUtf8("Fish 日本"));
        QCOMPARE(windows_->Session.CurrentBoard.Description(0), QString("Fish"));
        QCOMPARE(windows_->Controls.ListBox1->item(0)->text(), QString("Fish"));
    }

    // A journal that does not fit the catalogue: set aside at start-up, and
    // a box says so once the window shows, naming it. The next start says
    // nothing.
    void aJournalSetAsideIsToldWhenTheWindowShows()
    {
        writeFile(dir_->catalogue(), leftover::catalogueOf(leftover::designs(10, 50)));
        writeFile(dir_->catalogue() + "-journal", leftover::interrupted(leftover::Command::Add, 3, 1).journal);
        QString told;
        ModalScript user({[&](QWidget* box) {
            told = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->done(0);
        }});
        start();
        QTRY_VERIFY(user.done());
        QVERIFY2(told.contains("board2.TDA-journal was not written for the catalogue ./board2.TDA") &&
                     told.contains("board2.TDA-journal.not-for-this-catalogue"),
                 qPrintable(told));
        QVERIFY(QFile::exists(dir_->catalogue() + "-journal.not-for-this-catalogue"));
        QCOMPARE(windows_->Session.data2.Count(), 10);

        CloseQuestion answers(QMessageBox::Discard); // would close and keep any box
        windows_.reset();
        start(); // a box posted at start-up comes up while the window is shown
        QCoreApplication::processEvents();
        QCOMPARE(answers.errors, QStringList());
    }

private:
    void start()
    {
        windows_ = std::make_unique<Windows>();
        windows_->Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->Form1));
    }

    std::unique_ptr<WorkingDirectory> dir_;
    std::unique_ptr<Windows> windows_;
};

QTEST_MAIN(WindowRefusalsTest)
#include "test_window_refusals.moc"
