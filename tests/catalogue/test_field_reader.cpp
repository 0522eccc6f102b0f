// SPDX-License-Identifier: GPL-3.0-or-later
// FieldReader: the fields of every slot, in order and intact, however the
// slots fall into reads; a failed read ends the run with its error; a caller
// that stops early stops the reading thread.
#include "catalogue/FieldReader.h"
#include "tests/catalogue/MemoryFileSystem.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

using catalogue::FieldReader;
using fake::Bytes;

namespace {

const std::string kFile = "/slots";

// A file of `head` bytes and then the slots; every byte tells its offset apart.
Bytes slotFile(int64_t head, const FieldReader::Shape& s)
{
    Bytes b(size_t(head + s.slotCount * s.slotBytes));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 7 + i / 251);
    return b;
}

// The fields as the caller should get them, packed.
Bytes expectedFields(const Bytes& file, const FieldReader::Shape& s)
{
    Bytes out;
    for (int64_t i = 0; i < s.slotCount; ++i) {
        const auto at = file.begin() + ptrdiff_t(s.offset + i * s.slotBytes + s.fieldAt);
        out.insert(out.end(), at, at + s.fieldBytes);
    }
    return out;
}

// The fields of a batch, packed.
Bytes fieldsOf(const FieldReader::Batch& b, int32_t fieldBytes)
{
    Bytes out;
    for (int64_t i = 0; i < b.count; ++i)
        out.insert(out.end(), b.data + i * b.stride, b.data + i * b.stride + fieldBytes);
    return out;
}

struct Run {
    Bytes fields;
    int64_t batches = 0;
    int error = 0;
};

// Takes batches until the end, an error, or `stopAfter` batches.
Run readAll(fake::MemoryFileSystem& fs, const FieldReader::Shape& s, size_t readBytes, int64_t stopAfter = -1)
{
    std::unique_ptr<catalogue::File> file;
    if (fs.openExisting(kFile, catalogue::FileSystem::Access::ReadOnly, file) != 0)
        qFatal("no file");
    Run run;
    FieldReader reader(*file, s, readBytes);
    FieldReader::Batch batch;
    while (run.batches != stopAfter) {
        if ((run.error = reader.next(batch)) != 0) {
            FieldReader::Batch again;
            if (reader.next(again) != run.error || again.count != 0)
                qFatal("an error is not returned again");
            break;
        }
        if (batch.count == 0)
            break;
        if (batch.first * s.fieldBytes != int64_t(run.fields.size()))
            qFatal("batch out of order");
        const Bytes fields = fieldsOf(batch, s.fieldBytes);
        run.fields.insert(run.fields.end(), fields.begin(), fields.end());
        ++run.batches;
    }
    return run;
}

// A file in memory that reads without allocating or locking, so that its
// reader thread sleeps only where it waits for the caller.
class BytesFile : public catalogue::File {
public:
    explicit BytesFile(const Bytes& bytes) : bytes_(bytes) {}
    int readAt(int64_t offset, void* buffer, size_t size) override
    {
        if (offset < 0 || uint64_t(offset) + size > bytes_.size())
            return catalogue::kShortRead;
        std::memcpy(buffer, bytes_.data() + offset, size);
        return 0;
    }
    int writeAt(int64_t, const void*, size_t) override { return EBADF; }
    int size(int64_t& size) override
    {
        size = int64_t(bytes_.size());
        return 0;
    }
    int truncate(int64_t) override { return EBADF; }
    int sync() override { return 0; }
    int tryLock() override { return 0; }
    int identity(catalogue::FileId&) override { return 0; }
    int close() override { return 0; }

private:
    const Bytes& bytes_;
};

// The threads of this process.
std::set<pid_t> threads()
{
    std::set<pid_t> ids;
    for (const QString& id : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(pid_t(id.toInt()));
    return ids;
}

// Returns once thread `id` sleeps or has ended: a thread that only computes
// and copies sleeps only when it waits for another.
void waitUntilAsleep(pid_t id)
{
    for (;;) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            return;
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')'); // the state follows the thread's name
        if (name < 0 || name + 2 >= line.size())
            return;
        const char state = line[name + 2];
        if (state != 'R' && state != 'D')
            return;
        std::this_thread::yield();
    }
}

} // namespace

class TestFieldReader : public QObject {
    Q_OBJECT

private slots:
    void fieldsArriveInOrder_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("slotBytes");
        QTest::addColumn<int>("fieldAt");
        QTest::addColumn<int>("fieldBytes");
        QTest::addColumn<int>("readBytes");
        QTest::addColumn<int>("batches");
        QTest::newRow("no slots") << 0 << 268 << 0 << 21 << 4096 << 0;
        QTest::newRow("one read, no thread") << 10 << 268 << 0 << 21 << 4096 << 1;
        QTest::newRow("many reads, the last short") << 1000 << 268 << 0 << 21 << 268 * 7 << 143;
        QTest::newRow("a slot a read") << 50 << 268 << 5 << 21 << 1 << 50;
        QTest::newRow("field at the slot's end") << 300 << 29 << 8 << 21 << 29 * 4 << 75;
        QTest::newRow("field as long as the slot") << 64 << 8 << 0 << 8 << 8 * 5 << 13;
        QTest::newRow("long field") << 40 << 300 << 20 << 256 << 1000 << 14;
    }
    void fieldsArriveInOrder()
    {
        QFETCH(int, slotCount);
        QFETCH(int, slotBytes);
        QFETCH(int, fieldAt);
        QFETCH(int, fieldBytes);
        QFETCH(int, readBytes);
        QFETCH(int, batches);
        const FieldReader::Shape s{500, slotCount, slotBytes, fieldAt, fieldBytes};
        fake::MemoryFileSystem fs;
        const Bytes file = slotFile(500, s);
        fs.put(kFile, file);
        const Run run = readAll(fs, s, size_t(readBytes));
        QCOMPARE(run.error, 0);
        QCOMPARE(run.batches, int64_t(batches));
        QVERIFY(run.fields == expectedFields(file, s));
        // each slot read once, front to back
        int64_t next = s.offset;
        for (const fake::Op& op : fs.log) {
            if (op.kind != 'r')
                continue;
            QCOMPARE(op.offset, next);
            next += int64_t(op.size);
        }
        QCOMPARE(next, s.offset + int64_t(slotCount) * slotBytes);
    }

    void failedReadEndsTheRun_data()
    {
        QTest::addColumn<int>("failingRead");
        QTest::addColumn<int>("readBytes");
        QTest::newRow("the only read") << 0 << 268 * 100;
        QTest::newRow("the first of many") << 0 << 268 * 10;
        QTest::newRow("one in the middle") << 7 << 268 * 10;
        QTest::newRow("the last") << 9 << 268 * 10;
    }
    void failedReadEndsTheRun()
    {
        QFETCH(int, failingRead);
        QFETCH(int, readBytes);
        const FieldReader::Shape s{0, 100, 268, 0, 21};
        fake::MemoryFileSystem fs;
        const Bytes file = slotFile(0, s);
        fs.put(kFile, file);
        fs.readFault.arm(failingRead, EIO);
        const Run run = readAll(fs, s, size_t(readBytes));
        QCOMPARE(run.error, EIO);
        QCOMPARE(run.batches, int64_t(failingRead));
        const Bytes all = expectedFields(file, s);
        QVERIFY(run.fields == Bytes(all.begin(), all.begin() + ptrdiff_t(run.fields.size())));
        QCOMPARE(fs.count('r'), size_t(failingRead + 1)); // nothing read after the failure
    }

    // The thread runs ahead until every other batch is full; none of that
    // may touch the batch the caller holds. Each batch is checked once the
    // thread has done all it may and sleeps.
    void heldBatchStaysIntact()
    {
        const FieldReader::Shape s{0, 100, 268, 0, 21};
        const Bytes file = slotFile(0, s);
        const Bytes all = expectedFields(file, s);
        BytesFile f(file);
        const std::set<pid_t> before = threads();
        FieldReader reader(f, s, 268 * 10);
        std::vector<pid_t> started;
        for (pid_t id : threads())
            if (!before.count(id))
                started.push_back(id);
        QCOMPARE(started.size(), size_t(1));
        for (int64_t n = 0; n < 10; ++n) {
            FieldReader::Batch batch;
            QCOMPARE(reader.next(batch), 0);
            QCOMPARE(batch.first, n * 10);
            waitUntilAsleep(started[0]);
            const auto from = all.begin() + ptrdiff_t(batch.first * s.fieldBytes);
            QVERIFY(fieldsOf(batch, s.fieldBytes) == Bytes(from, from + ptrdiff_t(batch.count * s.fieldBytes)));
        }
    }

    void callerThatStopsEarlyStopsTheReading()
    {
        const FieldReader::Shape s{0, 10000, 268, 0, 21};
        fake::MemoryFileSystem fs;
        fs.put(kFile, slotFile(0, s));
        const Run run = readAll(fs, s, 268, 2);
        QCOMPARE(run.batches, int64_t(2));
        QVERIFY(fs.count('r') < 10); // a few batches ahead at most, not the whole file
    }
};

QTEST_GUILESS_MAIN(TestFieldReader)
#include "test_field_reader.moc"
