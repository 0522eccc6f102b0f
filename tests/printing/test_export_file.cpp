// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an export: the whole file or nothing, the old file kept on any
// failure, and the reason named.
#include "platform/UserError.h"
#include "printing/ExportDrawing.h"
#include "printing/OutlineExport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const ExportDrawing Drawing(ComputeOutline(Sliders{}), {QStringLiteral("Board nr 3"), {}, {}, {}});

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The message of the export's failure, or an empty text when it succeeded.
QString failureOf(const QString& fileName)
{
    try {
        OutlineExport::save(fileName, Drawing);
    } catch (const UserError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestExportFile : public QObject {
    Q_OBJECT

private slots:
    void init() { directory_ = std::make_unique<WorkingDirectory>(); }
    void cleanup() { directory_.reset(); }

    // An existing file is replaced by the whole new one, in any letter case
    // of the extension, and nothing is left beside it.
    void replacesTheFileWhole_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("svg") << "board.svg" << QByteArray("<?xml");
        QTest::newRow("DXF in capitals") << "BOARD.DXF" << QByteArray("999\ndxflib");
        QTest::newRow("pdf") << "board.Pdf" << QByteArray("%PDF");
    }
    void replacesTheFileWhole()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, begins);
        writeBytes(fileName, QByteArray(100000, 'x'));
        QCOMPARE(failureOf(fileName), QString());
        const QByteArray written = readBytes(fileName);
        QVERIFY2(written.startsWith(begins), written.left(20).constData());
        QVERIFY(!written.contains('x' + QByteArray(100, 'x')));
        QCOMPARE(entries(), QStringList{fileName});
    }

    // A name without one of the three extensions is refused before anything
    // is written: a file of that name keeps every byte.
    void refusedNameTouchesNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("another format") << "board.png";
        QTest::newRow("no extension") << "board";
        QTest::newRow("svg inside the name") << "board.svg.txt";
    }
    void refusedNameTouchesNothing()
    {
        QFETCH(QString, fileName);
        writeBytes(fileName, "kept");
        const QString failure = failureOf(fileName);
        QVERIFY2(failure.contains(QStringLiteral("\"%1\"").arg(fileName)), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral(".svg, .dxf or .pdf")), qPrintable(failure));
        QCOMPARE(readBytes(fileName), QByteArray("kept"));
        QCOMPARE(entries(), QStringList{fileName});
    }

    // A place that cannot hold the file: the system's reason, and nothing
    // made.
    void unwritablePlaceSaysWhy_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing/board.svg"
                                        << "No such file or directory";
        QTest::newRow("a file for a folder") << "notes.txt/board.pdf"
                                             << "Not a directory";
        QTest::newRow("a folder for the file") << "folder.dxf"
                                               << "refers to a directory";
    }
    void unwritablePlaceSaysWhy()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        writeBytes("notes.txt", "kept");
        QVERIFY(QDir().mkdir("folder.dxf"));
        const QStringList before = entries();
        const QString failure = failureOf(fileName);
        QVERIFY2(failure.startsWith(QStringLiteral("The outline was not exported to \"%1\": ").arg(fileName)),
                 qPrintable(failure));
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        QCOMPARE(entries(), before);
        QCOMPARE(readBytes("notes.txt"), QByteArray("kept"));
    }

    // A disk that takes no more bytes, on every machine (a limit on the size
    // of this process's files): the export fails with the reason, an old
    // file keeps its bytes and no partial file is left, in each format,
    // whether the name was taken or new.
    void fileSizeLimitLeavesNoPartialFile_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const char* name : {"old.svg", "old.dxf", "old.pdf", "new.svg", "new.dxf", "new.pdf"})
            QTest::newRow(name) << name;
    }
    void fileSizeLimitLeavesNoPartialFile()
    {
        QFETCH(QString, fileName);
        for (const char* old : {"old.svg", "old.dxf", "old.pdf"})
            writeBytes(old, "old");
        const QStringList before = entries();
        QString failure;
        {
            const FileSizeLimit full(512);
            failure = failureOf(fileName);
        }
        QVERIFY2(failure.startsWith(QStringLiteral("The outline was not exported to \"%1\": ").arg(fileName)),
                 qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("File too large")), qPrintable(failure));
        QCOMPARE(entries(), before);
        for (const char* old : {"old.svg", "old.dxf", "old.pdf"})
            QCOMPARE(readBytes(old), QByteArray("old"));
    }

    // A full disk (a small tmpfs, where mounting is allowed): the export
    // fails with the reason, the old file keeps its bytes and no partial
    // file is left, whether the name was taken or new.
    void fullDiskLeavesNoPartialFile()
    {
        const int status = inSmallFileSystem("size=64k", [](const QByteArray&) {
            QFile old("old.svg");
            if (!old.open(QIODevice::WriteOnly) || old.write("old") != 3)
                return 2;
            old.close();
            QFile filler("filler");
            if (!filler.open(QIODevice::WriteOnly))
                return 3;
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            const QStringList before = entries();
            for (const QString& fileName : {QStringLiteral("old.svg"), QStringLiteral("new.dxf")}) {
                const QString failure = failureOf(fileName);
                if (!failure.contains(QStringLiteral("No space left on device"))) {
                    qWarning("%s", qPrintable(failure));
                    return 4;
                }
            }
            if (readBytes("old.svg") != "old" || entries() != before)
                return 5;
            return 0;
        });
        if (status == 77)
            QSKIP("no permission to mount a small file system here");
        QCOMPARE(status, 0);
    }

private:
    std::unique_ptr<WorkingDirectory> directory_;
};

QTEST_MAIN(TestExportFile)
#include "test_export_file.moc"
