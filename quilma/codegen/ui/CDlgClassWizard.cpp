/*
 * Runs the dialog that ties handler functions and control variables to the framework classes of a
 * project. The choice of a class refills the objects, messages and functions; the choice of an
 * object refills the messages; the choice of a message decides whether Add or Delete is enabled.
 * The methods share m_class and the pair m_controls and m_control, where the index -1 stands for
 * the class itself, so the index has to be set before the messages or variable types are filled.
 * Adding and deleting change the model at once, and OK merely redraws an open diagram before
 * closing.
 */
#include "quilma/codegen/ui/CDlgClassWizard.h"

#include "framework/ui/ModalHook.h"
#include "framework/ui/UiTypes.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWControlClass.h"
#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWWindowBases.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMType.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgClassWizard, CDialog)

BEGIN_MESSAGE_MAP(CDlgClassWizard, CDialog)
    ON_CONTROL(CBN_SELCHANGE, CDlgClassWizard::kClasses, OnSelectClass)
    ON_CONTROL(CBN_SETFOCUS, CDlgClassWizard::kClasses, OnPickerFocus)
    ON_CONTROL(LBN_SELCHANGE, CDlgClassWizard::kObjects, OnSelectObject)
    ON_CONTROL(LBN_SETFOCUS, CDlgClassWizard::kObjects, OnPickerFocus)
    ON_CONTROL(LBN_SELCHANGE, CDlgClassWizard::kMessages, OnSelectMessage)
    ON_BN_CLICKED(CDlgClassWizard::kAddFunction, OnAddFunction)
    ON_BN_CLICKED(CDlgClassWizard::kDeleteFunction, OnDeleteFunction)
    ON_BN_CLICKED(CDlgClassWizard::kAddVariable, OnAddVariable)
END_MESSAGE_MAP()

namespace
{
// Kinds of controls that handle nothing: not offered as object ids.
bool HandlesNothing(const CString& kind)
{
    // Kinds are compared exactly, case included. A control left out of the object list still stays
    // in m_controls, so a row of that list is no index into the vector.
    return kind == "LTEXT" || kind == "RTEXT" || kind == "SCROLLBAR" || kind == "VSCROLLBAR";
}

CString ControlFunctionDescription(const CString& controlId, const CString& message)
{
    return "ON_" + controlId + " : " + message;
}
} // namespace

CDlgClassWizard::CDlgClassWizard(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

// Ties the members to the controls of the dialog template. The list m_messages is absent because
// the template holds just its placeholder; OnInitDialog creates the list itself.
void CDlgClassWizard::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kClasses, m_classes);
    DDX_Control(pDX, kObjects, m_objects);
    DDX_Control(pDX, kMessagesPlace, m_messagesPlace);
    DDX_Control(pDX, kFunctions, m_functions);
    DDX_Control(pDX, kAddFunction, m_addFunction);
    DDX_Control(pDX, kDeleteFunction, m_deleteFunction);
    DDX_Control(pDX, kVariableName, m_variable);
    DDX_Control(pDX, kVariableType, m_variableType);
    DDX_Control(pDX, kAddVariable, m_addVariable);
    DDX_Control(pDX, 1095, m_messagesLabel);
    DDX_Control(pDX, 1452, m_variablesGroup);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
}

BOOL CDlgClassWizard::OnInitDialog()
{
    // The base goes first: its initialisation runs the data exchange, and until then m_functions,
    // m_classes and the placeholder have no window to work on.
    CDialog::OnInitDialog();
    CLWManager::GetInstance()->CollectFrameworkClasses(m_classMap, 0);
    m_functions.InsertColumn(0, "Function", LVCFMT_LEFT, 180);
    m_functions.InsertColumn(1, "Description", LVCFMT_LEFT, 240);
    // Plain check boxes: only the program sets the marks.
    CRect place;
    // The list is laid over the placeholder: its screen rectangle is turned into client
    // coordinates and drawn in by 2 on each side, so a place 100 wide gives a list 96 wide. The id
    // kMessages ties the new list to the message map's selection entry.
    m_messagesPlace.GetWindowRect(&place);
    ScreenToClient(&place);
    place.DeflateRect(2, 2);
    m_messages.SetCheckStyle(BS_CHECKBOX);
    m_messages.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, place, this, kMessages);
    for (POSITION p = m_classMap.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* object = nullptr;
        m_classMap.GetNextAssoc(p, name, object);
        m_classes.AddString(name);
    }
    // The class box sorts its names: the lists follow the class it shows
    // first, not the first class met.
    if (m_classes.GetCount() > 0)
    {
        m_classes.SetCurSel(0);
        // Setting a selection from code sends no change notification, so the handler is called by
        // hand.
        OnSelectClass();
    }
    return TRUE;
}

// Null means that the class itself is selected, or that the index is out of range. The pointer
// leads into m_controls and dies when that vector is assigned again, so callers copy what they
// need before reading the controls anew.
const CLWDialogControl* CDlgClassWizard::GetCurrentControl() const
{
    return m_control >= 0 && m_control < int(m_controls.size()) ? &m_controls[std::size_t(m_control)] : nullptr;
}

void CDlgClassWizard::OnSelectClass()
{
    const int selected = m_classes.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_classes.GetLBText(selected, name);
    CObject* object = nullptr;
    if (!m_classMap.Lookup(name, object))
        return;
    // The cast is unchecked: m_classMap may hold nothing but QLMAppFrameworkClass objects.
    m_class = static_cast<QLMAppFrameworkClass*>(object);
    // The functions the user named in the sources, shown as they are.
    CLWAnaliser::LearnHandlerFunctions(CLWManager::GetInstance()->GetClwPath(), m_class);
    // The order matters: FillObjectIds reads the new class's controls into m_controls, and
    // FillMemberFunctions lists the handlers found there. The other way round, the table would
    // show the previous class's control handlers.
    FillObjectIds();
    FillMemberFunctions();
}

// Entering the class box or the object list turns off the editing controls until a new choice
// turns them on again. The message list is not wired to this, so moving there keeps the variable
// fields usable.
void CDlgClassWizard::OnPickerFocus()
{
    m_addFunction.EnableWindow(FALSE);
    m_deleteFunction.EnableWindow(FALSE);
    m_addVariable.EnableWindow(FALSE);
    m_variable.EnableWindow(FALSE);
    m_variableType.EnableWindow(FALSE);
}

// The type box is emptied in any case and filled again just when a control is selected, so
// m_control has to be set before the call. The control's class becomes the first entry and the
// value types follow, up to the null pointer that ends their array.
void CDlgClassWizard::EnableVariable(BOOL enable)
{
    m_addVariable.EnableWindow(enable);
    m_variable.EnableWindow(enable);
    m_variableType.EnableWindow(enable);
    m_variableType.ResetContent();
    const CLWDialogControl* control = GetCurrentControl();
    if (!enable || control == nullptr)
        return;
    // A control variable by default; a value as its exchange writes it.
    m_variableType.AddString(CLWControlClassOf(control->kind));
    for (const char* const* value = CLWValueTypesOf(control->kind); *value != nullptr; ++value)
        m_variableType.AddString(*value);
    m_variableType.SetCurSel(0);
}

void CDlgClassWizard::FillObjectIds()
{
    // The class itself is selected: no control, so no variable to bind.
    EnableVariable(FALSE);
    m_variable.SetWindowText("");
    m_addFunction.EnableWindow(FALSE);
    m_deleteFunction.EnableWindow(FALSE);
    m_objects.ResetContent();
    m_objects.AddString(m_class->GetName());
    m_objects.SetCurSel(0);
    // Reset before FillMessages, which asks for the current control: an index kept from the
    // previous class would pick an unrelated control of the new one.
    m_control = -1;
    m_controls = CLWDialogControls(m_class->GetDialogObject());
    FillMessages();
    for (const CLWDialogControl& control : m_controls)
        if (!HandlesNothing(control.kind))
            m_objects.AddString(control.resourceId);
}

// Fills the list from one of two sources: the notifications of the selected control's kind, or the
// window messages when the class itself is selected. A check mark means that a handler exists, and
// the Add and Delete buttons are enabled by that mark. The list stays empty for an unknown kind of
// control and for a class that handles no window messages.
void CDlgClassWizard::FillMessages()
{
    m_messages.ResetContent();
    CLWManager* engine = CLWManager::GetInstance();
    if (const CLWDialogControl* control = GetCurrentControl())
    {
        // A default push button's are a push button's; a window class names its kind whatever its case.
        CString kind = CLWNotificationKindOf(control->kind);
        if (kind.IsEmpty())
            kind = control->kind;
        CStringArray* titles = engine->GetMessagesOfControlKind(kind);
        if (titles == nullptr)
        {
            AfxMessageBox("Control type not found in filter message map !");
            return;
        }
        for (int i = 0; i < int(titles->GetSize()); ++i)
        {
            const int row = m_messages.InsertString(i, titles->GetAt(i));
            int handled = 0;
            for (QLMMethod* handler : control->handlers)
                if (handler->GetName() == titles->GetAt(i))
                    handled = 1;
            m_messages.SetCheck(row, handled);
        }
        return;
    }
    // A class that is no window handles no window message.
    if (!HandlesWindowMessages())
        return;
    CMapStringToString* messages = engine->GetWindowMessageMap();
    const BOOL dialog = IsDialogClass();
    for (POSITION p = messages->GetStartPosition(); p != nullptr;)
    {
        CString title, text;
        messages->GetNextAssoc(p, title, text);
        // A dialog's initialisation is offered to dialogs only.
        if (!dialog && CLWDialogOnlyMessage(title))
            continue;
        // Position -1 appends without sorting; the row returned is the one to mark.
        const int row = m_messages.InsertString(-1, title);
        m_messages.SetCheck(row, m_class->FindMsgHandler(title) != nullptr ? 1 : 0);
    }
}

CString CDlgClassWizard::FrameworkBase() const
{
    // Through the project's own classes to the framework's base; the steps
    // are bounded, so a cycle of bases in the ClassWizard file ends.
    CString base = m_class->GetBaseClassName();
    CObject* next = nullptr;
    // With 3 classes in the map at most 4 steps are taken, enough for a chain through all of them.
    // If the class derives from "B" and "B" from "CDialog", the first step turns "B" into
    // "CDialog", which is not in the map, and the walk ends there. A cycle ends at one of its own
    // names, which is no framework base.
    for (int steps = 0; steps <= int(m_classMap.GetCount()) && m_classMap.Lookup(base, next); ++steps)
        base = static_cast<QLMAppFrameworkClass*>(next)->GetBaseClassName();
    return base;
}

BOOL CDlgClassWizard::HandlesWindowMessages() const
{
    return CLWHandlesWindowMessages(FrameworkBase());
}

BOOL CDlgClassWizard::IsDialogClass() const
{
    return CLWIsDialogClass(FrameworkBase(), m_class->GetDialogObject() != nullptr);
}

// Lists the window message handlers first, then those of the controls. For a control the function
// name is looked up by the handler's id, so that a name learned from the sources is shown. Column
// 0 is also the key by which DeleteFunctionRow finds a row, so both must use the same spelling.
void CDlgClassWizard::FillMemberFunctions()
{
    m_functions.DeleteAllItems();
    auto append = [this](const CString& function, const CString& description) {
        const int row = m_functions.InsertItem(m_functions.GetItemCount(), function);
        m_functions.SetItemText(row, 1, description);
    };
    QLMMsgHandlerArray& handlers = m_class->GetMsgHandlers();
    for (int i = 0; i < int(handlers.GetSize()); ++i)
        append(CLWAnaliser::GetMessageHandlerName(handlers[i]->GetName()), handlers[i]->GetName());
    CLWManager* engine = CLWManager::GetInstance();
    for (const CLWDialogControl& control : m_controls)
        for (QLMMethod* handler : control.handlers)
            append(engine->GetHandlerFunction(handler->GetId(), handler->GetName(), control.resourceId),
                   ControlFunctionDescription(control.resourceId, handler->GetName()));
}

void CDlgClassWizard::OnSelectObject()
{
    if (m_class == nullptr)
        return;
    const int selected = m_objects.GetCurSel();
    CString text;
    if (selected >= 0)
        m_objects.GetText(selected, text);
    m_control = -1;
    if (selected < 0 || text == m_class->GetName())
    {
        EnableVariable(FALSE);
        m_variable.SetWindowText("");
    }
    else
    {
        // Searched by id, since rows and indexes differ: with two labels before an edit box, the
        // edit box has index 2 but follows the class name directly in the list. If several
        // controls share an id, the first one is taken.
        for (std::size_t i = 0; i < m_controls.size(); ++i)
            if (m_controls[i].resourceId == text)
            {
                m_control = int(i);
                break;
            }
        EnableVariable(TRUE);
        // The prefix alone is offered when no variable is bound to the control; otherwise the
        // first one found in the map replaces it.
        CString variable = "m_";
        CMapStringToString& variables = m_class->GetControlVariables();
        for (POSITION p = variables.GetStartPosition(); p != nullptr;)
        {
            CString name, controlId;
            variables.GetNextAssoc(p, name, controlId);
            if (controlId == text)
            {
                variable = name;
                break;
            }
        }
        m_variable.SetWindowText(variable);
        // A value variable the control has shows its kind of value.
        if (QLMAttribute* bound = m_class->FindAttributeByName(variable); bound != nullptr && bound->GetType() != nullptr)
        {
            // A future type, when set, takes precedence over the present one. A type that is no
            // value type leaves the first entry selected, the control's class.
            const CString type = bound->GetFutureType().IsEmpty() ? bound->GetType()->GetName() : bound->GetFutureType();
            if (CLWIsValueType(type))
                m_variableType.SelectString(-1, CLWModelTypeOf(type));
        }
    }
    FillMessages();
}

// Empty when no row is selected, which the Add and Delete handlers take as nothing to do.
CString CDlgClassWizard::SelectedMessage() const
{
    const int selected = m_messages.GetCurSel();
    CString message;
    if (selected >= 0)
        m_messages.GetText(selected, message);
    return message;
}

// At most one button is enabled: Delete for a marked message, Add for an unmarked one, neither
// without a selection.
void CDlgClassWizard::OnSelectMessage()
{
    const int selected = m_messages.GetCurSel();
    m_addFunction.EnableWindow(FALSE);
    m_deleteFunction.EnableWindow(FALSE);
    if (selected < 0)
        return;
    if (m_messages.GetCheck(selected) == 1)
        m_deleteFunction.EnableWindow(TRUE);
    else
        m_addFunction.EnableWindow(TRUE);
}

// A control's handler is created through the dialog access, a window message's handler by the
// class itself. The function row is appended just when the creation returned an object, so without
// dialog access no control function is listed.
void CDlgClassWizard::OnAddFunction()
{
    const CString message = SelectedMessage();
    if (m_class == nullptr || message.IsEmpty())
        return;
    m_messages.SetCheck(m_messages.GetCurSel(), 1);
    auto append = [this](const CString& function, const CString& description) {
        const int row = m_functions.InsertItem(m_functions.GetItemCount(), function);
        m_functions.SetItemText(row, 1, description);
    };
    if (const CLWDialogControl* control = GetCurrentControl())
    {
        ICLWDialogAccess* dialogs = GetCLWDialogAccess();
        if (dialogs != nullptr && dialogs->AddControlHandler(control->control, message) != nullptr)
        {
            // Copied because the next assignment to m_controls destroys the element that control
            // points to.
            const CString controlId = control->resourceId;
            // The control's handler list changed: read the controls again.
            const int index = m_control;
            m_controls = CLWDialogControls(m_class->GetDialogObject());
            // Keeping the index relies on the same dialog giving its controls in the same order as
            // before.
            m_control = index;
            append(CLWAnaliser::MakeHandlerName(message, controlId), ControlFunctionDescription(controlId, message));
        }
    }
    else if (m_class->CreateMsgHandler(message) != nullptr)
    {
        append(CLWAnaliser::GetMessageHandlerName(message), message);
    }
    m_addFunction.EnableWindow(FALSE);
    m_deleteFunction.EnableWindow(TRUE);
    PropertyPages::RefreshShown();
}

// Removes the first row with that function name and stops, as the rows below move up by one. An
// unknown name changes nothing.
void CDlgClassWizard::DeleteFunctionRow(const CString& function)
{
    for (int row = 0; row < m_functions.GetItemCount(); ++row)
        if (m_functions.GetItemText(row, 0) == function)
        {
            m_functions.DeleteItem(row);
            return;
        }
}

void CDlgClassWizard::OnDeleteFunction()
{
    const CString message = SelectedMessage();
    if (m_class == nullptr || message.IsEmpty())
        return;
    m_messages.SetCheck(m_messages.GetCurSel(), 0);
    if (const CLWDialogControl* control = GetCurrentControl())
    {
        ICLWDialogAccess* dialogs = GetCLWDialogAccess();
        for (QLMMethod* handler : control->handlers)
            if (handler->GetName() == message && dialogs != nullptr)
            {
                // Stays registered with the project.
                dialogs->RemoveControlHandler(control->control, handler);
                break;
            }
        CString function = CLWAnaliser::MakeHandlerName(message, control->resourceId);
        // The id of the handler just removed is still needed to find its function name, so the
        // handler must outlive its removal, and m_controls is read again only afterwards. Without
        // a matching handler the name made from message and control id stands.
        for (QLMMethod* handler : control->handlers)
            if (handler->GetName() == message)
                function = CLWManager::GetInstance()->GetHandlerFunction(handler->GetId(), message, control->resourceId);
        const int index = m_control;
        m_controls = CLWDialogControls(m_class->GetDialogObject());
        m_control = index;
        DeleteFunctionRow(function);
    }
    else
    {
        if (QLMAppFrameworkMsgHandler* handler = m_class->FindMsgHandler(message))
            m_class->RemoveHandler(handler);
        DeleteFunctionRow(CLWAnaliser::GetMessageHandlerName(message));
    }
    m_addFunction.EnableWindow(TRUE);
    m_deleteFunction.EnableWindow(FALSE);
    PropertyPages::RefreshShown();
}

// The map leads from variable name to control id, so a control's variable has to be searched for
// by walking it. There are three outcomes: a name already in the map is refused, a control that
// has a variable gets it renamed after a question, and otherwise a new variable is added.
void CDlgClassWizard::OnAddVariable()
{
    const CLWDialogControl* control = GetCurrentControl();
    if (m_class == nullptr || control == nullptr)
        return;
    CString name;
    m_variable.GetWindowText(name);
    const CString controlId = control->resourceId;
    CMapStringToString& variables = m_class->GetControlVariables();
    CString bound;
    // This also catches the control's own present name, so entering it again is refused and never
    // reaches the rename question.
    if (variables.Lookup(name, bound))
    {
        AfxMessageBox("Exista o variabila cu acest nume!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString previous;
    for (POSITION p = variables.GetStartPosition(); p != nullptr;)
    {
        CString variable, id;
        variables.GetNextAssoc(p, variable, id);
        if (id == controlId)
        {
            previous = variable;
            break;
        }
    }
    if (!previous.IsEmpty())
    {
        if (AfxMessageBox("Pentru acest control exista deja o variabila. Redenumim?", MB_YESNO) != IDYES)
            return;
        // The name is the key, so a rename is a removal and a new entry: "m_old" for IDC_NAME
        // becomes "m_new" for IDC_NAME. The attribute itself is kept, and with it its type; the
        // type box is not read here.
        variables.RemoveKey(previous);
        variables.SetAt(name, controlId);
        // Renamed as the control's variable, without the model's name checks.
        QLMAttributeArray& attributes = m_class->GetAttributes();
        for (int i = 0; i < int(attributes.GetSize()); ++i)
            if (attributes[i]->GetName() == previous)
                attributes[i]->SetName(name);
        // In no file under its new name until an update writes it.
        m_class->RenamePendingVariable(previous, name);
        m_class->MarkVariablePending(name, controlId);
        PropertyPages::RefreshShown();
        return;
    }
    // The library class of the control, or the value chosen.
    CString type = CLWControlClassOf(control->kind);
    // Without a choice in the type box the control's class stays as the type.
    if (const int chosen = m_variableType.GetCurSel(); chosen >= 0)
        m_variableType.GetLBText(chosen, type);
    if (m_class->AddControlVariable(name, type) != nullptr)
        m_class->MarkVariablePending(name, controlId);
    variables.SetAt(name, controlId);
    PropertyPages::RefreshShown();
}

// The diagram is looked up by the id of the class's owner. With no class, no owner or no open
// diagram, the dialog simply closes.
void CDlgClassWizard::OnOK()
{
    if (m_class != nullptr && m_class->GetOwner() != nullptr)
        if (CGraficDoc* diagram = CLWManager::FindOpenDiagram(m_class->GetOwner()->GetId()))
            diagram->UpdateAllViews(0);
    CDialog::OnOK();
}

// Adds the differences to the control's position and size. The rectangle comes in screen
// coordinates and has to be made relative to the dialog before a child can be moved by it.
// Repainting is left out because OnSize invalidates the whole dialog once at the end. A control
// without a window is skipped, since sizes can arrive before it is created.
void CDlgClassWizard::Shift(CWnd& control, int dx, int dy, int dw, int dh)
{
    if (control.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    control.GetWindowRect(&rect);
    ScreenToClient(&rect);
    control.MoveWindow(rect.left + dx, rect.top + dy, rect.Width() + dw, rect.Height() + dh, FALSE);
}

// The first size becomes both the minimum and the starting point; later ones move the controls by
// the difference from m_last. From 600 x 400 to 650 x 420, dx is 50 and dy 20: the class box grows
// 50 wider, the messages move 50 to the right, the function table grows by both, and OK and Cancel
// move by both.
void CDlgClassWizard::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_minimum.cx == 0 && m_minimum.cy == 0)
    {
        m_minimum = m_last = CSize(cx, cy);
        return;
    }
    const int dx = cx - m_last.cx;
    const int dy = cy - m_last.cy;
    if (dx == 0 && dy == 0)
        return;
    CRect window;
    GetWindowRect(&window);
    const CSize least = GetMinimumSize();
    if (window.Width() < least.cx || window.Height() < least.cy)
    {
        // Held as the sizing frame would hold it: the window grows back and
        // its new size comes here again, so nothing moves for this one.
        SetWindowPos(nullptr, 0, 0, std::max<int>(window.Width(), least.cx),
                     std::max<int>(window.Height(), least.cy), SWP_NOMOVE | SWP_NOZORDER);
        return;
    }
    Shift(m_classes, 0, 0, dx, 0);
    Shift(m_objects, 0, 0, dx, 0);
    for (CWnd* moved : std::initializer_list<CWnd*>{&m_messagesPlace, &m_messages, &m_messagesLabel, &m_variablesGroup,
                                                     &m_addFunction, &m_deleteFunction, &m_addVariable, &m_variable,
                                                     &m_variableType})
        Shift(*moved, dx, 0, 0, 0);
    Shift(m_functions, 0, 0, dx, dy);
    Shift(m_ok, dx, dy, 0, 0);
    Shift(m_cancel, dx, dy, 0, 0);
    // Stored after the controls have moved. The return for a window below the minimum leaves it
    // alone, so the next difference still counts from the last size laid out.
    m_last = CSize(cx, cy);
    Invalidate();
}
