// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a whole rollback journal was written for the catalogue file it
// lies beside, so that rolling it back can only undo that file's own
// interrupted change. A journal is copied with a restored backup, left
// beside another path to the same file, or crafted; applied to a file it
// was not written for, it would overwrite that file's records and cut it
// short.
//
// It fits when
//  - its shape is one that Add, Put or Delete leaves: the size before the
//    change holds a header, there is one change to the header block and at
//    most one to a whole slot or a free mark of the file's record layout,
//    and the file is no shorter than before the change and no longer than
//    after it;
//  - its old bytes are a state a command starts from, and the change is the
//    one that command makes: Delete frees a record in use, Add takes a free
//    slot only as the head of the chain the old header names, and the header
//    it writes (version 2: the journal's; version 1: the file's, unless the
//    old one) has the old layout, Count one up, down or as it was, the slot
//    count after the change and the chain's head as the command leaves it;
//  - the file is that change's file, told by content, not by where it lies
//    or its inode (a catalogue restored with its own journal from one backup
//    still fits): in a journal of version 2, every 512-byte sector of every
//    byte the change touches holds the old bytes or the new ones (past the
//    old end: the new ones or zeros, a sector not yet written). A journal of
//    version 1 holds no new bytes: the header must be the old one, or the
//    one the change writes in every field that can be foretold (record
//    layout, Count, slot count, free chain), and the record or mark the old
//    one or one the change could write.

#include "catalogue/File.h"
#include "catalogue/StoreFormat.h"

namespace catalogue {

// `callerLayout` holds the record layout the caller opens the file with,
// used where neither the journal nor the file has a header yet. Reads what
// it needs of `file`; a failed read returns false with `error` set.
bool journalFits(const store::JournalContent& journal, File& file, const store::StoreHeader& callerLayout, int& error);

} // namespace catalogue
