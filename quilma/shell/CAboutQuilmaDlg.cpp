/*
 * Fills and paints the about box: the text is set once when the dialog opens, while the picture is
 * loaded and stretched into its place at each paint.
 */
#include "quilma/shell/CAboutQuilmaDlg.h"

#include "framework/gdi/CBitmap.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/WindowDC.h"

IMPLEMENT_DYNAMIC(CAboutQuilmaDlg, CDialog)

CAboutQuilmaDlg::CAboutQuilmaDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

// Without an application object, or with no version number in the profile, the plain name is
// returned, so the text never ends in a dangling "Version".
CString CAboutQuilmaDlg::ProductText()
{
    CString version;
    if (CWinApp* app = AfxGetApp())
        version = app->GetProfileString("General", "Version number", "");
    return version.IsEmpty() ? CString("Quilma") : "Quilma Version " + version;
}

BOOL CAboutQuilmaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kProductText, ProductText());
    return TRUE;
}

CRect CAboutQuilmaDlg::GetPictureRect() const
{
    // The picture's place in the template, in dialog units.
    CRect rect(7, 7, 39, 39);
    // Dialog units depend on the dialog's font, so the pixels are worked out from the live window.
    MapDialogRect(&rect);
    return rect;
}

void CAboutQuilmaDlg::OnPaint()
{
    CPaintDC dc(this);
    CBitmap picture;
    if (!picture.LoadBitmap(kPicture))
        return;
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    const CRect place = GetPictureRect();
    dc.StretchBlt(place.left, place.top, place.Width(), place.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight,
                  SRCCOPY);
    // The bitmap must be out of the memory context before both are destroyed.
    memory.SelectObject(old);
}
