#pragma once
// A dialog page that a CXPropertySheet creates as its child. It fills the
// sheet's display rectangle, never closes itself on Enter or Escape, and
// deletes itself once its window is gone (so it is made with new).

#include "framework/ui/CDialog.h"

class CXPropertySheet;

class CXPropertyPage : public CDialog
{
    DECLARE_DYNCREATE(CXPropertyPage)
public:
    CXPropertyPage() = default;
    // The caption is the string numbered by the template.
    explicit CXPropertyPage(UINT templateId, CWnd* parent = nullptr);

    BOOL Create(CXPropertySheet* sheet);
    const CString& GetCaption() const { return m_caption; }
    void SetSizeChild(BOOL sizeChild) { m_sizeChild = sizeChild; }
    BOOL IsCreated() const { return m_created; }

    void OnSize(UINT nType, int cx, int cy) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;

private:
    CString m_caption;
    UINT m_templateId = 0;
    BOOL m_created = FALSE;
    BOOL m_sizeChild = FALSE;
};
