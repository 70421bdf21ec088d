// A hide option on a module of a few hundred thousand entities: the browser
// is shown anew in slices, the window answering between them, the selection
// and the open branches kept; what would change the project or the tree
// meanwhile (Close Project, Delete) waits until the refresh is done.
#include "AppFixture.h"

#include "vexalor/engine/CHidePredicate.h"

#include <QTimer>

#include <filesystem>
#include <set>

namespace {

VxlNode* Entity(VxlNode* parent, VxlNode* node, const std::string& name, const std::string& full)
{
    node->SetString(node->m_name, name.c_str());
    node->SetFullName(full.c_str());
    return parent->AppendChild(node);
}

class HideRefresh : public VexalorAppTest
{
protected:
    static constexpr int kClasses = 50000;   // with three members each: 200,000 entities

    void SetUp() override
    {
        VexalorAppTest::SetUp();
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1000, 760);
        frame->RecalcLayout();
        const std::string file = Write("big.h", "class K0 {};\n");
        VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
        module->Rename(file.c_str());
        for (int i = 0; i < kClasses; ++i) {
            const std::string k = "K" + std::to_string(i);
            VxlNode* cls = Entity(module, new VxlPrivClass, k, "class " + k);
            cls->SetString(cls->m_secondName, "class");
            Entity(cls, new VxlAttribute, "m", "int m");
            Entity(cls, new VxlPrivMethod, "Get", "int Get()");
            Entity(cls, new VxlPrivMethod, "operator>>", k + "& operator>>(int&)");
        }
        frame->SetProject(m_app->GetRoot(), FALSE);
        m_module = FindItem("big.h");
        ASSERT_TRUE(m_module);
    }

    // The item of class i, by walking the module's items.
    HTREEITEM ClassItem(int i)
    {
        HTREEITEM h = Tree().GetChildItem(m_module);
        for (int n = 0; h && n < i; ++n) h = Tree().GetNextSiblingItem(h);
        return h;
    }
    int ChildCount(HTREEITEM h)
    {
        int n = 0;
        for (HTREEITEM c = Tree().GetChildItem(h); c; c = Tree().GetNextSiblingItem(c)) ++n;
        return n;
    }

    HTREEITEM m_module = nullptr;
};

// C++ Operators off, then on: a zero-time timer keeps firing while each
// refresh runs; the class chosen keeps its item, the selection on its
// method and its branch open; the operators come and go. A click made
// during a refresh holds the selection after it.
TEST_F(HideRefresh, TheOperatorsRoundTripAnswersBetweenSlicesAndKeepsThePlace)
{
    HTREEITEM cls = ClassItem(kClasses - 10);
    ASSERT_TRUE(cls);
    ASSERT_EQ(ChildCount(cls), 2);   // the operator hidden
    Tree().Expand(m_module, TVE_EXPAND);
    Tree().Expand(cls, TVE_EXPAND);
    HTREEITEM get = FindItem("Get", cls);
    ASSERT_TRUE(get);
    Tree().SelectItem(get);

    int firedDuring = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (Tree().IsRefreshPending()) ++firedDuring;
    });
    timer.start();
    for (int round = 0; round < 2; ++round) {
        firedDuring = 0;
        ChooseHideOption("C++ &Operators");
        EXPECT_FALSE(Tree().IsRefreshPending());
        EXPECT_GT(firedDuring, 0) << "round " << round << ": the window did not answer during the refresh";
        EXPECT_EQ(ChildCount(cls), round == 0 ? 3 : 2) << round;
        EXPECT_EQ(ClassItem(kClasses - 10), cls) << round;
        EXPECT_EQ(Tree().GetSelectedItem(), get) << round;
        EXPECT_TRUE(Tree().GetItemState(cls, TVIS_EXPANDED) & TVIS_EXPANDED) << round;
        EXPECT_TRUE(Tree().GetItemState(m_module, TVIS_EXPANDED) & TVIS_EXPANDED) << round;
    }
    EXPECT_EQ(ChildCount(m_module), kClasses);

    // A click on the class during the refresh: the selection stays there.
    bool clicked = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (clicked || !Tree().IsRefreshPending()) return;
        clicked = true;
        CRect r;
        if (!Tree().GetItemRect(cls, &r, TRUE)) return;
        QTest::mouseClick(TreeSurface(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    });
    ChooseHideOption("C++ &Operators");
    timer.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(Tree().GetSelectedItem(), cls);
    EXPECT_EQ(ChildCount(cls), 3);
}

// During a refresh, the Delete key on the module and Project > Close Project
// from the menu wait; once it is done they run: the module goes, then the
// project closes, with no item left behind.
TEST_F(HideRefresh, DeleteAndCloseDuringARefreshWaitForIt)
{
    Tree().SelectItem(m_module);
    answers = {IDNO};   // the project changed by the Delete: not saved
    bool asked = false, deleteWaited = false, closeWaited = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (asked || !Tree().IsRefreshPending()) return;
        asked = true;
        QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
        deleteWaited = Tree().GetNodeOfItem(m_module) != nullptr && m_app->GetProjectNode()->GetFirstChild() != nullptr;
        frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_PROJECT);
        closeWaited = m_app->IsProjectOpen() != FALSE;
    });
    timer.start();
    ChooseHideOption("C++ &Operators");
    timer.stop();
    ASSERT_TRUE(asked) << "the window did not answer during the refresh";
    EXPECT_TRUE(deleteWaited);
    EXPECT_TRUE(closeWaited);
    ASSERT_TRUE(PumpUntil([&] { return !m_app->IsProjectOpen(); }, 60000));
    EXPECT_EQ(Tree().GetRootItem(), nullptr);
}

// Library Entities chosen (off, then on) with every other class in a header
// under an include folder; between the refresh's slices the header becomes a module
// of the project: the classes judged from then on are the project's own and
// keep their items.
TEST_F(HideRefresh, AModuleAddedBetweenSlicesCountsForTheClassesAfter)
{
    const std::filesystem::path inc = m_dir / "work" / "inc";
    std::filesystem::create_directories(inc);
    const std::string header = (inc / "lib.h").string();
    VxlNode* module = Tree().GetNodeOfItem(m_module);
    int i = 0;
    for (VxlNode* c = module->GetFirstChild(); c; c = c->GetNextSibling(), ++i)
        if (i % 2 == 0) c->SetFileName(header.c_str());
    m_app->GetProjectNode()->AddDirectory(inc.c_str());
    ChooseHideOption("&Library Entities");
    ASSERT_EQ(m_app->GetHideOptions() & CHidePredicate::HIDE_LIBRARY_ENTITIES, 0u);

    bool added = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (added || !Tree().IsRefreshPending()) return;
        added = true;
        m_app->GetProjectNode()->AppendChild(new VxlPrivModule)->Rename(header.c_str());
    });
    timer.start();
    ChooseHideOption("&Library Entities");
    timer.stop();
    ASSERT_TRUE(added) << "the window did not answer during the refresh";
    std::set<VxlNode*> shown;
    for (HTREEITEM h = Tree().GetChildItem(m_module); h; h = Tree().GetNextSiblingItem(h))
        shown.insert(Tree().GetNodeOfItem(h));
    EXPECT_FALSE(shown.count(module->GetFirstChild()));   // hidden before the module came
    EXPECT_TRUE(shown.count(module->GetLastChild()));   // not in the header
    VxlNode* lastInHeader = module->GetFirstChild();
    for (VxlNode* c = module->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->GetFile() && header == c->GetFile()) lastInHeader = c;
    EXPECT_TRUE(shown.count(lastInHeader));
    EXPECT_LT(shown.size(), size_t(kClasses));
}

} // namespace
