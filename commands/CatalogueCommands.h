// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DesignView;
class Tdata;
struct TdataResult;

// The commands that move designs between the sliders, the current design
// and the catalogue: Add, Save, Delete, browsing and the description.
class CatalogueCommands {
public:
    CatalogueCommands(Tdata& catalogue, BoardRecord& currentBoard, DesignView& view);

    // The catalogue's start-up and shut-down steps: opens it for designs at
    // start-up, where one that cannot be opened stays closed for the run;
    // closes it, header written back, at the end.
    void startUp();
    void shutDown();

    // Each tells whether it did its work: stored the design, deleted it,
    // showed another one, changed the description. A refusal of the
    // catalogue has been reported to the user. A command that stores
    // nothing leaves the design shown, and its name, as they were; one that
    // stores first takes the catalogue over where this copy browsed it
    // because another copy held it, and that copy is gone.
    bool add();
    bool save();
    // The record as the catalogue held it, when one was deleted.
    std::optional<BoardRecord> deleteDesign();
    bool browse(int button); // 0: the upper arrow, else the lower one
    bool describe();
    // "Add as...": stores the design as new under a name the user types,
    // asked again with the reason until the catalogue can take it.
    bool addAs();
    // "Rename...": the stored record of the design shown written again in
    // its slot under a name the user types; the name before, when renamed.
    std::optional<QString> rename();
    // Renames the design stored as `from` to `to` without asking, for undo
    // and redo; the design shown follows when it is that design.
    bool renameStored(const QString& from, const QString& to);
    // What the name dialog explains: the catalogue's rules on names.
    static QString nameRules();
    // Why the catalogue cannot take `name` for a design (the entry
    // `self` may hold it already), or empty.
    QString nameRefusal(const QString& name, int32_t self) const;
    // The same for any catalogue; a closed one holds no name, so only the
    // rules on names refuse.
    static QString nameRefusal(const Tdata& catalogue, const QString& name, int32_t self);

    // Shows the design of catalogue entry `entry` as browsing does, the
    // cursor then on it.
    bool browseTo(int32_t entry);
    // The record of entry `entry`, the cursor left where it is.
    std::optional<BoardRecord> storedAt(int32_t entry) const;
    // Deletes the design of entry `entry`, shown or not, as Delete does.
    std::optional<BoardRecord> deleteEntry(int32_t entry);

    // The same steps for undoing and redoing the commands above.
    // Shows `record` as the current design with the sliders at `positions`,
    // as browsing does; the cursor goes to it when it is stored.
    void show(const BoardRecord& record, const Sliders& positions);
    // Sets and shows the current design's description lines.
    void setDescription(const std::array<QString, 4>& lines);
    // Puts a deleted record back under its own name.
    bool restore(const BoardRecord& record);
    // Deletes the record stored under the name of `naming`; the record as
    // the catalogue held it, when one was deleted.
    std::optional<BoardRecord> remove(const BoardRecord& naming);

private:
    void claimWriteAccess();
    void tellNotice();
    void tellStanding();
    // The current design with the sliders' positions.
    BoardRecord withSliders() const;
    bool storeAsNew(BoardRecord design);
    // The design's name in a message; the design shown when it has none.
    QString nameOf(const BoardRecord& design) const;
    void setSliders(const Sliders& positions);
    void showDescription();
    QString reason(const TdataResult& result) const;
    // Reads entry `index` into `record`, the cursor then on it; a file
    // error is raised as the error box shows it.
    void readStored(int32_t index, BoardRecord& record);
    // Asks for a name until it is one the catalogue can take; empty when
    // the user closed the dialog.
    QString askName(const QString& title, QString name, int32_t self);
    void showFailure(const QString& naming, const QString& what, const TdataResult& result);

    Tdata& catalogue_;
    BoardRecord& current_;
    DesignView& view_;
    QString closedBecause_; // why the catalogue was not opened
};
