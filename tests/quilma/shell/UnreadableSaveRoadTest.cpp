// A project Quilma saved always opens again. The project of the user's run
// in data/unreadable-save (a state of class C01_0003 allows a message
// calling get3, which get3 lists) opens through File > Open with its
// diagrams, and says nothing; a project file whose scenario does not hold
// together opens without what does not, named in the output window; and a
// model that does not hold together is not saved: a box names the element at
// fault and the files on disk stay as they were.

#include "RoadTestSupport.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"

namespace
{

class UnreadableSaveRoad : public RoadTest
{
protected:
    // The case's files, copied into a folder of the test's own.
    fs::path CopyCase()
    {
        const fs::path folder = dir / "RandProj";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(QlmTestDataDir() + "/unreadable-save"))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        return folder / "RandProj.prj";
    }
    // File > Open with the path chosen in the file dialog.
    void OpenThroughFileMenu(const fs::path& path)
    {
        chosenPaths = {path.string()};
        MainFrame()->ShowWindow(SW_SHOW);
        QMenuBar* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QMenu* file = bar->actions().at(0)->menu();
        emit file->aboutToShow();
        // "Open Project..." with a project open, "Open..." without one.
        for (QAction* action : file->actions())
        {
            const QString text = action->text().remove('&');
            if (text.startsWith("Open Project") || text.startsWith("Open..."))
            {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                AfxPumpMessages();
                return;
            }
        }
        ADD_FAILURE() << "no Open Project in the File menu";
    }
    QLMProjectEntity* Named(const char* className, const char* name)
    {
        QLMProject* project = Kernel().GetProject();
        QLMIdArray& ids = project->GetIdList();
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            QLMProjectEntity* entity = project->GetEntity(ids[i]);
            if (entity != nullptr && entity->GetName() == name && entity->IsA(className))
                return entity;
        }
        return nullptr;
    }
};

TEST_F(UnreadableSaveRoad, TheCaseOpensThroughFileOpenWithItsStateMessageAndSavesAgain)
{
    const fs::path path = CopyCase();
    answers = {IDNO}; // the new project at start-up is not saved
    OpenThroughFileMenu(path);
    ASSERT_NE(Kernel().GetProject(), nullptr) << (Messages().empty() ? "" : Messages().front());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Kernel().GetProjectName(), CString("RandProj"));
    // get3 lists the message State1 allows, which calls it.
    auto* get3 = dynamic_cast<QLMMethod*>(Named("QLMMethod", "get3"));
    ASSERT_NE(get3, nullptr);
    ASSERT_EQ(get3->GetMessages().GetSize(), 1);
    QLMMessage* allowed = get3->GetMessages()[0];
    EXPECT_EQ(allowed->GetOperation(), get3);
    EXPECT_TRUE(allowed->GetOwner()->IsA("QLMConcreteState"));
    EXPECT_EQ(Kernel().GetEntity(allowed->GetId()), allowed);
    EXPECT_NE(Named("QLMObjectScenario", "ObjectScenario1"), nullptr);
    // The diagrams came with it: the state chart among them.
    EXPECT_GE(app->GetOpenDiagrams().size(), 8u);
    for (const std::string& line : OutputLines())
        EXPECT_EQ(line.find("left out"), std::string::npos) << line;

    // Saved and opened again, it is the same project.
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string saved = ReadBytes(path);
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    OpenThroughFileMenu(path);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(ReadBytes(path), saved);
}

// The case's project with its scenario given an object whose link its
// partner does not list, written as an older, faulty save would have: it
// opens, the output window names the link it left out, the rest is there.
TEST_F(UnreadableSaveRoad, AProjectWhoseScenarioDoesNotHoldTogetherOpensWithoutWhatDoesNot)
{
    const fs::path path = CopyCase();
    answers = {IDNO};
    OpenThroughFileMenu(path);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    auto* scenario = dynamic_cast<QLMObjectScenario*>(Named("QLMObjectScenario", "ObjectScenario1"));
    ASSERT_NE(scenario, nullptr);
    auto* first = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenario->GetId())));
    auto* second = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenario->GetId())));
    const QLMKERNELID firstId = first->GetId();
    const QLMKERNELID linkId = Kernel().AddInstanceLink(first->GetId(), second->GetId());
    ASSERT_NE(linkId, 0u);
    // What an edit that lost the link at one end left behind, saved by a
    // program that did not check.
    second->GetRelations().RemoveAll();
    {
        CFile file(path.string().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        Kernel().StoreProject(ar);
        ar.WriteCount(0);
        ar.Close();
    }
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    hook.messageBoxes.clear();

    OpenThroughFileMenu(path);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::vector<std::string> lines = OutputLines();
    const std::vector<std::string> expected = {
        path.string() + " did not hold together everywhere; what did not was left out:",
        "Link InstanceLink of object scenario ObjectScenario1 ends at an object that does not list it; it was left "
        "out with its messages."};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Kernel().GetEntity(linkId), nullptr);
    EXPECT_NE(Kernel().GetEntity(firstId), nullptr);
    EXPECT_NE(Named("QLMMethod", "get3"), nullptr);
    scenario = dynamic_cast<QLMObjectScenario*>(Named("QLMObjectScenario", "ObjectScenario1"));
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->GetInstances().GetSize(), 2);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 0);
}

// A message taken off its link while its method still lists it: the save
// stops with a box naming the method and the message, and writes nothing.
TEST_F(UnreadableSaveRoad, AModelThatDoesNotHoldTogetherIsNotSavedAndTheFilesStay)
{
    const fs::path path = CopyCase();
    answers = {IDNO};
    OpenThroughFileMenu(path);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    auto* scenario = dynamic_cast<QLMObjectScenario*>(Named("QLMObjectScenario", "ObjectScenario1"));
    auto* get3 = dynamic_cast<QLMMethod*>(Named("QLMMethod", "get3"));
    ASSERT_NE(scenario, nullptr);
    ASSERT_NE(get3, nullptr);
    auto* first = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenario->GetId())));
    auto* second = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenario->GetId())));
    first->SetClass(dynamic_cast<QLMInheritableType*>(get3->GetOwner()));
    auto* link = dynamic_cast<QLMInstanceLink*>(Kernel().GetEntity(Kernel().AddInstanceLink(second->GetId(), first->GetId())));
    auto* message = dynamic_cast<QLMMessage*>(Kernel().GetEntity(Kernel().AddMessage(link->GetId())));
    message->SetReceiver(first);
    message->SetOperation(get3);
    link->GetMessages().RemoveAll();
    app->SetProjectModified();

    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        before[entry.path()] = ReadBytes(entry.path());
    hook.messageBoxes.clear();
    EXPECT_FALSE(app->OnSaveProject());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Quilma did not save project RandProj: method get3 of class C01_0003 lists message "
                              "newMessage, which no link or state holds.\nThe files on disk are as they were."});
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        after[entry.path()] = ReadBytes(entry.path());
    EXPECT_TRUE(after == before) << "files changed";
    // Closing asks to save; the save fails, so the close stops.
    hook.messageBoxes.clear();
    answers = {IDYES};
    EXPECT_FALSE(app->CloseProject());
    EXPECT_NE(Kernel().GetProject(), nullptr);
    answers = {IDNO};
}

} // namespace
