#include "framework/ui/CWinApp.h"

#include "framework/ui/ModalHook.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : ""), m_profile(lpszAppName)
{
    m_pszAppName = m_strAppName.GetString();
    TheApp() = this;
    if (!m_strAppName.IsEmpty()) AfxSetAppTitle(m_strAppName);
    AfxSetAppProfile(&m_profile);
}

CWinApp::~CWinApp()
{
    if (TheApp() == this) TheApp() = nullptr;
    if (AfxGetAppProfile() == &m_profile) AfxSetAppProfile(nullptr);
}

CWinApp* AfxGetApp() { return TheApp(); }

CWnd* AfxGetMainWnd() { return TheApp() ? TheApp()->m_pMainWnd : nullptr; }

LPCTSTR AfxGetAppName() { return TheApp() ? TheApp()->m_pszAppName : ""; }

void AfxIdleUpdate()
{
    CWnd* main = AfxGetMainWnd();
    if (main && main->GetSafeHwnd()) main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) AfxIdleUpdate();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

BOOL AfxAppPreTranslateMessage(MSG* pMsg)
{
    CWinApp* app = AfxGetApp();
    return app ? app->PreTranslateMessage(pMsg) : FALSE;
}

int CWinApp::Run()
{
    if (!QCoreApplication::instance()) return -1;
    // Idle work runs each time the loop is about to wait for events.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    if (dispatcher)
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            for (LONG n = 0; n < 16 && OnIdle(n); ++n) {
            }
        });
    int code = 0;
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) code = QApplication::exec();
    QObject::disconnect(idle);
    int exitCode = ExitInstance();
    return exitCode ? exitCode : code;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) { m_profile.SetRegistryKey(lpszRegistryKey); }

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return m_profile.GetProfileInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return m_profile.GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_profile.WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return m_profile.WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

int AfxWinMain(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    qapp.setQuitOnLastWindowClosed(false);
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
