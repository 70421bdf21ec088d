#pragma once
// The "&General" page of the type sheets: the type's name and description,
// written into the type when the page is left. A name the type refuses
// keeps the sheet on this page.

#include "quilma/dialogs/DLGPage.h"

class QLMEnumeratedType;
class QLMStandardType;
class QLMSubdomainType;

class DLGGeneralPage : public DLGPage
{
    DECLARE_DYNAMIC(DLGGeneralPage)
public:
    static constexpr UINT IDD = 110;
    static constexpr UINT IDC_NAME = 1005;
    static constexpr UINT IDC_DESCRIPTION = 1011;

    explicit DLGGeneralPage(QLMStandardType* type) : DLGPage(IDD), m_edited(type) {}

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_description;
    CString m_name;

protected:
    QLMStandardType* m_edited;
};

class DLGEnumeratedTypeGeneralPage : public DLGGeneralPage
{
    DECLARE_DYNAMIC(DLGEnumeratedTypeGeneralPage)
public:
    explicit DLGEnumeratedTypeGeneralPage(QLMEnumeratedType* type);

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    QLMEnumeratedType* m_type;
    CSize m_lastSize{-1, -1};
};

class DLGSubdomainGeneralPage : public DLGGeneralPage
{
    DECLARE_DYNAMIC(DLGSubdomainGeneralPage)
public:
    explicit DLGSubdomainGeneralPage(QLMSubdomainType* type);

    // OK stays disabled until the bounds page has been shown.
    BOOL OnInitDialog() override;
};
