#include "vexalor/ui/CCobrix.h"

namespace {
CCobrix::Factory& TheFactory()
{
    static CCobrix::Factory factory;
    return factory;
}
} // namespace

void CCobrix::RegisterFactory(Factory factory) { TheFactory() = std::move(factory); }

BOOL CCobrix::Create(LPCTSTR, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!TheFactory()) return FALSE;
    m_pControl = TheFactory()();
    if (!m_pControl) return FALSE;
    m_pWindow = m_pControl->CreateWindowIn(pParentWnd, rect, nID);
    return TRUE;
}

CobrixValue CCobrix::Call(long dispid, std::vector<CobrixValue> args)
{
    if (!m_pControl) return {};
    return m_pControl->Invoke(dispid, false, args);
}

void CCobrix::Put(long dispid, CobrixValue value)
{
    if (m_pControl) m_pControl->Invoke(dispid, true, {std::move(value)});
}

CString CCobrix::GetLine(long nLine)
{
    CobrixValue v = Call(23, {nLine});
    if (const std::string* s = std::get_if<std::string>(&v)) return CString(s->c_str());
    return CString();
}

BOOL CCobrix::HasLine(long nLine)
{
    CobrixValue v = Call(24, {nLine});
    if (const BOOL* b = std::get_if<BOOL>(&v)) return *b;
    return FALSE;
}
