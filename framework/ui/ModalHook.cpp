#include "framework/ui/ModalHook.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/Resources.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <dlfcn.h>

namespace {

struct UiProcessState
{
    CModalHook* hook = nullptr;
    std::string appTitle;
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

void AfxSetAppTitle(LPCTSTR lpszTitle) { ProcessState().appTitle = lpszTitle ? lpszTitle : ""; }

CString AfxGetAppTitle() { return CString(ProcessState().appTitle.c_str()); }

int CScriptedModalHook::MessageBox(CWnd*, const CString& text, const CString& caption, UINT nType)
{
    MessageBoxRecord r{text.GetString(), caption.GetString(), nType};
    messageBoxes.push_back(r);
    return onMessageBox ? onMessageBox(r) : IDOK;
}

int AfxShowMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CString text(lpszText ? lpszText : "");
    CString caption(lpszCaption ? lpszCaption : AfxGetAppTitle().GetString());
    if (CModalHook* hook = AfxGetModalHook()) return hook->MessageBox(pOwner, text, caption, nType);

    QMessageBox box(pOwner ? pOwner->GetWidget() : nullptr);
    box.setText(QString::fromUtf8(text.GetString()));
    box.setWindowTitle(QString::fromUtf8(caption.GetString()));
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button
    {
        QMessageBox::StandardButton qt;
        int id;
    };
    std::vector<Button> buttons;
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    std::size_t def = (nType & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    // Where no window can be seen (a platform without a screen), nobody could
    // answer: the text goes to standard error and the box counts as closed
    // without a button.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") {
        std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
        std::fflush(stderr);
        for (const Button& b : buttons)
            if (b.id == IDCANCEL) return IDCANCEL;
        return buttons[def].id;
    }
    for (const Button& b : buttons) box.addButton(b.qt);
    box.setDefaultButton(buttons[def].qt);
    int r = box.exec();
    for (const Button& b : buttons)
        if (b.qt == r) return b.id;
    // Closed without a button: Cancel where there is one, else the default.
    for (const Button& b : buttons)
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
