// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ClosingQuestion.h"

#include "commands/DesignHistory.h"

// Turns the state of the undo history into the words of the question asked on closing. An
// unmodified history gives a default object whose ask is false; otherwise whether the design is
// stored picks both texts and the kind of store.
ClosingQuestion ClosingQuestion::of(const DesignHistory& history, const QString& designName)
{
    if (!history.isModified())
        return {};
    // Save stores a design never stored as Add does, under a new name.
    const bool stored = history.isStored();
    ClosingQuestion question;
    question.ask = true;
    // The name is tested only for an unstored design, so a new one without a name gets a sentence
    // without empty quotes.
    question.text = stored                 ? QStringLiteral("\"%1\" has changes that are not stored.").arg(designName)
                    : designName.isEmpty() ? QStringLiteral("This design is not stored in the catalogue.")
                                           : QStringLiteral("\"%1\" is not stored in the catalogue.").arg(designName);
    question.informativeText = stored ? QStringLiteral("Save the changes before closing?")
                                      : QStringLiteral("Add it to the catalogue before closing?");
    question.storesAsNew = !stored;
    return question;
}
