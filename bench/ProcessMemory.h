// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resident memory of this process, for the benchmarks' memory rows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 where unknown.
inline long statusKb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long v = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            v = std::atol(line + n + 1);
    std::fclose(f);
    return v;
}

// Starts VmHWM, the peak, anew from the memory resident now.
inline void resetPeak()
{
    int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd >= 0) {
        (void)!::write(fd, "5", 1);
        ::close(fd);
    }
}
