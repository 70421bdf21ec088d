#pragma once
// While a batch lives, the documents of the entities that commands change are
// updated once, when the outermost batch ends, instead of once per change:
// the undo of a large deletion puts back thousands of members, each of which
// would otherwise lay out every open diagram again. The undo and the redo of
// the command manager run in one.

#include "quilma/kernel/QLMKernelId.h"

class DocumentUpdateBatch
{
public:
    DocumentUpdateBatch();
    ~DocumentUpdateBatch();
    DocumentUpdateBatch(const DocumentUpdateBatch&) = delete;
    DocumentUpdateBatch& operator=(const DocumentUpdateBatch&) = delete;

    // TRUE when a batch lives: the entity's documents are updated at its end.
    static bool Defer(QLMKERNELID id);
};
