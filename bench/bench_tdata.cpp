// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata at 1,000 / 100,000 / 1,000,000 records of 268 bytes (keySize 21,
// keys "Board nr <i>" in slot order, as the Add command makes them; the
// Open_Shuffled rows take the same keys in random slot order).
//
// Baselines, in the same run so that ratios hold on a busy machine:
// BM_ReadFile reads the same catalogue file with read() into a 1 MB buffer
// (the floor for Open: every slot has to pass through memory once), and
// BM_SqliteFind looks the same keys up in an SQLite table of the same keys
// through a prepared SELECT on a NOCASE index.
//
// Counters: rss_MB = resident memory after Open, peak_MB = the peak resident
// memory during Open (VmHWM, reset before each Open through
// /proc/self/clear_refs), both above the resident memory before Open;
// index_MB = bytes the key index holds. BM_OpenCrafted opens a hostile
// file: a 256 MiB sparse catalogue of 8-byte slots whose free marks all name
// slot 0 (it is refused as a free chain and kept browse-able). Files live in $TMPDIR (or /tmp) and
// are read warm from the page cache.
#include "catalogue/StoreFormat.h"
#include "catalogue/Tdata.h"

#include "bench/ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kDataSize = 268;
constexpr int32_t kKeySize = 21;

const std::string& dirName()
{
    // never destroyed, so that the exit handler can still read it
    static const std::string* dir = [] {
        const char* t = std::getenv("TMPDIR");
        auto* d = new std::string(std::string(t && *t ? t : "/tmp") + "/bench_tdata_" + std::to_string(::getpid()));
        std::string cmd = "mkdir -p '" + *d + "'";
        if (std::system(cmd.c_str()) != 0)
            std::abort();
        std::atexit([] {
            std::string rm = "rm -rf '" + dirName() + "'";
            (void)!std::system(rm.c_str());
        });
        return d;
    }();
    return *dir;
}

std::string keyOf(int64_t i)
{
    return "Board nr " + std::to_string(i);
}

void fillRecord(std::vector<uint8_t>& r, const std::string& key, uint32_t seed)
{
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(seed * 31 + i);
    r[0] = uint8_t(key.size());
    std::copy(key.begin(), key.end(), r.begin() + 1);
}

// The Filename (backslash form) of a catalogue of n records, written once.
std::string catalogue(int64_t n, bool shuffled)
{
    static std::map<std::pair<int64_t, bool>, std::string> made;
    auto& name = made[{n, shuffled}];
    if (!name.empty())
        return name;
    const std::string base = dirName() + "/cat" + std::to_string(n) + (shuffled ? "s" : "");
    std::vector<int64_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
    store::StoreHeader h;
    h.currIndex = -1;
    h.dataSize = kDataSize;
    h.keySize = kKeySize;
    h.count = int32_t(n);
    h.slotCount = int32_t(n);
    h.freeHead = -1;
    std::vector<uint8_t> out(store::kHeaderSize, 0);
    auto block = store::encodeHeader(h);
    std::copy(block.begin(), block.end(), out.begin());
    std::vector<uint8_t> r(kDataSize);
    out.reserve(out.size() + size_t(n) * kDataSize);
    for (int64_t i : order) {
        fillRecord(r, keyOf(i), uint32_t(i));
        out.insert(out.end(), r.begin(), r.end());
    }
    FILE* f = std::fopen((base + ".TDA").c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0)
        std::abort();
    name = base; // no backslash: the path rule gives "/" + base + ".TDA" = "/" + absolute path
    return name;
}

void setUp(Tdata& t, const std::string& filename)
{
    t.setDupkeys(dupError);
    t.setKeyPos(0);
    t.setFilename(filename);
    t.setDataSize(kDataSize);
    t.setKeySize(kKeySize);
}

void BM_Open(benchmark::State& state, bool shuffled)
{
    const int64_t n = state.range(0);
    const std::string file = catalogue(n, shuffled);
    double rss = 0, peak = 0, index = 0;
    for (auto _ : state) {
        Tdata t;
        setUp(t, file);
        state.PauseTiming();
        const long before = statusKb("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        if (!t.Open())
            state.SkipWithError("Open failed");
        state.PauseTiming();
        if (t.entries() != n)
            state.SkipWithError("wrong number of keys");
        rss = std::max(rss, double(statusKb("VmRSS:") - before) / 1024.0);
        peak = std::max(peak, double(statusKb("VmHWM:") - before) / 1024.0);
        index = double(t.keyIndex().memoryBytes()) / (1024.0 * 1024.0);
        t.Close();
        malloc_trim(0); // give freed memory back, for the next baseline
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = rss;
    state.counters["peak_MB"] = peak;
    state.counters["index_MB"] = index;
}

// A 256 MiB sparse file: a header claiming 8-byte records and nothing else.
std::string craftedCatalogue()
{
    static const std::string name = [] {
        constexpr int64_t kSize = int64_t(256) << 20;
        const std::string base = dirName() + "/crafted";
        store::StoreHeader h;
        h.currIndex = -1;
        h.dataSize = 8;
        h.keySize = 4;
        h.slotCount = int32_t((kSize - store::kHeaderSize) / 8);
        const auto block = store::encodeHeader(h);
        FILE* f = std::fopen((base + ".TDA").c_str(), "wb");
        if (!f || std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fclose(f) != 0 ||
            ::truncate((base + ".TDA").c_str(), kSize) != 0)
            std::abort();
        return base;
    }();
    return name;
}

void BM_OpenCrafted(benchmark::State& state)
{
    const std::string file = craftedCatalogue();
    double peak = 0;
    for (auto _ : state) {
        Tdata t;
        setUp(t, file);
        t.setDataSize(8);
        t.setKeySize(4);
        state.PauseTiming();
        const long before = statusKb("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        if (!t.Open() || t.entries() != 0)
            state.SkipWithError("the crafted file did not open as an empty catalogue");
        state.PauseTiming();
        peak = std::max(peak, double(statusKb("VmHWM:") - before) / 1024.0);
        t.Close();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}

// An open catalogue of n records, kept for the benchmarks of one size.
Tdata& opened(int64_t n)
{
    static std::map<int64_t, std::unique_ptr<Tdata>> open;
    auto& t = open[n];
    if (!t) {
        open.clear(); // one at a time
        auto& u = open[n];
        u = std::make_unique<Tdata>();
        setUp(*u, catalogue(n, false));
        if (!u->Open())
            std::abort();
        return *u;
    }
    return *t;
}

// Baseline for Open: the whole file through read() with a 1 MB buffer.
void BM_ReadFile(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::string path = catalogue(n, false) + ".TDA";
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            state.SkipWithError("cannot open the catalogue");
            break;
        }
        int64_t total = 0;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += got;
        ::close(fd);
        if (total != store::kHeaderSize + n * kDataSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(total);
    }
}

// The keys that the lookup rows look up, the same for Tdata and SQLite.
std::vector<std::string> soughtKeys(int64_t n)
{
    std::mt19937 rng(1);
    std::vector<std::string> keys(4096);
    for (auto& k : keys)
        k = keyOf(int64_t(rng() % uint64_t(n)));
    return keys;
}

void BM_Find(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Tdata& t = opened(n);
    const std::vector<std::string> keys = soughtKeys(n);
    size_t i = 0;
    for (auto _ : state) {
        int32_t r = t.Find(keys[i++ & 4095]);
        benchmark::DoNotOptimize(r);
    }
}

// Baseline for Find: an in-memory SQLite table of the same n keys with their
// slots, an index on the key that ignores case, and one prepared statement.
void BM_SqliteFind(benchmark::State& state)
{
    const int64_t n = state.range(0);
    sqlite3* db = nullptr;
    auto check = [&](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
    };
    check(sqlite3_open(":memory:", &db));
    check(sqlite3_exec(db, "CREATE TABLE t(k TEXT, slot INTEGER)", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1, ?2)", -1, &insert, nullptr));
    for (int64_t i = 0; i < n; ++i) {
        const std::string k = keyOf(i);
        check(sqlite3_bind_text(insert, 1, k.data(), int(k.size()), SQLITE_TRANSIENT));
        check(sqlite3_bind_int64(insert, 2, i));
        check(sqlite3_step(insert));
        check(sqlite3_reset(insert));
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, "CREATE INDEX tk ON t(k COLLATE NOCASE)", nullptr, nullptr, nullptr));

    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT slot FROM t WHERE k = ?1 COLLATE NOCASE", -1, &select, nullptr));
    const std::vector<std::string> keys = soughtKeys(n);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& k = keys[i++ & 4095];
        sqlite3_bind_text(select, 1, k.data(), int(k.size()), SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW)
            state.SkipWithError("key not found");
        int64_t slot = sqlite3_column_int64(select, 0);
        benchmark::DoNotOptimize(slot);
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_Add(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Tdata& t = opened(n);
    std::vector<uint8_t> r(kDataSize);
    int64_t next = n;
    for (auto _ : state) {
        fillRecord(r, keyOf(next++ % 10000000 + 10000000), 7);
        auto start = std::chrono::steady_clock::now();
        int32_t i = t.Add(r.data());
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (i < 0 || t.Delete(i) != 0)
            state.SkipWithError("Add or Delete failed");
    }
}

void BM_Delete(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Tdata& t = opened(n);
    std::vector<uint8_t> r(kDataSize);
    int64_t next = n;
    for (auto _ : state) {
        fillRecord(r, keyOf(next++ % 10000000 + 10000000), 7);
        int32_t i = t.Add(r.data());
        auto start = std::chrono::steady_clock::now();
        int32_t d = t.Delete(i);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (i < 0 || d != 0)
            state.SkipWithError("Add or Delete failed");
    }
}

void BM_Next(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Tdata& t = opened(n);
    const std::string first = std::string(t.keyIndex().keyAt(0));
    t.Find(first);
    for (auto _ : state) {
        if (!t.Next())
            t.Find(first);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Open, Sequential, false)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Open, Shuffled, true)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OpenCrafted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadFile)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteFind)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Add)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Delete)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
