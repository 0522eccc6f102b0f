// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/DesignCatalogue.h"
#include "commands/DesignSession.h"
#include "tests/support/WorkingDirectory.h"

// A session as the program starts one, on a catalogue of its own: the
// default ./board2.TDA in a fresh working directory, missing at the start
// and gone afterwards.
struct TemporarySession {
    WorkingDirectory directory;
    DesignSession session{DesignCatalogue::defaultPath()};
};
