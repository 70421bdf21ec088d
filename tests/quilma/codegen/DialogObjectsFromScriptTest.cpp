// The resource script's dialogs made into dialog and control objects of the
// engine's scenario with their mock-ups in its object diagram, found by
// resource identifier, and brought in step with a changed script: kept
// dialogs and controls keep their objects, handlers and place, gone ones are
// deleted, new ones made and placed side by side.

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "quilma/codegen/CLWDialogObjectAccess.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/RCAnaliser.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

#include <string>

namespace
{

// Takes dialogs from script text to model objects and diagram symbols, and then through a changed
// script. Read parses a script into templates, Add and Refresh hand these to the access object,
// and Controls turns the outcome into comparable rows. Two structures have to stay in step: the
// dialog and control objects of the scenario, and their mock-ups in the diagram document, matched
// by entity identifier. SetUp adds this first script, so a test starts with IDD_A and IDD_B in
// place.
const char* const kFirstScript = "IDD_A DIALOG DISCARDABLE 0, 0, 100, 50\n"
                                 "CAPTION \"Alpha\"\n"
                                 "BEGIN\n"
                                 "    DEFPUSHBUTTON   \"OK\",IDOK,7,7,50,14\n"
                                 "    EDITTEXT        IDC_EDIT,7,25,40,12\n"
                                 "    LISTBOX         IDC_GONE,60,25,30,20\n"
                                 "END\n"
                                 "IDD_B DIALOG DISCARDABLE 0, 0, 80, 40\n"
                                 "BEGIN\n"
                                 "    PUSHBUTTON      \"Go\",IDC_GO,5,5,30,12\n"
                                 "END\n";

// IDD_A grows and changes caption, IDOK moves, IDC_GONE goes, IDC_NEW comes
// first; IDD_B goes; IDD_C comes.
const char* const kSecondScript = "IDD_A DIALOG DISCARDABLE 0, 0, 200, 90\n"
                                  "CAPTION \"Alpha 2\"\n"
                                  "BEGIN\n"
                                  "    LTEXT           \"Name\",IDC_NEW,7,40,30,8\n"
                                  "    DEFPUSHBUTTON   \"Done\",IDOK,20,9,50,14\n"
                                  "    COMBOBOX        IDC_EDIT,7,25,40,12\n"
                                  "END\n"
                                  "IDD_C DIALOG DISCARDABLE 0, 0, 60, 30\n"
                                  "BEGIN\n"
                                  "END\n";

class DialogObjectsFromScriptTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        QLMRegisterDiagramClasses();
        BuildShop();
        scenarioId = kernel->AddObjectScenario(shopId);
        ASSERT_TRUE(document.OnNewDocument());
        // The document is made to show the scenario that receives the dialogs, so the objects and
        // their mock-ups describe the same thing.
        document.SetElementId(scenarioId);
        document.SetParentElementId(shopId);
        CLWManager::GetInstance()->SetScenarioId(scenarioId);
        Add(kFirstScript);
    }
    void TearDown() override
    {
        // The document is a member and outlives this method, so its symbols are removed before the
        // base fixture takes its own part down.
        document.DeleteContents();
        CLWManager::DestroyInstance();
        ModelTest::TearDown();
    }
    static std::vector<RCDialogTemplate> Read(const char* script)
    {
        RCAnaliser analiser("", "", 0);
        analiser.AnalyseText(script);
        // Returned by value, so the templates outlive the analyser, which ends with this method.
        return analiser.GetDialogs();
    }
    void Add(const char* script)
    {
        std::vector<RCDialogTemplate> dialogs = Read(script);
        access.AddDialogObjects(&document, scenarioId, dialogs);
    }
    void Refresh(const char* script)
    {
        std::vector<RCDialogTemplate> dialogs = Read(script);
        access.RefreshDialogObjects(&document, scenarioId, dialogs);
    }
    // Gives null when the scenario has no dialog of that identifier; the refresh test uses this to
    // see that IDD_B is gone.
    QLMDialogObject* Dialog(const char* id)
    {
        return dynamic_cast<QLMDialogObject*>(access.FindDialogObject(scenarioId, id));
    }
    // Accepts a null dialog and answers null, so a failed lookup can be passed straight in. A
    // symbol of another class also gives null.
    CDialogObject* Mockup(QLMDialogObject* dialog)
    {
        return dialog != nullptr ? dynamic_cast<CDialogObject*>(document.FindSymbolOf(dialog->GetId()))
                                 : nullptr;
    }
    // "identifier/kind" of each control object of the dialog, in order, and
    // "identifier/keyword/left,top,right,bottom" of each control mock-up,
    // which must show the control object at the same place in the list.
    std::vector<std::string> Controls(QLMDialogObject* dialog)
    {
        std::vector<std::string> rows;
        CDialogObject* mockup = Mockup(dialog);
        // Without both halves there is nothing to compare. The empty list then fails the caller's
        // comparison instead of the test crashing on a null pointer.
        if (dialog == nullptr || mockup == nullptr)
            return rows;
        // A difference in length is reported but does not stop the loop, which is why the
        // mock-up's list is checked again before it is indexed.
        EXPECT_EQ(mockup->GetControls().size(), std::size_t(dialog->GetControls().GetSize()));
        for (int i = 0; i < int(dialog->GetControls().GetSize()); ++i)
        {
            QLMControlObject* control = dialog->GetControls()[i];
            EXPECT_EQ(control->GetDialog(), dialog);
            std::string row = control->GetResourceId().str() + "/" + control->GetControlType().str();
            if (std::size_t(i) < mockup->GetControls().size())
            {
                CControlObject* symbol = mockup->GetControls()[std::size_t(i)];
                // Position alone is not enough: symbol i must also carry the identifier of control
                // object i, or the two lists have drifted apart.
                EXPECT_EQ(symbol->GetEntityId(), control->GetId()) << row;
                const CRect& r = symbol->GetDialogRect();
                row += " " + symbol->GetKeyword().str() + " " + std::to_string(r.left) + "," +
                       std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The dialogs in the order of the scenario's instance list, with instances of other kinds
    // passed over.
    std::vector<QLMDialogObject*> ScenarioDialogs()
    {
        std::vector<QLMDialogObject*> found;
        QLMInstanceArray& instances = Get<QLMObjectScenario>(scenarioId)->GetInstances();
        for (int i = 0; i < int(instances.GetSize()); ++i)
            if (auto* dialog = dynamic_cast<QLMDialogObject*>(instances[i]))
                found.push_back(dialog);
        return found;
    }

    CLWDialogObjectAccess access;
    CObjectDiagDoc document;
    QLMKERNELID scenarioId = 0;
};

TEST_F(DialogObjectsFromScriptTest, EachDialogBecomesADialogObjectWithItsControlsAndMockup)
{
    QLMDialogObject* a = Dialog("IDD_A");
    QLMDialogObject* b = Dialog("IDD_B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetName(), CString("Alpha"));
    EXPECT_EQ(b->GetName(), CString("IDD_B")) << "no caption: named by its identifier";
    EXPECT_EQ(kernel->GetEntity(a->GetId()), a);
    // The script gives left, top, width and height, while the rows show edges. IDOK's 7,7,50,14
    // becomes 7,7,57,21, and IDC_GONE's 60,25,30,20 becomes 60,25,90,45.
    EXPECT_EQ(Controls(a), (std::vector<std::string>{"IDOK/DEFPUSHBUTTON DEFPUSHBUTTON 7,7,57,21",
                                                     "IDC_EDIT/EDITTEXT EDITTEXT 7,25,47,37",
                                                     "IDC_GONE/LISTBOX LISTBOX 60,25,90,45"}));
    // A control object is named by its identifier, although the script gives this one the text
    // "OK".
    EXPECT_EQ(a->GetControls()[0]->GetName(), CString("IDOK"));
    EXPECT_EQ(kernel->GetEntity(a->GetControls()[0]->GetId()), a->GetControls()[0]);
    // The mock-ups side by side in the script's order, captions and controls
    // inside the diagram, a gap between them.
    const CRect first = Mockup(a)->GetBoundingRect(), second = Mockup(b)->GetBoundingRect();
    // Diagram y falls on the way down the page, and bottom holds the greater y, the upper edge.
    // Both mock-ups therefore hang from y = -10, the first at x = 10 and the second 20 to the
    // right of it.
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.bottom, -10);
    EXPECT_EQ(second.left, first.right + 20);
    EXPECT_EQ(second.bottom, -10);
    EXPECT_EQ(Mockup(a)->GetName(), CString("Alpha"));
    // Only the two dialog mock-ups count as objects of the document; the four control symbols are
    // held by their mock-ups.
    EXPECT_EQ(document.GetObjectArray().size(), 2u);

    // A match needs both the right scenario and a dialog. IDOK exists but is a control, shopId is
    // not the scenario, and 0 names no entity, so these give null.
    const struct
    {
        DWORD scenario;
        const char* id;
        QLMDialogObject* expected;
    } lookups[] = {
        {DWORD(scenarioId), "IDD_B", b},
        {DWORD(scenarioId), "IDD_NONE", nullptr},
        {DWORD(scenarioId), "IDOK", nullptr},
        {DWORD(shopId), "IDD_A", nullptr},
        {0, "IDD_A", nullptr},
    };
    for (const auto& row : lookups)
        EXPECT_EQ(access.FindDialogObject(row.scenario, row.id), row.expected)
            << row.id << " in " << row.scenario;
}

TEST_F(DialogObjectsFromScriptTest, ARefreshKeepsWhatStaysAndFollowsTheScript)
{
    QLMDialogObject* a = Dialog("IDD_A");
    QLMDialogObject* b = Dialog("IDD_B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    QLMControlObject* ok = a->GetControls()[0];
    // Kept as numbers because the refresh deletes some of these objects. Afterwards an identifier
    // can still be looked up, while the pointer b must no longer be followed.
    const QLMKERNELID okId = ok->GetId();
    const QLMKERNELID goneId = a->GetControls()[2]->GetId();
    const QLMKERNELID bId = b->GetId();
    const QLMKERNELID handlerId = ok->AddMessageHandler("BN_CLICKED")->GetId();
    // The user moved IDD_A's mock-up.
    Mockup(a)->MoveBy(300, -40);
    // The centre is remembered, not a corner, because the dialog grows from 100 by 50 to 200 by
    // 90. Its corners have to move, but its middle must not.
    const CPoint placed = Mockup(a)->GetCenter();
    // A framework class bound to the dialog that goes.
    auto* cls = Get<QLMAppFrameworkClass>(kernel->AddAppFrameworkClass(shopId));
    ASSERT_NE(cls, nullptr);
    // Without this tie the test could not show that deleting a dialog also clears the class's
    // pointer to it.
    cls->SetDialogObject(b);

    Refresh(kSecondScript);
    EXPECT_EQ(Dialog("IDD_A"), a) << "kept";
    // The object keeps its first name although the caption is now "Alpha 2"; only the mock-up
    // takes the new caption, as checked below.
    EXPECT_EQ(a->GetName(), CString("Alpha"));
    // Order and kind follow the new script, matched by identifier. IDOK moves from place 0 to 1
    // and its 20,9,50,14 becomes 20,9,70,23. IDC_EDIT stays the same control but turns from
    // EDITTEXT into COMBOBOX.
    EXPECT_EQ(Controls(a), (std::vector<std::string>{"IDC_NEW/LTEXT LTEXT 7,40,37,48",
                                                     "IDOK/DEFPUSHBUTTON DEFPUSHBUTTON 20,9,70,23",
                                                     "IDC_EDIT/COMBOBOX COMBOBOX 7,25,47,37"}));
    // The same object as before, moved within the list and not made again; its handlers depend on
    // that.
    EXPECT_EQ(a->GetControls()[1], ok);
    EXPECT_EQ(kernel->GetEntity(okId), ok);
    ASSERT_NE(ok->FindMessageHandler("BN_CLICKED"), nullptr) << "a kept control keeps its handlers";
    EXPECT_EQ(ok->FindMessageHandler("BN_CLICKED")->GetId(), handlerId);
    EXPECT_EQ(kernel->GetEntity(goneId), nullptr) << "a control gone is deleted";
    CDialogObject* mockup = Mockup(a);
    ASSERT_NE(mockup, nullptr);
    EXPECT_EQ(mockup->GetDialogSize(), CSize(200, 90));
    EXPECT_EQ(mockup->GetName(), CString("Alpha 2"));
    EXPECT_EQ(mockup->GetCenter(), placed) << "where the user put it";
    // The control's symbol shows the text from the script, unlike the control object, which is
    // named by its identifier.
    EXPECT_EQ(mockup->GetControls()[0]->GetName(), CString("Name"));

    EXPECT_EQ(Dialog("IDD_B"), nullptr);
    EXPECT_EQ(kernel->GetEntity(bId), nullptr) << "a dialog gone is deleted";
    EXPECT_EQ(cls->GetDialogObject(), nullptr) << "its class lets go of it";
    QLMDialogObject* c = Dialog("IDD_C");
    ASSERT_NE(c, nullptr);
    // New dialogs go below the kept ones, from the left.
    const CRect bounds = Mockup(c)->GetBoundingRect();
    EXPECT_EQ(bounds.left, 10);
    // Below means a smaller y, so the new mock-up's upper edge lies 20 under the lower edge of
    // IDD_A's, which is held in top.
    EXPECT_EQ(bounds.bottom, Mockup(a)->GetBoundingRect().top - 20);
    EXPECT_EQ(ScenarioDialogs(), (std::vector<QLMDialogObject*>{a, c}));
    EXPECT_EQ(document.GetObjectArray().size(), 2u);

    // The same script again changes nothing.
    const std::vector<std::string> controls = Controls(a);
    Refresh(kSecondScript);
    EXPECT_EQ(ScenarioDialogs(), (std::vector<QLMDialogObject*>{a, c}));
    EXPECT_EQ(Controls(a), controls);
    // Shows that a repeated refresh does not shift a mock-up that is already in place.
    EXPECT_EQ(Mockup(a)->GetCenter(), placed);
    EXPECT_EQ(document.GetObjectArray().size(), 2u);
}

} // namespace
