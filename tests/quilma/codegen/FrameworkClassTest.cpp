// Framework classes and their message handlers: creation through the facade,
// the handler list, the item index of the class box's lines, control
// variables, the model check, the archive record (hand-made bytes, hostile
// records refused) and a project stored, loaded and stored again.

#include "tests/quilma/codegen/FrameworkClassesByName.h"
#include "tests/quilma/kernel/ModelTestSupport.h"

#include "ClwTestSupport.h"
#include "quilma/codegen/CLWControlClass.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include "tests/TestPaths.h"

namespace
{

// A dialog whose controls are plain objects, each with its handlers.
class FakeDialogs : public ICLWDialogAccess
{
public:
    // The object registers itself as the process-wide dialog access as soon as it is constructed.
    // As a fixture member it is therefore in place before SetUp runs.
    FakeDialogs() { SetCLWDialogAccess(this); }
    // Deregistering keeps the global pointer from outliving the fixture. Since the destructor sets
    // null and restores nothing, only one such object can be in use at a time.
    ~FakeDialogs() override { SetCLWDialogAccess(nullptr); }
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* dialog) override
    {
        // The answer is a copy of the list, so a caller that changes it leaves this object's
        // controls untouched. Removing or adding a handler has to come back through the two
        // methods below. An entity other than the bound dialog gets an empty list.
        return dialog == this->dialog ? controls : std::vector<CLWDialogControl>{};
    }
    void RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler) override
    {
        for (CLWDialogControl& c : controls)
        {
            // Only the pointer leaves the list. The handler is neither deleted nor taken out of
            // the project here, so that part is left to the caller.
            if (c.control == control)
                std::erase(c.handlers, handler);
        }
    }

    // The new handler is owned by the control and registered with the project before it joins the
    // list, so the caller gets an entity that can already be found by its id. A control that is
    // not in the list yields null and creates nothing.
    QLMMethod* AddControlHandler(QLMProjectEntity* control, const CString& name) override
    {
        for (CLWDialogControl& c : controls)
        {
            if (c.control != control)
                continue;
            auto* handler = new QLMAppFrameworkMsgHandler(name, "", control);
            GetKernelInterface()->GetProject()->RegisterEntity(handler);
            c.handlers.push_back(handler);
            return handler;
        }
        return nullptr;
    }

    // Null until BindDialog sets it; the pointer is only compared, never dereferenced or deleted
    // by this class.
    QLMProjectEntity* dialog = nullptr;
    std::vector<CLWDialogControl> controls;
};

// Each test starts from the shop model with one framework class already in it, whose id is
// dialogClassId. No dialog is bound to that class at first: tests that need control handlers call
// BindDialog, and the others see the class with its window handlers alone.
class FrameworkClassTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base set-up and BuildShop have to come first, because the following lines use the
        // kernel and shopId.
        ModelTest::SetUp();
        BuildShop();
        kernel->SetCommands(&commands);
        dialogClassId = kernel->AddAppFrameworkClass(shopId);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // Dialog() without checking the id again.
        ASSERT_NE(dialogClassId, 0u);
    }
    void TearDown() override
    {
        // The kernel holds a pointer to a fixture member, so it is detached before the fixture
        // goes away. The manager is a singleton into which tests put type mappings and message
        // records; destroying it keeps those from reaching the next test. Both happen before the
        // base class takes the model down.
        kernel->SetCommands(nullptr);
        CLWManager::DestroyInstance();
        ModelTest::TearDown();
    }
    // The class is looked up by id at each call, so no pointer to it is kept between the steps of
    // a test.
    QLMAppFrameworkClass* Dialog() { return Get<QLMAppFrameworkClass>(dialogClassId); }

    // A dialog object with controls holding the given handlers.
    void BindDialog(const std::vector<std::pair<const char*, std::vector<const char*>>>& controls)
    {
        // Builds the dialog side by hand: a dialog object, one object per control, and one
        // registered handler per name, owned by its control. For example, {{"IDOK",
        // {"BN_CLICKED"}}} gives one control with one handler, reachable as
        // dialogs.controls[0].handlers[0]. Controls are appended without clearing the list, so a
        // second call in the same test would add to those of the first.
        auto* dialog = new QLMObject("IDD_ABOUT", "", Get<QLMModule>(shopId));
        Project()->RegisterEntity(dialog);
        // GetControls compares against this pointer, so without it the class would be told that
        // its dialog has no controls.
        dialogs.dialog = dialog;
        for (const auto& [id, names] : controls)
        {
            CLWDialogControl control;
            auto* object = new QLMObject(id, "", dialog);
            Project()->RegisterEntity(object);
            control.control = object;
            control.resourceId = id;
            // Every control gets this kind, even one with list box notifications such as IDC_LIST.
            control.kind = "PUSHBUTTON";
            for (const char* name : names)
            {
                auto* handler = new QLMAppFrameworkMsgHandler(name, "", object);
                Project()->RegisterEntity(handler);
                control.handlers.push_back(handler);
            }
            dialogs.controls.push_back(control);
        }
        // The class is linked to the dialog last, when the fake can already answer for all of its
        // controls.
        Dialog()->SetDialogObject(dialog);
    }

    RecordingCommands commands;
    // Being a member, it stays registered through TearDown and is deregistered only when the
    // fixture itself is destroyed.
    FakeDialogs dialogs;
    QLMKERNELID dialogClassId = 0;
};

TEST_F(FrameworkClassTest, TheFacadeMakesAFrameworkClassWithItsConstructorAndDestructor)
{
    QLMAppFrameworkClass* cls = Dialog();
    ASSERT_NE(cls, nullptr);
    auto* shop = Get<QLMBasicModule>(shopId);
    ASSERT_EQ(shop->GetAppFrameworkClasses().GetSize(), 1);
    EXPECT_EQ(shop->GetAppFrameworkClasses()[0], cls);
    // Not among the module's ordinary classes.
    EXPECT_EQ(std::count(shop->GetClasses().begin(), shop->GetClasses().end(), cls), 0);
    EXPECT_EQ(cls->GetOwner(), shop);
    EXPECT_EQ(cls->GetClassName(), "QLMAppFrameworkClass");
    EXPECT_TRUE(cls->IsA("QLMAppFrameworkClass"));
    EXPECT_TRUE(cls->IsA("QLMSimpleClass"));
    EXPECT_TRUE(kernel->IsA(dialogClassId, "QLMClass"));
    EXPECT_EQ(cls->GetPropertiesTitle(), "AppFramework class properties");
    ASSERT_NE(cls->GetDestructor(), nullptr);
    EXPECT_EQ(cls->GetDestructor()->GetName(), "~");
    // A nonzero id shows that the destructor was registered as an entity of its own and not merely
    // attached to the class. The same is checked for the constructor.
    EXPECT_NE(cls->GetDestructor()->GetId(), 0u);
    ASSERT_EQ(cls->GetConstructors().GetSize(), 1);
    EXPECT_NE(cls->GetConstructors()[0]->GetId(), 0u);
    EXPECT_EQ(cls->GetDestructor()->GetType(), Project()->GetUndefinedType());
    // The facade takes no name, so the class gets a generated one. Only its first four letters are
    // compared, because the rest is not fixed by this test.
    EXPECT_EQ(cls->GetName().Left(4), "Type");
    // A second class goes behind the first, so the array keeps the order of creation.
    const QLMKERNELID second = kernel->AddAppFrameworkClass(shopId);
    EXPECT_EQ(shop->GetAppFrameworkClasses().GetSize(), 2);
    EXPECT_EQ(shop->GetAppFrameworkClasses()[1], kernel->GetEntity(second));
    // Another kind of owner makes none.
    EXPECT_EQ(kernel->AddAppFrameworkClass(orderId), 0u);
}

// The rows run in order against the same class, and the order matters: the second WM_PAINT is
// refused only because the first one has been made.
TEST_F(FrameworkClassTest, AddMessageHandlerMakesOneHandlerPerMessage)
{
    struct Row
    {
        const char* name;
        bool onFramework;
        bool made;
    };
    const Row rows[] = {
        {"WM_PAINT", true, true},
        {"WM_PAINT", true, false}, // handled already
        {"WM_SIZE", true, true},
        {"WM_TIMER", false, false}, // Order is no framework class
    };
    for (const Row& row : rows)
    {
        // The id decides who is asked to own the handler. The last row passes the Order class,
        // which is refused although it is a class too.
        const QLMKERNELID owner = row.onFramework ? dialogClassId : orderId;
        const QLMKERNELID id = kernel->AddMessageHandler(row.name, owner);
        if (!row.made)
        {
            EXPECT_EQ(id, QLMKernelInterface::kNoEntity) << row.name;
            continue;
        }
        auto* handler = Get<QLMAppFrameworkMsgHandler>(id);
        ASSERT_NE(handler, nullptr) << row.name;
        EXPECT_EQ(handler->GetName(), row.name);
        EXPECT_EQ(handler->GetOwner(), Dialog());
        // A new handler has no type at all, which differs from the project's undefined type. The
        // model check test below sets the undefined type explicitly for this reason.
        EXPECT_EQ(handler->GetType(), nullptr);
        EXPECT_TRUE(handler->IsLibraryEntity());
        EXPECT_FALSE(handler->ShowInTree());
        EXPECT_EQ(handler->GetPropertiesTitle(), "WinMessage properties");
        EXPECT_TRUE(handler->IsA("QLMMethod"));
    }
    // An owner id that belongs to no entity is refused with the same value as a wrong kind of
    // owner.
    EXPECT_EQ(kernel->AddMessageHandler("WM_PAINT", 0xDEADu), QLMKernelInterface::kNoEntity);
    // Four calls were made for three different messages, but only two handlers exist. The names
    // come back in the order in which the handlers were added, and the count is the return value.
    CStringArray names;
    EXPECT_EQ(Dialog()->GetHandlerNames(names), 2);
    EXPECT_EQ(names[0], "WM_PAINT");
    EXPECT_EQ(names[1], "WM_SIZE");
    EXPECT_EQ(Dialog()->FindMsgHandler("WM_SIZE")->GetName(), "WM_SIZE");
    EXPECT_EQ(Dialog()->FindMsgHandler("WM_TIMER"), nullptr);
    // The array is allocated for the caller, who has to delete it; the unique_ptr does so. A size
    // of 1 also confirms that the refused duplicate left nothing behind.
    std::unique_ptr<QLMMsgHandlerArray> all(Dialog()->FindMsgHandlersByName("WM_PAINT"));
    EXPECT_EQ(all->GetSize(), 1);
}

TEST_F(FrameworkClassTest, ItemIndexesCountWindowHandlersThenTheControlsHandlers)
{
    const QLMKERNELID paint = kernel->AddMessageHandler("WM_PAINT", dialogClassId);
    const QLMKERNELID size = kernel->AddMessageHandler("WM_SIZE", dialogClassId);
    // Without a dialog the index beyond the window handlers is the class.
    EXPECT_EQ(kernel->GetFrameworkItemId(dialogClassId, 2), dialogClassId);
    // The two window handlers take indexes 0 and 1, IDOK's single handler takes 2, and the three
    // of IDC_LIST take 3 to 5. LBN_KILLFOCUS is thus at 2 + 1 + 2 = 5, and 6 is the first index
    // past the end.
    BindDialog({{"IDOK", {"BN_CLICKED"}}, {"IDC_LIST", {"LBN_SELCHANGE", "LBN_DBLCLK", "LBN_KILLFOCUS"}}});
    const QLMKERNELID ok = dialogs.controls[0].handlers[0]->GetId();
    const QLMKERNELID kill = dialogs.controls[1].handlers[2]->GetId();
    // The rows cover both ends of each range, and one index on either side of the whole list. An
    // index out of range, negative or too large, means the class itself and is not an error.
    const struct
    {
        int index;
        QLMKERNELID expected;
    } rows[] = {
        {0, paint}, {1, size}, {2, ok}, {5, kill}, {6, dialogClassId}, {-1, dialogClassId},
    };
    for (const auto& row : rows)
    {
        // The facade and the class are asked the same question, so that the two cannot drift
        // apart.
        EXPECT_EQ(kernel->GetFrameworkItemId(dialogClassId, row.index), row.expected) << row.index;
        EXPECT_EQ(Dialog()->GetItemId(row.index), row.expected) << row.index;
    }
    // Another kind of class has no items.
    EXPECT_EQ(kernel->GetFrameworkItemId(orderId, 0), 0u);
}

TEST_F(FrameworkClassTest, HandlerLinesListWindowHandlersThenControlAndHandler)
{
    kernel->AddMessageHandler("WM_PAINT", dialogClassId);
    CStringList lines;
    // With no dialog bound, only the window handler gives a line, and it is the bare message name
    // with no control in front.
    Dialog()->FillHandlerNames(&lines);
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines.GetHead(), "WM_PAINT");
    Dialog()->FillHandlerNames(nullptr); // nothing to fill

    BindDialog({{"IDOK", {"BN_CLICKED"}}, {"IDCANCEL", {}}});
    // The list is emptied so that the count below comes from the second fill alone.
    lines.RemoveAll();
    Dialog()->FillHandlerNames(&lines);
    // One line for WM_PAINT and one for IDOK. IDCANCEL has no handlers and gives no line, not even
    // one with its name, which keeps the lines in step with the item indexes.
    ASSERT_EQ(lines.GetCount(), 2);
    // A control's line is its resource id, a spaced colon and the handler name. Control lines
    // follow the window lines, so this one is at the tail.
    EXPECT_EQ(lines.GetTail(), "IDOK : BN_CLICKED");
}

TEST_F(FrameworkClassTest, ClearingHandlersDetachesThemFromClassControlsAndProject)
{
    const QLMKERNELID paint = kernel->AddMessageHandler("WM_PAINT", dialogClassId);
    BindDialog({{"IDOK", {"BN_CLICKED"}}});
    // The id is taken before the clearing, since the handler can no longer be reached through the
    // control afterwards.
    const QLMKERNELID clicked = dialogs.controls[0].handlers[0]->GetId();
    Dialog()->ClearHandlers();
    EXPECT_EQ(Dialog()->GetMsgHandlers().GetSize(), 0);
    // The class only ever sees a copy of the control list, so this one can become empty only
    // through RemoveControlHandler.
    EXPECT_TRUE(dialogs.controls[0].handlers.empty());
    // Leaving the lists is not enough: both handlers must also be gone from the project, or their
    // ids would still resolve.
    EXPECT_EQ(kernel->GetEntity(paint), nullptr);
    EXPECT_EQ(kernel->GetEntity(clicked), nullptr);
}

TEST_F(FrameworkClassTest, ControlVariablesTakeTheMappedTypeOrTheLibraryClassOrUndefined)
{
    auto* basic = Get<QLMBasicModule>(basicTypesId);
    // The type is put into the basic types module and registered, so that the name the type map
    // yields can be resolved to a real entity.
    auto* integer = new QLMStandardType("Integer", "", basic);
    basic->AddStandardType(integer);
    Project()->RegisterEntity(integer);
    // The C++ name leads to a model type in two steps: "UINT" maps to the name "Integer", and that
    // name to the type added above. This is what the first row expects.
    CLWManager::GetInstance()->GetTypeMap()->SetAt("UINT", "Integer");
    RecordingMessages messages;

    const struct
    {
        const char* name;
        const char* type;
        QLMType* expected;
        const char* message;
    } rows[] = {
        {"m_count", "UINT", integer, nullptr},
        // No class is looked for without a name.
        {"m_button", "", Project()->GetUndefinedType(), nullptr},
        {"m_list", "CListBox", Project()->GetUndefinedType(),
         "Quilma can't find CListBox class in the specified library"},
    };
    for (const auto& row : rows)
    {
        // Messages are cleared for each row, so one reported for an earlier variable cannot
        // satisfy or spoil a later check.
        messages.messages.clear();
        QLMAttribute* attribute = Dialog()->AddControlVariable(row.name, row.type);
        ASSERT_NE(attribute, nullptr) << row.name;
        EXPECT_EQ(attribute->GetType(), row.expected) << row.name;
        EXPECT_EQ(attribute->GetDescription(), "GUIReserved");
        EXPECT_EQ(attribute->GetOwner(), Dialog());
        EXPECT_NE(attribute->GetId(), 0u);
        // An undefined one waits for the type it was given.
        EXPECT_EQ(attribute->GetFutureType(), row.expected == integer ? "" : row.type) << row.name;
        // Only a named class that cannot be found is reported, and exactly once. A mapped type and
        // a variable with no type name stay silent.
        if (row.message != nullptr)
        {
            ASSERT_EQ(messages.messages.size(), 1u) << row.name;
            EXPECT_EQ(messages.messages[0], row.message);
        }
        else
        {
            EXPECT_TRUE(messages.messages.empty()) << row.name;
        }
    }
    // A name already in use yields null and adds nothing, so the count stays at the three
    // attributes made by the rows.
    EXPECT_EQ(Dialog()->AddControlVariable("m_count", "UINT"), nullptr);
    EXPECT_EQ(Dialog()->GetAttributes().GetSize(), 3);

    // Only the reserved attributes go, each through its undoable deletion.
    kernel->AddAttribute("m_own", 0, dialogClassId);
    Dialog()->RemoveGuiReservedAttributes();
    // The recorder lists the deletions in the order in which the attributes were added. m_own
    // belongs to the same class but was made without the GUIReserved description, so it must not
    // appear.
    EXPECT_EQ(commands.calls,
              (std::vector<std::string>{"attribute m_count", "attribute m_button", "attribute m_list"}));
}

TEST_F(FrameworkClassTest, TheModelCheckReachesTheClassAndThenItsHandlers)
{
    const QLMKERNELID attribute = kernel->AddAttribute("m_x", 0, dialogClassId);
    const QLMKERNELID paint = kernel->AddMessageHandler("WM_PAINT", dialogClassId);
    // The handler is given the undefined type so that the check has something to report about it,
    // just as for the attribute m_x.
    Get<QLMMethod>(paint)->SetType(Project()->GetUndefinedType());
    SCheckResultArray results;
    kernel->CheckModel(results);
    std::vector<QLMKERNELID> found;
    // The check covers the whole model, so the results are narrowed to the two entities of
    // interest, keeping their order. An entity reported twice would appear twice in the list and
    // fail the comparison.
    for (int i = 0; i < int(results.GetSize()); ++i)
    {
        if (results[i].entity == attribute || results[i].entity == paint)
            found.push_back(results[i].entity);
    }
    EXPECT_EQ(found, (std::vector<QLMKERNELID>{attribute, paint}));
}

// ---- the archive record

std::vector<BYTE> StoreObject(CObject* object)
{
    // WriteObject puts the class information in front of the object's own data, so the bytes
    // returned start with a header that includes the class name.
    return StoreWith([&](CArchive& ar) { ar.WriteObject(object); });
}

// The framework class's own fields after those of its simple class.
Bytes& FrameworkTail(Bytes& b, unsigned dialogTag = 0)
{
    // The order of these calls is the order of the fields in the record: header file,
    // implementation file, base class, dialog, handlers, control variables. The two counts differ
    // in width, 32 bits for the handlers and 16 for the variables.
    b.str("AboutDlg.h").str("AboutDlg.cpp").str("CDialog");
    // Zero is the archive's tag for a null object, so by default no dialog data follows.
    b.u16(dialogTag); // the dialog object
    b.u32(0);         // handlers
    b.u16(1).str("m_ok").str("IDOK");
    return b;
}

TEST_F(FrameworkClassTest, TheRecordIsTheSimpleClassFollowedByFilesBaseDialogHandlersAndVariables)
{
    // The same class as a plain simple class gives the record's first part.
    auto* plain = new QLMSimpleClass("CAboutDlg", "", nullptr);
    // Name, description and owner are the same as for the plain class, so the part that both
    // records share must come out byte for byte alike.
    auto* framework = new QLMAppFrameworkClass("CAboutDlg", "", nullptr);
    framework->SetHeaderFile("AboutDlg.h");
    framework->SetImplementationFile("AboutDlg.cpp");
    framework->SetBaseClassName("CDialog");
    framework->GetControlVariables().SetAt("m_ok", "IDOK");
    const std::vector<BYTE> plainBytes = StoreObject(plain);
    const std::vector<BYTE> bytes = StoreObject(framework);

    Bytes expected;
    expected.newClass(37, "QLMAppFrameworkClass");
    // In an MFC archive a new class starts with three 16-bit words, the tag, the schema and the
    // name length, followed by the name. For "QLMSimpleClass" that is 6 + 14 = 20 bytes, which are
    // skipped so that only the object's data is copied behind the other class header.
    const std::size_t plainHead = 6 + std::strlen("QLMSimpleClass");
    expected.data.insert(expected.data.end(), plainBytes.begin() + long(plainHead), plainBytes.end());
    FrameworkTail(expected);
    EXPECT_EQ(bytes, expected.data);

    QLMAppFrameworkClass* read = nullptr;
    // The reader asks only for a QLMSimpleClass. The archive creates the class named in the record
    // and accepts it because it is derived from the one requested; the dynamic_cast then confirms
    // that the framework class was made.
    EXPECT_TRUE(LoadFrom(bytes, [&](CArchive& ar)
                         { read = dynamic_cast<QLMAppFrameworkClass*>(ar.ReadObject(RUNTIME_CLASS(QLMSimpleClass))); }));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHeaderFile(), "AboutDlg.h");
    EXPECT_EQ(read->GetImplementationFile(), "AboutDlg.cpp");
    EXPECT_EQ(read->GetBaseClassName(), "CDialog");
    EXPECT_EQ(read->GetDialogObject(), nullptr);
    CString variable;
    EXPECT_TRUE(read->GetControlVariables().Lookup("m_ok", variable));
    EXPECT_EQ(variable, "IDOK");
    // Storing the object just read must give the same bytes, which also covers fields without a
    // check of their own here.
    EXPECT_EQ(StoreObject(read), bytes);
}

TEST_F(FrameworkClassTest, HostileRecordsAreRefused)
{
    auto* plain = new QLMSimpleClass("CAboutDlg", "", nullptr);
    const std::vector<BYTE> plainBytes = StoreObject(plain);
    const std::size_t plainHead = 6 + std::strlen("QLMSimpleClass");
    // Each record starts with a valid header and a valid simple class part, so whatever is refused
    // lies in the tail added by the row.
    auto record = [&](const std::function<void(Bytes&)>& tail)
    {
        Bytes b;
        b.newClass(37, "QLMAppFrameworkClass");
        b.data.insert(b.data.end(), plainBytes.begin() + long(plainHead), plainBytes.end());
        tail(b);
        return b.data;
    };
    const struct
    {
        const char* what;
        std::function<void(Bytes&)> tail;
    } rows[] = {
        {"a dialog object of another class",
         [](Bytes& b)
         {
             // The three strings must be complete so that reading gets as far as the dialog
             // object, where the unsuitable class stands.
             b.str("a.h").str("a.cpp").str("CDialog");
             b.newClass(37, "QLMStandardType");
         }},
        {"a dialog that is a plain object",
         [&](Bytes& b)
         {
             b.str("a.h").str("a.cpp").str("CDialog");
             // This object is stored in full and followed by zero handlers and zero variables.
             // Nothing is cut short, so the class of the dialog is the only reason left for a
             // refusal.
             const std::vector<BYTE> object = StoreObject(new QLMObject("IDD_ABOUT", "", nullptr));
             b.data.insert(b.data.end(), object.begin(), object.end());
             b.u32(0).u16(0);
         }},
        {"a handler that is a plain method",
         [](Bytes& b)
         {
             b.str("a.h").str("a.cpp").str("CDialog").null();
             // The count announces one handler, and a class that is no message handler stands in
             // its place. The dialog before it is null, which is allowed.
             b.u32(1).newClass(37, "QLMMethod");
         }},
        {"more handlers than the file holds",
         [](Bytes& b) { b.str("a.h").str("a.cpp").str("CDialog").null().u32(0xFFFFFFFFu); }},
        {"more variables than the file holds",
         [](Bytes& b) { b.str("a.h").str("a.cpp").str("CDialog").null().u32(0).u16(40000).str("m_ok"); }},
        {"cut in the base class name", [](Bytes& b) { b.str("a.h").str("a.cpp").u8(7).u8('C'); }},
    };
    // The last three rows lack data instead of naming a wrong class: 4294967295 handlers with
    // nothing after the count, 40000 variables with a single key, and a string of length 7 with
    // one character. Reading must end in an exception there, not in a half-filled object.
    for (const auto& row : rows)
    {
        const std::vector<BYTE> bytes = record(row.tail);
        // CException is the common base of the MFC exceptions, so the test does not depend on
        // which one reports the bad record.
        EXPECT_THROW(LoadFrom(bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QLMSimpleClass)); }),
                     CException)
            << row.what;
    }
}

TEST_F(FrameworkClassTest, AProjectWithFrameworkClassesStoresLoadsAndStoresAgain)
{
    const QLMKERNELID paint = kernel->AddMessageHandler("WM_PAINT", dialogClassId);
    kernel->AddMessageHandler("WM_SIZE", dialogClassId);
    Dialog()->SetBaseClassName("CDialog");
    Dialog()->SetHeaderFile("AboutDlg.h");
    Dialog()->GetControlVariables().SetAt("m_ok", "IDOK");
    // The name was generated, so it is remembered here for the comparison after loading.
    const CString name = Dialog()->GetName();
    const std::vector<BYTE> first = Store();

    // A new project replaces the old one before loading, so what is found afterwards comes from
    // the stored bytes. Pointers taken earlier must not be used from here on; ids such as shopId
    // and paint are stored and stay valid.
    NewProject("Q");
    ASSERT_TRUE(Load(first));
    auto* shop = Get<QLMBasicModule>(shopId);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->GetAppFrameworkClasses().GetSize(), 1);
    auto* read = dynamic_cast<QLMAppFrameworkClass*>(shop->GetAppFrameworkClasses()[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), name);
    EXPECT_EQ(read->GetBaseClassName(), "CDialog");
    ASSERT_EQ(read->GetMsgHandlers().GetSize(), 2);
    // The owner has to be the newly read class, which shows that the link from handler to class is
    // restored as well.
    EXPECT_EQ(read->GetMsgHandlers()[0]->GetOwner(), read);
    // The handlers are registered under their identifiers again.
    EXPECT_EQ(kernel->GetEntity(paint), read->GetMsgHandlers()[0]);
    // Index 1 is the second window handler, WM_SIZE, so the order of the handlers survives the
    // round trip.
    EXPECT_EQ(kernel->GetFrameworkItemId(read->GetId(), 1), read->GetMsgHandlers()[1]->GetId());
    // Equal bytes mean that loading neither lost nor reordered anything that is stored.
    EXPECT_EQ(Store(), first);
}

// ---- classes made from the hand-written project

class FrameworkClassesFromProjectTest : public FrameworkClassTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        FrameworkClassTest::SetUp();
        // The tests work on a copy because one of them deletes a source file. Without the
        // recursive option, only the files directly inside MyApp are copied, not its subfolders.
        // The parameter chooses which folder of test data is used.
        std::filesystem::copy(QlmTestDataDir() + "/VcProjects/" + GetParam() + "/MyApp",
                              root / "MyApp");
        // These records go into the manager that the fixture destroys in TearDown, so they are set
        // again for every test. They cover a window message and notifications of two kinds of
        // control.
        CLWManager::GetInstance()->SetMessageRecords({{"window", "WM_PAINT", "Paint", "void OnPaint()"},
                                                      {"PUSHBUTTON", "BN_CLICKED", "Clicked", ""},
                                                      {"SysListView32", "NM_CLICK", "Click", ""}});
        CLWManager::GetInstance()->GetTypeMap()->SetAt("int", "Integer");
    }

    ProjectFolder root;
    RecordingMessages messages;
};

TEST_P(FrameworkClassesFromProjectTest, TheClassWizardFilesClassesBecomeFrameworkClassesWithTheirCode)
{
    // The facade's first framework class is unnamed and stays as it was.
    CLWAnaliser clw(CString((root / "MyApp").c_str()), "MyApp.clw", 0);
    ASSERT_EQ(clw.Analyse(), 0);
    const std::vector<QLMKERNELID> ids = CLWManager::GetInstance()->CreateFrameworkClasses(clw, shopId);
    // The three are CMyDlg, CAboutDlg and CMyApp. Together with the class made in SetUp, that
    // gives the four entries checked below.
    ASSERT_EQ(ids.size(), 3u);
    std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClassesByName(0);
    ASSERT_EQ(classes.size(), 4u);
    // The size is checked before this lookup because operator[] adds a null entry for a name that
    // is missing.
    QLMAppFrameworkClass* dialog = classes["CMyDlg"];
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetBaseClassName(), "CDialog");
    EXPECT_EQ(dialog->GetHeaderFile(), "MyDlg.h");
    EXPECT_EQ(dialog->GetImplementationFile(), "MyDlg.cpp");
    // CAboutDlg has the implementation file as its header file, unlike CMyDlg, whose header is a
    // file of its own.
    EXPECT_EQ(classes["CAboutDlg"]->GetHeaderFile(), "MyDlg.cpp");
    EXPECT_EQ(classes["CMyApp"]->GetBaseClassName(), "CWinApp");
    // The window handler from the message map; the control entries need the
    // class's dialog object.
    CStringArray names;
    EXPECT_EQ(dialog->GetHandlerNames(names), 1);
    EXPECT_EQ(names[0], "WM_PAINT");
    EXPECT_EQ(classes["CAboutDlg"]->GetMsgHandlers().GetSize(), 0);
    // The data members as reserved attributes, the data map as variables.
    std::vector<std::string> attributes;
    // Name and description are joined into one string per attribute, so a single comparison covers
    // the order, the names and the reserved mark.
    for (int i = 0; i < int(dialog->GetAttributes().GetSize()); ++i)
        attributes.push_back(dialog->GetAttributes()[i]->GetName().str() + " " +
                             dialog->GetAttributes()[i]->GetDescription().str());
    EXPECT_EQ(attributes, (std::vector<std::string>{"m_list GUIReserved", "m_strName GUIReserved"}));
    CString control;
    EXPECT_TRUE(dialog->GetControlVariables().Lookup("m_list", control));
    EXPECT_EQ(control, "IDC_LIST1");
    // The library has no CListCtrl yet: its message, the type "Undefined".
    EXPECT_EQ(dialog->GetAttributes()[0]->GetType(), Project()->GetUndefinedType());

    // Marked deleted, a class moves from mode 0 to mode 2.
    classes["CMyApp"]->SetName("CMyApp__DELETED");
    EXPECT_EQ(FrameworkClassesByName(0).count("CMyApp__DELETED"), 0u);
    EXPECT_EQ(FrameworkClassesByName(2).size(), 1u);
    EXPECT_EQ(FrameworkClassesByName(1).size(), 4u);
    CMapStringToOb none;
    // The return value is the id of the module that holds the classes, not the number of classes
    // collected.
    EXPECT_EQ(CLWManager::GetInstance()->CollectFrameworkClasses(none, 0), int(shopId));
}

TEST_P(FrameworkClassesFromProjectTest, AMissingSourceIsReportedAndTheClassKept)
{
    // The file is removed from the copy before the analysis. Analyse must still return 0, as the
    // missing source only matters once the classes are created.
    std::filesystem::remove(root / "MyApp/MyDlg.cpp");
    CLWAnaliser clw(CString((root / "MyApp").c_str()), "MyApp.clw", 0);
    ASSERT_EQ(clw.Analyse(), 0);
    // Clearing here leaves only the messages that CreateFrameworkClasses itself produces.
    messages.messages.clear();
    CLWManager::GetInstance()->CreateFrameworkClasses(clw, shopId);
    // The count is the same as with all sources present, so a missing file costs no class.
    EXPECT_EQ(FrameworkClassesByName(0).size(), 4u);
    auto at = std::find(messages.messages.begin(), messages.messages.end(),
                        "Could not open implementation file for msg update");
    ASSERT_NE(at, messages.messages.end());
    // The second box names the file.
    ASSERT_NE(at + 1, messages.messages.end());
    // The two messages must be adjacent, the path directly after the text. The path is the project
    // folder joined to the file name with a forward slash.
    EXPECT_EQ(at[1], (root / "MyApp") + "/MyDlg.cpp");
}

// Each value is the name of a test data folder, so every parameterised test runs twice, once per
// folder.
INSTANTIATE_TEST_SUITE_P(LineEnds, FrameworkClassesFromProjectTest, ::testing::Values("crlf", "lf"));

} // namespace

// Each control kind of a resource script: its variable's library class,
// the kind its notifications are listed under and the values it exchanges.
TEST(ControlVariableClassTest, EachKindOfControlHasItsLibraryClass)
{
    const struct
    {
        const char* kind;
        const char* className;
        // Empty where the control has no notification kind, as for scroll bars and static texts.
        // Several kinds can share one, as DEFPUSHBUTTON and Button both use PUSHBUTTON.
        const char* notifications;
        const char* values; // the value types offered, joined
    } rows[] = {
        {"PUSHBUTTON", "CButton", "PUSHBUTTON", "String Integer Real Boolean"},
        {"DEFPUSHBUTTON", "CButton", "PUSHBUTTON", "String Integer Real Boolean"},
        {"RADIO", "CButton", "RADIO", "String Integer Real Boolean"},
        {"CHECK", "CButton", "CHECK", "String Integer Real Boolean"},
        {"EDITTEXT", "CEdit", "EDITTEXT", "String Integer Real Boolean"},
        {"COMBOBOX", "CComboBox", "COMBOBOX", "String Integer Real Boolean"},
        {"LISTBOX", "CListBox", "LISTBOX", "String Integer Real Boolean"},
        {"SCROLLBAR", "CScrollBar", "", "String Integer Real Boolean"},
        {"VSCROLLBAR", "CScrollBar", "", "String Integer Real Boolean"},
        {"LTEXT", "CStatic", "", "String Integer Real Boolean"},
        {"RTEXT", "CStatic", "", "String Integer Real Boolean"},
        // Window classes of generic controls, in any case.
        {"SysListView32", "CListCtrl", "SysListView32", ""},
        {"syslistview32", "CListCtrl", "SysListView32", ""},
        {"SysTreeView32", "CTreeCtrl", "SysTreeView32", ""},
        {"Button", "CButton", "PUSHBUTTON", "String Integer Real Boolean"},
        {"EDIT", "CEdit", "EDITTEXT", "String Integer Real Boolean"},
        {"Static", "CStatic", "", "String Integer Real Boolean"},
        {"msctls_trackbar32", "CSliderCtrl", "msctls_trackbar32", "Integer"},
        {"msctls_updown32", "CSpinButtonCtrl", "msctls_updown32", ""},
        {"MSCTLS_UPDOWN32", "CSpinButtonCtrl", "msctls_updown32", ""},
        {"msctls_progress32", "CProgressCtrl", "msctls_progress32", ""},
        {"SysTabControl32", "CTabCtrl", "SysTabControl32", ""},
        {"SysDateTimePick32", "CDateTimeCtrl", "SysDateTimePick32", ""},
        {"SysMonthCal32", "CMonthCalCtrl", "SysMonthCal32", ""},
        {"SysIPAddress32", "CIPAddressCtrl", "SysIPAddress32", ""},
        {"msctls_hotkey32", "CHotKeyCtrl", "msctls_hotkey32", ""},
        {"SysAnimate32", "CAnimateCtrl", "SysAnimate32", ""},
        {"RICHEDIT", "CRichEditCtrl", "RICHEDIT", ""},
        {"RichEdit20A", "CRichEditCtrl", "RICHEDIT", ""},
        // A window class of the user's own: a plain window, perhaps with a text.
        {"MyGauge", "CWnd", "", "String Integer Real Boolean"},
        {"", "CWnd", "", "String Integer Real Boolean"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(CLWControlClassOf(row.kind), CString(row.className)) << row.kind;
        EXPECT_EQ(CLWNotificationKindOf(row.kind), CString(row.notifications)) << row.kind;
        CString values;
        // The list ends with a null pointer and may hold nothing else. For msctls_trackbar32 the
        // loop runs once and gives "Integer"; for SysListView32 it does not run at all. The
        // separator goes in front of every value but the first, so the order of the values is
        // checked too.
        for (const char* const* value = CLWValueTypesOf(row.kind); *value != nullptr; ++value)
            values += (values.IsEmpty() ? "" : " ") + CString(*value);
        EXPECT_EQ(values, CString(row.values)) << row.kind;
        // The kind a database record names is spelt exactly so.
        if (*row.notifications != 0)
        {
            // The name returned must itself be a valid notification kind, so "syslistview32" leads
            // to "SysListView32", which is then accepted.
            EXPECT_TRUE(CLWIsNotificationKind(row.notifications)) << row.kind;
        }
    }
    // DEFPUSHBUTTON is a control kind but not a notification kind: it has to go through
    // CLWNotificationKindOf first. The same holds for a spelling in another case, which that
    // function accepts and this one refuses.
    EXPECT_FALSE(CLWIsNotificationKind("DEFPUSHBUTTON"));
    EXPECT_FALSE(CLWIsNotificationKind("syslistview32"));
    EXPECT_FALSE(CLWIsNotificationKind(""));
}
