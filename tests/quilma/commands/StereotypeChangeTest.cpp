// A stereotype change kept on the undo and redo lists after its stereotype
// was deleted or given another kind: undo and redo leave the entity without
// a stereotype instead of one the manager no longer lists or that no longer
// fits it.

#include "ChangeTestSupport.h"

#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/kernel/Stereotype.h"

#include <functional>

namespace
{

class StereotypeChangeTest : public ChangeTest
{
protected:
    Stereotype* MakeClassStereotype(const char* name)
    {
        auto* stereotype = new Stereotype(Project());
        StereotypeManager::GetInstance()->Add(stereotype);
        stereotype->SetKind(StereotypeClass);
        stereotype->SetName(name);
        return stereotype;
    }
};

TEST_F(StereotypeChangeTest, UndoAndRedoAfterTheStereotypeWentOrChangedKindLeaveNone)
{
    struct Row
    {
        const char* what;
        std::function<void(Stereotype*)> spoil;
    };
    const Row rows[] = {
        {"deleted", [](Stereotype* s) { StereotypeManager::GetInstance()->Remove(s); }},
        {"given the method kind", [](Stereotype* s) { s->SetKind(StereotypeMethod); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Stereotype* before = MakeClassStereotype("before");
        Stereotype* after = MakeClassStereotype("after");
        Item()->SetStereotype(before);
        ASSERT_TRUE(manager->Execute(new CmdChgProjectEntity(Item(), 2, reinterpret_cast<INT_PTR>(after))));
        EXPECT_EQ(Item()->GetStereotype(), after);

        // Undo would give back the old one, which is gone.
        row.spoil(before);
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Item()->GetStereotype(), nullptr);
        // Redo would attach the new one, which is gone too.
        row.spoil(after);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Item()->GetStereotype(), nullptr);
    }
}

TEST_F(StereotypeChangeTest, AListedFittingStereotypeComesBackOnUndo)
{
    Stereotype* before = MakeClassStereotype("before");
    Stereotype* after = MakeClassStereotype("after");
    Item()->SetStereotype(before);
    ASSERT_TRUE(manager->Execute(new CmdChgProjectEntity(Item(), 2, reinterpret_cast<INT_PTR>(after))));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Item()->GetStereotype(), before);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(Item()->GetStereotype(), after);
}

} // namespace
