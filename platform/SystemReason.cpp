// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemReason.h"

#include <cstring>

// strerror gives its text in the locale's encoding, hence the local 8-bit decoding.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
