#pragma once
// "About Quilma": the program's picture, its name and version, and the web
// address as a link.

#include "framework/ui/CDialog.h"

class CAboutQuilmaDlg : public CDialog
{
    DECLARE_DYNAMIC(CAboutQuilmaDlg)
public:
    static constexpr UINT IDD = 336;
    static constexpr UINT kPicture = 337;
    static constexpr UINT kProductText = 1486;
    static constexpr UINT kWebAddress = 1487;

    explicit CAboutQuilmaDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint() override;

    // "Quilma Version " and the profile's version number.
    static CString ProductText();
    // Where the picture lies, in client coordinates.
    CRect GetPictureRect() const;
};
