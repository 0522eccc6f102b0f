#include "tests/catalogue/KillCycles.h"

#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <chrono>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testutil;

namespace {

// One message of the child: before a command and after it returned.
struct Message {
    uint8_t op;    // 'A' add, 'P' put, 'D' delete, 'C' close and open again
    uint8_t phase; // 'b' before the call, 'e' after it returned
    uint16_t pad;
    uint32_t key;
    uint32_t seed;
};
static_assert(sizeof(Message) == 12);

std::string keyName(uint32_t id)
{
    return "K" + std::to_string(id);
}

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

// The child: random commands on ./board2.TDA until it is killed.
[[noreturn]] void child(int fd, uint32_t nextKey, uint32_t seed)
{
    std::mt19937 rng(seed);
    Tdata t;
    setUp(t);
    if (!t.Open())
        _exit(3);
    std::vector<uint32_t> keys;
    while (t.Next())
        keys.push_back(uint32_t(std::stoul(t.Key().substr(1))));
    auto say = [&](uint8_t op, uint8_t phase, uint32_t key, uint32_t s) {
        Message m{op, phase, 0, key, s};
        writeAll(fd, &m, sizeof m);
    };
    for (;;) {
        const uint32_t roll = rng() % 100;
        const uint32_t s = rng();
        if (roll < 55 || keys.empty()) {
            const uint32_t k = nextKey++;
            say('A', 'b', k, s);
            Bytes r = record(keyName(k), s);
            if (t.Add(r.data()) < 0)
                _exit(4);
            keys.push_back(k);
            say('A', 'e', k, s);
        } else if (roll < 75) {
            const uint32_t k = keys[rng() % keys.size()];
            say('P', 'b', k, s);
            const int32_t i = t.Find(keyName(k));
            if (i < 0)
                _exit(5);
            Bytes r = record(keyName(k), s);
            t.Put(i, r.data());
            say('P', 'e', k, s);
        } else if (roll < 97) {
            const size_t at = rng() % keys.size();
            const uint32_t k = keys[at];
            say('D', 'b', k, 0);
            const int32_t i = t.Find(keyName(k));
            if (i < 0 || t.Delete(i) != 0)
                _exit(6);
            keys.erase(keys.begin() + ptrdiff_t(at));
            say('D', 'e', k, 0);
        } else {
            say('C', 'b', 0, 0);
            t.Close();
            if (!t.Open())
                _exit(7);
            say('C', 'e', 0, 0);
        }
    }
}

int64_t now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs a child for `life` milliseconds and kills it; returns what it said.
std::string runChild(uint32_t nextKey, uint32_t seed, int64_t life, std::string& failure)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        failure = "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1], nextKey, seed);
    }
    ::close(fds[1]);
    std::string said;
    auto drain = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[65536];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            return n < 0 && errno == EINTR;
        said.append(buf, size_t(n));
        return true;
    };
    const int64_t end = now() + life;
    while (now() < end)
        drain(int(std::max<int64_t>(1, end - now())));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (drain(1000)) {
    }
    ::close(fds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        failure = "the child ended by itself, status " + std::to_string(status);
    return said;
}

} // namespace

KillCycleResult runKillCycles(int cycles, uint32_t seed, int64_t maxMillis)
{
    KillCycleResult result;
    std::map<uint32_t, uint32_t> live; // key -> seed of its record
    uint32_t nextKey = 0;
    std::mt19937 rng(seed);
    const int64_t start = now();
    Bytes buf(268);
    auto fail = [&](const std::string& what) {
        result.failure = what + " in cycle " + std::to_string(result.cycles);
        return result;
    };
    while (result.cycles < cycles && (maxMillis < 0 || now() - start < maxMillis)) {
        ++result.cycles;
        const uint32_t childSeed = rng();
        const std::string said = runChild(nextKey, childSeed, 2 + int64_t(rng() % 60), result.failure);
        if (!result.failure.empty())
            return result;
        ++result.kills;

        // The commands that returned, and the one in flight.
        Message inFlight{}; // op 0: none
        const auto* m = reinterpret_cast<const Message*>(said.data());
        for (size_t i = 0; i < said.size() / sizeof(Message); ++i) {
            const Message& msg = m[i];
            if (msg.op == 'A' || msg.op == 'P')
                nextKey = std::max(nextKey, msg.key + 1);
            if (msg.phase == 'b') {
                inFlight = msg;
                continue;
            }
            inFlight = {};
            if (msg.op == 'A' || msg.op == 'P')
                live[msg.key] = msg.seed;
            if (msg.op == 'D')
                live.erase(msg.key);
        }

        Tdata t;
        setUp(t);
        if (!t.Open())
            return fail("Open failed");
        // The design in flight: old or new, never anything else.
        if (inFlight.op != 0 && inFlight.op != 'C') {
            const uint32_t k = inFlight.key;
            const int32_t i = t.Find(keyName(k));
            std::optional<uint32_t> found;
            if (i >= 0) {
                t.Get(i, buf.data());
                if (buf == record(keyName(k), inFlight.seed) && inFlight.op != 'D')
                    found = inFlight.seed;
                else if (live.count(k) && buf == record(keyName(k), live[k]))
                    found = live[k];
                else
                    return fail("a torn record " + keyName(k));
            }
            if (!found && inFlight.op == 'P')
                return fail("the design put, " + keyName(k) + ", is gone");
            live.erase(k);
            if (found)
                live[k] = *found;
        }
        auto check = [&](const char* when) -> bool {
            for (auto& [k, s] : live) {
                const int32_t i = t.Find(keyName(k));
                if (i < 0) {
                    fail(std::string(when) + ": " + keyName(k) + " lost");
                    return false;
                }
                t.Get(i, buf.data());
                if (buf != record(keyName(k), s)) {
                    fail(std::string(when) + ": " + keyName(k) + " damaged");
                    return false;
                }
            }
            return true;
        };
        if (!check("after the kill"))
            return result;
        if (t.entries() != int32_t(live.size()) || t.Count() != t.entries())
            return fail("records beside the stored designs");
        for (int j = 0; j < 5; ++j) { // later Adds overwrite none of them
            const uint32_t k = nextKey++;
            Bytes r = record(keyName(k), k * 7);
            if (t.Add(r.data()) < 0)
                return fail("Add failed");
            live[k] = k * 7;
        }
        if (!check("after later adds"))
            return result;
        t.Close();
    }
    result.designs = live.size();
    return result;
}
