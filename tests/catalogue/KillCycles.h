#pragma once
// The kill test of the catalogue on real files, shared by ctest's short run
// and the long run of bench/tdata_kill_cycles.
//
// Each cycle forks a child that adds, puts, deletes and reopens designs in
// ./board2.TDA and tells the parent through a pipe before and after every
// command, until the parent kills it with SIGKILL at a random moment. The
// parent then opens the file and checks that every design whose command had
// returned is there byte for byte, that the design in flight is the old or
// the new one (never a torn record), and that five more Adds overwrite none.

#include <cstdint>
#include <string>

struct KillCycleResult {
    int cycles = 0;
    int kills = 0;
    size_t designs = 0;  // held at the end
    std::string failure; // empty when every check held
};

// Runs in the current directory for `cycles` cycles, or until `maxMillis`
// have passed (< 0: no limit), from the random `seed`.
KillCycleResult runKillCycles(int cycles, uint32_t seed, int64_t maxMillis);
