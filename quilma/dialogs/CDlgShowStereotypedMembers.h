#pragma once
// Per stereotype of the given members, whether the members carrying it are
// shown in the class boxes (checked), hidden (unchecked) or some of each
// (indeterminate); OK shows and hides them as one undoable step.

#include "framework/core/CArray.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"
#include "quilma/dialogs/CDialogResizer.h"

#include <map>
#include <memory>

class QLMMember;
class Stereotype;

class CDlgShowStereotypedMembers : public CDialog
{
    DECLARE_DYNAMIC(CDlgShowStereotypedMembers)
public:
    static constexpr UINT IDD = 368;
    static constexpr UINT kAttributesPlace = 1521;
    static constexpr UINT kMethodsPlace = 1522;
    static constexpr UINT kCheckList = 1444;

    explicit CDlgShowStereotypedMembers(CWnd* pParentWnd = nullptr);
    ~CDlgShowStereotypedMembers() override;

    // Filled by the caller before DoModal: a class's methods, then its attributes.
    CArray<QLMMember*, QLMMember*>& GetMembers() { return m_members; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    // In height only: the attribute lists below take the room and the
    // buttons move down; the width stays the first one.
    void OnSize(UINT nType, int cx, int cy) override;

    CCheckListBox& GetAttributeList() { return *m_attributeList; }
    CCheckListBox& GetMethodList() { return *m_methodList; }

private:
    void MakeList(std::unique_ptr<CCheckListBox>& list, UINT place);
    void StoreStates(CCheckListBox& list);

    CArray<QLMMember*, QLMMember*> m_members;
    std::map<Stereotype*, WORD> m_states;
    std::unique_ptr<CCheckListBox> m_attributeList;
    std::unique_ptr<CCheckListBox> m_methodList;
    CDialogResizer m_resizer;
};
