// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process with a mount namespace of its own, where
// a small tmpfs is mounted at ./small and made the current directory; the
// child's exit status is returned, 77 where mounting is not allowed.
template <class Body>
int inSmallFileSystem(const char* options, Body body)
{
    const QByteArray where = QDir::currentPath().toLocal8Bit() + "/small";
    QDir().mkdir("small");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", where.constData(), "tmpfs", 0, options) != 0 || ::chdir(where.constData()) != 0)
            _exit(77);
        _exit(body(where));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
