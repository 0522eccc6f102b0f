#pragma once
#include "commands/BoardRecord.h"

#include <QString>
#include <cstdint>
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
// A search runs in parts, so that a window can show the first matches at
// once and count the rest while it stays responsive: setFilter() starts
// it, advance() goes on with it. A filter that holds the previous one
// looks only among the designs that one found.
class DesignSearch {
public:
    explicit DesignSearch(const Tdata& catalogue);

    // Reads the texts of every record anew, the filter starting over; why
    // they could not be read, or empty. A closed catalogue has no designs.
    QString load();
    int32_t designs() const { return int32_t(entrySlots_.size()); }

    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }
    // Looks at up to `designs` more designs; true once every design has
    // been looked at.
    bool advance(int64_t designs);
    // Goes on until `matches` designs are found or every design has been
    // looked at.
    void findFirst(int32_t matches);
    bool finished() const { return next_ >= int64_t(candidates_->size()); }
    // Designs found so far, in name order.
    int32_t matches() const { return int32_t(found_.size()); }
    // The catalogue entry of the match at `row`.
    int32_t entryAt(int32_t row) const { return found_[size_t(row)]; }
    // The record of the match at `row`, read from the catalogue.
    std::optional<BoardRecord> recordAt(int32_t row) const;

    // `text` as the search compares it: Windows-1252, letter case folded;
    // nullopt when it holds a character the catalogue cannot store, which
    // no stored design can hold.
    static std::optional<std::string> folded(const QString& text);

private:
    bool holds(int32_t entry) const;

    const Tdata& catalogue_;
    // The folded texts of every slot, one after another, each line ended by
    // a newline; slotAt_[s] to slotAt_[s + 1] is slot s.
    std::string texts_;
    std::vector<uint32_t> slotAt_;
    std::vector<int32_t> entrySlots_; // the slot of each entry, in name order
    std::vector<int32_t> all_;        // 0..designs()-1
    QString filter_;
    std::optional<std::string> needle_;
    std::vector<int32_t> narrowed_; // what an earlier filter found, looked through anew
    const std::vector<int32_t>* candidates_ = &all_;
    int64_t next_ = 0; // the next candidate to look at
    std::vector<int32_t> found_;
};
