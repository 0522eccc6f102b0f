#pragma once
#include "platform/Question.h"

class QWidget;

// The question as a message box over `parent`, with No as the answer that
// Enter and Escape give.
class QuestionBox : public Question {
public:
    explicit QuestionBox(QWidget* parent);

    bool Ask(const QString& text) override;

private:
    QWidget* parent_;
};
