/*
 * Shows an HTML guide in one window for the whole process and finds which section fits the window
 * with the keyboard. AfxShowHelpWindow makes or reuses the window, loads the file, and then moves
 * text and contents tree to an anchor. The sections belonging to program windows are stored as a
 * dynamic property on their widgets; AfxHelpSectionOfFocus reads them from the focus outwards, and
 * AfxHelpForFocus passes the result to the application. The query functions read the window's
 * state through a guarded pointer, so they answer with empty values once it is gone.
 */
#include "framework/ui/HelpWindow.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

namespace
{

// Setter, getter and focus walk must share this key, since a misspelt property name just reads as
// empty.
constexpr const char* kSectionProperty = "qlm_help_section";

// The guide's headings that carry an anchor become the contents: <hN id="x">title</hN>.
struct Heading
{
    int level;
    QString anchor;
    QString title;
};

// The back reference \1 makes the closing tag match the opening level, and inner markup is
// stripped from the title: <h2 id="a">The <b>list</b></h2> gives level 2, anchor "a", title "The
// list". Headings without an id, or deeper than h3, are left out.
std::vector<Heading> HeadingsOf(const QString& html)
{
    std::vector<Heading> headings;
    static const QRegularExpression pattern(R"re(<h([1-3])[^>]*\bid="([^"]+)"[^>]*>(.*?)</h\1>)re",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags("<[^>]*>");
    for (auto it = pattern.globalMatch(html); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        QString title = m.captured(3);
        title.remove(tags);
        headings.push_back({m.captured(1).toInt(), m.captured(2), title.simplified()});
    }
    return headings;
}

class HelpWindow : public QWidget
{
public:
    HelpWindow()
    {
        // Closing destroys the object, which clears the guarded pointer in Window(); the next
        // request then builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(900, 640);
        auto* split = new QSplitter(this);
        m_contents = new QTreeWidget(split);
        m_contents->setHeaderHidden(true);
        m_text = new QTextBrowser(split);
        m_text->setOpenLinks(true);
        m_text->setOpenExternalLinks(false);
        split->setStretchFactor(1, 3);
        split->setSizes({240, 660});
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(split);
        QObject::connect(m_contents, &QTreeWidget::itemActivated, [this](QTreeWidgetItem* item, int) {
            Go(item->data(0, Qt::UserRole).toString());
        });
        // Activation covers the keyboard. Where a click also activates the item, Go runs twice
        // with the same section, which changes nothing.
        QObject::connect(m_contents, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
            Go(item->data(0, Qt::UserRole).toString());
        });
        // Escape closes the help, as it closes a dialog.
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        QObject::connect(close, &QShortcut::activated, this, &QWidget::close);
    }

    // Makes the file the current one, or returns at once if it already is. A file that cannot be
    // opened leaves the path, text and contents as they were, because they change only after the
    // open succeeds.
    bool Load(const QString& path)
    {
        if (path == m_path)
            return true;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString html = QString::fromUtf8(file.readAll());
        m_path = path;
        // setHtml gets bare text with no location of its own, so relative names in the guide, such
        // as images, are looked up in the guide's folder.
        m_text->setSearchPaths({QFileInfo(path).absolutePath()});
        m_text->setHtml(html);
        m_contents->clear();
        // Indexed by heading level, 1 to 3, with slot 0 unused; each slot holds the latest item of
        // that level that can still take children.
        QTreeWidgetItem* parents[4] = {};
        for (const Heading& h : HeadingsOf(html))
        {
            QTreeWidgetItem* parent = nullptr;
            // Takes the nearest open level above, so a skipped level does no harm: an h3 straight
            // after an h1 goes under the h1, and an h1 finds no parent and becomes a top item.
            for (int level = h.level - 1; level >= 1 && parent == nullptr; --level)
                parent = parents[level];
            auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
            item->setText(0, h.title);
            item->setData(0, Qt::UserRole, h.anchor);
            parents[h.level] = item;
            // A new heading ends the deeper branches: after h1, h2, h3, h2, a following h3 belongs
            // to the second h2.
            for (int deeper = h.level + 1; deeper <= 3; ++deeper)
                parents[deeper] = nullptr;
        }
        m_contents->expandToDepth(0);
        static const QRegularExpression title("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = title.match(html);
        setWindowTitle(m.hasMatch() ? m.captured(1) : QFileInfo(path).completeBaseName());
        return true;
    }

    // Moves the text and then marks the matching contents item. setCurrentItem raises neither the
    // click nor the activation signal, so this does not call itself again. An empty section
    // matches no item, as each anchor has at least one character, and the tree keeps its current
    // item.
    void Go(const QString& section)
    {
        m_section = section;
        if (section.isEmpty())
            m_text->moveCursor(QTextCursor::Start);
        else
            m_text->scrollToAnchor(section);
        for (QTreeWidgetItemIterator it(m_contents); *it != nullptr; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == section)
                m_contents->setCurrentItem(*it);
    }

    QString m_path;
    QString m_section;

private:
    QTreeWidget* m_contents = nullptr;
    QTextBrowser* m_text = nullptr;
};

QPointer<HelpWindow>& Window()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

// A window that was already open survives a failed load and keeps its guide; only one made by this
// call is deleted.
BOOL AfxShowHelpWindow(const CString& helpFilePath, const CString& section)
{
    const QString path = QString::fromUtf8(helpFilePath.GetString());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return FALSE;
    QPointer<HelpWindow>& window = Window();
    const bool made = window == nullptr;
    if (made)
        window = new HelpWindow;
    if (!window->Load(path))
    {
        if (made)
            delete window.data();
        return FALSE;
    }
    window->show();
    // It belongs to the window it was asked from, the modal dialog first: a
    // window of no one's would stay behind the program's windows, and a modal
    // dialog would refuse it the keyboard and the mouse.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    if (owner != nullptr)
        owner = owner->window();
    // A window handle exists only once the native window has been created, which is why show()
    // comes before this.
    if (owner != nullptr && owner != window && owner->windowHandle() != nullptr && window->windowHandle() != nullptr)
        window->windowHandle()->setTransientParent(owner->windowHandle());
    window->raise();
    window->activateWindow();
    // Comes after Load, since the anchor and the contents items must be there to be found.
    window->Go(QString::fromUtf8(section.GetString()));
    return TRUE;
}

CString AfxHelpWindowSection()
{
    HelpWindow* window = Window();
    return window != nullptr ? CString(window->m_section.toUtf8().constData()) : CString();
}

CString AfxHelpWindowFile()
{
    HelpWindow* window = Window();
    return window != nullptr ? CString(window->m_path.toUtf8().constData()) : CString();
}

BOOL AfxIsHelpWindowShown()
{
    HelpWindow* window = Window();
    return window != nullptr && window->isVisible();
}

void AfxCloseHelpWindow()
{
    // Deletes directly instead of closing, so the guarded pointer is null as soon as this returns.
    if (HelpWindow* window = Window())
        delete window;
}

void AfxSetHelpSection(CWnd* pWnd, const CString& section)
{
    if (pWnd != nullptr && pWnd->GetWidget() != nullptr)
        pWnd->GetWidget()->setProperty(kSectionProperty, QString::fromUtf8(section.GetString()));
}

CString AfxGetHelpSection(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetWidget() == nullptr)
        return CString();
    return CString(pWnd->GetWidget()->property(kSectionProperty).toString().toUtf8().constData());
}

// TRUE means that a section was found and handed to the application.
BOOL AfxHelpForFocus()
{
    const CString section = AfxHelpSectionOfFocus();
    CWinApp* app = AfxGetApp();
    if (section.IsEmpty() || app == nullptr)
        return FALSE;
    app->ShowHelpSection(section);
    return TRUE;
}

CString AfxHelpSectionOfFocus()
{
    QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr)
        widget = QApplication::activeWindow();
    // The nearest section wins: a pane's own one hides that of its frame. The walk also passes
    // from a dialog to its parent window, so a dialog without a section uses its parent's.
    for (; widget != nullptr; widget = widget->parentWidget())
    {
        const QString section = widget->property(kSectionProperty).toString();
        if (!section.isEmpty())
            return CString(section.toUtf8().constData());
    }
    return CString();
}
