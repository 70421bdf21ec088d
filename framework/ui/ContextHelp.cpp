/*
 * Locates and opens a program's help page, and runs context-help mode as an event filter over the
 * whole application. Entering stores the callback, installs the filter and pushes the help cursor;
 * AfxLeaveContextHelpMode undoes all three. That state sits in one filter object, whose m_active
 * flag makes a repeated enter or leave do nothing.
 */
#include "framework/ui/ContextHelp.h"

#include "framework/ui/HelpWindow.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>

CString AfxDefaultHelpFilePath(LPCTSTR lpszProgram)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || lpszProgram == nullptr || *lpszProgram == '\0')
        return CString();
    // Drops the file name and its folder: /opt/app/bin/prog gives /opt/app, while
    // /usr/lib/app/prog gives /usr/lib, whose parent supplies the third candidate,
    // /usr/share/morvent. The first folder that exists wins; the page itself is not looked for
    // here.
    const fs::path prefix = program.parent_path().parent_path();
    for (const fs::path& folder : {prefix / "data", prefix / "share" / "morvent", prefix.parent_path() / "share" / "morvent"})
        if (fs::is_directory(folder, ec))
            return CString((folder / (std::string(lpszProgram) + ".html")).string().c_str());
    return CString();
}

BOOL AfxLaunchHelp(const CString& helpFilePath, const CString& section)
{
    if (AfxShowHelpWindow(helpFilePath, section))
        return TRUE;
    AfxMessageBox("Failed to launch help.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

namespace
{

// Watches the whole application while the mode lasts: the next press picks a
// window, Escape leaves; no other key or click reaches the windows meanwhile.
class ContextHelpFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                AfxLeaveContextHelpMode();
            return true;
        case QEvent::MouseButtonPress:
        {
            CWnd* hit = nullptr;
            for (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && hit == nullptr;
                 widget = widget->parentWidget())
                hit = QlmHandlerOf(widget);
            // Taken out first because leaving the mode clears m_onHit. The call comes last, so the
            // handler runs with the filter gone and can open windows that receive keys and clicks.
            std::function<void(CWnd*)> onHit = std::move(m_onHit);
            AfxLeaveContextHelpMode();
            if (onHit)
                onHit(hit);
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        // Shortcuts arrive as events of their own, so stopping KeyPress alone would still let them
        // run.
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

    std::function<void(CWnd*)> m_onHit;
    bool m_active = false;
};

// One for the process, kept for its whole life.
ContextHelpFilter& Filter()
{
    static ContextHelpFilter* filter = new ContextHelpFilter;
    return *filter;
}

} // namespace

void AfxEnterContextHelpMode(std::function<void(CWnd* pHit)> onHit)
{
    ContextHelpFilter& filter = Filter();
    if (filter.m_active || qApp == nullptr)
        return;
    filter.m_onHit = std::move(onHit);
    filter.m_active = true;
    qApp->installEventFilter(&filter);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void AfxLeaveContextHelpMode()
{
    ContextHelpFilter& filter = Filter();
    // Qt keeps override cursors on a stack, so a second leave without this check could pop one set
    // elsewhere, such as a CWaitCursor's.
    if (!filter.m_active)
        return;
    filter.m_active = false;
    filter.m_onHit = nullptr;
    if (qApp != nullptr)
        qApp->removeEventFilter(&filter);
    QApplication::restoreOverrideCursor();
}

BOOL AfxIsInContextHelpMode()
{
    return Filter().m_active ? TRUE : FALSE;
}
