// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/catalogue/KillCycles.h"

#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testutil;

namespace {

// One message of the child: before a command, after it returned, and where
// it stopped to be killed.
struct Message {
    uint8_t op;    // 'A' add, 'P' put, 'D' delete, 'C' close and open again
    uint8_t phase; // 'b' before the call, 'e' after it returned, 's' stopped
                   // after step `step` of the store, 'f' the store returned after `step` steps
    uint16_t step;
    // The number in the design's name, so key 12 is the design "K12"; 0 for a close, which
    // concerns no design.
    uint32_t key;
    // Rebuilds the record with record(keyName(key), seed), so the parent can compare whole records
    // without being sent one; 0 for 'D' and 'C', which write no new record.
    uint32_t seed;
};
// The parent reads the pipe's bytes back as an array of Message and gets their number by dividing
// by this size, so a change of the fields has to keep both ends in step.
static_assert(sizeof(Message) == 12);

// Where a cycle kills its child: at a random moment `life` milliseconds
// after it starts (op 0), or right after mutating step `step` of its first
// store of kind `op` once `after` commands have run.
struct KillPoint {
    // 0 matches none of the child's commands, so no store is armed and only the clock ends the
    // child.
    uint8_t op = 0;
    // Counted from 0: step 0 kills after the first mutating operation has been done, not before
    // it.
    int step = 0;
    int after = 0;
    int64_t life = 0;
};

// Long enough for any machine to reach a chosen step; only a child that
// hangs or never reaches it waits this long.
constexpr int kPatienceMillis = 120000;

// The child turns a name back into its number by dropping the first character, so the two must
// change together.
std::string keyName(uint32_t id)
{
    return "K" + std::to_string(id);
}

// Ends the process on failure, so only the child may call it. _exit leaves out the exit handlers
// and buffered output the child inherited from the parent through fork.
void writeAll(int fd, const void* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            _exit(10);
        p = static_cast<const char*>(p) + w;
        n -= size_t(w);
    }
}

// pause() returns when a signal handler has run, hence the loop: the child must do nothing more to
// the file once it has said where it stands.
[[noreturn]] void waitForTheKill()
{
    for (;;)
        ::pause();
}

// The operating system's files; while armed, `stepped` hears the number of
// mutating operations done so far after each one.
class SteppedFileSystem : public catalogue::FileSystem {
public:
    explicit SteppedFileSystem(std::function<void(int)> stepped) : stepped_(std::move(stepped)) {}

    void arm()
    {
        armed_ = true;
        steps_ = 0;
    }
    int disarm()
    {
        armed_ = false;
        return steps_;
    }

    // Opening an existing file changes nothing on disk, so it is no step; the file is still
    // wrapped, for the writes that follow.
    int openExisting(const std::string& path, Access access, std::unique_ptr<catalogue::File>& file) override
    {
        return wrap(posix().openExisting(path, access, file), file);
    }
    int createNew(const std::string& path, std::unique_ptr<catalogue::File>& file) override
    {
        // Wraps first and counts after, so a kill at this step finds the new file already made.
        return stepped(wrap(posix().createNew(path, file), file));
    }
    int remove(const std::string& path) override { return stepped(posix().remove(path)); }
    int rename(const std::string& from, const std::string& to) override { return stepped(posix().rename(from, to)); }
    int kindOf(const std::string& path, catalogue::FileKind& kind, catalogue::FileId& id) override
    {
        return posix().kindOf(path, kind, id);
    }
    int realPath(const std::string& path, std::string& real) override { return posix().realPath(path, real); }
    int syncDirectoryOf(const std::string& path) override { return stepped(posix().syncDirectoryOf(path)); }

private:
    class Stepped : public catalogue::File {
    public:
        Stepped(SteppedFileSystem& fs, std::unique_ptr<catalogue::File> file) : fs_(fs), file_(std::move(file)) {}
        int readAt(int64_t offset, void* buffer, size_t size) override { return file_->readAt(offset, buffer, size); }
        int writeAt(int64_t offset, const void* data, size_t size) override
        {
            // The write is done before it is counted. The kernel keeps what a killed process has
            // written, so the next Open sees each step up to the chosen one and none after it.
            return fs_.stepped(file_->writeAt(offset, data, size));
        }
        int size(int64_t& size) override { return file_->size(size); }
        int truncate(int64_t size) override { return fs_.stepped(file_->truncate(size)); }
        int sync() override { return fs_.stepped(file_->sync()); }
        int tryLock() override { return file_->tryLock(); }
        int identity(catalogue::FileId& id) override { return file_->identity(id); }
        int close() override { return file_->close(); }

    private:
        // Must outlive the files it wraps: they call back into it at each mutating operation.
        // child() declares it before the Tdata for that reason.
        SteppedFileSystem& fs_;
        std::unique_ptr<catalogue::File> file_;
    };

    static FileSystem& posix() { return FileSystem::posix(); }
    int wrap(int err, std::unique_ptr<catalogue::File>& file)
    {
        if (!err)
            file = std::make_unique<Stepped>(*this, std::move(file));
        return err;
    }
    // Passes the result through unchanged and counts failed operations as well. The callback may
    // not return: at the chosen step the child stays inside it, so the store does not learn that
    // its operation ended.
    int stepped(int result)
    {
        if (armed_)
            stepped_(++steps_);
        return result;
    }

    std::function<void(int)> stepped_;
    bool armed_ = false;
    int steps_ = 0;
};

// The child: random commands on ./board2.TDA until it is killed.
[[noreturn]] void child(int fd, uint32_t nextKey, uint32_t seed, const KillPoint& point)
{
    std::mt19937 rng(seed);
    Message current{};
    // Sends the current command with another phase, so the messages of one command share its op,
    // key and seed.
    auto say = [&](uint8_t phase, uint16_t step = 0) {
        Message m = current;
        m.phase = phase;
        m.step = step;
        writeAll(fd, &m, sizeof m);
    };
    SteppedFileSystem files([&](int done) {
        // `done` counts from 1 and the step from 0: for step 2 the child stops when the third
        // operation is done.
        if (done == point.step + 1) {
            say('s', uint16_t(point.step));
            waitForTheKill();
        }
    });
    Tdata t(files, catalogue::Collation::catalogue());
    setUp(t);
    if (!t.Open())
        _exit(3);
    // The designs earlier cycles left in the file; puts and deletes pick from these and from the
    // child's own adds.
    std::vector<uint32_t> keys;
    while (t.Next())
        keys.push_back(uint32_t(std::stoul(t.Key().substr(1))));
    for (int commands = 0;; ++commands) {
        const uint32_t roll = rng() % 100;
        const uint32_t s = rng();
        // Out of 100 rolls 55 add, 20 put, 22 delete and 3 close and open again. With no design to
        // put or delete each roll adds: a roll of 80 is a delete, but an add on an empty file.
        const uint8_t op = roll < 55 || keys.empty() ? 'A' : roll < 75 ? 'P' : roll < 97 ? 'D' : 'C';
        const size_t at = keys.empty() ? 0 : rng() % keys.size();
        current = {op, 0, 0, op == 'A' ? nextKey : op == 'C' ? 0 : keys[at], op == 'D' || op == 'C' ? 0 : s};
        // With `after` 3, commands 0 to 2 run unarmed and the first of the chosen kind from
        // command 3 on is armed. One store at most is armed, since the child stops in it or right
        // after it.
        const bool armed = op == point.op && commands >= point.after;
        // Must go out before the store starts: otherwise a kill could leave a change in the file
        // that the parent was never told of.
        say('b');
        if (armed)
            files.arm();
        if (op == 'A') {
            Bytes r = record(keyName(current.key), s);
            if (t.Add(r.data()) < 0)
                _exit(4);
            keys.push_back(nextKey++);
        } else if (op == 'P') {
            const int32_t i = t.Find(keyName(current.key));
            if (i < 0)
                _exit(5);
            Bytes r = record(keyName(current.key), s);
            t.Put(i, r.data());
        } else if (op == 'D') {
            const int32_t i = t.Find(keyName(current.key));
            if (i < 0 || t.Delete(i) != 0)
                _exit(6);
            keys.erase(keys.begin() + ptrdiff_t(at));
        } else {
            t.Close();
            if (!t.Open())
                _exit(7);
        }
        const int steps = files.disarm();
        say('e');
        if (armed) { // the store returned before the chosen step
            // Follows the 'e', so the parent takes the command as finished. Waiting here keeps
            // this count the last message and the file as the store left it.
            say('f', uint16_t(steps));
            waitForTheKill();
        }
    }
}

int64_t now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Rounds down, so a message received in part is left out. The pointer is into `said` and holds
// only until more is appended.
const Message* lastMessage(const std::string& said)
{
    const size_t n = said.size() / sizeof(Message);
    return n ? reinterpret_cast<const Message*>(said.data()) + n - 1 : nullptr;
}

// Runs a child until the kill point and kills it; returns what it said.
std::string runChild(uint32_t nextKey, uint32_t seed, const KillPoint& point, std::string& failure)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        failure = "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Does not return, so the forked copy cannot run on into the parent's code below.
        child(fds[1], nextKey, seed, point);
    }
    ::close(fds[1]);
    std::string said;
    bool ended = false; // the pipe closed: the child is gone
    // Reads once, waiting at most timeoutMs. True when bytes came or the read was interrupted;
    // false on a timeout, an error or the end of the pipe, which also sets `ended`.
    auto drain = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[65536];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n == 0)
            ended = true;
        if (n <= 0)
            return n < 0 && errno == EINTR;
        said.append(buf, size_t(n));
        return true;
    };
    if (point.op == 0) {
        const int64_t end = now() + point.life;
        // At least 1: the clock may pass `end` between the two calls of now(), and poll() takes a
        // negative timeout as no limit at all.
        while (now() < end)
            drain(int(std::max<int64_t>(1, end - now())));
    } else {
        auto stopped = [&] {
            const Message* m = lastMessage(said);
            return m && (m->phase == 's' || m->phase == 'f');
        };
        const int64_t end = now() + kPatienceMillis;
        while (!stopped() && !ended && now() < end)
            drain(int(std::max<int64_t>(1, end - now())));
        // Only noted here: the child must still be killed and reaped, and the pipe emptied, before
        // returning.
        if (!stopped())
            failure = "the child did not stop at its step";
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What the child said just before it died is still in the pipe, and may hold the 'e' of a
    // finished store. Without it the parent would expect an older state of the file.
    while (drain(1000)) {
    }
    ::close(fds[0]);
    // A child that gave up with one of its _exit codes is a failure even if the kill was sent. The
    // status is the raw one from waitpid: on Linux _exit(4) shows as 1024.
    if (failure.empty() && (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL))
        failure = "the child ended by itself, status " + std::to_string(status);
    return said;
}

// The cycles of one run, with the designs that must be in the file.
class KillRun {
public:
    explicit KillRun(uint32_t seed) : rng_(seed), start_(now()) {}

    KillCycleResult result;

    int64_t elapsed() const { return now() - start_; }
    uint32_t random() { return rng_(); }

    // One cycle; false once a check failed. `last` is what the child said last.
    bool cycle(const KillPoint& point, Message& last)
    {
        ++result.cycles;
        const std::string said = runChild(nextKey_, rng_(), point, result.failure);
        if (!result.failure.empty())
            return fail(result.failure);
        ++result.kills;

        // The commands that returned, and the one in flight.
        Message inFlight{}; // op 0: none
        last = {};
        const auto* m = reinterpret_cast<const Message*>(said.data());
        for (size_t i = 0; i < said.size() / sizeof(Message); ++i) {
            const Message& msg = m[i];
            last = msg;
            // Counts an add that was only begun as well, so its key is not given out again even if
            // the design did not reach the file.
            if (msg.op == 'A')
                nextKey_ = std::max(nextKey_, msg.key + 1);
            if (msg.phase == 'b')
                inFlight = msg;
            if (msg.phase != 'e')
                continue;
            // 's' and 'f' messages do not get this far: after an 's' the command stays in flight,
            // while before an 'f' its 'e' has already cleared it.
            inFlight = {};
            if (msg.op == 'A' || msg.op == 'P')
                live_[msg.key] = msg.seed;
            if (msg.op == 'D')
                live_.erase(msg.key);
        }
        return check(inFlight);
    }

    // Returns false so that a check can end with it.
    bool fail(const std::string& what)
    {
        result.failure = what + " in cycle " + std::to_string(result.cycles);
        return false;
    }

    void finish() { result.designs = live_.size(); }

private:
    // Opens what the killed child left, settles the one open command, then compares the file with
    // live_, which lasts from cycle to cycle as the file does.
    bool check(const Message& inFlight)
    {
        Tdata t;
        setUp(t);
        if (!t.Open())
            return fail("Open failed");
        Bytes buf(268);
        // The design in flight: old or new, never anything else.
        if (inFlight.op != 0 && inFlight.op != 'C') {
            const uint32_t k = inFlight.key;
            const int32_t i = t.Find(keyName(k));
            // The seed of the record the file really holds, if any. An add may be there or not, a
            // delete done or not, a put must show one of two records: with seed 5 replaced by 9 in
            // flight, 5 or 9 passes, and anything else, or no record, fails.
            std::optional<uint32_t> found;
            if (i >= 0) {
                t.Get(i, buf.data());
                if (buf == record(keyName(k), inFlight.seed) && inFlight.op != 'D')
                    found = inFlight.seed;
                else if (live_.count(k) && buf == record(keyName(k), live_[k]))
                    found = live_[k];
                else
                    return fail("a torn record " + keyName(k));
            }
            if (!found && inFlight.op == 'P')
                return fail("the design put, " + keyName(k) + ", is gone");
            // live_ takes over whichever outcome the file shows, so later checks and cycles hold
            // it to that one.
            live_.erase(k);
            if (found)
                live_[k] = *found;
        }
        auto held = [&](const char* when) -> bool {
            for (auto& [k, s] : live_) {
                const int32_t i = t.Find(keyName(k));
                if (i < 0)
                    return fail(std::string(when) + ": " + keyName(k) + " lost");
                t.Get(i, buf.data());
                if (buf != record(keyName(k), s))
                    return fail(std::string(when) + ": " + keyName(k) + " damaged");
            }
            return true;
        };
        if (!held("after the kill"))
            return false;
        // The look-ups above find only lost or damaged designs; a record too many shows only in
        // the numbers.
        if (t.entries() != int32_t(live_.size()) || t.Count() != t.entries())
            return fail("records beside the stored designs");
        for (int j = 0; j < 5; ++j) { // later Adds overwrite none of them
            const uint32_t k = nextKey_++;
            Bytes r = record(keyName(k), k * 7);
            if (t.Add(r.data()) < 0)
                return fail("Add failed");
            // The new designs join live_, so the second look-up covers them too and the next
            // cycle's child starts with them.
            live_[k] = k * 7;
        }
        if (!held("after later adds"))
            return false;
        // The next cycle's child opens the same file.
        t.Close();
        return true;
    }

    std::map<uint32_t, uint32_t> live_; // key -> seed of its record
    uint32_t nextKey_ = 0;
    std::mt19937 rng_;
    int64_t start_;
};

std::string storeName(uint8_t op)
{
    return op == 'A' ? "an Add" : op == 'P' ? "a Put" : "a Delete";
}

} // namespace

KillCycleResult runKillCycles(int cycles, uint32_t seed, int64_t maxMillis)
{
    KillRun run(seed);
    Message last;
    // A negative maxMillis sets no time limit. The limit is looked at between cycles, so a cycle
    // already begun runs to its end. Each child lives 2 to 61 milliseconds.
    while (run.result.cycles < cycles && (maxMillis < 0 || run.elapsed() < maxMillis))
        if (!run.cycle({0, 0, 0, 2 + int64_t(run.random() % 60)}, last))
            return run.result;
    run.finish();
    return run.result;
}

KillCycleResult runStepKills(int steps, uint32_t seed)
{
    KillRun run(seed);
    Message last;
    auto wrong = [&](const std::string& what) {
        run.fail(what);
        return run.result;
    };
    for (uint8_t op : {'A', 'P', 'D'}) {
        // One cycle more than there are steps: with 4 steps, cycles 0 to 3 must stop inside the
        // store, and cycle 4 must see it return after exactly 4, which shows that no step was left
        // untried.
        for (int step = 0; step <= steps; ++step) {
            if (!run.cycle({op, step, int(run.random() % 6), 0}, last))
                return run.result;
            const std::string store = storeName(op);
            // The file passed its check, but the kill must also have struck where it was meant to:
            // a store of 3 steps asked to stop at step 3 says 'f' instead of 's'.
            if (step < steps && (last.phase != 's' || last.op != op || last.step != step))
                return wrong(store + " returned before its step " + std::to_string(step));
            if (step == steps && (last.phase != 'f' || last.op != op || last.step != steps))
                return wrong(store + " took " + std::to_string(last.step) + " steps, not " + std::to_string(steps));
            run.result.midStore += step < steps;
        }
    }
    // Reached only when each cycle passed; a failed run returns earlier, without its number of
    // designs.
    run.finish();
    return run.result;
}
