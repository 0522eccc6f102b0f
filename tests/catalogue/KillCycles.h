// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kill test of the catalogue on real files, shared by ctest's short run
// and the long run of bench/tdata_kill_cycles.
//
// Each cycle forks a child that adds, puts, deletes and reopens designs in
// ./board2.TDA and tells the parent through a pipe before and after every
// command, until the parent kills it with SIGKILL. The parent then opens the
// file and checks that every design whose command had returned is there
// byte for byte, that the design in flight is the old or the new one (never
// a torn record), and that five more Adds overwrite none.
//
// A cycle kills its child either at a random moment, or at a chosen step of
// a store: the child stops itself right after that mutating step (a write,
// truncation, sync, creation or removal) of the first Add, Put or Delete
// that comes after a few random commands, says so, and waits for the kill.
// Such a kill lands inside the store whatever the machine's load.

#include <cstdint>
#include <string>

struct KillCycleResult {
    int cycles = 0;
    int kills = 0;
    int midStore = 0;    // kills at a chosen step inside a store
    size_t designs = 0;  // held at the end
    std::string failure; // empty when every check held
};

// Runs in the current directory for `cycles` cycles, each killing its child
// at a random moment, or until `maxMillis` have passed (< 0: no limit), from
// the random `seed`.
KillCycleResult runKillCycles(int cycles, uint32_t seed, int64_t maxMillis);

// Runs in the current directory, for each of Add, Put and Delete, one cycle
// killing the child after each step 0 to `steps` - 1 of such a store, and
// one in which the store must return after exactly `steps` steps.
KillCycleResult runStepKills(int steps, uint32_t seed);
