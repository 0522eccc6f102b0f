#pragma once

// A dialog in which the user chooses the printer, paper and orientation of
// the next job.
class SetupDialog {
public:
    virtual ~SetupDialog() = default;

    // True when the user confirms, false when they cancel.
    virtual bool Execute() = 0;
};
