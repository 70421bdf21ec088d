#include "framework/ui/Cursors.h"

#include "framework/ui/CWnd.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

struct HCURSOR__
{
    Qt::CursorShape shape;
};

namespace {

LPCTSTR Id(UINT_PTR n) { return reinterpret_cast<LPCTSTR>(n); }

struct Standard
{
    UINT_PTR id;
    HCURSOR__ cursor;
};

Standard kStandard[] = {
    {32512, {Qt::ArrowCursor}},    {32513, {Qt::IBeamCursor}},     {32514, {Qt::WaitCursor}},
    {32515, {Qt::CrossCursor}},    {32516, {Qt::UpArrowCursor}},   {32642, {Qt::SizeFDiagCursor}},
    {32643, {Qt::SizeBDiagCursor}}, {32644, {Qt::SizeHorCursor}},  {32645, {Qt::SizeVerCursor}},
    {32646, {Qt::SizeAllCursor}},  {32648, {Qt::ForbiddenCursor}}, {32649, {Qt::PointingHandCursor}},
};

CWnd* g_target = nullptr;
HCURSOR g_current = &kStandard[0].cursor;

} // namespace

const LPCTSTR IDC_ARROW = Id(32512);
const LPCTSTR IDC_IBEAM = Id(32513);
const LPCTSTR IDC_WAIT = Id(32514);
const LPCTSTR IDC_CROSS = Id(32515);
const LPCTSTR IDC_UPARROW = Id(32516);
const LPCTSTR IDC_SIZENWSE = Id(32642);
const LPCTSTR IDC_SIZENESW = Id(32643);
const LPCTSTR IDC_SIZEWE = Id(32644);
const LPCTSTR IDC_SIZENS = Id(32645);
const LPCTSTR IDC_SIZEALL = Id(32646);
const LPCTSTR IDC_NO = Id(32648);
const LPCTSTR IDC_HAND = Id(32649);

HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName)
{
    auto n = reinterpret_cast<UINT_PTR>(lpCursorName);
    for (Standard& s : kStandard)
        if (s.id == n) return &s.cursor;
    return nullptr;
}

HCURSOR AfxLoadStandardCursor(LPCTSTR lpszCursorName) { return LoadCursor(nullptr, lpszCursorName); }

void AfxSetCursorTarget(CWnd* pWnd) { g_target = pWnd; }

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    CWnd* target = g_target ? g_target : CWnd::GetCapture();
    if (QWidget* w = target ? target->GetWidget() : nullptr) {
        if (hCursor) w->setCursor(QCursor(hCursor->shape));
        else w->setCursor(QCursor(Qt::BlankCursor));
    }
    return old;
}

HCURSOR GetCursor() { return g_current; }

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CWaitCursor::~CWaitCursor() { Restore(); }

void CWaitCursor::Restore()
{
    if (m_active) QApplication::restoreOverrideCursor();
    m_active = false;
}
