// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The system's words for an error code (errno), as every message that
// tells why a file could not be read or written quotes them.
QString systemReason(int error);
