// SPDX-License-Identifier: GPL-3.0-or-later
// The design browser's search over a catalogue of 1,000,000 designs of 268
// bytes, each with a name and four description lines of random words.
//
// BM_Open: what opening the browser costs once the catalogue is open: the
// texts of every record read and folded, and the first screenful found
// (64 rows). BM_FirstScreenful / BM_FullCount: after each typed character
// of "cedar core" (the argument is how many are typed), the first 64
// matches, and every match counted; the search before it has run to its
// end, as it has by the time a user types the next character.
// BM_PlainLoop (the baseline): the same filter done by a plain loop over
// the records, each read with Tdata and its texts compared with letter case
// ignored.
//
// Counters: texts_MB = what the search holds, peak_MB = the peak resident
// memory during BM_Open above that before it (VmHWM, reset through
// /proc/self/clear_refs); matches = designs found. The file lives in
// $TMPDIR (or /tmp) and is read warm from the page cache.
#include "catalogue/Tdata.h"
#include "commands/BoardRecord.h"
#include "commands/DesignSearch.h"

#include "bench/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t Designs = 1000000;
const QString Typed = QStringLiteral("cedar core");

const char* const Words[] = {"Paulownia", "cedar", "balsa", "ash",       "poplar",  "core",  "rails",
                             "glassed",   "twin",  "fin",   "for",       "Anna",    "Ben",   "Chloé",
                             "swell",     "point", "reef",  "longboard", "fish",    "gun",   "egg",
                             "rocker",    "flex",  "tail",  "nose",      "pintail", "squash"};

std::string words(std::mt19937& random, size_t capacity)
{
    std::string text;
    const int count = 1 + int(random() % 5);
    for (int i = 0; i < count; ++i) {
        const QString word = QString::fromUtf8(Words[random() % std::size(Words)]);
        const std::string bytes = word.toLatin1().toStdString();
        if (text.size() + bytes.size() + 1 > capacity)
            break;
        text += (text.empty() ? "" : " ") + bytes;
    }
    return text;
}

void putShort(uint8_t* field, const std::string& text)
{
    field[0] = uint8_t(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

std::string cataloguePath()
{
    static const std::string path = [] {
        const char* t = std::getenv("TMPDIR");
        const std::string p =
            std::string(t && *t ? t : "/tmp") + "/bench_design_search_" + std::to_string(::getpid()) + ".TDA";
        std::atexit([] { std::remove(cataloguePath().c_str()); });
        std::mt19937 random(26);
        std::vector<uint8_t> out(500, 0);
        const int32_t header[] = {-1, 0, 0, 268, 21, Designs, Designs, -1};
        std::memcpy(out.data(), header, sizeof header);
        out.resize(500 + size_t(Designs) * 268);
        for (int32_t i = 0; i < Designs; ++i) {
            uint8_t* r = out.data() + 500 + size_t(i) * 268;
            putShort(r, "Design " + std::to_string(i));
            for (int line = 0; line < 4; ++line)
                putShort(r + 21 + 41 * line, words(random, 40));
        }
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0)
            std::abort();
        return p;
    }();
    return path;
}

Tdata& catalogue()
{
    static Tdata* data = [] {
        auto* d = new Tdata;
        d->setDupkeys(dupError);
        d->setPath(cataloguePath());
        d->setDataSize(268);
        d->setKeySize(21);
        if (!d->open(OpenMode::ReadOnly).ok())
            std::abort();
        return d;
    }();
    return *data;
}

void BM_Open(benchmark::State& state)
{
    Tdata& data = catalogue();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const long before = statusKb("VmRSS:");
        state.ResumeTiming();
        auto search = std::make_unique<DesignSearch>(data);
        if (!search->load().isEmpty())
            state.SkipWithError("the texts could not be read");
        search->setFilter(QString());
        search->findFirst(64);
        benchmark::DoNotOptimize(search->matches());
        state.PauseTiming();
        peak = std::max(peak, double(statusKb("VmHWM:") - before) / 1024.0);
        state.counters["texts_MB"] = double(search->memoryBytes()) / (1 << 20);
        search.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}

DesignSearch& loaded()
{
    static DesignSearch* search = [] {
        auto* s = new DesignSearch(catalogue());
        if (!s->load().isEmpty())
            std::abort();
        return s;
    }();
    return *search;
}

// The search with the first `typed` - 1 characters typed and counted.
void typeBefore(DesignSearch& search, int typed)
{
    search.setFilter(QString());
    for (int i = 1; i < typed; ++i) {
        search.setFilter(Typed.left(i));
        while (!search.advance(1 << 20)) {
        }
    }
}

// The character `state.range(0)` typed: the first screenful found, and
// with `full` every match counted.
void typeOne(benchmark::State& state, bool full)
{
    DesignSearch& search = loaded();
    const int typed = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        typeBefore(search, typed);
        state.ResumeTiming();
        search.setFilter(Typed.left(typed));
        search.findFirst(64);
        while (full && !search.advance(200000)) {
        }
        benchmark::DoNotOptimize(search.matches());
    }
    state.counters["matches"] = search.matches();
}

void BM_FirstScreenful(benchmark::State& state)
{
    typeOne(state, false);
}

void BM_FullCount(benchmark::State& state)
{
    typeOne(state, true);
}

// The baseline: each record read and compared on its own.
void BM_PlainLoop(benchmark::State& state)
{
    Tdata& data = catalogue();
    const QString filter = Typed.left(int(state.range(0)));
    int32_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        BoardRecord record;
        for (int32_t e = 0; e < data.entries(); ++e) {
            if (!data.look(e, record.data()).ok())
                state.SkipWithError("a record could not be read");
            QString texts = record.Name();
            for (const QString& line : record.Descriptions())
                texts += '\n' + line;
            matches += texts.contains(filter, Qt::CaseInsensitive);
        }
    }
    state.counters["matches"] = matches;
}

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstScreenful)->DenseRange(1, 10, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullCount)->DenseRange(1, 10, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
