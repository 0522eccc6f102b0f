// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's kill test at length, outside ctest:
//   build/bench/tdata_kill_cycles [CYCLES [SEED]]   (default 1000 cycles)
// Each cycle kills a process that is storing designs with SIGKILL at a
// random moment and checks that no design whose command had returned was
// lost or damaged (see tests/catalogue/KillCycles.h). Runs in a fresh
// directory under $TMPDIR (or /tmp).
#include "tests/catalogue/KillCycles.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1;
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "tdata_kill_cycles: no working directory\n");
        return 2;
    }
    const KillCycleResult r = runKillCycles(cycles, seed, -1);
    std::printf("%d cycles, %d kills, %zu designs held at the end, designs lost or damaged: %s\n", r.cycles, r.kills,
                r.designs, r.failure.empty() ? "0" : r.failure.c_str());
    return r.failure.empty() ? 0 : 1;
}
