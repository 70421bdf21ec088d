// The property pages of framework classes and of their message handlers. The
// names and files a framework class takes from the Visual C++ project are
// shown but not edited; removing a handler and editing its body are not
// undoable.

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <cstdint>
#include <memory>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// A marker address that stands in for a document and points to no object. It may be compared, as
// EditHandlerBody does with the result of OpenTextFile, but must not be dereferenced.
CDocument* const kProjectOpened = reinterpret_cast<CDocument*>(std::uintptr_t(0xAA));

int ChangeName(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    // The number picks the field: 0 is the name, 1 the description and, through ChangeValue, 2 the
    // stereotype.
    ChangeText(object, 0, text);
    return 1;
}

int ChangeDescription(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    ChangeText(object, 1, text);
    return 1;
}

int ChangeStereotype(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 2, number);
    return 1;
}

int ChangeInheritedVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    // The setting is static in QLMClass, so it holds for the pages of all classes, while only the
    // page of this object is refreshed here.
    QLMClass::SetInheritedVisibility(int(number));
    Refresh(object);
    return 0;
}

int NewAttribute(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    IKernelCommands* commands = Commands();
    return cls != nullptr && commands != nullptr ? commands->NewAttribute(cls) : 0;
}

int NewMethod(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    IKernelCommands* commands = Commands();
    return cls != nullptr && commands != nullptr ? commands->NewMethod(cls) : 0;
}

// The row's number carries the member itself: FillProperties stores it with NumberOf and EntityOf
// turns it back. Null is returned when nothing was removed.
CPropertiesObject* RemoveMemberRow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    QLMProjectEntity* member = EntityOf(number);
    if (cls == nullptr || member == nullptr)
        return nullptr;
    // The kind is read before the delete, because the member must not be touched afterwards and
    // the choice is needed once more for the cursor.
    const bool method = member->IsKindOf(RUNTIME_CLASS(QLMMethod));
    if (method)
        static_cast<QLMMethod*>(member)->Delete();
    else if (auto* attribute = dynamic_cast<QLMAttribute*>(member))
        attribute->Delete();
    // The size is read after the delete, from the list the member belonged to, so the cursor is
    // placed by the rows that remain.
    MoveCursorAfterRemoval(int(method ? cls->GetMethods().GetSize() : cls->GetAttributes().GetSize()));
    Refresh(cls);
    UpdateEntityDocuments(cls->GetId());
    return Controller();
}

// Takes the handler out of its class or control and deletes it; the class
// is shown again at once.
CPropertiesObject* RemoveHandlerRow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMAppFrameworkClass*>(object);
    auto* handler = dynamic_cast<QLMAppFrameworkMsgHandler*>(EntityOf(number));
    if (cls == nullptr || handler == nullptr)
        return nullptr;
    // Detach has to come before Free: it needs the handler's owner and id, and freeing first would
    // leave a dead pointer in the list of the class or control. Detach finds the right list from
    // the owner, so this callback serves both kinds of handler row.
    handler->Detach();
    GarbageCollector::GetInstance()->Free(handler);
    ProjectChanged();
    UpdateEntityDocuments(cls->GetId());
    Refresh(cls);
    return Controller();
}

// The handler's function in the implementation file, and its class.
CString HandlerFunctionName(QLMAppFrameworkMsgHandler* handler)
{
    QLMProjectEntity* owner = handler->GetOwner();
    // A window message gives the function name by itself. A notification needs the control's
    // identifier as well, since several controls of one dialog can handle the same notification.
    if (dynamic_cast<QLMAppFrameworkClass*>(owner) != nullptr)
        return CLWAnaliser::GetMessageHandlerName(handler->GetName());
    // A control's handler: the notification and the control's identifier.
    for (const CLWDialogControl& control :
         CLWDialogControls(handler->GetFrameworkClass() != nullptr ? handler->GetFrameworkClass()->GetDialogObject()
                                                                   : nullptr))
    {
        if (control.control == owner)
            return CLWAnaliser::MakeHandlerName(handler->GetName(), control.resourceId);
    }
    // Reached when no control of the class's dialog is the owner, also when there is no class and
    // the loop was given a null dialog.
    return CString();
}

// Works in two ways: a handler without code in a file has its body record edited in a dialog, any
// other has its function located in the implementation file and shown there.
int EditHandlerBody(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* handler = dynamic_cast<QLMAppFrameworkMsgHandler*>(object);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (handler == nullptr || kernel == nullptr)
        return 0;
    if (handler->GetBodyTextState() == 0)
    {
        // No code yet: the body record in the text dialog.
        IKernelDialogs* dialogs = kernel->GetDialogs();
        QLMSemanticInfo* body = handler->GetBody();
        CString text = body != nullptr ? body->GetExpression() : CString();
        // The text goes into the dialog with the current body and comes back edited, so it is
        // stored only after the dialog reports success.
        if (dialogs != nullptr && dialogs->EditText(handler->IsLibraryEntity(), handler->GetName() + " body", text) &&
            body != nullptr)
        {
            body->SetExpression(text);
            ProjectChanged();
        }
        return 1;
    }
    QLMAppFrameworkClass* cls = handler->GetFrameworkClass();
    const CString folder = CLWManager::GetInstance()->GetClwPath();
    CString path;
    CString bytes;
    // The order matters: the class is needed for its file name, Resolve fills the path, and Read
    // uses that path to fill the bytes searched below.
    if (cls == nullptr || !CLWProjectFiles::Resolve(folder, cls->GetImplementationFile(), path) ||
        !CLWProjectFiles::Read(path, bytes))
    {
        CodeGenMessage("Could not open implementation file", CodeGenIcon::Stop);
        return 0;
    }
    const CString function = HandlerFunctionName(handler);
    CLWAnaliser analyser;
    const std::pair<int, int> body = analyser.LocateMethodBody(bytes, cls->GetName(), function);
    // The shown span is narrower than the located one: a result of (100, 160) gives a start of 103
    // and an end of 157. Both are set before ShowMethodBody, which is passed the handler and not
    // the offsets. LocateMethodBody of the framework class trims by other amounts, so the two are
    // not interchangeable.
    handler->SetBodyStart(body.first + 3);
    handler->SetBodyEnd(body.second - 3);
    CDocument* document = kernel->OpenTextFile(path);
    IKernelApplication* application = kernel->GetApplication();
    // The marker has to be caught together with null, because ShowMethodBody would otherwise be
    // given an address with no document behind it.
    if (document == nullptr || document == kProjectOpened)
    {
        CodeGenMessage("File for the selected method was not found. The VC++ project may have been moved. Please "
                       "reload/change the VC++ Project");
        return 1;
    }
    if (application != nullptr)
        application->ShowMethodBody(document, handler, " - " + cls->GetName() + "::" + function + " body", TRUE);
    return 1;
}

void AddStereotypeRow(_QLMPropertiesPage* page, QLMProjectEntity* entity, int state)
{
    // Each choice carries its Stereotype as a number, with 0 for none, and ChangeStereotype stores
    // the chosen number. The row starts on the number of the entity's present stereotype.
    _QLMPropertyStruct* row =
        page->AddProperty("Stereotype", "", NumberOf(entity->GetStereotype()), ChangeStereotype, Kind::ComboBox, state);
    row->AddComboItem("<none>", 0);
    std::unique_ptr<CObList> fitting(StereotypeManager::GetInstance()->GetStereotypesFor(entity, 13));
    if (fitting == nullptr)
        return;
    for (POSITION pos = fitting->GetHeadPosition(); pos != nullptr;)
    {
        auto* candidate = static_cast<Stereotype*>(fitting->GetNext(pos));
        if (candidate != nullptr)
            row->AddComboItem(candidate->GetName(), NumberOf(candidate));
    }
    // Drops the list's links only. The stereotypes must live on, since the combo items hold their
    // addresses as numbers.
    fitting->RemoveAll();
}

} // namespace

// An owner that is a framework class is the answer at once. For a control there is no direct link,
// so the dialogs of the collected framework classes are searched until one holds it; the cost
// grows with the project, which counts for callers that ask repeatedly.
QLMAppFrameworkClass* QLMAppFrameworkMsgHandler::GetFrameworkClass()
{
    QLMProjectEntity* owner = GetOwner();
    if (auto* cls = dynamic_cast<QLMAppFrameworkClass*>(owner))
        return cls;
    if (owner == nullptr)
        return nullptr;
    // The class whose dialog holds the control.
    CMapStringToOb classes;
    CLWManager::GetInstance()->CollectFrameworkClasses(classes, 1);
    for (POSITION p = classes.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* candidate = nullptr;
        classes.GetNextAssoc(p, name, candidate);
        // The unchecked cast relies on CollectFrameworkClasses putting nothing but
        // QLMAppFrameworkClass objects into the map.
        auto* cls = static_cast<QLMAppFrameworkClass*>(candidate);
        for (const CLWDialogControl& control : CLWDialogControls(cls->GetDialogObject()))
        {
            if (control.control == owner)
                return cls;
        }
    }
    return nullptr;
}

_QLMPropertiesPage* QLMAppFrameworkMsgHandler::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    page->AddProperty("Name", GetName(), 0, ChangeName, Kind::Edit, State::Black);
    page->AddProperty("Description", GetDescription(), 0, ChangeDescription, Kind::Edit, State::Black);
    if (QLMProjectEntity* owner = GetOwner())
    {
        QLMProjectEntity* shown = owner;
        // A control's handler shows the class as its owner, and the link leads there too. When no
        // class is found, the control itself stays in the row.
        if (dynamic_cast<QLMAppFrameworkClass*>(owner) == nullptr)
        {
            if (QLMAppFrameworkClass* cls = GetFrameworkClass())
                shown = cls;
        }
        page->AddProperty("Owner", shown->GetName(), NumberOf(shown), LinkCallback, Kind::Link, State::Enable);
    }
    page->AddProperty("Body", "", 0, EditHandlerBody, Kind::Button, State::Enable);
    return page;
}

_QLMPropertiesPage* QLMAppFrameworkClass::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    // libBlack is for the rows whose values come from the Visual C++ project: the name, the base
    // class and the two files. The description, the stereotype and the constructors use lib.
    const int libBlack = LibState(this, State::Black);
    const bool library = IsLibraryEntity();
    page->AddProperty("Name", GetName(), 0, ChangeName, Kind::Edit, libBlack);
    page->AddProperty("Description", GetDescription(), 0, ChangeDescription, Kind::Edit, lib);
    if (QLMProjectEntity* owner = GetOwner())
        page->AddProperty("Owner", owner->GetName(), NumberOf(owner), LinkCallback, Kind::Link, State::Enable);
    AddStereotypeRow(page, this, lib);
    AddBlankRow(page);
    page->AddProperty("Inherited visibilty", "", GetInheritedVisibility(), ChangeInheritedVisibility,
                      Kind::BoolComboBox, State::Enable);
    AddBlankRow(page);
    // These three rows have no change callback, so nothing typed there could reach the class.
    page->AddProperty("Base class", GetBaseClassName(), 0, nullptr, Kind::Edit, libBlack);
    page->AddProperty("Header file", GetHeaderFile(), 0, nullptr, Kind::Edit, libBlack);
    page->AddProperty("Cpp file", GetImplementationFile(), 0, nullptr, Kind::Edit, libBlack);

    _QLMPropertiesPage* attributes = properties->AddPage("Attributes");
    _QLMPropertiesPage* methods = properties->AddPage("Methods");
    // A library class offers no rows for new members.
    if (!library)
    {
        // The leading :: picks the callbacks defined above; without it, a member of the same name
        // in the class or its bases would be found first.
        attributes->AddProperty("<New attribute>", MakeDefaultAttributeName(), 0, ::NewAttribute, Kind::Link,
                                State::Enable);
        methods->AddProperty("<New method>", MakeDefaultMethodName(), 0, ::NewMethod, Kind::Link, State::Enable);
    }
    const CString name = GetName();
    QLMMethodArray& constructors = GetConstructors();
    // The first constructor gets no remove callback, nor does the destructor below, so neither can
    // be removed from this page. Later constructors can.
    for (int i = 0; i < int(constructors.GetSize()); ++i)
        methods->AddProperty(name + SignatureLabel(constructors[i]), "", NumberOf(constructors[i]), LinkCallback,
                             Kind::Link, lib, i == 0 ? nullptr : RemoveMemberRow);
    if (QLMMethod* destructor = GetDestructor())
        methods->AddProperty("~" + name + "()", "", NumberOf(destructor), LinkCallback, Kind::Link, State::Enable);
    // The array is deleted here, its members are not. A null array just leaves the member rows
    // out.
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    for (int i = 0; members != nullptr && i < int(members->GetSize()); ++i)
    {
        QLMMember* member = (*members)[i];
        if (member == nullptr)
            continue;
        QLMProjectEntity* owner = member->GetOwner();
        // A member without an owner counts as inherited too, but then its label has no prefix.
        const bool inherited = owner != this;
        if (inherited && GetInheritedVisibility() == 0)
            continue;
        const bool method = member->IsKindOf(RUNTIME_CLASS(QLMMethod));
        // An inherited attribute m_count of a class CBase is shown as "CBase::m_count", and an own
        // one as "m_count". Inherited rows get no remove callback, so a member can be removed only
        // on the page of the class that owns it.
        CString label = inherited && owner != nullptr ? owner->GetName() + "::" : CString();
        label += method ? SignatureLabel(member) : member->GetName();
        (method ? methods : attributes)
            ->AddProperty(label, TypeName(member), NumberOf(member), LinkCallback, Kind::Link,
                          inherited ? State::UserEnable : State::Enable, inherited ? nullptr : RemoveMemberRow);
    }

    _QLMPropertiesPage* handlers = properties->AddPage("Messages hadlers");
    // RemoveHandlerRow gets this class as its object and the handler as its number, here and for
    // the control rows below.
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
        handlers->AddProperty(m_handlers[i]->GetName(), "", NumberOf(m_handlers[i]), LinkCallback, Kind::Link,
                              State::Enable, RemoveHandlerRow);
    // A dialog object of null is passed on as it is, so CLWDialogControls has to accept it and
    // give no controls.
    for (const CLWDialogControl& control : CLWDialogControls(m_dialogObject))
    {
        for (QLMMethod* handler : control.handlers)
            handlers->AddProperty(control.resourceId + "-" + handler->GetName(), "", NumberOf(handler),
                                  LinkCallback, Kind::Link, State::Enable, RemoveHandlerRow);
    }
    return page;
}
