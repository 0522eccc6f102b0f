// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignHistory.h"

#include "commands/CatalogueCommands.h"
#include "commands/DesignView.h"
#include "design/ControlTexts.h"

#include <QScopedValueRollback>

namespace {

// QUndoStack::push offers a new step to mergeWith only when both steps have the same id other than
// -1. SliderStep is the one step class here that overrides id(), so the cast in its mergeWith
// meets no other kind.
constexpr int SliderStepId = 1;
// Moves of this slider still update positions_, but sliderMoved pushes no step for them and
// contentOf leaves the value out of comparisons.
constexpr int PanSlider = 4;

// A step that the user's own action has already done when it is recorded:
// the first redo, which QUndoStack::push runs, leaves it as it is.
class DoneStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    void redo() final
    {
        if (recorded_)
            redoAgain();
        recorded_ = true;
    }

protected:
    virtual void redoAgain() = 0;

private:
    bool recorded_ = false;
};

} // namespace

// One run of moves of one slider.
class DesignHistory::SliderStep : public DoneStep {
public:
    SliderStep(DesignHistory& history, int trackBar, int32_t from, int32_t to, int run)
        : DoneStep(ControlTexts::sliderWhat(trackBar)), history_(history), trackBar_(trackBar), from_(from), to_(to),
          run_(run)
    {
    }

    int id() const override { return SliderStepId; }
    // Called on the step at the top of the stack with the newer one. Moves 10 to 12 and 12 to 15
    // become one step 10 to 15; a further move back to 10 makes from_ and to_ equal, and the stack
    // then drops the step.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const SliderStep*>(other);
        if (next->trackBar_ != trackBar_ || next->run_ != run_)
            return false;
        to_ = next->to_;
        // A run that ends where it began changed nothing.
        setObsolete(to_ == from_);
        return true;
    }
    // The view reports this move through sliderMoved like any other; applying_, set in moveSlider,
    // keeps the report from becoming a new step.
    void undo() override { history_.moveSlider(trackBar_, from_); }

protected:
    void redoAgain() override { history_.moveSlider(trackBar_, to_); }

private:
    DesignHistory& history_;
    int trackBar_;
    int32_t from_;
    int32_t to_;
    int run_;
};

// "Nose and tail apart" or "together": the tail's controls and the ends'
// state, as the command found and left them.
class DesignHistory::EndsApartStep : public DoneStep {
public:
    EndsApartStep(DesignHistory& history, const TailEnd& from, const TailEnd& to)
        : DoneStep(to.Apart ? QStringLiteral("Nose and tail apart") : QStringLiteral("Nose and tail together")),
          history_(history), from_(from), to_(to)
    {
    }

    void undo() override { history_.showTail(from_); }

protected:
    void redoAgain() override { history_.showTail(to_); }

private:
    DesignHistory& history_;
    TailEnd from_;
    TailEnd to_;
};

// A shape shown in place of another, such as a station outline: undo and
// redo show the one or the other with the design's name and description as
// they are then.
class DesignHistory::DesignStep : public DoneStep {
public:
    DesignStep(DesignHistory& history, const QString& text, const Sliders& from, const Sliders& to)
        : DoneStep(text), history_(history), from_(from), to_(to)
    {
    }

    void undo() override { history_.showShape(from_); }

protected:
    void redoAgain() override { history_.showShape(to_); }

private:
    DesignHistory& history_;
    Sliders from_;
    Sliders to_;
};

// Browsing: undo and redo each show the design the other left.
class DesignHistory::BrowseStep : public DoneStep {
public:
    // The step's text takes the name from the current record, so the new design must already be
    // shown when this constructor runs.
    BrowseStep(DesignHistory& history, const Shown& before)
        : BrowseStep(history, before, QStringLiteral("Browse to %1").arg(history.current_.Name()))
    {
    }
    BrowseStep(DesignHistory& history, const Shown& before, const QString& text)
        : DoneStep(text), history_(history), other_(before)
    {
    }

    void undo() override { exchange(); }

protected:
    void redoAgain() override { exchange(); }

private:
    // What is shown when the step is undone or redone, not when it was
    // recorded: a design stored under a new name since keeps that name.
    void exchange()
    {
        // Copied first, because showing the other design replaces both the current record and the
        // slider positions.
        const Shown now = history_.shown();
        history_.show(other_);
        other_ = now;
    }

    DesignHistory& history_;
    Shown other_;
};

// One array serves both directions: it holds whichever four lines are not shown now, and each undo
// or redo swaps them with the current ones.
class DesignHistory::DescriptionStep : public DoneStep {
public:
    DescriptionStep(DesignHistory& history, const std::array<QString, 4>& before)
        : DoneStep(QStringLiteral("Description")), history_(history), other_(before)
    {
    }

    void undo() override { exchange(); }

protected:
    void redoAgain() override { exchange(); }

private:
    void exchange()
    {
        const std::array<QString, 4> now = history_.lines();
        history_.setDescription(other_);
        other_ = now;
    }

    DesignHistory& history_;
    std::array<QString, 4> other_;
};

// Undo puts the deleted record back under its name; redo deletes what is
// stored under that name then, which undo puts back in turn. A step the
// catalogue refuses has been reported and leaves the history.
class DesignHistory::DeleteStep : public DoneStep {
public:
    DeleteStep(DesignHistory& history, const BoardRecord& removed, const Content& stored)
        : DoneStep(QStringLiteral("Delete %1").arg(removed.Name())), history_(history), removed_(removed),
          stored_(stored)
    {
    }

    void undo() override
    {
        // Marked obsolete while it runs, the step is deleted by QUndoStack once undo returns, so a
        // later redo can't reach it.
        if (!history_.restore(removed_, stored_))
            setObsolete(true);
    }

protected:
    void redoAgain() override
    {
        // Both members are passed by reference and overwritten with what this deletion took out,
        // so the next undo restores that rather than the first deleted record.
        if (!history_.remove(removed_, stored_))
            setObsolete(true);
    }

private:
    DesignHistory& history_;
    BoardRecord removed_;
    Content stored_;
};

// Undo gives the stored design its name back, redo the new one; a step the
// catalogue refuses has been reported and leaves the history.
class DesignHistory::RenameStep : public DoneStep {
public:
    RenameStep(DesignHistory& history, const QString& from, const QString& to)
        : DoneStep(QStringLiteral("Rename %1").arg(from)), history_(history), from_(from), to_(to)
    {
    }

    void undo() override
    {
        if (!history_.renameStored(to_, from_))
            setObsolete(true);
    }

protected:
    void redoAgain() override
    {
        if (!history_.renameStored(from_, to_))
            setObsolete(true);
    }

private:
    DesignHistory& history_;
    QString from_;
    QString to_;
};

// Keeps references to the commands, the record and the view, so all three must outlive this
// object. The history has no baseline until start() runs.
DesignHistory::DesignHistory(CatalogueCommands& commands, BoardRecord& currentBoard, DesignView& view, QObject* parent)
    : QObject(parent), commands_(commands), current_(currentBoard), view_(view)
{
}

void DesignHistory::start()
{
    stack_.clear();
    stored_.clear();
    positions_ = view_.sliderPositions();
    // Needs positions_ from the line before, since content() is built from it and the current
    // record.
    atStart_ = content();
    emit changed();
}

bool DesignHistory::add()
{
    return storeBy([this] { return commands_.add(); });
}

bool DesignHistory::save()
{
    return storeBy([this] { return commands_.save(); });
}

// Shared by Add, Save and Add as. The store runs before remember(), which files the content under
// the name the current record has by then; when the store fails, stored_ stays as it was.
bool DesignHistory::storeBy(const std::function<bool()>& store)
{
    // Moves on either side of a store must not merge: 10 to 20, Save, then 20 to 10 would cancel
    // out and leave no step back to the stored 20.
    endRun();
    const bool stored = store();
    if (stored)
        remember();
    emit changed();
    return stored;
}

void DesignHistory::deleteDesign()
{
    endRun();
    // forget() both drops the name from stored_ and hands its content to the step, which needs it
    // to undo the deletion.
    if (const std::optional<BoardRecord> removed = commands_.deleteDesign())
        stack_.push(new DeleteStep(*this, *removed, forget(*removed)));
    emit changed();
}

bool DesignHistory::addAs()
{
    return storeBy([this] { return commands_.addAs(); });
}

void DesignHistory::rename()
{
    endRun();
    if (const std::optional<QString> before = commands_.rename()) {
        // Moves the known content to the new name unchanged, so a design with unstored edits stays
        // modified after the rename.
        if (auto known = stored_.extract(*before))
            stored_[current_.Name()] = known.mapped();
        stack_.push(new RenameStep(*this, *before, current_.Name()));
    }
    emit changed();
}

bool DesignHistory::renameStored(const QString& from, const QString& to)
{
    // On refusal stored_ is left alone, and the false result makes the calling RenameStep
    // obsolete.
    if (!commands_.renameStored(from, to))
        return false;
    if (auto known = stored_.extract(from))
        stored_[to] = known.mapped();
    emit changed();
    return true;
}

void DesignHistory::browse(int button)
{
    browseBy([this, button] { return commands_.browse(button); });
}

void DesignHistory::browseTo(int32_t entry)
{
    browseBy([this, entry] { return commands_.browseTo(entry); });
}

// Unlike browseBy this does not call remember(): a named design with no entry in stored_ therefore
// counts as modified.
void DesignHistory::showRecovered(const BoardRecord& design)
{
    endRun();
    const Shown before = shown();
    {
        // While this is set, the slider moves caused by loading update positions_ without becoming
        // steps. The inner block ends it before the browse step is pushed.
        const QScopedValueRollback byCommand(applying_, true);
        commands_.show(design, design.Positions());
    }
    stack_.push(new BrowseStep(*this, before));
    emit changed();
}

void DesignHistory::browseBy(const std::function<bool()>& load)
{
    endRun();
    // Taken before load() runs, as afterwards the earlier record and positions are gone. If
    // nothing is loaded the copy is discarded and no step is made.
    const Shown before = shown();
    bool loaded = false;
    {
        const QScopedValueRollback byCommand(applying_, true);
        loaded = load();
    }
    if (loaded) {
        // What was just loaded is what the catalogue holds, so it becomes the measure for
        // isModified.
        remember();
        stack_.push(new BrowseStep(*this, before));
    }
    emit changed();
}

bool DesignHistory::deleteEntry(int32_t entry)
{
    endRun();
    const std::optional<BoardRecord> removed = commands_.deleteEntry(entry);
    if (removed)
        stack_.push(new DeleteStep(*this, *removed, forget(*removed)));
    emit changed();
    return removed.has_value();
}

void DesignHistory::describe()
{
    endRun();
    const std::array<QString, 4> before = lines();
    // Accepting the description with the same four lines makes no step.
    if (commands_.describe() && lines() != before)
        stack_.push(new DescriptionStep(*this, before));
    emit changed();
}

void DesignHistory::sliderMoved(int trackBar, int32_t position)
{
    // Read before positions_ is overwritten, as this is the value undo goes back to.
    const int32_t from = ControlPosition(positions_, trackBar);
    positions_ = WithControl(positions_, trackBar, position);
    // positions_ follows each report, but only the user's own shape moves make steps. Dragging
    // from 30 through 31 to 35 pushes 30 to 31 and 31 to 35, which merge as long as run_ stays the
    // same. A push during undo would discard the steps still to be redone.
    if (!applying_ && trackBar != PanSlider && from != position)
        stack_.push(new SliderStep(*this, trackBar, from, position, run_));
    emit changed();
}

void DesignHistory::stationsShown(const std::optional<StationDesign>& stations)
{
    positions_.Stations = stations;
    emit changed();
}

void DesignHistory::showDesign(const Sliders& design, const QString& stepText)
{
    endRun();
    Sliders to = design;
    // Taking the current pan keeps the view where it is and stops a pan difference alone from
    // counting as a change of shape below.
    to.ZoomPan = positions_.ZoomPan;
    // A copy, because the reports that arrive while showShape runs change positions_.
    const Sliders from = positions_;
    if (Normalized(to) != Normalized(from)) {
        showShape(to);
        stack_.push(new DesignStep(*this, stepText, from, to));
    }
    endRun();
    emit changed();
}

void DesignHistory::showNew(const Sliders& design, const QString& stepText)
{
    endRun();
    const Shown before = shown();
    Sliders to = design;
    to.ZoomPan = positions_.ZoomPan;
    {
        const QScopedValueRollback byCommand(applying_, true);
        // The empty record carries no name, so isModified compares the new design with atStart_.
        commands_.show(BoardRecord{}, to);
    }
    stack_.push(new BrowseStep(*this, before, stepText));
    emit changed();
}

void DesignHistory::endsApartShown(bool apart)
{
    positions_.Tail.Apart = apart;
    emit changed();
}

// One step: the tail's sliders moved to where the nose is, so that nothing
// moves, then the ends set apart; or the ends put together again.
void DesignHistory::setEndsApart(bool apart)
{
    endRun();
    if (apart != positions_.Tail.Apart) {
        const TailEnd from = positions_.Tail;
        // Going together keeps the tail's slider values and clears only Apart; going apart takes
        // the tail that EndsApart works out from the current shape.
        TailEnd to = apart ? EndsApart(positions_).Tail : from;
        to.Apart = apart;
        // The tail's controls move with applying_ set, so the whole change is undone by the single
        // step pushed next.
        showTail(to);
        stack_.push(new EndsApartStep(*this, from, to));
    }
    endRun();
    emit changed();
}

void DesignHistory::endRun()
{
    // SliderStep merges only steps with equal run_, so a higher count is enough to separate them.
    // Calling this several times in a row does no harm.
    ++run_;
}

void DesignHistory::undo()
{
    // Undo may leave an earlier slider step on top of the stack; without a new run the user's next
    // move of that slider could merge into it.
    endRun();
    stack_.undo();
    emit changed();
}

void DesignHistory::redo()
{
    endRun();
    stack_.redo();
    emit changed();
}

// Compares contents instead of counting steps: if 50 is stored, moving to 52 marks the design
// modified and moving back to 50 clears it. A name without an entry in stored_ counts as modified.
bool DesignHistory::isModified() const
{
    const QString name = current_.Name();
    if (name.isEmpty())
        return content() != atStart_;
    const auto stored = stored_.find(name);
    return stored == stored_.end() || stored->second != content();
}

bool DesignHistory::isStored() const
{
    return stored_.contains(current_.Name());
}

// For a program "P" and a modified design "A" this gives "P - A*"; a modified design without a
// name gives "P*".
QString DesignHistory::caption(const QString& program) const
{
    QString text = program;
    if (!current_.Name().isEmpty())
        text += QStringLiteral(" - ") + current_.Name();
    if (isModified())
        text += QStringLiteral("*");
    return text;
}

// The contents in atStart_ and stored_ are built here, so comparisons see normalized positions on
// both sides.
DesignHistory::Content DesignHistory::contentOf(const Sliders& positions, const BoardRecord& record)
{
    Content c{Normalized(positions), {}};
    // Resets the pan to its default, so that moving the view never makes a design look modified.
    c.shape.ZoomPan = Sliders{}.ZoomPan;
    for (int i = 0; i < 4; ++i)
        c.lines[i] = record.Description(i);
    return c;
}

DesignHistory::Content DesignHistory::content() const
{
    return contentOf(positions_, current_);
}

std::array<QString, 4> DesignHistory::lines() const
{
    return content().lines;
}

void DesignHistory::remember()
{
    // Uses the name, lines and positions as they are now, so it must run after the command has
    // finished changing them.
    stored_[current_.Name()] = content();
}

DesignHistory::Content DesignHistory::forget(const BoardRecord& removed)
{
    // Takes the entry out of the map. A design deleted from the browser may never have been loaded
    // here; its content is then worked out from the deleted record itself.
    auto known = stored_.extract(removed.Name());
    return known ? known.mapped() : contentOf(removed.Positions(), removed);
}

void DesignHistory::moveSlider(int trackBar, int32_t position)
{
    const QScopedValueRollback byStep(applying_, true);
    view_.setSliderPosition(trackBar, position);
}

// Apart, the tail is shaped before the ends come apart; together, the ends
// come together before the hidden tail's controls move.
void DesignHistory::showTail(const TailEnd& tail)
{
    const QScopedValueRollback byStep(applying_, true);
    if (!tail.Apart)
        view_.setEndsApart(false);
    // A fixed copy of the target: each control moved below is reported back into positions_, so
    // the loop must not read its values from there.
    Sliders target = positions_;
    target.Tail = tail;
    // Relies on the tail's controls being numbered without gaps from TailWidthSlider to
    // WidePointSlider.
    for (int control = TailWidthSlider; control <= WidePointSlider; ++control)
        view_.setSliderPosition(control, ControlPosition(target, control));
    if (tail.Apart)
        view_.setEndsApart(true);
}

void DesignHistory::showShape(const Sliders& positions)
{
    const QScopedValueRollback byStep(applying_, true);
    // Passes the current record itself, so a rename or new description made since the step was
    // recorded survives undo and redo.
    commands_.show(current_, positions);
}

DesignHistory::Shown DesignHistory::shown() const
{
    return Shown{current_, positions_};
}

// Leaves stored_ alone, so a design that had unstored edits when the user browsed away comes back
// still modified.
void DesignHistory::show(const Shown& design)
{
    const QScopedValueRollback byStep(applying_, true);
    commands_.show(design.record, design.positions);
}

void DesignHistory::setDescription(const std::array<QString, 4>& lines)
{
    commands_.setDescription(lines);
}

bool DesignHistory::restore(const BoardRecord& record, const Content& stored)
{
    if (!commands_.restore(record))
        return false;
    // Puts back what was known before the deletion, which may differ from the design on screen, so
    // its modified state is judged as before.
    stored_[record.Name()] = stored;
    return true;
}

bool DesignHistory::remove(BoardRecord& record, Content& stored)
{
    const std::optional<BoardRecord> removed = commands_.remove(record);
    if (!removed)
        return false;
    // The caller's record and content change only after the catalogue has deleted the design; a
    // refusal leaves both untouched.
    record = *removed;
    stored = forget(*removed);
    return true;
}
