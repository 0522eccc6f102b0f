#pragma once
#include "platform/Question.h"

#include <QStringList>

// A question box that answers as told and keeps what it was asked.
class ScriptedQuestion : public Question {
public:
    explicit ScriptedQuestion(bool answer = true) : answer_(answer) {}

    bool Ask(const QString& text) override
    {
        asked << text;
        return answer_;
    }

    QStringList asked;

private:
    bool answer_;
};
