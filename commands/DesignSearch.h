// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Tdata;

// Every stored design's name and description lines, folded for a search
// that ignores letter case, and the designs whose texts hold what the user
// typed, in name order. The texts of all records are read at once, a field
// of each slot as Open reads the keys; the records themselves are read
// only for the rows that are shown.
//
// The texts are taken again when the filter changes after the catalogue's
// file changed under us (another copy of the program stored a design).
//
// A search runs in parts, so that a window can show the first matches at
// once and count the rest while it stays responsive: setFilter() starts
// it, advance() goes on with it. A filter that holds the previous one
// looks only among the designs that one found.
class DesignSearch {
public:
    explicit DesignSearch(const Tdata& catalogue);
    ~DesignSearch();

    // Reads the texts of every record anew, the filter starting over; why
    // they could not be read, or empty. A closed catalogue has no designs.
    QString load();
    int32_t designs() const;

    // Starts the search for `text`, the texts read anew first when the file
    // may have changed since they were read.
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }
    // Looks at up to `designs` more designs; true once every design has
    // been looked at.
    bool advance(int64_t designs);
    // Goes on until `matches` designs are found or every design has been
    // looked at.
    void findFirst(int32_t matches);
    bool finished() const { return next_ >= candidates(); }
    // Designs found so far, in name order.
    int32_t matches() const;
    // The catalogue entry of the match at `row`.
    int32_t entryAt(int32_t row) const;
    // The record of the match at `row`, read from the catalogue.
    std::optional<BoardRecord> recordAt(int32_t row) const;

    // Bytes held for the texts and the lists of designs.
    size_t memoryBytes() const;

    // `text` as the search compares it: Windows-1252, letter case folded;
    // nullopt when it holds a character the catalogue cannot store, which
    // no stored design can hold.
    static std::optional<std::string> folded(const QString& text);

private:
    // What the catalogue's file looked like when its texts were read: a
    // store by any copy changes its times or size.
    struct FileStamp {
        int64_t device = 0, inode = 0, size = 0, modified = 0, changed = 0; // times in ns
        bool operator==(const FileStamp&) const = default;
    };
    static std::optional<FileStamp> stampOf(const std::string& path);
    bool changedUnderUs() const;

    // The texts and the lists of designs, in memory of the catalogue's own
    // kind (DesignSearch.cpp), which the window need not know.
    struct Lists;

    bool holds(int32_t entry) const;
    int64_t candidates() const;

    const Tdata& catalogue_;
    std::optional<FileStamp> read_; // the file as its texts were read
    bool racy_ = false;             // written too close to the reading to tell by its times
    std::unique_ptr<Lists> lists_;
    QString filter_;
    std::optional<std::string> needle_;
    bool narrowing_ = false; // looking through what an earlier filter found, not every design
    int64_t next_ = 0;       // the next candidate to look at
};
