#pragma once

// The common base of forms and controls: what an event handler receives as
// its sender, so a handler serving several controls can tell them apart.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};
