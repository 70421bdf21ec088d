/*
 * Ties one application object to Qt's event loop and to the rest of the framework. The object
 * registers itself on construction, AfxWinMain then finds it through AfxGetApp, and InitInstance,
 * Run and ExitInstance follow in that order. Run hooks idle work and activation changes onto Qt's
 * loop and turns them into calls and messages for the main window. The document manager and the
 * recent-file list are made only when first needed, so the methods that pass work on to them test
 * for null.
 */
#include "framework/ui/CWinApp.h"

#include "framework/ui/CCommandLineInfo.h"

#include "framework/system/RecentFileList.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/ContextHelp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/RecentFileMenu.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// The framework's own commands: the recent files, and help.
constexpr UINT kFirstRecentFile = 0xE110;
// Sixteen ids, one per list entry: 0xE110 opens index 0, 0xE112 index 2.
constexpr UINT kLastRecentFile = 0xE11F;
constexpr UINT kHelpFinder = 0xE143;
constexpr UINT kContextHelp = 0xE145;
constexpr UINT kDefaultHelp = 0xE147;

// A function-local static is ready on its first call, so an application object that is itself a
// global can register here whatever order the globals are built in.
CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(kFirstRecentFile, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(kFirstRecentFile, kLastRecentFile, OnOpenRecentFile)
    ON_COMMAND(kHelpFinder, OnHelpFinder)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(kContextHelp, OnContextHelp)
    ON_COMMAND(kDefaultHelp, OnHelpFinder)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : ""), m_profile(lpszAppName)
{
    // Points into m_strAppName's own buffer: changing that string later leaves this pointer stale
    // unless it is set again.
    m_pszAppName = m_strAppName.GetString();
    TheApp() = this;
    if (!m_strAppName.IsEmpty()) AfxSetAppTitle(m_strAppName);
    AfxSetAppProfile(&m_profile);
}

CWinApp::~CWinApp()
{
    // The document manager goes while AfxGetApp and the profile still answer. The two tests after
    // it leave alone an application or a profile registered since by another object.
    m_pDocManager.reset();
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
    // FALSE at once, so the loop in Run ends after its first pass. An override that wants more
    // passes answers TRUE and is called again with 1, 2 and so on.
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
            // Counting starts at 0 on each wait, so the bars are updated each time. The limit of
            // 16 passes keeps an OnIdle that always answers TRUE from holding up the events.
            for (LONG n = 0; n < 16 && OnIdle(n); ++n) {
            }
        });
    // The main window hears when the program comes to the front or goes behind.
    const QMetaObject::Connection state =
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState now) {
            if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
                m_pMainWnd->SendMessage(WM_ACTIVATEAPP, now == Qt::ApplicationActive ? TRUE : FALSE, 0);
        });
    int code = 0;
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) code = QApplication::exec();
    // Both connections hold this object's pointer, so they are cut before ExitInstance; cutting
    // idle does nothing if there was no dispatcher.
    QObject::disconnect(idle);
    QObject::disconnect(state);
    int exitCode = ExitInstance();
    // A nonzero answer of ExitInstance wins over the loop's code: 0 with a loop code of 3 gives 3,
    // 2 with 3 gives 2.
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
    AfxSetCommandLine(argc, argv);
    // Closing the last window does not end Qt's loop by itself; exec returns when something quits
    // it.
    qapp.setQuitOnLastWindowClosed(false);
    CWinApp* app = AfxGetApp();
    // The application object must exist by now, as a global does: nothing here makes one.
    if (!app) return -1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!m_pDocManager) m_pDocManager = std::make_unique<CDocManager>();
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocument* doc = m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
    // A document that did open, under a real name, enters the recent files; a null or empty name
    // leaves the list as it was.
    if (doc && lpszFileName && *lpszFileName) AddToRecentFileList(lpszFileName);
    return doc;
}

BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU == 0) return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", int(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName) m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) { AfxUpdateRecentFileMenu(m_pRecentFileList.get(), pCmdUI); }

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList) return FALSE;
    const int index = int(nID) - int(kFirstRecentFile);
    if (index < 0 || index >= m_pRecentFileList->GetSize()) return FALSE;
    // A copy: opening may change the list.
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty()) return FALSE;
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    // TRUE even when opening fails, as the command was dealt with; the FALSE answers above let it
    // go on to another handler.
    return TRUE;
}

void CWinApp::OnHelpFinder() { WinHelp(0); }

void CWinApp::OnHelp() { WinHelp(0); }

void CWinApp::OnContextHelp()
{
    // The next click asks help for the window it hits.
    AfxEnterContextHelpMode([this](CWnd* pHit) { WinHelp(pHit ? DWORD_PTR(pHit->GetDlgCtrlID()) : 0); });
}

void CWinApp::WinHelp(DWORD_PTR /*dwData*/, UINT /*nCmd*/)
{
    // Contents: the guide from its start.
    ShowHelpSection(CString());
}

void CWinApp::ShowHelpSection(const CString& section)
{
    AfxLaunchHelp(m_strHelpFilePath.IsEmpty() ? AfxDefaultHelpFilePath(m_pszAppName) : m_strHelpFilePath, section);
}
