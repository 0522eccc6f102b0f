// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <functional>
#include <map>
#include <optional>

class CatalogueCommands;
class DesignView;

// The design window's undo history, and whether the design shown is stored.
//
// The user's changes are steps on a QUndoStack: a run of moves of one shape
// slider (a drag, or arrow keys pressed while it keeps the focus), browsing
// to another design, the description command and Delete, whose undo puts
// the design back into the catalogue under its name. Add and Save are no
// steps: they only store what the user sees, and the steps before them can
// still be undone. Undo and redo move the sliders and call the catalogue
// commands exactly as the user's own actions do, so every slider that moves
// redraws.
//
// The pan slider moves the view, not the design: it is no step and changes
// nothing that is stored.
class DesignHistory : public QObject {
    Q_OBJECT

public:
    DesignHistory(CatalogueCommands& commands, BoardRecord& currentBoard, DesignView& view, QObject* parent = nullptr);

    // The design shown now is where the history starts and counts as
    // unchanged.
    void start();

    // The catalogue commands, run as their buttons run them. Add and Save
    // tell whether the design was stored.
    bool add();
    bool save();
    void deleteDesign();
    void browse(int button);
    void describe();
    // The design browser's commands: show the design of catalogue entry
    // `entry` as a browse step; delete it, shown or not, as Delete does,
    // telling whether it was deleted.
    void browseTo(int32_t entry);
    // A design kept at logout, shown as a browse step and counted as
    // changed until it is stored.
    void showRecovered(const BoardRecord& design);
    // "Add as...", stored as Add is, no step; "Rename...", a step whose
    // undo gives the design its name back.
    bool addAs();
    void rename();
    bool deleteEntry(int32_t entry);

    // TrackBar<n> (1..7), or the tail's control n (ShapeControl), is now at
    // `position`, moved by the user or by code; every change of a slider's
    // position must be reported here.
    void sliderMoved(int trackBar, int32_t position);
    // The ends are now shown apart or together, set by the user, by code or
    // by a step; every change must be reported here.
    void endsApartShown(bool apart);
    // The design shown is now the station outline `stations`, or none: the
    // sliders' own shape; every change must be reported here.
    void stationsShown(const std::optional<StationDesign>& stations);
    // One step, named `stepText`, that shows `design` (a station outline
    // with its nearest slider shape, or a slider design) in place of the
    // shape shown, the name, the description and the pan kept; its undo
    // puts the shape back.
    void showDesign(const Sliders& design, const QString& stepText);
    // One step, named `stepText`, that shows `design` as a new design: no
    // name and no description, as the design shown at start, to be added.
    // Its undo shows the design shown before, named as it was.
    void showNew(const Sliders& design, const QString& stepText);
    // "Nose and tail apart" set on or off by the user: on, the tail starts
    // at the nose's values and the wide point at the middle.
    void setEndsApart(bool apart);
    // The next move of a slider starts a step of its own (a drag began or
    // ended, the focus moved).
    void endRun();

    void undo();
    void redo();
    const QUndoStack& steps() const { return stack_; }

    // Whether the shape or description differs from what is stored under
    // the design's name; a design without a name, from the one at start.
    bool isModified() const;
    // Whether the catalogue holds a design under the current name.
    bool isStored() const;
    // `program`, then " - " and the design's name when it has one, then "*"
    // while it is modified.
    QString caption(const QString& program) const;

signals:
    // The design's name, whether it is modified, or the steps changed.
    void changed();

private:
    class SliderStep;
    class BrowseStep;
    class DescriptionStep;
    class DeleteStep;
    class RenameStep;
    class EndsApartStep;
    class DesignStep;

    // What a design is, as far as storing it goes: the six shape positions
    // (the pan left at its default), the tail while apart, the station
    // outline when it is one, and the four description lines.
    struct Content {
        Sliders shape;
        std::array<QString, 4> lines;
        bool operator==(const Content&) const = default;
    };
    // What undoing a browse puts back.
    struct Shown {
        BoardRecord record;
        Sliders positions;
    };

    Content content() const;
    static Content contentOf(const Sliders& positions, const BoardRecord& record);
    std::array<QString, 4> lines() const;
    // The design shown is now stored under its name.
    void remember();
    // A deleted record no longer stored: what was stored under its name.
    Content forget(const BoardRecord& removed);

    // Add, Save or Add as, run by `store`, which tells whether it stored.
    bool storeBy(const std::function<bool()>& store);
    // Browsing by `load`, which shows another design and tells whether it did.
    void browseBy(const std::function<bool()>& load);
    // The steps' own work, each run as the user's action would run.
    void moveSlider(int trackBar, int32_t position);
    // The shape of `positions`, stations and all, with the current record.
    void showShape(const Sliders& positions);
    // The tail's controls and the ends apart or together as `tail` has them.
    void showTail(const TailEnd& tail);
    Shown shown() const;
    void show(const Shown& design);
    void setDescription(const std::array<QString, 4>& lines);
    bool restore(const BoardRecord& record, const Content& stored);
    bool remove(BoardRecord& record, Content& stored);
    bool renameStored(const QString& from, const QString& to);

    CatalogueCommands& commands_;
    BoardRecord& current_;
    DesignView& view_;
    QUndoStack stack_;
    Sliders positions_;                 // the sliders as they stand
    Content atStart_;                   // the design shown at start
    std::map<QString, Content> stored_; // what the catalogue holds, by name, as far as loaded or stored
    int run_ = 0;                       // slider moves of one run merge into one step
    bool applying_ = false;             // sliders moved by a command or a step, not by the user
};
