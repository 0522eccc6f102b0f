#pragma once
#include <QString>
#include <functional>

class Printer;

// A window that shows the pages of a print job before they go to paper,
// lets the user change the paper, and prints them from there.
class PreviewDialog {
public:
    virtual ~PreviewDialog() = default;

    // Runs until the user closes the window. `job` draws the pages as one
    // job on the printer it is handed: for the window, again after every
    // change of paper, and once more when the user prints. It returns the
    // window's title.
    virtual void Execute(const std::function<QString(Printer&)>& job) = 0;
};
