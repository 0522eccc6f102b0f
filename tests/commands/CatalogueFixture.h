// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "catalogue/Tdata.h"

#include "tests/support/WorkingDirectory.h"

// The catalogue as the main window sets it up.
inline void SetUpCatalogue(Tdata& data)
{
    data.setDupkeys(dupError);
    data.setKeyPos(0);
    data.setFilename(".\\board2");
    data.setDataSize(268);
    data.setKeySize(21);
}
