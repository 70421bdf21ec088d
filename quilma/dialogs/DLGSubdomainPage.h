#pragma once
// The "&Subdomain" page: the two limits of a subdomain type, stored on OK
// when they are in order.

#include "quilma/dialogs/DLGPage.h"

class QLMSubdomainType;

class DLGSubdomainPage : public DLGPage
{
    DECLARE_DYNAMIC(DLGSubdomainPage)
public:
    static constexpr UINT IDD = 141;
    static constexpr UINT IDC_UPPER = 1035;
    static constexpr UINT IDC_LOWER = 1031;

    explicit DLGSubdomainPage(QLMSubdomainType* type) : DLGPage(IDD), m_type(type) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_upper = 0;
    int m_lower = 0;

private:
    QLMSubdomainType* m_type;
};
