#pragma once
// A tree control that finds an item by a part of its text; the model tree
// and the files tree derive from it.

#include "framework/ui/CTreeCtrl.h"

class CFindList : public CTreeCtrl
{
    DECLARE_DYNAMIC(CFindList)
public:
    // The first item, depth first from start inclusive (null: the first
    // top-level item), whose text contains the text, case-sensitive; null
    // when none follows.
    virtual HTREEITEM Find(const CString& text, HTREEITEM start = nullptr);
    // The item after the item in depth-first order, or null.
    HTREEITEM NextInOrder(HTREEITEM item) const;
};
