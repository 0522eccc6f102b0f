// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class Tdata;
struct TdataResult;
enum class OpenMode;

// The catalogue as a file of board designs, opened and read the same way by
// the main window and by the command line; and the one place where what the
// catalogue came to (a TdataResult) becomes words for the user.
namespace DesignCatalogue {

// The catalogue the program opens unless told otherwise: ./board2.TDA, in
// the directory it starts in, as the Filename ".\board2" names it.
inline constexpr char DefaultFilename[] = ".\\board2";
std::string defaultPath();

// The catalogue file at `path`, a path as the system writes it whose name
// ends in ".TDA", cleaned: "./x.TDA" for "x.TDA". Throws
// std::invalid_argument, saying why, for a path that names no catalogue
// file.
std::string pathOf(const QString& path);

// The catalogue as the main window holds it: the file at `path`, a name
// already stored refused, the name first in every record.
void setUp(Tdata& catalogue, const std::string& path = defaultPath());

// The start-up steps: the record and key sizes of a design, then Open in
// `mode`. A file whose records are not designs is closed again; Open wrote
// nothing to it and Close writes nothing either. Returns why the catalogue
// stays closed, or an empty text when it is open.
QString open(Tdata& catalogue, OpenMode mode);

// Open only for reading, as an export and the list read the catalogue.
// Returns, as a whole sentence, why its designs cannot be read: `missing`
// where there is no file at its path, else notRead() with the reason (a
// journal that cannot be read among them: what its rollback would leave
// is not known); an empty text when they can be read.
QString openForReading(Tdata& catalogue, const QString& missing);

// A copy that browsed because another copy held the catalogue takes it
// over once that copy is gone (Tdata::claimWriteAccess), and closes it
// where the file it finds holds no designs. Returns why it was closed, or
// an empty text.
QString claimWriteAccess(Tdata& catalogue);

// Why the catalogue did not do what was asked, in words for the user:
// which file, and what the user can do about it.
QString reason(const Tdata& catalogue, const TdataResult& result);

// A record that could not be read, or a catalogue that could not be
// closed, in the words of the file error the error box and the command line
// show: the catalogue's own message, which names the file.
QString fileError(const TdataResult& failed);

// What an export or the list says when it cannot read the catalogue: "The
// catalogue ./board2.TDA was not read: `why`."
QString notRead(const Tdata& catalogue, const QString& why);

// The catalogue's path as every message shows it.
QString pathText(const std::string& path);

// How the catalogue stands for the window from its start, for the caption
// and a line below the sliders: why designs cannot be stored (or neither
// stored nor browsed) and what the user can do; both empty when designs
// can be stored. `closedBecause` is why Open left it closed.
struct Standing {
    QString caption; // "browse only", "no catalogue"
    QString line;
};
Standing standing(const Tdata& catalogue, const QString& closedBecause);

// What the user must be told once after Open: a journal set aside, or one
// that keeps the catalogue from being changed. Empty when there is nothing.
QString notice(const Tdata& catalogue);

// The stored design named `name`, letter case ignored as Find ignores it;
// none when the catalogue holds no such name, nor can hold it (a name too
// long, or with characters the catalogue cannot store). Throws UserError,
// in the words of notRead(), when the record cannot be read.
std::optional<BoardRecord> find(Tdata& catalogue, const QString& name);

// The files of the catalogue at `path`, which no export may overwrite: the
// catalogue file and its journal.
QStringList files(const std::string& path);

} // namespace DesignCatalogue
