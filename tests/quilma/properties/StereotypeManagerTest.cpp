// The stereotype manager's record inside the project file and the stereotypes
// of libraries.

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class StereotypeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterPropertiesClasses();
        project = new QLMProject("P");
        kernel.SetCurrentProject(project);
    }
    void TearDown() override
    {
        StereotypeManager::ReleaseInstance();
        kernel.SetCurrentProject(nullptr);
        GarbageCollector::Destroy();
    }

    // A stereotype of the given kind in the manager, named while the manager tests the name.
    Stereotype* Make(QLMProjectEntity* owner, int kind, const char* name)
    {
        auto* stereotype = new Stereotype(owner);
        stereotype->SetKind(kind);
        EXPECT_TRUE(stereotype->SetName(name)) << name;
        StereotypeManager::GetInstance()->Add(stereotype);
        return stereotype;
    }

    QLMKernelInterface kernel;
    QLMProject* project = nullptr;
};

std::vector<BYTE> Store(StereotypeManager* manager)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager->Serialize(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

TEST_F(StereotypeManagerTest, TheRecordLeavesOutLibraryStereotypes)
{
    auto* library = new QLMProject("Lib");
    Stereotype* fromLibrary = Make(library, 2, "entity");
    EXPECT_TRUE(fromLibrary->IsFromLibrary());
    StereotypeManager* manager = StereotypeManager::GetInstance();
    // The object-list form with no element: the count alone.
    EXPECT_EQ(Store(manager), (std::vector<BYTE>{0, 0}));

    // Reading an empty list adds nothing and keeps what is there.
    std::vector<BYTE> empty = {0, 0};
    CMemFile file(empty.data(), UINT(empty.size()));
    CArchive ar(&file, CArchive::load);
    manager->Serialize(ar);
    EXPECT_TRUE(ar.IsBufferEmpty());
    ar.Close();
    EXPECT_EQ(manager->GetStereotypes().GetCount(), 1);
    EXPECT_EQ(manager->GetStereotypes().GetHead(), fromLibrary);
}

TEST_F(StereotypeManagerTest, StereotypesOfThePredefinedLibrariesCannotBeRenamed)
{
    for (const char* name : {"UMLPredefinedTypes", "DesignPatterns"})
    {
        auto* library = new QLMProject(name);
        auto* stereotype = new Stereotype(library);
        EXPECT_FALSE(stereotype->SetName("anything")) << name;
        EXPECT_EQ(stereotype->GetName(), CString("")) << name;
    }
    auto* other = new QLMProject("MFC");
    auto* stereotype = new Stereotype(other);
    EXPECT_TRUE(stereotype->SetName("anything"));
    // The open project's own project entity may carry such a name.
    project->SetName("DesignPatterns");
    auto* own = new Stereotype(project);
    EXPECT_FALSE(own->IsFromLibrary());
    EXPECT_TRUE(own->SetName("anything"));
}

TEST_F(StereotypeManagerTest, ArrivingStereotypesWhoseNamesClashAreLeftOut)
{
    // Named before the manager holds the first "focus", as a file names them.
    auto* clash = new Stereotype(project);
    clash->SetKind(2);
    ASSERT_TRUE(clash->SetName("focus"));
    auto* otherKind = new Stereotype(project);
    otherKind->SetKind(8);
    ASSERT_TRUE(otherKind->SetName("focus"));
    Make(project, 2, "focus");

    CObList arriving;
    arriving.AddTail(clash);
    arriving.AddTail(otherKind);
    StereotypeManager* manager = StereotypeManager::GetInstance();
    EXPECT_FALSE(manager->AddStereotypes(&arriving));
    EXPECT_EQ(manager->GetStereotypes().GetCount(), 2);
    EXPECT_EQ(manager->GetStereotypes().Find(clash), nullptr);
    EXPECT_NE(manager->GetStereotypes().Find(otherKind), nullptr);
    // The one left out stays with the reclaimer.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(clash), 1);
}

} // namespace
