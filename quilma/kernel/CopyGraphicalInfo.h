#pragma once
// Copies a stereotype's drawing attributes onto a symbol's record: what the
// application's CopyStereotypeSettings does when a stereotype is attached.

class CGraphicalInfo;

// The target's change code becomes 0 and the source's attributes are copied
// by the record class's CopyFrom (all of them for a source with code 0).
// Only a source of the target's own class is copied (a file may give a
// stereotype any record); FALSE when nothing was copied.
bool CopyGraphicalInfo(CGraphicalInfo* target, CGraphicalInfo* source);

// A new record of the source's class holding every attribute of the source,
// whatever the source's change code (which stays). The caller deletes it:
// the reclaimer does not own it. Null for a null source.
CGraphicalInfo* DuplicateGraphicalInfo(CGraphicalInfo* source);
