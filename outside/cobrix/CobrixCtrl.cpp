/*
 * Implements an ActiveX text editor control: a dispatch table routes numbered calls to methods
 * that drive one child editor widget. The editor exists only from OnCreate on, so the methods that
 * use it test it first and otherwise do nothing or answer zero, false or empty text. Loading a
 * file sets or clears the failure text, which then decides whether editing is allowed, whether the
 * notice above the editor shows and whether lines can be asked for. Find and Replace both leave
 * their search text for FindNext.
 */
#include "outside/cobrix/CobrixCtrl.h"

#include "framework/core/ReadToEnd.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CommonDialogs.h"
#include "outside/cobrix/CobrixEditor.h"

#include <Qsci/qsciprinter.h>

#include <QLabel>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

const GUID LIBID_COBRIXLib = MakeGUID("{C9460280-3EED-11D0-A647-00A0C91EF7B9}");
const IID IID_DCobrix = MakeGUID("{C9460281-3EED-11D0-A647-00A0C91EF7B9}");
const IID IID_DCobrixEvents = MakeGUID("{C9460282-3EED-11D0-A647-00A0C91EF7B9}");
const CLSID CLSID_Cobrix = MakeGUID("{C9460283-3EED-11D0-A647-00A0C91EF7B9}");

IMPLEMENT_DYNAMIC(CCobrixCtrl, COleControl)

BEGIN_MESSAGE_MAP(CCobrixCtrl, COleControl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{

constexpr UINT IDD_COBRIX_FIND = 100;
constexpr UINT IDD_COBRIX_REPLACE = 101;
constexpr UINT IDC_COBRIX_WHAT = 1001;
constexpr UINT IDC_COBRIX_WITH = 1002;

// Both dialog templates are built once, on first use, from shared items: label, search box and
// Cancel are the same in each, and Replace adds a second row. The boxes start at 60 and are 130
// wide, so they end at 190, short of the buttons at 200.
CResourceModule& CobrixResources()
{
    static CResourceModule module = [] {
        CResourceModule m("Cobrix");
        DialogItemResource label{"STATIC", "Find what:", 0xFFFF, 7, 9, 50, 8, WS_CHILD | WS_VISIBLE, 0};
        DialogItemResource what{"EDIT", "", IDC_COBRIX_WHAT, 60, 7, 130, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0};
        DialogItemResource cancel{"BUTTON", "Cancel", IDCANCEL, 200, 24, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0};
        m.AddDialog({IDD_COBRIX_FIND, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 257, 45, "Find", "MS Sans Serif", 8,
                     {label, what,
                      {"BUTTON", "Find Next", IDOK, 200, 7, 50, 14,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                      cancel}});
        DialogItemResource withLabel{"STATIC", "Replace with:", 0xFFFF, 7, 27, 50, 8, WS_CHILD | WS_VISIBLE, 0};
        DialogItemResource with{"EDIT", "", IDC_COBRIX_WITH, 60, 25, 130, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0};
        m.AddDialog({IDD_COBRIX_REPLACE, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 257, 45, "Replace",
                     "MS Sans Serif", 8,
                     {label, what, withLabel, with,
                      {"BUTTON", "Replace &All", IDOK, 200, 7, 50, 14,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                      cancel}});
        return m;
    }();
    return module;
}

// The find and replace questions: the texts are read when the user confirms.
class CCobrixFindDlg : public CDialog
{
public:
    CCobrixFindDlg(UINT nID, CString what) : CDialog(nID), m_what(std::move(what)) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_COBRIX_WHAT, m_what.GetString());
        return TRUE;
    }
    void OnOK() override
    {
        // Fetched before the base OnOK ends the dialog; the callers read the members once DoModal
        // has returned.
        GetDlgItemText(IDC_COBRIX_WHAT, m_what);
        // Only the Replace template has this box; in Find the lookup gives null and m_with stays
        // empty.
        if (GetDlgItem(IDC_COBRIX_WITH)) GetDlgItemText(IDC_COBRIX_WITH, m_with);
        CDialog::OnOK();
    }
    CString m_what;
    CString m_with;
};

// The whole file; false with the system's reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& why)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const bool read = AfxReadToEnd(fd, bytes);
    if (!read) {
        // The reason is taken before close, which may overwrite errno.
        why = std::strerror(errno);
        // Drops a partial read, so half a file is never handed on as the whole.
        bytes.clear();
    }
    ::close(fd);
    return read;
}

} // namespace

// Built once and used twice: it maps calls to members, and TypeLibrary publishes its interface
// description, so the two agree. Compiled clients bind to the numbers 1 to 28; renumbering would
// send their calls to other members.
const AFX_DISPMAP& CCobrixCtrl::DispatchMapTable()
{
    static const AFX_DISPMAP map = [] {
        using C = CCobrixCtrl;
        return DispatchMap<C>(IID_DCobrix, "_DCobrix", "Dispatch interface for Cobrix Control",
                              TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE)
            .Property(1, "Property1", VT_BOOL, &C::GetFlag1, &C::SetFlag1)
            .Property(2, "Property2", VT_BOOL, &C::GetFlag2, &C::SetFlag2)
            .Property(3, "Property3", VT_BOOL, &C::GetFlag3, &C::SetFlag3)
            .Property(4, "Property4", VT_BOOL, &C::GetFlag4, &C::SetFlag4)
            .Property(5, "Property5", VT_BOOL, &C::GetFlag5, &C::SetFlag5)
            .Property(6, "ReadOnly", VT_BOOL, &C::GetReadOnly, &C::SetReadOnly)
            .Property(7, "Property7", VT_BSTR, &C::GetText7, &C::SetText7)
            .Property(8, "Property8", VT_BOOL, &C::GetFlag8, &C::SetFlag8)
            .Property(9, "FileName", VT_BSTR, &C::GetFileName, &C::SetFileName)
            .Method(10, "Method10", &C::Method10, {"nFirst", "nSecond"})
            .Method(11, "Method11", &C::Method11, {"nFirst", "nSecond"})
            .Method(12, "SetRange", &C::SetRange, {"nStart", "nEnd"})
            .Method(13, "GetRangeEnd", &C::GetRangeEnd)
            .Method(14, "Method14", &C::Method14, {}, VT_BOOL)
            .Method(15, "Undo", &C::Undo)
            .Method(16, "Redo", &C::Redo)
            .Method(17, "Copy", &C::Copy)
            .Method(18, "Cut", &C::Cut)
            .Method(19, "Paste", &C::Paste)
            .Method(20, "Find", &C::Find)
            .Method(21, "CanRedo", &C::CanRedo, {}, VT_BOOL)
            .Method(22, "GoToLine", &C::GoToLine, {"nLine"})
            .Method(23, "GetLine", &C::GetLine, {"nLine"})
            .Method(24, "HasLine", &C::HasLine, {"nLine"}, VT_BOOL)
            .Method(25, "FindNext", &C::FindNext)
            .Method(26, "Replace", &C::Replace)
            .Method(27, "Print", &C::Print)
            .Method(28, "CanUndo", &C::CanUndo, {}, VT_BOOL)
            .Build();
    }();
    return map;
}

// Describes the library from the dispatch table's own interface, an event interface without
// members, and the coclass that ties both to the control's class id.
const TypeLibInfo& CCobrixCtrl::TypeLibrary()
{
    static const TypeLibInfo lib = [] {
        TypeLibInfo l;
        l.libid = LIBID_COBRIXLib;
        l.name = "COBRIXLib";
        l.major = 1;
        l.minor = 0;
        l.help = "Cobrix ActiveX Control module";
        l.flags = LIBFLAG_FCONTROL;
        l.interfaces.push_back(DispatchMapTable().info);
        DispInterfaceInfo events;
        events.iid = IID_DCobrixEvents;
        events.name = "_DCobrixEvents";
        events.help = "Event interface for Cobrix Control";
        events.flags = TYPEFLAG_FDISPATCHABLE;
        l.interfaces.push_back(events);
        l.coclasses.push_back({CLSID_Cobrix, "Cobrix", "Cobrix Control", TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               IID_DCobrix, IID_DCobrixEvents});
        return l;
    }();
    return lib;
}

// The module lock is a member, so it is held for as long as the control lives.
CCobrixCtrl::CCobrixCtrl() : m_lock(std::make_unique<CComModuleLock>(CobrixModule()))
{
    SetInitialSize(400, 300);
}

CCobrixCtrl::~CCobrixCtrl() = default;

REFIID CCobrixCtrl::GetEventInterfaceId() const { return IID_DCobrixEvents; }

CResourceModule* CCobrixCtrl::GetResourceModule() const { return &CobrixResources(); }

int CCobrixCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1) return -1;
    m_editor = new CobrixEditor(GetWidget());
    m_editor->show();
    // Parented to the control's widget, so Qt deletes the label with it. It stays hidden until a
    // load fails.
    m_notice = new QLabel(GetWidget());
    m_notice->setWordWrap(true);
    m_notice->setMargin(4);
    m_notice->setAutoFillBackground(true);
    m_notice->hide();
    // Focus given to the control goes to the text.
    GetWidget()->setFocusProxy(m_editor);
    return 0;
}

void CCobrixCtrl::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    Arrange(cx, cy);
}

// Puts the notice across the top after a failed load and gives the editor the rest. At 400 by 300
// with a notice needing 40, the editor starts at 40 and is 260 high; at a height of 20 the notice
// is cut to 20 and the editor gets zero.
void CCobrixCtrl::Arrange(int cx, int cy)
{
    if (!m_editor) return;
    int top = 0;
    if (m_notice && !m_loadFailure.empty()) {
        const int wanted = m_notice->heightForWidth(cx);
        // heightForWidth answers -1 when the height does not depend on the width; the size hint
        // serves then.
        top = std::clamp(wanted > 0 ? wanted : m_notice->sizeHint().height(), 0, std::max(cy, 0));
        m_notice->setGeometry(0, 0, cx, top);
    }
    m_editor->setGeometry(0, top, cx, cy - top);
}

// Read-only has two independent causes, the caller's wish and a failed load. Withdrawing the wish
// after a failed load leaves the text locked, and a later good load brings back what the caller
// last asked for.
void CCobrixCtrl::ApplyReadOnly()
{
    if (m_editor) m_editor->SetReadOnlyText(m_readOnlyAsked || !m_loadFailure.empty());
}

// Answers the editor's actual state, not the stored wish, so it can be true after
// SetReadOnly(FALSE) while a load failure stands.
BOOL CCobrixCtrl::GetReadOnly() { return m_editor && m_editor->IsReadOnlyText(); }

void CCobrixCtrl::SetReadOnly(BOOL b)
{
    m_readOnlyAsked = b != 0;
    ApplyReadOnly();
}

void CCobrixCtrl::SetFileName(const std::string& path)
{
    m_path = path;
    if (!m_editor) return;
    std::string bytes;
    std::string why;
    // Cleared first, so a good load also removes the notice and the lock left by an earlier
    // failure.
    m_loadFailure.clear();
    if (!ReadWholeFile(path, bytes, why))
        m_loadFailure = "The file " + path + " could not be read (" + why + "): the text is read-only.";
    // After a failed read the bytes are empty, so the previous file's text does not stay under the
    // new name.
    m_editor->LoadBytes(bytes);
    ApplyReadOnly();
    m_notice->setText(QString::fromStdString(m_loadFailure));
    m_notice->setVisible(!m_loadFailure.empty());
    // Showing or hiding the notice does not resize the control, so no OnSize follows and the
    // layout is redone here.
    Arrange(GetWidget()->width(), GetWidget()->height());
}

void CCobrixCtrl::SetRange(long start, long end)
{
    if (m_editor) m_editor->SetRange(start, end);
}

// Zero means no range as well as no editor; a caller cannot tell the two apart.
long CCobrixCtrl::GetRangeEnd() { return m_editor && m_editor->HasRange() ? m_editor->RangeEnd() : 0; }

// Undo, Redo, Cut and Paste can change the text and run through the editor's Guarded; Copy changes
// nothing and calls the editor directly.
void CCobrixCtrl::Undo()
{
    if (m_editor) m_editor->Guarded([this] { m_editor->undo(); });
}

void CCobrixCtrl::Redo()
{
    if (m_editor) m_editor->Guarded([this] { m_editor->redo(); });
}

void CCobrixCtrl::Copy()
{
    if (m_editor) m_editor->copy();
}

void CCobrixCtrl::Cut()
{
    if (m_editor) m_editor->Guarded([this] { m_editor->cut(); });
}

void CCobrixCtrl::Paste()
{
    if (m_editor) m_editor->Guarded([this] { m_editor->paste(); });
}

void CCobrixCtrl::Find()
{
    if (!m_editor) return;
    // Declared before the dialog, so it is still in place when the dialog is destroyed.
    CResourceScope scope(&CobrixResources());
    CCobrixFindDlg dlg(IDD_COBRIX_FIND, CString(m_lastFind));
    if (dlg.DoModal() != IDOK) return;
    // Stored only after OK, so cancelling keeps the earlier text for FindNext.
    m_lastFind = dlg.m_what.GetString();
    m_editor->FindText(m_lastFind);
}

void CCobrixCtrl::FindNext()
{
    // Does nothing until a Find or Replace has been confirmed with some text.
    if (m_editor && !m_lastFind.empty()) m_editor->FindText(m_lastFind);
}

void CCobrixCtrl::Replace()
{
    // Tested before the dialog opens, so the user is not asked for texts that could not be
    // applied.
    if (!m_editor || m_editor->IsReadOnlyText()) return;
    CResourceScope scope(&CobrixResources());
    CCobrixFindDlg dlg(IDD_COBRIX_REPLACE, CString(m_lastFind));
    if (dlg.DoModal() != IDOK) return;
    m_lastFind = dlg.m_what.GetString();
    m_editor->ReplaceAll(m_lastFind, dlg.m_with.GetString());
}

void CCobrixCtrl::Print()
{
    if (!m_editor) return;
    CPrintDialog dlg(FALSE);
    if (dlg.DoModal() != IDOK) return;
    QsciPrinter printer;
    // An output file wins over a chosen device and is written as PDF; with neither, Qt's default
    // printer is used.
    if (!dlg.GetOutputFile().IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(dlg.GetOutputFile().GetString()));
    } else if (!dlg.GetDeviceName().IsEmpty()) {
        printer.setPrinterName(QString::fromUtf8(dlg.GetDeviceName().GetString()));
    }
    // Without line bounds, printRange prints the whole text.
    printer.printRange(m_editor);
}

BOOL CCobrixCtrl::CanUndo() { return m_editor && m_editor->isUndoAvailable(); }

BOOL CCobrixCtrl::CanRedo() { return m_editor && m_editor->isRedoAvailable(); }

void CCobrixCtrl::GoToLine(long line)
{
    if (!m_editor) return;
    // Lines count from zero, as in HasLine, and the cursor lands before the first character.
    m_editor->setCursorPosition(int(line), 0);
    m_editor->ensureLineVisible(int(line));
}

// HasLine also covers the missing editor, so the pointer is used only when it is set.
std::string CCobrixCtrl::GetLine(long line) { return HasLine(line) ? m_editor->LineBytes(line) : std::string(); }

// With 10 lines, 0 to 9 are valid. After a failed load each line is refused, so a caller walking
// up from 0 stops at once instead of taking the empty text for the file's contents.
BOOL CCobrixCtrl::HasLine(long line)
{
    return m_editor && m_loadFailure.empty() && line >= 0 && line < m_editor->LineCount();
}
