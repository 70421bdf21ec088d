// The "Clinic" model of three modules (Patients, Scheduling, Billing) as a
// user works on it: constraints edited in their editor (a check left with
// Cancel changes nothing), code generated from the Tools menu after a class
// is renamed (what the generator wrote for the old name goes, the checks
// follow the new name and the README's command compiles), a private member
// reached through an iterator refused, and a class deleted from its diagram
// while another class's method uses it.

#include "ConstraintRoadSupport.h"

#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/SystemCommand.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sstream>

namespace
{

// Tests drive the model through the user's own paths: Enter goes through the constraint editor,
// Generate through the Tools menu, and results are read back from the records, the output lines or
// the files below Project(). Entities are kept as ids and looked up with Get when needed.
class ClinicRoad : public ConstraintRoadTest
{
protected:
    void BuildModel() override { BuildClinic(); }

    // Patients (Person; Patient and Doctor derived from it) and Billing
    // (Invoice with add(a : Appointment), InvoiceLine) use Scheduling
    // (Appointment with a public fee, a private code and a private isDue()).
    // A Patient has its appointments (0..n).
    void BuildClinic()
    {
        patients = Module("Patients");
        scheduling = Module("Scheduling");
        billing = Module("Billing");
        const QLMKERNELID person = Kernel().AddClass(patients, 0, "Person");
        Kernel().AddAttributeTyped("name", "String", person);
        patient = Kernel().AddClass(patients, 0, "Patient");
        Kernel().AddMethodTyped("book", "Void", patient);
        // The derived class comes first, its base second. The ASSERT macros need a function
        // returning void, and a failing one leaves only BuildClinic, so the ids assigned further
        // down then stay 0.
        ASSERT_NE(Kernel().AddInheritance(patient, person).first, 0u);
        const QLMKERNELID doctor = Kernel().AddClass(patients, 0, "Doctor");
        ASSERT_NE(Kernel().AddInheritance(doctor, person).first, 0u);

        appointment = Kernel().AddClass(scheduling, 0, "Appointment");
        Kernel().AddAttributeTyped("fee", "Integer", appointment);
        // Access 2 is what makes a member private here. The refusal tests rely on it for code and
        // isDue, while fee keeps its default access and can be read by constraints.
        Get<QLMAttribute>(Kernel().AddAttributeTyped("code", "Integer", appointment))->SetAccess(2);
        auto* isDue = Get<QLMMethod>(Kernel().AddMethodTyped("isDue", "Boolean", appointment));
        isDue->SetAccess(2);
        isDue->SetTypeModifiers(FALSE, FALSE, TRUE);

        invoice = Kernel().AddClass(billing, 0, "Invoice");
        add = Kernel().AddMethodTyped("add", "Void", invoice);
        // The parameter's type is given by name, and its own name is what the preconditions start
        // from, as in "a.fee > 0".
        Kernel().AddParameterTyped("a", "Appointment", add);
        invoiceLine = Kernel().AddClass(billing, 0, "InvoiceLine");

        ASSERT_TRUE(Associate(patient, appointment, "appointments", "patient"));
        // A module may already use Scheduling by now, so only a missing use is added and no pair
        // of modules gets a second one.
        for (QLMKERNELID client : {patients, billing})
            if (Get<QLMModule>(client)->FindUseOf(Get<QLMModule>(scheduling)) == nullptr)
            {
                ASSERT_NE(Kernel().AddModuleUse(client, scheduling), 0u);
            }
    }

    // An association whose first class holds many of the second (an ordered
    // role), each of those one of the first.
    bool Associate(QLMKERNELID one, QLMKERNELID many, const char* manyRole, const char* oneRole)
    {
        // An association that could not be made shows as null here and is reported as false, which
        // the callers assert on.
        auto* association = Get<QLMAssociation>(Kernel().AddAssociation(one, many).first);
        if (association == nullptr)
            return false;
        CString message;
        // The server role is the end at the second class, the client role the end at the first.
        // For Associate(patient, appointment, "appointments", "patient") the server role becomes
        // "appointments" with 0..n, which is what self.appointments reads from a Patient, and the
        // client role becomes "patient" with 1.
        QLMRole* server = association->GetServerRole();
        QLMRole* client = association->GetClientRole();
        server->SetNavigable(1);
        server->SetOrdering(1);
        client->SetNavigable(1);
        // The chain stops at the first step refused, so after a false result the later names and
        // multiplicities are not set. The text in message is not passed on.
        return server->Rename(manyRole) && client->Rename(oneRole) && server->SetMultiplicity("0..n", message) != 0 &&
               client->SetMultiplicity("1", message) != 0;
    }
    // The constraint typed into its editor and confirmed.
    void Enter(QLMKERNELID id, const char* row, const char* text)
    {
        // A refused text is confirmed with OK just the same, so Enter says nothing about
        // acceptance. Callers look at the record's IsValid afterwards.
        OpenEditor(id, row,
                   [text](DlgInvariant* dialog) -> INT_PTR
                   {
                       TypeOver(dialog, text);
                       Press(dialog, IDOK);
                       return 0;
                   });
    }
    // Tools > "Automatic code generation"; the project is saved in "Clinic" the first time.
    void Generate()
    {
        // The folder must be in place before the menu command runs, since the command may ask for
        // it while Choose is still at work.
        chosenPaths = {Project().string()};
        Choose("&Tools", "&Automatic code generation");
    }
    fs::path Project() const { return dir / "Clinic"; }
    // The path is relative to the project folder, and the file is read at each call, so the text
    // is that of the latest Generate.
    std::string Generated(const char* path) { return ReadBytes(Project() / path); }
    // The whole line must be equal, not just contain the text, so a message with another ending or
    // reason does not count.
    bool HasOutputLine(const std::string& text)
    {
        const std::vector<std::string> lines = OutputLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // Filled by BuildClinic. The value 0 stands for no entity, as in the asserts on what the
    // kernel returns.
    QLMKERNELID patients = 0, scheduling = 0, billing = 0;
    QLMKERNELID patient = 0, appointment = 0, invoice = 0, invoiceLine = 0, add = 0;
};

} // namespace

// A valid precondition is entered first, then a wrong one is checked and cancelled. The record,
// the reopened editor and the generated source must all still show the first one.
TEST_F(ClinicRoad, ACheckLeftWithCancelKeepsTheConstraintAndItsGeneratedCheck)
{
    Enter(add, "Precondition", "a.fee > 0");
    QLMSemanticInfo* precondition = Get<QLMMethod>(add)->GetPrecondition();
    ASSERT_EQ(precondition->IsValid(), 1);
    // A copy, because it is compared with the record's translation after the editor has been
    // opened and cancelled.
    const CString translation = precondition->GetTranslation();
    ASSERT_NE(translation.Find("bPrecondition"), -1) << translation.GetString();

    // A wrong name checked (the editor shows the refusal), then Cancel.
    CString report;
    // The report is read between Check and Cancel, while the dialog and its translation editor
    // still exist. Check leaves the dialog open, which is what makes both later steps possible.
    OpenEditor(add, "Precondition",
               [&report](DlgInvariant* dialog) -> INT_PTR
               {
                   TypeOver(dialog, "a.fe > 0");
                   Press(dialog, DlgInvariant::kCheck);
                   report = dialog->GetTranslationEditor().GetText();
                   Press(dialog, IDCANCEL);
                   return 0;
               });
    // The refusal quotes the unknown member, here "fe", which is fee with a letter missing.
    EXPECT_NE(report.Find("OCL 22 - 'fe'"), -1) << report.GetString();
    EXPECT_EQ(precondition->IsValid(), 1);
    EXPECT_EQ(precondition->GetExpression(), CString("a.fee > 0"));
    EXPECT_EQ(precondition->GetTranslation(), translation);

    // The editor opens on the kept text; the generated method checks it.
    CString shown;
    // This visit also ends with Cancel, so looking at the text cannot change what is generated
    // next.
    OpenEditor(add, "Precondition",
               [&shown](DlgInvariant* dialog) -> INT_PTR
               {
                   shown = dialog->GetExpressionEditor().GetText();
                   Press(dialog, IDCANCEL);
                   return 0;
               });
    EXPECT_EQ(shown, CString("a.fee > 0"));
    Generate();
    const std::string source = Generated("CodeGen/Billing/Invoice.cpp");
    EXPECT_NE(source.find("//Precondition"), std::string::npos) << source;
    EXPECT_NE(source.find("bPrecondition"), std::string::npos) << source;
}

// Two classes are renamed between two generations. The old file of one is left as written and must
// be removed, the old file of the other is edited by hand and must be kept.
TEST_F(ClinicRoad, ARenamedClassLeavesNoStaleFileAndItsChecksFollowTheNewName)
{
    // The forAll runs over a role whose class is Appointment, so the generated check spells out
    // that class name as "Set< Appointment* >". That makes the rename visible in Patient.cpp, a
    // file of another module.
    Enter(patient, "Invariants", "self.appointments->forAll(x | x.fee >= 0)");
    ASSERT_EQ(Get<QLMClass>(patient)->GetInvariant()->IsValid(), 1);
    // This run has to come before the renames: it writes the files under the old names, which the
    // second run then has to deal with.
    Generate();
    ASSERT_TRUE(fs::exists(Project() / "CodeGen/Scheduling/Appointment.cpp"));
    ASSERT_TRUE(fs::exists(Project() / "CodeGen/Billing/InvoiceLine.cpp"));
    EXPECT_NE(Generated("CodeGen/Patients/Patient.cpp").find("Set< Appointment* >"), std::string::npos);

    // Both renamed on their Name rows; the user changed one old file.
    Show(appointment);
    // Show comes first because Row finds the field on the page the properties window has up.
    Type(Row<QLineEdit>("Name"), "Visit");
    ASSERT_EQ(Kernel().GetEntity(appointment)->GetName(), CString("Visit"));
    auto* line = Get<QLMClass>(invoiceLine);
    ASSERT_NE(line, nullptr);
    Show(invoiceLine);
    Type(Row<QLineEdit>("Name"), "Line");
    ASSERT_EQ(line->GetName(), CString("Line"));
    {
        // Append mode keeps the generated text and adds one line, enough for the file to differ
        // from what was written. It is closed before the next Generate so that the line is on disk
        // by then.
        std::FILE* file = std::fopen((Project() / "CodeGen/Billing/InvoiceLine.cpp").c_str(), "a");
        ASSERT_NE(file, nullptr);
        std::fputs("// kept by hand\n", file);
        std::fclose(file);
    }
    Generate();

    EXPECT_FALSE(fs::exists(Project() / "CodeGen/Scheduling/Appointment.cpp"));
    EXPECT_TRUE(fs::exists(Project() / "CodeGen/Scheduling/Visit.cpp"));
    EXPECT_TRUE(HasOutputLine("Removed: CodeGen/Scheduling/Appointment.cpp (no longer generated)"));
    EXPECT_TRUE(fs::exists(Project() / "CodeGen/Billing/InvoiceLine.cpp"));
    EXPECT_TRUE(HasOutputLine(
        "Kept: CodeGen/Billing/InvoiceLine.cpp (no longer generated, but changed since it was written)"));
    const std::string checks = Generated("CodeGen/Patients/Patient.cpp");
    EXPECT_NE(checks.find("Set< Visit* >"), std::string::npos) << checks;
    // The search is case-sensitive: the role name "appointments" may stay in the file, the old
    // class name may not.
    EXPECT_EQ(checks.find("Appointment"), std::string::npos) << checks;

    // A non-zero status means that g++ could not be run. The skip comes after the checks on files
    // and messages, so a failure among those still counts.
    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to run the README's command with";
    // The user's own old file stays theirs: out of the way, the rest compiles.
    fs::remove(Project() / "CodeGen/Billing/InvoiceLine.cpp");
    // The command runs inside the project folder, so the include path is relative and the object
    // files land there. The empty output expected below means no warnings either.
    const CommandResult compiled = RunCommand("cd '" + Project().string() +
                                              "' && g++ -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    EXPECT_EQ(compiled.output, "");
}

// What Verify, the records and the generated code give before a rename is stored, then compared
// after the rename and again after its undo. The same records are followed throughout.
TEST_F(ClinicRoad, AfterAnUndoneRenameVerifyAndGenerationAreAsBeforeIt)
{
    // fee is read by add's precondition and Patient's invariant, the role
    // appointments by the invariant alone.
    Enter(add, "Precondition", "a.fee > 0");
    // The trailing comment is part of the text entered, so it too has to come back unchanged from
    // GetExpression.
    Enter(patient, "Invariants", "self.appointments->forAll(x | x.fee >= 0) // none free");
    QLMSemanticInfo* records[] = {Get<QLMMethod>(add)->GetPrecondition(), Get<QLMClass>(patient)->GetInvariant()};
    struct Accepted
    {
        CString expression;
        CString translation;
    };
    // Filled in the order of records, so that index i means the same constraint in both.
    std::vector<Accepted> accepted;
    for (QLMSemanticInfo* record : records)
    {
        ASSERT_EQ(record->IsValid(), 1);
        accepted.push_back({record->GetExpression(), record->GetTranslation()});
    }
    QLMProjectEntity* fee = nullptr;
    QLMAttributeArray& attributes = Get<QLMClass>(appointment)->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        if (attributes[i]->GetName() == "fee")
            fee = attributes[i];
    QLMAssociation* association = nullptr;
    QLMRelationArray& relations = Get<QLMClass>(patient)->GetRelations();
    // The cast passes over relations of other kinds. BuildClinic gives Patient a single
    // association, so it does not matter that the loop runs on after a match.
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (auto* found = dynamic_cast<QLMAssociation*>(relations[i]))
            association = found;
    ASSERT_TRUE(fee != nullptr && association != nullptr);
    QLMProjectEntity* role = association->GetServerRole();
    ASSERT_EQ(role->GetName(), CString("appointments"));

    // The files as generated, their dates aside.
    auto code = [this]
    {
        // Both files are joined into one text. Lines that begin with "//Creation " are left out,
        // since they carry the date and would make two equal generations differ; rfind with
        // position 0 tests just the beginning of a line.
        std::string text;
        for (const char* file : {"CodeGen/Billing/Invoice.cpp", "CodeGen/Patients/Patient.cpp"})
        {
            std::istringstream lines(Generated(file));
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("//Creation ", 0) != 0)
                    text += line + "\n";
        }
        return text;
    };
    auto verify = [this]
    {
        // Lines are returned in the order of the output, so a caller that expects several sorts
        // them. The empty results expected after an undo also need the rejections of an earlier
        // run to be gone from the output by then.
        Choose("&Tools", "&Verify model");
        std::vector<std::string> rejected;
        for (const std::string& line : OutputLines())
            if (line.find("is not a valid OCL expression") != std::string::npos)
                rejected.push_back(line);
        return rejected;
    };
    auto expectAsAccepted = [&]
    {
        for (std::size_t i = 0; i < std::size(records); ++i)
        {
            EXPECT_EQ(records[i]->IsValid(), 1);
            EXPECT_EQ(records[i]->GetExpression(), accepted[i].expression);
            EXPECT_EQ(records[i]->GetTranslation(), accepted[i].translation);
        }
    };
    EXPECT_EQ(verify(), std::vector<std::string>{});
    Generate();
    // The reference for both cases. It must already contain both checks, or comparing with it
    // later would prove little.
    const std::string generated = code();
    ASSERT_NE(generated.find("bPrecondition"), std::string::npos) << generated;
    ASSERT_NE(generated.find("bClassInvariant"), std::string::npos) << generated;

    struct Case
    {
        const char* what;
        QLMProjectEntity* renamed;
        // Its page in the properties window, brought up as the user does.
        std::function<QLineEdit*()> nameRow;
        const char* name;
        // Listed in sorted order, to match the sorted result of verify.
        std::vector<std::string> rejected;
    };
    const std::string invariant =
        "The invariant of class Patient is not a valid OCL expression: it is generated as a comment";
    const std::string precondition =
        "The precondition of method add in class Invoice is not a valid OCL expression: it is generated as a comment";
    // Renaming fee breaks both constraints, since each reads it. Renaming the role breaks the
    // invariant alone, because the precondition reaches the appointment through its parameter a.
    const Case cases[] = {
        {"an attribute two constraints read", fee,
         [&]
         {
             Show(fee->GetId());
             return Row<QLineEdit>("Name");
         },
         "charge", {invariant, precondition}},
        {"a role name", role,
         [&]
         {
             // The role has no page of its own to show directly: the association's page comes up
             // first and its button leads on. Events are pumped and the properties refreshed
             // before the Name row is looked for.
             Show(association->GetId());
             QPushButton* button = Row<QPushButton>("Association properties", "Server role");
             if (button != nullptr)
                 QTest::mouseClick(button, Qt::LeftButton);
             AfxPumpMessages();
             RefreshProperties();
             return Row<QLineEdit>("Server role properties", "Name");
         },
         "visits", {invariant}},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        const CString old = row.renamed->GetName();
        // Calling nameRow brings the page up and yields the field that is then typed into.
        Type(row.nameRow(), row.name);
        ASSERT_EQ(row.renamed->GetName(), CString(row.name));
        std::vector<std::string> rejected = verify();
        // "The invariant..." sorts before "The precondition...", so the order in which Verify
        // reports them does not matter.
        std::sort(rejected.begin(), rejected.end());
        EXPECT_EQ(rejected, row.rejected);
        // The check reported them; the constraints are as the user accepted
        // them (their rows show their texts, not a rejection).
        expectAsAccepted();

        // A single Undo has to reach the rename, so the Verify run in between must not have added
        // an undo step of its own.
        Choose("&Edit", "&Undo");
        ASSERT_EQ(row.renamed->GetName(), old);
        EXPECT_EQ(verify(), std::vector<std::string>{});
        expectAsAccepted();
        Generate();
        // The text must match the reference line for line, not merely hold valid checks again.
        EXPECT_EQ(code(), generated);
    }
}

// Each row enters a constraint on a private member and expects three traces of the refusal: an
// invalid record, a higher error count and a line in the output.
TEST_F(ClinicRoad, APrivateMemberIsRefusedHoweverItIsReached)
{
    struct Case
    {
        const char* what;
        // Selects the record under test: true for Patient's invariant, false for the precondition
        // of add.
        bool invariant;
        const char* text;
        // Only the beginning of the expected line, so "OCL 22 - 'isDue(" matches whatever follows
        // the parenthesis.
        const char* report;
    };
    const Case cases[] = {
        {"an attribute of a parameter", false, "a.code > 0",
         "OCL 22 - 'code' is not a 'public' member of 'Appointment'."},
        {"an attribute through forAll", true, "self.appointments->forAll(x | x.code > 0)",
         "OCL 22 - 'code' is not a 'public' member of 'Appointment'."},
        {"an operation through forAll", true, "self.appointments->forAll(x | x.isDue())", "OCL 22 - 'isDue("},
    };
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Taken anew for each row, because the count is compared before and after and need not
        // start from zero.
        const LONG errors = output->GetNumberOfErrors();
        Enter(row.invariant ? patient : add, row.invariant ? "Invariants" : "Precondition", row.text);
        QLMSemanticInfo* record = row.invariant ? Get<QLMClass>(patient)->GetInvariant()
                                                : Get<QLMMethod>(add)->GetPrecondition();
        EXPECT_EQ(record->IsValid(), 0);
        EXPECT_EQ(record->GetTranslation(), CString(QLMSemanticInfo::kRejectedTranslation));
        EXPECT_GT(output->GetNumberOfErrors(), errors);
        const std::vector<std::string> lines = OutputLines();
        // A find result of 0 means that the line begins with the report; the same text further
        // along in a line would not do.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&row](const std::string& line) { return line.find(row.report) == 0; }))
            << row.report << "\n" << ::testing::PrintToString(lines);
    }
}

// Desk uses Slot through a parameter, a role and an invariant. Slot is then deleted with the
// Delete key in its own diagram, and the effects on the question asked, the active view and Desk's
// box are checked.
TEST_F(ClinicRoad, ADeletedClassLeavesTheBoxesOfItsUsersFittedAndTheViewWhereItWas)
{
    auto* billingView = ViewOf<CClassDiagView>(billing);
    auto* schedulingView = ViewOf<CClassDiagView>(scheduling);
    ASSERT_TRUE(billingView != nullptr && schedulingView != nullptr);
    // Slot drawn in Scheduling's diagram, Desk in Billing's; Desk's take(s : Slot)
    // and its invariant over its slots (which makes the analysis's own collection of them).
    auto draw = [this](CClassDiagView* view, const char* name) -> COMTClass*
    {
        ClickAt(view, CPoint(8, 8));
        ClickTool(ID_TOOL_CLASS);
        // The new box is recognised by the count: exactly one more than before, and then taken
        // from the end of the list. Any other count gives null, which the caller asserts on.
        const std::size_t before = Symbols<COMTClass>(view->GetGraficDoc()).size();
        ClickAt(view, EmptyClientPoint(view));
        const std::vector<COMTClass*> boxes = Symbols<COMTClass>(view->GetGraficDoc());
        if (boxes.size() != before + 1)
            return nullptr;
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT works only where
        // nothing is returned.
        EXPECT_TRUE(Kernel().GetEntity(boxes.back()->GetEntityId())->Rename(name));
        return boxes.back();
    };
    COMTClass* slotBox = draw(schedulingView, "Slot");
    COMTClass* box = draw(billingView, "Desk");
    ASSERT_TRUE(slotBox != nullptr && box != nullptr);
    // The id is taken while the box exists, as it is needed after the deletion to see that the
    // class is gone.
    const QLMKERNELID slot = slotBox->GetEntityId();
    const QLMKERNELID desk = box->GetEntityId();
    Kernel().AddAttributeTyped("fee", "Integer", slot);
    // The inner call runs first and returns the method's id, which becomes the owner of the
    // parameter s.
    Kernel().AddParameterTyped("s", "Slot", Kernel().AddMethodTyped("take", "Void", desk));
    ASSERT_TRUE(Associate(desk, slot, "slots", "desk"));
    Enter(desk, "Invariants", "self.slots->forAll(x | x.fee >= 0)");
    ASSERT_EQ(Get<QLMClass>(desk)->GetInvariant()->IsValid(), 1);
    // Fitted before measuring, so a greater width later comes from the changed text and not from
    // an outdated size.
    box->FitToContents();
    const CRect before = box->GetRect();

    std::vector<std::string> clients;
    // The handler in place is kept for two reasons: dialogs other than DLGClients are passed on to
    // it, and it is put back after the deletion, since the new one refers to local variables.
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (auto* asked = dynamic_cast<DLGClients*>(dialog))
        {
            // Each client is noted as "name / owner", so the parameter s of the method take gives
            // "s / take".
            for (int i = 0; i < int(asked->GetClients().GetSize()); ++i)
                clients.push_back(std::string(asked->GetClients()[i]->GetName().GetString()) + " / " +
                                  asked->GetClients()[i]->GetOwner()->GetName().GetString());
            return IDOK;
        }
        return others(dialog);
    };
    ClickAt(schedulingView, ClientOf(schedulingView, slotBox->GetCenter()));
    ASSERT_EQ(ActiveView(), schedulingView);
    // Exactly one symbol may be selected, or Delete would act on something other than Slot's box
    // alone.
    ASSERT_EQ(schedulingView->GetGraficDoc()->GetSelectionList().size(), 1u);
    QTest::keyClick(schedulingView->GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    hook.onDialog = others;
    ASSERT_EQ(Kernel().GetEntity(slot), nullptr);

    // The question listed what the user made, none of the analysis's own collections.
    EXPECT_NE(std::find(clients.begin(), clients.end(), "s / take"), clients.end()) << ::testing::PrintToString(clients);
    for (const std::string& client : clients)
        EXPECT_EQ(client.find("Garbage"), std::string::npos) << client;
    EXPECT_EQ(ActiveView(), schedulingView) << "the view stays on the diagram of the deletion";
    // The box of Desk grew to its longer text and fits it.
    const CRect after = box->GetRect();
    EXPECT_GT(after.Width(), before.Width());
    // Fitting a box that already fits changes nothing, so an equal rectangle shows that the
    // deletion left it fitted.
    box->FitToContents();
    EXPECT_EQ(box->GetRect(), after);
}

// Each text is entered, its entity shown and the button read: the tooltip must hold the whole
// text, the label either all of it or a shortened beginning that fits.
TEST_F(ClinicRoad, ConstraintRowsShowTheirTextWholeOrItsBeginningWithAnEllipsis)
{
    struct Case
    {
        const char* what;
        QLMKERNELID entity;
        const char* row;
        const char* typed;
        // For an accepted text this is the text itself, for a refused one the fixed wording of the
        // window, compared letter for letter.
        const char* shown;
    };
    const Case cases[] = {
        {"a rejected invariant", patient, "Invariants", "self.nothing > 0", "<Eroneus expression>"},
        {"a long invariant", patient, "Invariants",
         "self.appointments->forAll(x | x.fee >= 0) and self.appointments->size() < 100",
         "self.appointments->forAll(x | x.fee >= 0) and self.appointments->size() < 100"},
        {"a rejected precondition", add, "Precondition", "a.nothing > 0", "<Eroneus expression>"},
        {"a long precondition", add, "Precondition", "a.fee > 0 and a.fee < 1000 and a.fee <> 500 and a.fee <> 600",
         "a.fee > 0 and a.fee < 1000 and a.fee <> 500 and a.fee <> 600"},
    };
    // Remembers whether any label was shortened. Without one, the ellipsis checks in the loop
    // would never have run and the test would pass without proving them.
    bool cut = false;
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        Enter(row.entity, row.row, row.typed);
        Show(row.entity);
        QPushButton* button = Row<QPushButton>(row.row);
        ASSERT_NE(button, nullptr);
        // The label is read only after this drawing, so that it is the one fitted to the button's
        // width.
        button->grab(); // drawn as the window draws it
        const QString shown = button->text();
        const QString whole = QString::fromUtf8(row.shown);
        EXPECT_EQ(button->toolTip().toStdString(), row.shown);
        if (shown != whole)
        {
            // Only the end is cut: the text's beginning, then the ellipsis.
            cut = true;
            // The ellipsis is the single character U+2026, so dropping one character leaves just
            // the beginning of the text. The minimum of 4 means at least three characters of it
            // before the ellipsis.
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.left(shown.size() - 1))) << shown.toStdString();
            EXPECT_GE(shown.size(), 4) << shown.toStdString();
        }
        // What is shown fits inside the button's frame.
        QStyleOptionButton option;
        // The option takes over the button's state and rectangle, from which the style works out
        // the area inside the frame. The text is measured with the button's own font.
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(shown), room.width()) << shown.toStdString();
    }
    EXPECT_TRUE(cut) << "the long texts are wider than their rows";
}

// A let over a role with one object is followed from the editor into the generated source and
// through the compiler.
TEST_F(ClinicRoad, ALetOfTheInvoicesAppointmentIsCheckedGeneratedAndCompiled)
{
    // Invoice has paid, amount and pay(x : Real), and its one appointment.
    Kernel().AddAttributeTyped("done", "Boolean", appointment);
    Kernel().AddAttributeTyped("paid", "Boolean", invoice);
    Kernel().AddAttributeTyped("amount", "Real", invoice);
    const QLMKERNELID pay = Kernel().AddMethodTyped("pay", "Boolean", invoice);
    Kernel().AddParameterTyped("x", "Real", pay);
    // Set up by hand, since Associate would make the far end an ordered 0..n. With multiplicity 1
    // the role is a single object, so self.appointment can be bound to one variable.
    auto* association = Get<QLMAssociation>(Kernel().AddAssociation(invoice, appointment).first);
    ASSERT_NE(association, nullptr);
    CString message;
    association->GetServerRole()->SetNavigable(1);
    association->GetClientRole()->SetNavigable(1);
    ASSERT_TRUE(association->GetServerRole()->Rename("appointment"));
    ASSERT_TRUE(association->GetClientRole()->Rename("invoice"));
    ASSERT_NE(association->GetServerRole()->SetMultiplicity("1", message), 0) << message.GetString();
    ASSERT_NE(association->GetClientRole()->SetMultiplicity("0..1", message), 0) << message.GetString();

    // The let names the appointment a for the rest of the expression. With amount 100, an unpaid
    // invoice and x = 80 break the condition and x = 100 meets it; for a paid invoice x does not
    // matter. In both cases a.done must be true.
    Enter(pay, "Precondition", "let a = self.appointment, a.done = true and (not self.paid implies x >= self.amount)");
    ASSERT_EQ(Get<QLMMethod>(pay)->GetPrecondition()->IsValid(), 1);
    Generate();
    const std::string source = Generated("CodeGen/Billing/Invoice.cpp");
    // The let becomes a local pointer of the role's class, and the OCL "=" becomes "==" in the
    // generated check.
    EXPECT_NE(source.find("Appointment* a = this->appointment;"), std::string::npos) << source;
    EXPECT_NE(source.find("a->done == true"), std::string::npos) << source;

    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to run the README's command with";
    // With -fsyntax-only the sources are checked but no object files are written. Every generated
    // source is included, not just Invoice.cpp.
    const CommandResult compiled = RunCommand("cd '" + Project().string() +
                                              "' && g++ -fsyntax-only -std=c++17 -I CodeGen/include -c "
                                              "$(find CodeGen -name '*.cpp')");
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    EXPECT_EQ(compiled.output, "");
}
