// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <memory>
#include <string>

// What a test of the three windows holds between init() and cleanup(): a
// working directory of its own, where the catalogue opens, and the windows
// built on it, with the names the tests reach them by. A test class derives
// from it after QObject.
struct WindowFixture {
    // A fresh, empty current directory: the catalogue ./board2.TDA starts
    // missing.
    void enterWorkingDirectory() { workingDirectory_ = std::make_unique<WorkingDirectory>(); }
    // The windows as the program builds them, on the catalogue at
    // `cataloguePath`.
    void buildWindows(const std::string& cataloguePath = DesignCatalogue::defaultPath())
    {
        windows_ = std::make_unique<Windows>(cataloguePath);
        Form1 = &windows_->Form1;
        Controls = &windows_->Controls;
        Session = &windows_->Session;
        Form2 = &windows_->Form2;
        Form3 = &windows_->Form3;
    }
    // The windows closed before the directory is left.
    void closeAll()
    {
        windows_.reset();
        workingDirectory_.reset();
    }

    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
    TForm1* Form1 = nullptr;
    const Form1Controls* Controls = nullptr;
    DesignSession* Session = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
};
