#pragma once
#include <QString>

// A question the user answers with yes or no.
class Question {
public:
    virtual ~Question() = default;

    // True when the user answers yes.
    virtual bool Ask(const QString& text) = 0;
};
