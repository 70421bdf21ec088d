/*
 * Shows a layout given as text as a two-column tree of row names and editors, and serves it to a
 * host through dispatch members and events. SetText parses the layout into m_pages and Rebuild
 * makes the tree from it; values then come in through SetItemValue and SetItemVariant, which store
 * them and call ShowValue. The way back is Commit, which copies an editor's value into its row
 * before it fires the event, so a host that asks from its handler gets the new value. Rows are
 * known by page and item index, and the editors' callbacks keep these indices rather than
 * pointers, since SetText replaces the rows. While m_updating is above zero, Commit does nothing.
 */
#include "outside/praxtel/PraxtelCtrl.h"

#include "framework/com/OleFont.h"
#include "framework/ui/CommonDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <functional>

// Hosts find the control, its interface and its events by these ids, so they must stay as they
// are. The class registration in PraxtelModule uses the first and the last of them too.
const GUID LIBID_PRAXTELLib = MakeGUID("{7B914A58-6271-11D2-86B8-0040055C08D9}");
const IID IID_DPraxtel = MakeGUID("{7B914A59-6271-11D2-86B8-0040055C08D9}");
const IID IID_DPraxtelEvents = MakeGUID("{7B914A5A-6271-11D2-86B8-0040055C08D9}");
const CLSID CLSID_Praxtel = MakeGUID("{7B914A5B-6271-11D2-86B8-0040055C08D9}");

IMPLEMENT_DYNAMIC(CPraxtelCtrl, COleControl)

BEGIN_MESSAGE_MAP(CPraxtelCtrl, COleControl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{

// A combo box that asks for its choices each time it opens.
class ChoicesComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Left empty for the rows whose choices are fixed (BoolComboBox, ColorComboBox); showPopup
    // then just opens the list.
    std::function<void()> beforePopup;
    // The callback runs before the base call, because the popup is laid out from the entries
    // present at that moment.
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// The rows' tree. Tab and Shift+Tab go from row to row, round from the last
// to the first, and never leave the grid for the windows around it.
class RowsTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // Answers true when it has moved the focus. Rebuild sets it to StepFocus.
    std::function<bool(bool)> step;

protected:
    // Qt passes a child's Tab up through its parents, so this is reached from an editor inside the
    // tree as well as from the tree itself. Only when no row can take the focus does Qt's own
    // order apply.
    bool focusNextPrevChild(bool next) override
    {
        if (step && step(next))
            return true;
        return QTreeWidget::focusNextPrevChild(next);
    }
};

// A Button, Link or Font row's button; the Delete key asks a Link row's
// removal. Its text is shown whole, or, when the column is too narrow for
// it, its beginning with an ellipsis at the end (the whole text is the tip).
class RowButton : public QPushButton
{
public:
    // Set on Link rows only; on the others it is empty and Delete goes the way of any other key.
    std::function<void()> remove;

    // The whole text is kept apart from the button's label, since the label may hold a shortened
    // form from which it could not be restored.
    void SetRowText(const QString& text)
    {
        m_text = text;
        setToolTip(text);
        ShowText();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete && remove)
        {
            remove();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // A new width changes how much of the text fits, so the label is made again from the whole
        // text: a column made wider shows again what was cut.
        QPushButton::resizeEvent(event);
        ShowText();
    }

private:
    // The room the style leaves for the label inside the button's frame.
    int Room()
    {
        // The style is asked with the button's current state and size, because the frame's width
        // differs from style to style.
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        return contents.width() - 2;
    }
    void ShowText()
    {
        // With 60 pixels of room, a text 50 wide is shown as it is, and one 90 wide is cut at its
        // right end until it fits together with its ellipsis.
        const int room = Room();
        const QFontMetrics metrics = fontMetrics();
        setText(metrics.horizontalAdvance(m_text) <= room ? m_text
                                                          : metrics.elidedText(m_text, Qt::ElideRight, room));
    }

    QString m_text;
};

// A row's text editor. A key it has no use for that may be a shortcut of the
// host (with Ctrl or Alt, or a function key) commits the edit first, so the
// host's command (Ctrl+S saving the project) finds the value typed.
class RowEdit : public QLineEdit
{
public:
    // MakeEditor sets it to a check that commits only a text that differs from the stored one, so
    // it may be called more than once for the same edit.
    std::function<void()> commit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The line edit goes first and leaves unaccepted what it has no use for. Ctrl+C is
        // accepted here and commits nothing; Ctrl+S or F5 comes back unaccepted and goes on to the
        // test below.
        QLineEdit::keyPressEvent(event);
        if (event->isAccepted() || !commit)
            return;
        const bool chord = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
        const bool function = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
        if (chord || function)
            commit();
    }
};

// A COLORREF has red in its lowest byte, while the name is written red first: 0x0000FF becomes
// "#ff0000".
QString ColorName(COLORREF color)
{
    return QColor(int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color))).name();
}

// The colours a ColorComboBox row offers besides its own.
const COLORREF kPalette[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                             0xFF00FF, 0xFFFF00, 0x808080, 0xC0C0C0, 0x000080, 0x008000};

// The 16-bit kinds go through USHORT so that no sign is carried into the upper bytes: an iVal of
// -1 gives 0xFFFF, not 0xFFFFFFFF. A value of another type leaves the caller's colour as it was.
COLORREF ColorOf(const VARIANT& value, COLORREF fallback)
{
    switch (value.vt)
    {
    case VT_I2:
    case VT_UI2: return COLORREF(USHORT(value.iVal));
    case VT_I4:
    case VT_UI4: return COLORREF(value.lVal);
    default: return fallback;
    }
}

// A font's description through its IFont getters, as a record.
bool FontRecord(const VARIANT& value, LOGFONT& font)
{
    // On each failing path `font` is left untouched, so a caller that passes a zeroed record still
    // has a zeroed record afterwards.
    if (value.vt != VT_DISPATCH || value.pdispVal == nullptr)
        return false;
    IFont* ifont = nullptr;
    if (FAILED(value.pdispVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&ifont))) || ifont == nullptr)
        return false;
    std::string name;
    CY size;
    // The regular weight stands unless the getter writes another.
    SHORT weight = 400;
    BOOL italic = FALSE;
    ifont->get_Name(&name);
    ifont->get_Size(&size);
    ifont->get_Weight(&weight);
    ifont->get_Italic(&italic);
    // Gives back the reference that QueryInterface took; the getters above must all have run by
    // then.
    ifont->Release();
    font = LOGFONT{};
    // At most LF_FACESIZE - 1 bytes are copied into a record zeroed just before, so a longer name
    // is cut and still ends with a null.
    std::strncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    // A CY counts ten-thousandths: a size of 12 is held as 120000, and 120000 / 7500 gives 16,
    // stored as -16. A negative lfHeight means the height of the characters rather than of the
    // cell. The Font row's click handler reverses this sum.
    font.lfHeight = LONG(-(size.int64 / 7500));
    font.lfWeight = weight;
    font.lfItalic = BYTE(italic != 0);
    return true;
}

} // namespace

// Built on the first call and shared by all controls, so the entries name member functions and
// hold nothing of one control. The ids and names are what hosts call by: a changed one breaks
// them.
const AFX_DISPMAP& CPraxtelCtrl::DispatchMapTable()
{
    static const AFX_DISPMAP map = [] {
        // This member and GetItemValue write a result back into an argument, so they are described
        // by hand and given handlers of their own instead of going through Method.
        DispMemberInfo currentItem{36, "GetCurrentItem", DispKind::Method, VT_I2, {{"pPage", VT_BYREF | VT_I2}}, ""};
        DispMemberInfo itemValue{29,
                                 "GetItemValue",
                                 DispKind::Method,
                                 VT_BOOL,
                                 {{"nPage", VT_I2}, {"nItem", VT_I2}, {"pValue", VT_BYREF | VT_BSTR}},
                                 ""};
        return DispatchMap<CPraxtelCtrl>(IID_DPraxtel, "_DPraxtel", "Dispatch interface for Praxtel Control",
                                         TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE)
            .Property(1, "Text", VT_BSTR, &CPraxtelCtrl::GetText, &CPraxtelCtrl::SetText)
            .Property(5, "Property5", VT_BOOL, &CPraxtelCtrl::GetProperty5, &CPraxtelCtrl::SetProperty5)
            .Property(7, "Property7", VT_BOOL, &CPraxtelCtrl::GetProperty7, &CPraxtelCtrl::SetProperty7)
            .Property(10, "Property10", VT_I4, &CPraxtelCtrl::GetProperty10, &CPraxtelCtrl::SetProperty10)
            .Property(11, "Property11", VT_BOOL, &CPraxtelCtrl::GetProperty11, &CPraxtelCtrl::SetProperty11)
            .Property(-501, "BackColor", VT_I4, &CPraxtelCtrl::GetBackColor, &CPraxtelCtrl::SetBackColor)
            .Method(27, "GetCurrentPage", &CPraxtelCtrl::GetCurrentPage)
            .Member(itemValue,
                    [](CCmdTarget* p, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        // The text is gathered in a local and stored only through an argument that
                        // is a reference. For a row that does not exist the stored text is empty
                        // and the result is false.
                        std::string text;
                        const BOOL found = static_cast<CPraxtelCtrl*>(p)->GetItemValue(
                            VariantDeref(args[0]).iVal, VariantDeref(args[1]).iVal, &text);
                        if (args[2].IsByRef())
                            VariantStoreByRef(args[2], VARIANT(text));
                        result = VARIANT::Bool(found != 0);
                        return S_OK;
                    })
            .Method(30, "SetItemValue", &CPraxtelCtrl::SetItemValue, {"nPage", "nItem", "strValue"}, VT_BOOL)
            .Method(31, "GetItemCount", &CPraxtelCtrl::GetItemCount, {"nPage"})
            .Member(currentItem,
                    [](CCmdTarget* p, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        // The incoming page has no effect on the answer: GetCurrentItem overwrites
                        // it with the current page. A call without the argument is accepted and
                        // gets the item alone.
                        SHORT page = args.empty() ? 0 : VariantDeref(args[0]).iVal;
                        result = VARIANT(static_cast<CPraxtelCtrl*>(p)->GetCurrentItem(&page));
                        if (!args.empty() && args[0].IsByRef())
                            VariantStoreByRef(args[0], VARIANT(page));
                        return S_OK;
                    })
            .Method(37, "SelectItem", &CPraxtelCtrl::SelectItem, {"nPage", "nItem"}, VT_BOOL)
            .Method(43, "GetItemVariant", &CPraxtelCtrl::GetItemVariant, {"nPage", "nItem", "nWhich"})
            .Method(45, "SetItemVariant", &CPraxtelCtrl::SetItemVariant, {"nPage", "nItem", "vValue", "nWhich"})
            .Build();
    }();
    return map;
}

// Describes the control to hosts. The main interface is taken from DispatchMapTable, so the
// library and the dispatch map cannot disagree about the members.
const TypeLibInfo& CPraxtelCtrl::TypeLibrary()
{
    static const TypeLibInfo lib = [] {
        TypeLibInfo l;
        l.libid = LIBID_PRAXTELLib;
        l.name = "PRAXTELLib";
        l.major = 1;
        l.minor = 0;
        l.help = "Praxtel ActiveX Control module";
        l.flags = LIBFLAG_FCONTROL;
        l.interfaces.push_back(DispatchMapTable().info);
        DispInterfaceInfo events;
        events.iid = IID_DPraxtelEvents;
        events.name = "_DPraxtelEvents";
        events.help = "Event interface for Praxtel Control";
        events.flags = TYPEFLAG_FDISPATCHABLE;
        // The parameter lists of these events must match, in number and order, the values that
        // Commit and MakeEditor pass to FireEvent.
        events.members.push_back({eventidItemChanged, "ItemChanged", DispKind::Method, VT_EMPTY,
                                  {{"nPage", VT_I2}, {"nItem", VT_I2}, {"bFlag", VT_BOOL}}, ""});
        events.members.push_back({eventidItemCommitted, "ItemCommitted", DispKind::Method, VT_EMPTY,
                                  {{"nPage", VT_I2}, {"nItem", VT_I2}}, ""});
        events.members.push_back({eventidItemChoices, "ItemChoices", DispKind::Method, VT_EMPTY,
                                  {{"nPage", VT_I2}, {"nItem", VT_I2}, {"pChoices", VT_BYREF | VT_BSTR}}, ""});
        events.members.push_back({eventidItemAction, "ItemAction", DispKind::Method, VT_EMPTY,
                                  {{"nPage", VT_I2}, {"nItem", VT_I2}}, ""});
        l.interfaces.push_back(events);
        l.coclasses.push_back({CLSID_Praxtel, "Praxtel", "Praxtel Control", TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               IID_DPraxtel, IID_DPraxtelEvents});
        return l;
    }();
    return lib;
}

// The lock is a member, so it is held on the module for as long as the control lives.
CPraxtelCtrl::CPraxtelCtrl() : m_lock(std::make_unique<CComModuleLock>(PraxtelModule()))
{
    SetInitialSize(300, 400);
}

CPraxtelCtrl::~CPraxtelCtrl() = default;

REFIID CPraxtelCtrl::GetEventInterfaceId() const
{
    return IID_DPraxtelEvents;
}

int CPraxtelCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Rebuild returns early while there is no widget. A layout set before the window was created
    // waits in m_pages and gets its tree here.
    Rebuild();
    return 0;
}

void CPraxtelCtrl::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    Layout();
}

void CPraxtelCtrl::Layout()
{
    // No tree exists before the first Rebuild that finds a widget. Rebuild calls Layout itself, so
    // a size missed here is made up for.
    if (m_tree == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_tree->setGeometry(0, 0, client.Width(), client.Height());
    // The two columns always fit the width: the names take what they need
    // but leave the editors a share, so that nothing scrolls sideways (an
    // editor taking the focus would otherwise pull the names out of sight).
    // From the control's own width: the viewport of a tree not shown yet
    // still has its default size. A scroll bar's room is left either way.
    const int scrollBar = m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
    // Held at zero or above, since a very narrow control would otherwise give a negative width.
    const int width = std::max(0, client.Width() - 2 * m_tree->frameWidth() - scrollBar);
    // The editors get two fifths, but at least 80 pixels unless that is more than half. A width of
    // 300 gives 120, one of 180 gives 80 (two fifths would be 72), and one of 100 gives 50.
    const int editors = std::max(width * 2 / 5, std::min(width / 2, 80));
    // Measured from the names themselves: the view's own hint counts only
    // rows laid out, none while the grid is hidden behind another page.
    const QFontMetrics metrics(m_tree->font());
    int longest = 0;
    for (const std::vector<Item>& rows : m_pages)
        for (const Item& row : rows)
            longest = std::max(longest, metrics.horizontalAdvance(QString::fromStdString(row.row.name)));
    const int margin = m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1;
    // Two steps of indentation are counted, as a row lies one level below its page and the root is
    // decorated too, and the text margin on both sides.
    const int wanted = 2 * m_tree->indentation() + longest + 2 * margin;
    // At a width of 300 with 120 for the editors, names that want 250 get 180, while names that
    // want 100 get just that and leave 200 to the editors.
    const int names = std::max(0, std::min(wanted, width - editors));
    m_tree->header()->resizeSection(0, names);
    // The editors' column too: a hidden header does not stretch its last
    // section to a viewport that changed, and would keep its default width.
    m_tree->header()->resizeSection(1, width - names);
    // The bar is switched off, but the view can still be moved sideways by code, for instance when
    // it scrolls to a row; this brings the names back.
    m_tree->horizontalScrollBar()->setValue(0);
}

// The colour is kept even without a tree. Rebuild calls this again with the kept colour, because a
// new tree starts without a style sheet.
void CPraxtelCtrl::SetBackColor(LONG color)
{
    m_backColor = COLORREF(color);
    if (m_tree != nullptr)
        m_tree->setStyleSheet(QString("QTreeWidget { background: %1; }").arg(ColorName(m_backColor)));
}

// Replaces all rows. Only their descriptions come from the text: the text, colour and font values
// of the old rows are gone, and the host has to set them again. Pointers got from Find before this
// call are no longer valid.
void CPraxtelCtrl::SetText(LPCTSTR text)
{
    // The row whose editor has the keyboard keeps it through the rebuild, so
    // that typing after an edit ended goes on in that row.
    QWidget* focus = QApplication::focusWidget();
    bool inEditor = false;
    for (std::size_t p = 0; focus != nullptr && p < m_pages.size() && !inEditor; ++p)
        for (const Item& item : m_pages[p])
            if (item.editor != nullptr && (item.editor == focus || item.editor->isAncestorOf(focus)))
            {
                // The row is remembered by its page's name and its own, not by index, since the
                // new layout may have it in another place.
                m_focusPage = m_pageNames[p];
                m_focusRow = item.row.name;
                inEditor = true;
                break;
            }
    // Focus in the grid but outside the editors means no row is being edited, so the remembered
    // one is forgotten. With focus elsewhere it is kept, and a later SetText can still find it.
    if (!inEditor && focus != nullptr && m_tree != nullptr && (focus == m_tree || m_tree->isAncestorOf(focus)))
        m_focusRow.clear();
    m_text = text != nullptr ? text : "";
    const std::vector<PraxtelPage> pages = ParsePraxtelLayout(m_text);
    m_pageNames.clear();
    m_pages.clear();
    for (const PraxtelPage& page : pages)
    {
        m_pageNames.push_back(page.name);
        std::vector<Item> items(page.rows.size());
        for (std::size_t i = 0; i < page.rows.size(); ++i)
            items[i].row = page.rows[i];
        m_pages.push_back(std::move(items));
    }
    // The old indices may lie outside the new layout, so the selection starts again at the first
    // row.
    m_currentPage = 0;
    m_currentItem = 0;
    Rebuild();
    // The pointer still names an editor of the replaced tree, so it is cleared before the search.
    // With names that occur twice, the first enabled match wins; with none, it stays null and
    // OnSetFocus turns to the tree.
    m_focusEditor = nullptr;
    for (std::size_t p = 0; !m_focusRow.empty() && p < m_pages.size() && m_focusEditor == nullptr; ++p)
        if (m_pageNames[p] == m_focusPage)
            for (Item& item : m_pages[p])
                if (item.row.name == m_focusRow && item.editor != nullptr && item.editor->isEnabled())
                {
                    m_focusEditor = item.editor;
                    break;
                }
    // The keyboard is taken only if an editor of this grid had it before. Otherwise the editor
    // found waits in m_focusEditor for OnSetFocus.
    if (inEditor && m_focusEditor != nullptr)
        m_focusEditor->setFocus(Qt::OtherFocusReason);
}

void CPraxtelCtrl::OnSetFocus(CWnd* pOldWnd)
{
    COleControl::OnSetFocus(pOldWnd);
    // An editor of a grid about to be shown takes the keyboard once it shows.
    if (m_focusEditor != nullptr && m_focusEditor->isEnabled())
        m_focusEditor->setFocus(Qt::OtherFocusReason);
    else if (m_tree != nullptr)
        m_tree->setFocus(Qt::OtherFocusReason);
}

// Moves the focus to the next or previous reachable editor and wraps round at the ends. It answers
// false only when there is none, and RowsTree then leaves the key to Qt.
bool CPraxtelCtrl::StepFocus(bool next)
{
    // The editors a user can reach: enabled, on a page that is open.
    std::vector<Item*> rows;
    for (std::vector<Item>& page : m_pages)
        for (Item& item : page)
            if (item.editor != nullptr && item.editor->isEnabled() && item.treeItem != nullptr &&
                item.treeItem->parent() != nullptr && item.treeItem->parent()->isExpanded())
                rows.push_back(&item);
    if (rows.empty())
        return false;
    QWidget* focus = QApplication::focusWidget();
    const int count = int(rows.size());
    // Stays -1 when the focus is in none of these editors. The search also looks at ancestors,
    // since an editable combo box has its focus in the line edit inside it.
    int at = -1;
    for (int i = 0; i < count && at < 0 && focus != nullptr; ++i)
        if (rows[std::size_t(i)]->editor == focus || rows[std::size_t(i)]->editor->isAncestorOf(focus))
            at = i;
    // Going back adds count - 1 instead of subtracting 1, so the remainder never sees a negative
    // number. With 5 rows, back from 0 gives (0 + 4) % 5 = 4 and on from 4 gives 5 % 5 = 0. From
    // outside, Tab enters at 0 and Shift+Tab at 4.
    const int to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    Item& target = *rows[std::size_t(to)];
    // The tree's signals are left on, because the handler connected in Rebuild records this row as
    // the current one.
    m_tree->setCurrentItem(target.treeItem);
    m_tree->scrollToItem(target.treeItem);
    // Done last: the editor that loses the focus may commit its text, and a host that answers the
    // event with SetText replaces the rows that `target` refers to.
    target.editor->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Null for an index out of range on either side, so callers can pass on a host's numbers
// unchecked. The pointer holds only until SetText replaces m_pages.
CPraxtelCtrl::Item* CPraxtelCtrl::Find(SHORT page, SHORT item)
{
    if (page < 0 || page >= SHORT(m_pages.size()) || item < 0 || item >= SHORT(m_pages[std::size_t(page)].size()))
        return nullptr;
    return &m_pages[std::size_t(page)][std::size_t(item)];
}

// Makes a new tree and new editors from m_pages, overwriting the tree and editor pointers kept in
// each Item. The values held in the rows are not changed, only shown again.
void CPraxtelCtrl::Rebuild()
{
    QWidget* parent = GetWidget();
    if (parent == nullptr)
        return;
    // The old tree may be inside one of its editors' signals: it goes later.
    if (m_tree != nullptr)
    {
        m_tree->hide();
        m_tree->deleteLater();
    }
    auto* tree = new RowsTree(parent);
    tree->step = [this](bool next) { return StepFocus(next); };
    m_tree = tree;
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the header's own minimum would keep the names' column wider than Layout asks
    // for in a narrow control.
    m_tree->header()->setMinimumSectionSize(0);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_tree->header()->setStretchLastSection(true);
    // Filling the editors must not count as the user's edits. It is a counter rather than a flag
    // because ShowValue raises and lowers it again inside this loop.
    ++m_updating;
    for (std::size_t p = 0; p < m_pages.size(); ++p)
    {
        auto* pageItem = new QTreeWidgetItem(m_tree, QStringList{QString::fromStdString(m_pageNames[p])});
        pageItem->setFirstColumnSpanned(true);
        for (std::size_t i = 0; i < m_pages[p].size(); ++i)
        {
            Item& item = m_pages[p][i];
            item.treeItem = new QTreeWidgetItem(pageItem, QStringList{QString::fromStdString(item.row.name)});
            // A narrow pane cuts long names: the pointer on one shows it whole.
            item.treeItem->setToolTip(0, QString::fromStdString(item.row.name));
            item.editor = MakeEditor(int(p), int(i));
            if (item.editor != nullptr)
            {
                // The tree takes ownership of the editor here, so the editors go when their tree
                // is deleted.
                m_tree->setItemWidget(item.treeItem, 1, item.editor);
                // Only "Grayed" disables an editor, which also takes it out of StepFocus. A
                // "Black" row stays enabled, and MakeEditor makes its text editor read-only.
                item.editor->setEnabled(item.row.state != "Grayed");
                ShowValue(item);
            }
        }
        pageItem->setExpanded(true);
    }
    --m_updating;
    // Connected after the rows are in place, so filling the tree does not move the selection. A
    // page's heading matches no row and leaves the current indices as they were.
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        for (std::size_t p = 0; p < m_pages.size(); ++p)
            for (std::size_t i = 0; i < m_pages[p].size(); ++i)
                if (m_pages[p][i].treeItem == current)
                {
                    m_currentPage = int(p);
                    m_currentItem = int(i);
                }
    });
    SetBackColor(LONG(m_backColor));
    Layout();
    m_tree->show();
}

// Chooses the editor by the row's kind; a kind not named below gets a plain text editor. The
// result is null for a separator row, so users of Item::editor must test it. The button has no
// parent until Rebuild puts it into the tree.
QWidget* CPraxtelCtrl::MakeEditor(int page, int item)
{
    Item& entry = m_pages[std::size_t(page)][std::size_t(item)];
    const std::string& kind = entry.row.kind;
    if (entry.row.name.empty() && entry.row.state == "Grayed")
        return nullptr; // a separator row
    if (kind == "Button" || kind == "Link")
    {
        // A click opens or follows the row (its change callback); removing a
        // listed element is a gesture of its own on a Link row: the Delete
        // key or the context item "Remove".
        auto* button = new RowButton;
        QObject::connect(button, &QPushButton::clicked, [this, page, item] {
            // Set before the event, so that a host which calls GetCurrentItem from its handler is
            // told this row. The other callbacks that set these indices keep the same order.
            m_currentPage = page;
            m_currentItem = item;
            FireEvent(eventidItemCommitted, {VARIANT(SHORT(page)), VARIANT(SHORT(item))});
        });
        if (kind == "Link")
        {
            // The Delete key and the context item share this one callback, so both fire the same
            // event.
            button->remove = [this, page, item] {
                m_currentPage = page;
                m_currentItem = item;
                FireEvent(eventidItemAction, {VARIANT(SHORT(page)), VARIANT(SHORT(item))});
            };
            auto* removal = new QAction("Remove", button);
            // The action is a child of the button and goes with it, so the pointer captured here
            // is valid whenever the action is triggered.
            QObject::connect(removal, &QAction::triggered, [button] { button->remove(); });
            button->addAction(removal);
            button->setContextMenuPolicy(Qt::ActionsContextMenu);
        }
        return button;
    }
    if (kind == "Font")
    {
        auto* button = new RowButton;
        QObject::connect(button, &QPushButton::clicked, [this, page, item] {
            // Looked up at the click, not when the button was made, as the row's place in memory
            // is not fixed.
            Item* entry = Find(SHORT(page), SHORT(item));
            if (entry == nullptr)
                return;
            LOGFONT initial{};
            // The answer is not needed: for a row without a font the zeroed record stays and the
            // dialog starts from it.
            FontRecord(entry->value, initial);
            CFontDialog dialog(&initial, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
            if (dialog.DoModal() != IDOK)
                return;
            LOGFONT chosen{};
            dialog.GetCurrentFont(&chosen);
            // One byte longer than the name field and zeroed, so the name ends with a null even
            // when it fills the whole field.
            char face[LF_FACESIZE + 1] = {};
            std::memcpy(face, chosen.lfFaceName, LF_FACESIZE);
            FONTDESC desc;
            desc.lpstrName = face;
            // The reverse of FontRecord: a height of -16 gives 16 * 7500 = 120000, a size of 12.
            // The sign is dropped first, and the product is made in 64 bits.
            desc.cySize.int64 = LONGLONG(chosen.lfHeight < 0 ? -chosen.lfHeight : chosen.lfHeight) * 7500;
            desc.sWeight = SHORT(chosen.lfWeight);
            desc.sCharset = SHORT(chosen.lfCharSet);
            desc.fItalic = chosen.lfItalic;
            desc.fUnderline = chosen.lfUnderline;
            desc.fStrikethrough = chosen.lfStrikeOut;
            IDispatch* font = nullptr;
            if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font))))
                return;
            entry->value = VARIANT(font, false);
            // A font object does not carry a colour, so it is kept beside the font; the host reads
            // it through GetItemVariant with nWhich 1.
            entry->fontColor = dialog.GetColor();
            ShowValue(*entry);
            FireEvent(eventidItemCommitted, {VARIANT(SHORT(page)), VARIANT(SHORT(item))});
        });
        return button;
    }
    if (kind == "BoolComboBox" || kind == "ComboBox" || kind == "DataComboBox" || kind == "ColorComboBox")
    {
        auto* combo = new ChoicesComboBox;
        if (kind == "BoolComboBox")
            combo->addItems({"True", "False"});
        if (kind == "DataComboBox")
            combo->setEditable(true);
        if (kind == "ComboBox" || kind == "DataComboBox")
        {
            // The host gives the choices, "\"-separated, when the list opens.
            combo->beforePopup = [this, combo, page, item] {
                // The host's handler writes into this local through the reference, so the list has
                // to be complete when FireEvent returns.
                std::string choices;
                FireEvent(eventidItemChoices,
                          {VARIANT(SHORT(page)), VARIANT(SHORT(item)), VARIANT::ByRef(VT_BSTR, &choices)});
                // Read after the event, so that a value the host sets on this row from its handler
                // is the one put back below.
                const QString current = combo->currentText();
                combo->blockSignals(true);
                combo->clear();
                // Splitting an empty string would give one empty choice, so an empty answer leaves
                // the list empty. "A\B" gives the two choices A and B.
                if (!choices.empty())
                    combo->addItems(QString::fromStdString(choices).split('\\'));
                // A text the host no longer offers is not found, and the index -1 shows nothing
                // selected in a fixed list. The row's stored text stays as it was until something
                // is committed.
                combo->setCurrentIndex(combo->findText(current));
                if (combo->isEditable())
                    combo->setEditText(current);
                combo->blockSignals(false);
            };
        }
        // A choice picked from the list is a changed value (event 5, flag TRUE).
        QObject::connect(combo, &QComboBox::activated, [this, page, item](int) { Commit(page, item, true); });
        // Typed text has no list entry that could be activated, so it is committed when the edit
        // ends, by Enter or by loss of focus, and fires ItemCommitted rather than ItemChanged.
        if (combo->isEditable() && combo->lineEdit() != nullptr)
            QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, [this, page, item] { Commit(page, item); });
        return combo;
    }
    auto* edit = new RowEdit;
    // Read-only rather than disabled: the text can still be reached with Tab and copied.
    edit->setReadOnly(entry.row.state == "Black");
    // Typing changes the value without committing it (event 5, flag FALSE).
    QObject::connect(edit, &QLineEdit::textEdited, [this, page, item](const QString&) {
        // The stored text is still the old one at this point, so GetItemValue called from the
        // handler does not give what has been typed so far. ShowValue does not lead here, as
        // setText does not emit textEdited.
        FireEvent(eventidItemChanged, {VARIANT(SHORT(page)), VARIANT(SHORT(item)), VARIANT::Bool(false)});
    });
    // One edit can end more than once, for instance with Ctrl+S and then by loss of focus. After
    // the first commit the texts are equal, and the second call fires nothing.
    edit->commit = [this, edit, page, item] {
        Item* entry = Find(SHORT(page), SHORT(item));
        if (entry != nullptr && edit->text().toStdString() != entry->text)
            Commit(page, item);
    };
    QObject::connect(edit, &QLineEdit::editingFinished, [edit] { edit->commit(); });
    return edit;
}

// Copies a row's stored value into its editor and never the other way. It fires no event to the
// host, so the setters can call it freely.
void CPraxtelCtrl::ShowValue(Item& item)
{
    if (item.editor == nullptr)
        return;
    ++m_updating;
    const QString text = QString::fromStdString(item.text);
    const std::string& kind = item.row.kind;
    if (auto* edit = qobject_cast<QLineEdit*>(item.editor))
        edit->setText(text);
    else if (kind == "ColorComboBox")
    {
        // The row's own colour comes first and is left out of the palette behind it, so it appears
        // once: 0x0000FF gives 12 entries, a colour outside the palette 13. Commit reads the
        // colour back from the entry's data; the name is for display only.
        auto* combo = static_cast<QComboBox*>(item.editor);
        combo->blockSignals(true);
        combo->clear();
        combo->addItem(ColorName(item.color), QVariant::fromValue(uint(item.color)));
        for (COLORREF color : kPalette)
            if (color != item.color)
                combo->addItem(ColorName(color), QVariant::fromValue(uint(color)));
        combo->setCurrentIndex(0);
        combo->blockSignals(false);
    }
    else if (auto* combo = qobject_cast<QComboBox*>(item.editor))
    {
        combo->blockSignals(true);
        int index = combo->findText(text);
        // The search is exact and minds case, so "true" is not found in a BoolComboBox. Such a
        // text, or an empty one, is added behind "True" and "False" and selected.
        if (index < 0 && !combo->isEditable())
        {
            // Until the list opens a ComboBox row holds its current text alone.
            if (kind == "ComboBox")
                combo->clear();
            combo->addItem(text);
            index = combo->count() - 1;
        }
        // For an editable box the index may be -1, which clears its text; that is why the text is
        // set after the index.
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(text);
        combo->blockSignals(false);
    }
    else if (auto* button = dynamic_cast<RowButton*>(item.editor))
    {
        // Font rows show the face and the pixel height with its sign turned, as in "Arial, 16" for
        // -16, or nothing without a font. Other buttons show "..." for an empty text, so that
        // there is something to click.
        LOGFONT font{};
        if (kind == "Font")
            button->SetRowText(FontRecord(item.value, font)
                                   ? QString("%1, %2").arg(QString::fromLatin1(font.lfFaceName)).arg(-font.lfHeight)
                                   : QString());
        else
            button->SetRowText(text.isEmpty() ? QString("...") : text);
    }
    --m_updating;
}

// Takes the editor's value into the row, makes the row current and then tells the host. `picked`
// chooses the event: ItemChanged with TRUE for a list choice, ItemCommitted for an edit that
// ended.
void CPraxtelCtrl::Commit(int page, int item, bool picked)
{
    Item* entry = Find(SHORT(page), SHORT(item));
    // Stops signals that come while Rebuild or ShowValue fills an editor, which would otherwise go
    // to the host as edits. An index outside the present layout is dropped as well.
    if (entry == nullptr || m_updating != 0)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(entry->editor))
        entry->text = edit->text().toStdString();
    else if (auto* combo = qobject_cast<QComboBox*>(entry->editor))
    {
        if (entry->row.kind == "ColorComboBox")
            entry->color = COLORREF(combo->currentData().toUInt());
        else
            entry->text = combo->currentText().toStdString();
    }
    // `entry` is not used from here on, since the host may call SetText from its handler and
    // replace the rows.
    m_currentPage = page;
    m_currentItem = item;
    if (picked)
        FireEvent(eventidItemChanged, {VARIANT(SHORT(page)), VARIANT(SHORT(item)), VARIANT::Bool(true)});
    else
        FireEvent(eventidItemCommitted, {VARIANT(SHORT(page)), VARIANT(SHORT(item))});
}

SHORT CPraxtelCtrl::GetCurrentPage()
{
    return SHORT(m_currentPage);
}

// A page that does not exist counts as empty, so a host's loop over its items simply does not run.
SHORT CPraxtelCtrl::GetItemCount(SHORT page)
{
    return page >= 0 && page < SHORT(m_pages.size()) ? SHORT(m_pages[std::size_t(page)].size()) : 0;
}

// With no row selected yet, or no rows at all, both numbers are 0; the answer alone does not show
// that a row exists.
SHORT CPraxtelCtrl::GetCurrentItem(SHORT* page)
{
    if (page != nullptr)
        *page = SHORT(m_currentPage);
    return SHORT(m_currentItem);
}

// Makes a row current without firing an event to the host or asking for the keyboard focus. It
// works before a tree exists too: the indices are then all that is set.
BOOL CPraxtelCtrl::SelectItem(SHORT page, SHORT item)
{
    Item* entry = Find(page, item);
    if (entry == nullptr)
        return FALSE;
    m_currentPage = page;
    m_currentItem = item;
    if (m_tree != nullptr && entry->treeItem != nullptr)
    {
        // The tree's handler would only search all rows to set the two indices that are set
        // already.
        m_tree->blockSignals(true);
        m_tree->setCurrentItem(entry->treeItem);
        m_tree->blockSignals(false);
    }
    return TRUE;
}

// Gives the stored text, not one still being typed. Colours and fonts are not held in it; for
// those rows GetItemVariant has the value.
BOOL CPraxtelCtrl::GetItemValue(SHORT page, SHORT item, std::string* text)
{
    Item* entry = Find(page, item);
    if (entry == nullptr)
        return FALSE;
    if (text != nullptr)
        *text = entry->text;
    return TRUE;
}

// Stores and shows the text without firing an event. A null text counts as empty. On a
// ColorComboBox or Font row the text is kept, but the editor goes on showing the colour or font.
BOOL CPraxtelCtrl::SetItemValue(SHORT page, SHORT item, LPCTSTR text)
{
    Item* entry = Find(page, item);
    if (entry == nullptr)
        return FALSE;
    entry->text = text != nullptr ? text : "";
    ShowValue(*entry);
    return TRUE;
}

VARIANT CPraxtelCtrl::GetItemVariant(SHORT page, SHORT item, LONG which)
{
    Item* entry = Find(page, item);
    if (entry == nullptr)
        return VARIANT();
    // Tested before the row's kind, so 1 gives the font colour for a row of any kind; each other
    // number gives the row's main value.
    if (which == 1)
        return VARIANT(LONG(entry->fontColor), VT_UI4);
    if (entry->row.kind == "ColorComboBox")
        return VARIANT(LONG(entry->color), VT_UI4);
    if (entry->row.kind == "Font")
        return entry->value;
    // The remaining kinds, buttons included, answer with their text.
    return VARIANT(entry->text);
}

void CPraxtelCtrl::SetItemVariant(SHORT page, SHORT item, VARIANT value, SHORT which)
{
    Item* entry = Find(page, item);
    if (entry == nullptr)
        return;
    // A host may pass the value by reference, and the type tests below look for the plain types.
    const VARIANT v = VariantDeref(value);
    // A value of the wrong type is treated by kind: colours and texts keep what they had, while a
    // Font row loses its font. The editor is refreshed in each case.
    if (which == 1)
        entry->fontColor = ColorOf(v, entry->fontColor);
    else if (entry->row.kind == "ColorComboBox")
        entry->color = ColorOf(v, entry->color);
    else if (entry->row.kind == "Font")
        entry->value = v.vt == VT_DISPATCH ? v : VARIANT();
    else if (v.vt == VT_BSTR)
        entry->text = v.bstrVal;
    ShowValue(*entry);
}
