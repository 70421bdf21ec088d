/*
 * Holds the modal state of the process (hook, application title, loop depth) and shows message
 * boxes. AfxMessageBox goes through AfxShowMessageBox, which counts the loop and then takes its
 * answer from the hook, from a fixed rule where there is no screen, or from the user. Each route
 * answers with a button id such as IDOK.
 */
#include "framework/ui/ModalHook.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/MessageBoxWindow.h"
#include "framework/ui/Resources.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <dlfcn.h>

namespace {

struct UiProcessState
{
    // Not owned: whoever installs a hook must remove it before destroying it.
    CModalHook* hook = nullptr;
    std::string appTitle;
    int modalDepth = 0;
};

} // namespace

// One state per process: a component library carries its own copy of this
// layer and finds the host's state through the exported symbol.
extern "C" __attribute__((visibility("default"))) void* qlm_ui_process_state()
{
    static UiProcessState s;
    return &s;
}

namespace {

UiProcessState& ProcessState()
{
    // Looked up on the first call and kept. If the symbol search finds nothing, this copy falls
    // back to its own state.
    static UiProcessState* s = [] {
        using Fn = void* (*)();
        auto fn = reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, "qlm_ui_process_state"));
        return static_cast<UiProcessState*>(fn ? fn() : qlm_ui_process_state());
    }();
    return *s;
}

} // namespace

CModalHook* AfxSetModalHook(CModalHook* pHook)
{
    CModalHook* old = ProcessState().hook;
    ProcessState().hook = pHook;
    return old;
}

CModalHook* AfxGetModalHook() { return ProcessState().hook; }

CModalLoopScope::CModalLoopScope()
{
    ++ProcessState().modalDepth;
    // Override cursors form a stack, so the arrow is pushed only over an existing one, and m_arrow
    // makes the destructor pop just what this scope pushed. Scopes must therefore end in reverse
    // order of their start.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_arrow = true;
    }
}

CModalLoopScope::~CModalLoopScope()
{
    if (m_arrow) QApplication::restoreOverrideCursor();
    --ProcessState().modalDepth;
}

int AfxGetModalDepth() { return ProcessState().modalDepth; }

void AfxSetAppTitle(LPCTSTR lpszTitle) { ProcessState().appTitle = lpszTitle ? lpszTitle : ""; }

CString AfxGetAppTitle() { return CString(ProcessState().appTitle.c_str()); }

int CScriptedModalHook::MessageBox(CWnd*, const CString& text, const CString& caption, UINT nType)
{
    MessageBoxRecord r{text.GetString(), caption.GetString(), nType};
    // Recorded before the callback runs, so the callback already finds this box in messageBoxes.
    // It is handed the local copy, which stays valid if a nested box makes the vector grow.
    messageBoxes.push_back(r);
    return onMessageBox ? onMessageBox(r) : IDOK;
}

int AfxShowMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CString text(lpszText ? lpszText : "");
    // Only a null caption takes the application's title; an empty one stays empty.
    CString caption(lpszCaption ? lpszCaption : AfxGetAppTitle().GetString());
    // Counted before the hook is asked, so a hook reading AfxGetModalDepth sees at least 1.
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) return hook->MessageBox(pOwner, text, caption, nType);

    const std::vector<MessageBoxButton> buttons = AfxMessageBoxButtons(nType);
    const std::size_t def = AfxMessageBoxDefault(nType);
    // Where no window can be seen (a platform without a screen), nobody could
    // answer: the text goes to standard error and the box counts as closed
    // without a button.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") {
        std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
        std::fflush(stderr);
        // MB_YESNOCANCEL answers IDCANCEL here whatever its default is; MB_YESNO has no Cancel, so
        // with MB_DEFBUTTON2 it answers IDNO.
        for (const MessageBoxButton& b : buttons)
            if (b.id == IDCANCEL) return IDCANCEL;
        return buttons[def].id;
    }
    std::unique_ptr<QMessageBox> box = AfxMakeMessageBox(pOwner, text, caption, nType);
    // exec gives Qt's button value, which the loop below turns into the id paired with it.
    int r = box->exec();
    for (const MessageBoxButton& b : buttons)
        if (b.qt == r) return b.id;
    // Closed without a button: Cancel where there is one, else the default.
    for (const MessageBoxButton& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    return buttons[def].id;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) { return AfxShowMessageBox(nullptr, lpszText, nullptr, nType); }

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString text;
    AfxLoadResourceString(nIDPrompt, text);
    return AfxShowMessageBox(nullptr, text.GetString(), nullptr, nType);
}
