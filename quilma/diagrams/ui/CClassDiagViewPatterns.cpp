// The class-diagram view's design patterns: the empty diagram's submenu,
// choosing a pattern and loading the library when none is loaded.
#include "quilma/diagrams/ui/CClassDiagView.h"

#include "framework/ui/CMenu.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/resources/QuilmaCommands.h"

#include <vector>

namespace
{
// Compared with the menu text character for character, so the ampersand and spacing must match the
// resource. Otherwise AddDesignPatternMenu finds no item and leaves the menu as it is.
const char kAddDesignPattern[] = "Add &Design Pattern";
} // namespace

void CClassDiagView::AddDesignPatternMenu(CMenu* popup)
{
    int item = -1;
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
    {
        CString text;
        popup->GetMenuString(i, text, MF_BYPOSITION);
        if (text == kAddDesignPattern)
        {
            item = int(i);
            break;
        }
    }
    if (item < 0)
        return;
    const std::vector<CString> names = GetDesignPatternNames();
    if (names.empty())
    {
        popup->ModifyMenu(UINT(item), MF_BYPOSITION | MF_STRING, ID_ADD_DESIGN_PATTERN, "Load Design Pattern ...");
        return;
    }
    CMenu patterns;
    patterns.CreatePopupMenu();
    // The command id encodes the place in the list: the third name, i = 2, gets 33003.
    // OnDesignPattern reverses this by subtraction, so both rely on GetDesignPatternNames keeping
    // its order.
    for (std::size_t i = 0; i < names.size(); ++i)
        patterns.AppendMenu(MF_STRING, ID_DESIGN_PATTERN_FIRST + i, names[i]);
    popup->RemoveMenu(UINT(item), MF_BYPOSITION);
    // Detach hands the submenu's handle to the popup. Without it, the local CMenu would destroy
    // the handle on return, before the menu is shown.
    popup->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(patterns.Detach()), kAddDesignPattern);
}

// When no library is loaded, the choice only starts the load and leaves m_tool alone here. With
// one loaded, tool 34 is picked.
void CClassDiagView::OnAddDesignPattern()
{
    if (FindDesignPatternsModule() == nullptr)
        DesignPatternsManager::LoadDesignPatterns();
    else
        m_tool = 34;
}

void CClassDiagView::OnDesignPattern(UINT nID)
{
    const std::vector<CString> names = GetDesignPatternNames();
    // The subtraction is unsigned, so an id below the first one wraps to a huge index and fails
    // the same bound check as one past the end.
    const std::size_t index = nID - ID_DESIGN_PATTERN_FIRST;
    if (index < names.size())
        m_patternName = names[index];
    OnAddDesignPattern();
}

void CClassDiagView::OnUpdateDesignPattern(CCmdUI* pCmdUI)
{
    const std::vector<CString> names = GetDesignPatternNames();
    const std::size_t index = pCmdUI->m_nID - ID_DESIGN_PATTERN_FIRST;
    if (index < names.size())
        m_patternName = names[index];
}
