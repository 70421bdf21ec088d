/*
 * Builds a small project for each test and checks that a deletion can be undone and redone without
 * changing a stored byte. SetUp joins the kernel, the command manager and the diagram shell, so
 * that a deletion asked for by the kernel or by a drawn line ends up in the same manager. Tests
 * pass a step to ExpectUndoRedoBytes, which stores the project around it and compares the bytes
 * after each undo and redo. The fakes keep what they were told in plain fields that a test can
 * read. SetUp and TearDown depend on their order, since the parts hold pointers to one another.
 */
#pragma once
// The fixture of the deletion tests: a real project made through the
// facade (a "BasicTypes" module with "Undefined", a module "Shop"), the
// kernel's command port and the diagram shell built over the deletion
// commands and one command manager, recording fakes of the application and
// the output window, and the project's bytes.

#include "CommandTestSupport.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The kernel's application: messages recorded.
class DeletionApplication : public IKernelApplication
{
public:
    // Looks up with find and not with the index operator, so asking for an unknown id gives null
    // and adds no entry to the map.
    CObiectGrafic* FindSymbol(QLMKERNELID id) override
    {
        auto it = symbols.find(id);
        return it == symbols.end() ? nullptr : it->second;
    }
    void CopyStereotypeSettings(CObiectGrafic*, Stereotype*) override {}
    void UpdateEntityDocuments(QLMKERNELID id) override { redrawn.push_back(id); }
    void SetProgress(int) override {}
    BOOL PassesBrowserFilter(QLMProjectEntity*) override { return TRUE; }
    void ReportHeaderFile(const CString&, QLMProjectEntity*) override {}
    void ShowMessage(const CString& text) override { messages.emplace_back(text.GetString()); }
    // Begin and End move one counter in opposite directions, so it is back at 0 when the calls
    // were paired.
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }

    std::map<QLMKERNELID, CObiectGrafic*> symbols;
    std::vector<QLMKERNELID> redrawn;
    std::vector<std::string> messages;
    int waitDepth = 0;
};

// The symbols' shell of the fakes, with line deletions going to the manager.
class DeletionShell : public FakeDiagramShell
{
public:
    // The base records the line first, then the deletion command is made and run. The manager
    // pointer is dereferenced here, so it must be set before a line is deleted; SetUp does that.
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override
    {
        FakeDiagramShell::CmdDelRelatieGrafica(line);
        DeletionCommands::RunDeletion(*manager, DeletionCommands::MakeDeleteRelationLine(line));
    }
};

class DeletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterDiagramClasses();
        kernel = std::make_unique<QLMKernelInterface>();
        kernel->SetApplication(&application);
        // The count is cleared before the manager is made, so that each test starts from the same
        // number of instances.
        CommandManager::ResetInstanceCount();
        manager = std::make_unique<CommandManager>(100);
        // The kernel's command port as the program builds it.
        DeleteCommandFactory factory;
        // The factory is filled before the command port is built from it, and the manager must
        // exist before both.
        DeletionCommands::FillFactory(factory, *manager);
        commands = std::make_unique<KernelCommands>(*manager, factory);
        shell.manager = manager.get();
        kernel->SetCommands(commands.get());
        // Install also puts the plain fake shell in place, so the shell of this fixture has to be
        // set after it or it would be replaced.
        ports.Install();
        SetDiagramShell(&shell);

        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        basicTypesId = kernel->AddTopModule(0);
        auto* basic = Get<QLMBasicModule>(basicTypesId);
        basic->SetName("BasicTypes");
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        // Adding the class to its module and registering it with the project are separate steps,
        // and a class made with new by hand needs both.
        basic->AddClass(undefined);
        Project()->RegisterEntity(undefined);
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
    }
    void TearDown() override
    {
        // The kernel lets go of the command port before the port object is destroyed. The kernel
        // itself goes after the manager, and the reclaimer goes last.
        kernel->SetCommands(nullptr);
        manager.reset();
        commands.reset();
        FakeCommandPorts::Uninstall();
        kernel.reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }

    QLMProject* Project() { return kernel->GetProject(); }
    QLMBasicModule* Shop() { return Get<QLMBasicModule>(shopId); }
    // The cast is checked, so an entity of another type gives null just as a missing one does.
    template <class T> T* Get(QLMKERNELID id) { return dynamic_cast<T*>(kernel->GetEntity(id)); }
    bool IsRegistered(QLMKERNELID id) { return Project()->GetEntity(id) != nullptr; }

    std::vector<BYTE> Store()
    {
        CMemFile file;
        {
            // The archive is closed and gone before the buffer is read, so that nothing written is
            // still held back in it.
            CArchive ar(&file, CArchive::store);
            kernel->StoreProject(ar);
            ar.Close();
        }
        // The bytes are copied out because the memory file ends with this method.
        const BYTE* p = file.GetBufferPtr();
        return std::vector<BYTE>(p, p + file.GetLength());
    }

    // Where two byte strings part, with the text around it (for failures).
    static std::string Difference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
    {
        // Stops at the first index where the strings differ or one of them ends: for "abc" and
        // "abd" it is 2, for "abc" and "abcde" it is 3.
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        // Only when both ends are reached together are the strings equal; a string that is the
        // beginning of the other one counts as different.
        if (at == a.size() && at == b.size())
            return "same";
        auto Around = [at](const std::vector<BYTE>& bytes)
        {
            std::string text;
            // Shows up to 24 bytes before the difference and 40 from it on: with the difference at
            // 100 these are the bytes 76 to 139. Near the start the window begins at 0, which also
            // keeps the unsigned subtraction from wrapping.
            const std::size_t from = at > 24 ? at - 24 : 0;
            for (std::size_t i = from; i < bytes.size() && i < at + 40; ++i)
            {
                const char c = char(bytes[i]);
                // Printable characters appear as they are, other bytes as a backslash and their
                // decimal value, so a byte 10 reads \10.
                text += (c >= 32 && c < 127) ? std::string(1, c) : "\\" + std::to_string(int(bytes[i]));
                // The bar stands right before the first differing byte. A difference at index 0
                // has no bar, as no byte comes before it.
                if (i + 1 == at)
                    text += "|";
            }
            return text;
        };
        return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + " at " + std::to_string(at) +
               "\n  " + Around(a) + "\n  " + Around(b);
    }

    // Runs the step, then checks that undo gives back the bytes from before
    // and redo those after, twice over.
    template <class Step> void ExpectUndoRedoBytes(Step step, const char* what)
    {
        const std::vector<BYTE> before = Store();
        const int undoCount = manager->GetUndoCount();
        step();
        // The step must leave exactly one undo entry, because each round below undoes and redoes
        // just one. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(manager->GetUndoCount(), undoCount + 1) << what;
        const std::vector<BYTE> after = Store();
        // A step that changed nothing would pass every comparison below, so it is ruled out first.
        EXPECT_NE(before, after) << what;
        // The second round undoes a command that has itself been redone, which shows state that
        // the first redo failed to set up again.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            const std::vector<BYTE> undone = Store();
            // Compared with == inside EXPECT_TRUE, so that a failure prints the short window from
            // Difference and not two whole byte lists.
            EXPECT_TRUE(undone == before) << what << " undo " << round << ": " << Difference(undone, before);
            ASSERT_TRUE(manager->Redo()) << what;
            const std::vector<BYTE> redone = Store();
            EXPECT_TRUE(redone == after) << what << " redo " << round << ": " << Difference(redone, after);
        }
    }

    // Hands the command to the manager; a refused one is freed.
    int Run(CmdCommand* command) { return DeletionCommands::RunDeletion(*manager, command); }

    // Members are destroyed in reverse order, so the application, the ports and the shell, which
    // are used through pointers, outlive the kernel and the manager even without TearDown.
    DeletionApplication application;
    std::unique_ptr<KernelCommands> commands;
    FakeCommandPorts ports;
    DeletionShell shell;
    // Refers into the ports, so it has to be declared after them.
    RecordingOutput& output = ports.output;
    std::unique_ptr<QLMKernelInterface> kernel;
    std::unique_ptr<CommandManager> manager;
    QLMKERNELID basicTypesId = 0;
    QLMKERNELID shopId = 0;
};
