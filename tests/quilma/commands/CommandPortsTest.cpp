// The ports install and come away as a whole, and the fake application finds
// symbols the way the program does: an own box first, else the last reference.

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/kernel/GarbageCollector.h"
#include "tests/quilma/commands/FakeCommandPorts.h"

#include <gtest/gtest.h>

// The fake installs its own members as the ports, so each check compares addresses: an installed
// port must be the very object inside the fake, not another of the same type.
TEST(CommandPortsTest, InstallSetsEveryPortAndUninstallTakesThemAway)
{
    FakeCommandPorts ports;
    ports.Install();
    const CommandPorts& installed = GetCommandPorts();
    EXPECT_EQ(installed.output, &ports.output);
    EXPECT_EQ(installed.properties, &ports.properties);
    EXPECT_EQ(installed.propertiesWindow, &ports.propertiesWindow);
    EXPECT_EQ(installed.frame, &ports.frame);
    EXPECT_EQ(installed.application, &ports.application);
    EXPECT_EQ(installed.dialogs, &ports.dialogs);
    EXPECT_EQ(GetDiagramShell(), &ports.shell);
    // Uninstall is static and needs no fake at hand. It runs while the fake still lives, so the
    // nulls below come from the call and not from the end of the object.
    FakeCommandPorts::Uninstall();
    EXPECT_EQ(GetCommandPorts().output, nullptr);
    EXPECT_EQ(GetCommandPorts().dialogs, nullptr);
    EXPECT_EQ(GetDiagramShell(), nullptr);
}

TEST(CommandPortsTest, FindSymbolPrefersAnOwnBoxToReferencesAndTakesTheLastReference)
{
    QLMRegisterDiagramClasses();
    {
        // The documents live in an inner block so that they are gone before the reclaimer is
        // destroyed at the end of the test.
        CClassDiagDoc first;
        CClassDiagDoc second;
        CClassDiagDoc third;
        auto* referenceA = new COMTClass();
        auto* referenceB = new COMTClass();
        auto* own = new COMTClass();
        // All three boxes carry the id 7, so only the own flag and the place in the search can
        // decide between them.
        for (COMTClass* box : {referenceA, referenceB, own})
            box->SetEntityId(7);
        referenceA->SetOwn(FALSE);
        referenceB->SetOwn(FALSE);
        first.AddObject(referenceA);
        second.AddObject(referenceB);
        FakeApplication application;
        // The first template has no documents, so the search has to go on past an empty one.
        application.templates = {{}, {&first, &second}};
        // With references only, the box in the second document wins over the one in the first.
        EXPECT_EQ(application.FindSymbol(7), referenceB);
        EXPECT_EQ(application.FindSymbol(8), nullptr);
        third.AddObject(own);
        application.templates[1].push_back(&third);
        EXPECT_EQ(application.FindSymbol(7), own);
    }
    GarbageCollector::Destroy();
}

TEST(CommandPortsTest, ScriptedAnswersRunOutIntoTheDefaults)
{
    RecordingDialogs dialogs;
    // One answer is scripted for two calls: the first takes IDCANCEL, the second finds none left
    // and gets IDOK.
    dialogs.answers = {IDCANCEL};
    EXPECT_EQ(dialogs.MessageBox("a", MB_OK), IDCANCEL);
    EXPECT_EQ(dialogs.MessageBox("b", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordingDialogs::Box>{{"a", MB_OK}, {"b", MB_OK | MB_ICONSTOP}}));
    FakeDiagramShell shell;
    shell.clientsAnswers = {FALSE};
    EXPECT_FALSE(shell.ShowClients(3, nullptr));
    EXPECT_TRUE(shell.ShowClients(4, nullptr));
    EXPECT_EQ(shell.clientsAsked, (std::vector<QLMKERNELID>{3, 4}));
}
