#pragma once
// Where the user is in the project browser below one item: the branches open
// and the item selected, each known by its entity's place (its tag, names
// and rank among namesakes, and those of its ancestors), not by its item or
// node. Items made anew for the same entities (a module analysed again) are
// found by them: the branches open again and the selection returns to its
// entity, or to its nearest ancestor still shown.

#include "framework/ui/CTreeCtrl.h"

#include <string>
#include <vector>

class CBrowserTree;

class CBrowserPlace
{
public:
    // Reads the open branches and the selection below the item (the item itself apart).
    void Take(const CBrowserTree& tree, HTREEITEM hTop);
    // Opens the same branches below the item and selects the same entity, or
    // its nearest ancestor shown (the item itself at worst) when the selection
    // lay below it; a selection elsewhere stays.
    void Restore(CBrowserTree& tree, HTREEITEM hTop) const;

private:
    struct Branch
    {
        std::string key;
        bool open = false;
        bool selected = false;
        bool towardSelection = false;   // the selected entity or one of its ancestors
        std::vector<Branch> below;
    };
    // The keys of the item's children, in order: each entity's names and
    // its rank among its namesakes there.
    static std::vector<std::string> ChildKeys(const CBrowserTree& tree, HTREEITEM hParent,
                                              std::vector<HTREEITEM>* items);
    static void TakeBelow(const CBrowserTree& tree, HTREEITEM hParent, std::vector<Branch>& into);
    static void RestoreBelow(CBrowserTree& tree, HTREEITEM hParent, const std::vector<Branch>& branches,
                             HTREEITEM& hSelect);

    std::vector<Branch> m_below;
    bool m_selectionBelow = false;
};
