// The project browser: hide rules, rebuilds that keep items, item texts and
// images, delete and rename rules, menus by kind, sorting, drops, a damaged
// result, and the Visual C++ project's generated file.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/ui/CMenu.h"
#include "vexalor/engine/VxlVcProject.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <strings.h>

namespace {

using Browser = VexalorAppTest;

VxlNode* Entity(VxlNode* parent, VxlNode* node, const char* name, const char* full, const char* second = nullptr)
{
    node->SetString(node->m_name, name);
    node->SetFullName(full);
    if (second) node->SetString(node->m_secondName, second);
    return parent->AppendChild(node);
}

struct Model
{
    VxlNode* module = nullptr;
    VxlNode* cls = nullptr;
    VxlNode* decl = nullptr;
    VxlNode* strct = nullptr;
    VxlNode* lib = nullptr;
    VxlNode* op = nullptr;
    VxlNode* body = nullptr;
    VxlNode* alias = nullptr;
    VxlNode* classAlias = nullptr;
    VxlNode* ns = nullptr;
};

Model Build(VxlProject* project, const std::string& file)
{
    Model m;
    m.module = project->AppendChild(new VxlPrivModule);
    m.module->Rename(file.c_str());
    m.cls = Entity(m.module, new VxlPrivClass, "Shape", "class Shape", "class");
    Entity(m.cls, new VxlAttribute, "m_area", "int m_area");
    m.op = Entity(m.cls, new VxlPrivMethod, "operator==", "bool operator ==(const Shape&)");
    m.body = Entity(m.cls, new VxlPrivMethod, "Area", "int Area()");
    static_cast<VxlPrivMethod*>(m.body)->SetBodyEnd(40);
    m.decl = Entity(m.module, new VxlPrivClass, "Forward", "class Forward", "class");
    m.decl->m_flags &= ~VXL_F_CHILDREN;
    m.strct = Entity(m.module, new VxlPrivClass, "Point", "struct Point", "struct");
    Entity(m.strct, new VxlAttribute, "x", "int x");
    m.lib = Entity(m.module, new VxlPrivClass, "Library", "class Library", "class");
    m.lib->SetFileName("/usr/include/lib.h");
    Entity(m.lib, new VxlAttribute, "n", "int n");
    m.alias = Entity(m.module, new VxlAlias, "DWORD", "typedef unsigned long DWORD");
    m.classAlias = Entity(m.module, new VxlAlias, "CShapePtr", "typedef class Shape* CShapePtr");
    m.ns = Entity(m.module, new VxlNameSpace, "geo", "namespace geo");
    Entity(Entity(m.ns, new VxlPrivClass, "Zed", "class Zed", "class"), new VxlAttribute, "z", "int z");
    project->AddDirectory("/usr/include");
    return m;
}

TEST_F(Browser, HideRulesFollowTheOptionsAndRebuildsKeepItems)
{
    const std::string file = Write("shapes.cpp", "class Shape {};\n");
    Model m = Build(m_app->GetProjectNode(), file);
    frame->SetProject(m_app->GetRoot(), FALSE);

    // All four options set at start.
    EXPECT_TRUE(FindItem("Shape"));
    EXPECT_FALSE(FindItem("Forward"));      // a declaration
    EXPECT_FALSE(FindItem("Point"));        // a C structure
    EXPECT_FALSE(FindItem("Library"));      // under an include folder
    EXPECT_FALSE(FindItem("operator=="));   // an operator
    EXPECT_FALSE(FindItem("DWORD"));        // a C alias
    EXPECT_TRUE(FindItem("CShapePtr"));     // names a class
    EXPECT_TRUE(FindItem("Area{...}"));     // a method with its body
    // The module: its file's name and image 4; a missing one its path and image 5.
    HTREEITEM module = FindItem("shapes.cpp");
    ASSERT_TRUE(module);
    int image = 0, selected = 0;
    Tree().GetItemImage(module, image, selected);
    EXPECT_EQ(image, 4);

    // A rebuild keeps the class item with its expanded state, and the method
    // item, whose text follows its body.
    HTREEITEM shape = FindItem("Shape");
    Tree().Expand(shape, TVE_EXPAND);
    HTREEITEM area = FindItem("Area{...}");
    frame->SendMessage(WM_VXL_REFRESH);
    EXPECT_EQ(FindItem("Shape"), shape);
    EXPECT_TRUE(Tree().GetItemState(shape, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(FindItem("Area{...}"), area);
    static_cast<VxlPrivMethod*>(m.body)->SetBodyEnd(0);
    frame->SendMessage(WM_VXL_REFRESH);
    EXPECT_EQ(FindItem("Area"), area);
    static_cast<VxlPrivMethod*>(m.body)->SetBodyEnd(40);
    frame->SendMessage(WM_VXL_REFRESH);
    EXPECT_EQ(FindItem("Area{...}"), area);

    // Clearing the options shows the hidden ones at once.
    auto moduleItems = [&] {
        std::vector<std::string> texts;
        for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h))
            texts.push_back(Tree().GetItemText(h).GetString());
        return texts;
    };
    const std::vector<std::string> shown = moduleItems();
    for (UINT id : {ID_HIDE_DECLARATIONS, ID_HIDE_LIBRARY, ID_HIDE_C_ENTITIES, ID_HIDE_OPERATORS}) {
        EXPECT_EQ(State(id).m_nCheck, 1);
        frame->SendMessage(WM_COMMAND, id);
        EXPECT_EQ(State(id).m_nCheck, 0);
    }
    for (const char* name : {"Forward", "Point", "Library", "operator==", "DWORD", "x"}) EXPECT_TRUE(FindItem(name)) << name;
    EXPECT_EQ(FindItem("Shape"), shape);
    EXPECT_GT(moduleItems().size(), shown.size());

    // Setting them again takes the items of the hidden ones out from between
    // the others: the rest keep their items, their order and their state.
    for (UINT id : {ID_HIDE_DECLARATIONS, ID_HIDE_LIBRARY, ID_HIDE_C_ENTITIES, ID_HIDE_OPERATORS})
        frame->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(moduleItems(), shown);
    EXPECT_EQ(FindItem("Shape"), shape);
    EXPECT_TRUE(Tree().GetItemState(shape, TVIS_EXPANDED) & TVIS_EXPANDED);
    for (const char* name : {"Forward", "Point", "Library", "operator==", "DWORD"}) EXPECT_FALSE(FindItem(name)) << name;
    for (UINT id : {ID_HIDE_DECLARATIONS, ID_HIDE_LIBRARY, ID_HIDE_C_ENTITIES, ID_HIDE_OPERATORS})
        frame->SendMessage(WM_COMMAND, id);

    // The module's file gone: its path and image 5 on the next fill.
    std::filesystem::remove(file);
    m_app->GetProjectNode()->RemoveChild(m.module);
    frame->SendMessage(WM_VXL_REFRESH);
    m_app->GetProjectNode()->AppendChild(m.module);
    frame->SendMessage(WM_VXL_REFRESH);
    HTREEITEM gone = FindItem(file.c_str());
    ASSERT_TRUE(gone);
    Tree().GetItemImage(gone, image, selected);
    EXPECT_EQ(image, 5);
}

// Every kind the browser shows has a picture of its own in the entity images:
// the alias's index lies past the classes', attributes' and methods'.
TEST_F(Browser, EveryShownKindHasAPicture)
{
    const std::string file = Write("shapes.cpp", "class Shape {};\n");
    Build(m_app->GetProjectNode(), file);
    frame->SetProject(m_app->GetRoot(), FALSE);
    for (const char* name : {"Shape", "m_area", "Area{...}", "CShapePtr", "geo", "shapes.cpp"}) {
        HTREEITEM item = FindItem(name);
        ASSERT_TRUE(item) << name;
        const QIcon icon = reinterpret_cast<QTreeWidgetItem*>(item)->icon(0);
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name;
    }
}

// Project > Hide > Declarations, chosen from the menu bar on a module whose
// every other entity is a declaration: their items go from between the
// others and come back, while the classes keep their items, order, expanded
// state (and their nested classes') and the selection.
TEST_F(Browser, HidingEveryOtherEntityFromTheMenuKeepsTheRestAsTheyWere)
{
    const std::string file = Write("many.h", "class K0 {};\n");
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename(file.c_str());
    constexpr int kClasses = 3000;
    std::vector<VxlNode*> nodes;   // K0, D0, K1, D1, ...
    for (int i = 0; i < kClasses; ++i) {
        const std::string k = "K" + std::to_string(i), d = "D" + std::to_string(i);
        VxlNode* cls = Entity(module, new VxlPrivClass, k.c_str(), ("class " + k).c_str(), "class");
        Entity(Entity(cls, new VxlPrivClass, "In", ("class " + k + "::In").c_str(), "class"), new VxlAttribute, "b",
               "int b");
        nodes.push_back(cls);
        nodes.push_back(Entity(module, new VxlPrivClass, d.c_str(), ("class " + d).c_str(), "class"));
        nodes.back()->m_flags &= ~VXL_F_CHILDREN;
    }
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM moduleItem = FindItem("many.h");
    ASSERT_TRUE(moduleItem);

    auto items = [&] {
        std::vector<HTREEITEM> out;
        for (HTREEITEM h = Tree().GetChildItem(moduleItem); h; h = Tree().GetNextSiblingItem(h)) out.push_back(h);
        return out;
    };
    auto texts = [&](const std::vector<HTREEITEM>& list) {
        std::vector<std::string> out;
        for (HTREEITEM h : list) out.push_back(Tree().GetItemText(h).GetString());
        return out;
    };
    const std::vector<HTREEITEM> classes = items();
    ASSERT_EQ(classes.size(), size_t(kClasses));
    std::vector<std::string> both;
    for (int i = 0; i < kClasses; ++i) {
        both.push_back("K" + std::to_string(i));
        both.push_back("D" + std::to_string(i));
    }
    // Some classes open, one with its nested class open too; a class selected.
    const std::vector<size_t> open = {0, 1, 1500, kClasses - 1};
    for (size_t i : open) Tree().Expand(classes[i], TVE_EXPAND);
    HTREEITEM nested = Tree().GetChildItem(classes[1500]);
    Tree().Expand(nested, TVE_EXPAND);
    Tree().SelectItem(classes[1501]);
    auto asBefore = [&](const char* when) {
        for (size_t i = 0; i < classes.size(); ++i) {
            const bool expanded = (Tree().GetItemState(classes[i], TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
            ASSERT_EQ(expanded, std::find(open.begin(), open.end(), i) != open.end()) << when << " K" << i;
        }
        EXPECT_EQ(Tree().GetChildItem(classes[1500]), nested) << when;
        EXPECT_TRUE(Tree().GetItemState(nested, TVIS_EXPANDED) & TVIS_EXPANDED) << when;
        EXPECT_EQ(Tree().GetSelectedItem(), classes[1501]) << when;
    };

    ChooseHideOption("&Declarations");   // set at start: now the declarations show
    EXPECT_EQ(m_app->GetHideOptions() & 1u, 0u);
    std::vector<HTREEITEM> all = items();
    EXPECT_EQ(texts(all), both);
    for (size_t i = 0; i < classes.size(); ++i) ASSERT_EQ(all[2 * i], classes[i]) << i;
    asBefore("shown");

    ChooseHideOption("&Declarations");   // every other item goes
    EXPECT_EQ(m_app->GetHideOptions() & 1u, 1u);
    EXPECT_EQ(items(), classes);
    asBefore("hidden");

    // Every other item comes back between the kept ones, each in its place
    // with its node; the kept ones are the same items, opened as they were.
    ChooseHideOption("&Declarations");
    all = items();
    EXPECT_EQ(texts(all), both);
    ASSERT_EQ(all.size(), nodes.size());
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(Tree().GetNodeOfItem(all[i]), nodes[i]) << both[i];
        ASSERT_EQ(Tree().GetParentItem(all[i]), moduleItem) << both[i];
        ASSERT_EQ(Tree().ItemHasChildren(all[i]), i % 2 == 0) << both[i];
    }
    for (size_t i = 0; i < classes.size(); ++i) ASSERT_EQ(all[2 * i], classes[i]) << i;
    asBefore("shown again");
    // The rows below the open class: its nested class open, then a
    // declaration shown again.
    HTREEITEM row = Tree().GetNextVisibleItem(classes[1500]);
    std::vector<std::string> rows;
    for (int i = 0; i < 4 && row; ++i, row = Tree().GetNextVisibleItem(row))
        rows.push_back(Tree().GetItemText(row).GetString());
    EXPECT_EQ(rows, (std::vector<std::string>{"In", "b", "D1500", "K1501"}));
}

TEST_F(Browser, DeleteAndRenameFollowTheirRules)
{
    Model m = Build(m_app->GetProjectNode(), Write("d.cpp", "int d;\n"));
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM project = Tree().GetRootItem();
    HTREEITEM shape = FindItem("Shape");
    HTREEITEM module = FindItem("d.cpp");

    // Classes and the project are never deleted; a module is.
    Tree().SelectItem(shape);
    EXPECT_FALSE(State(ID_PROJECT_DELETE_NODE).m_bEnabled);
    EXPECT_FALSE(State(ID_PROJECT_RENAME_NODE).m_bEnabled);
    Tree().DeleteNodeItem(shape);
    Tree().DeleteNodeItem(project);
    EXPECT_EQ(FindItem("Shape"), shape);
    EXPECT_FALSE(m_app->IsModified());
    Tree().SelectItem(project);
    EXPECT_FALSE(State(ID_PROJECT_DELETE_NODE).m_bEnabled);
    EXPECT_TRUE(State(ID_PROJECT_RENAME_NODE).m_bEnabled);
    Tree().SelectItem(module);
    EXPECT_TRUE(State(ID_PROJECT_DELETE_NODE).m_bEnabled);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_DELETE_NODE);
    EXPECT_FALSE(FindItem("d.cpp"));
    EXPECT_EQ(m_app->GetProjectNode()->GetFirstChild(), nullptr);
    EXPECT_TRUE(m_app->IsModified());

    // Renaming: only the project; an empty or unchanged text renames nothing.
    m_app->SetModified(FALSE);
    Tree().RenameItem("", project);
    Tree().RenameItem("Untitled", project);
    EXPECT_FALSE(m_app->IsModified());
    Tree().RenameItem("Geo", project);
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "Geo");
    EXPECT_TRUE(m_app->IsModified());
    (void)m;
}

TEST_F(Browser, MenusByKindSortingAndDrops)
{
    Model m = Build(m_app->GetProjectNode(), Write("s.cpp", "int s;\n"));
    frame->SetProject(m_app->GetRoot(), FALSE);
    std::vector<std::string> seen;
    hook.onMenu = [&](const CMenuTrackRequest& r) {
        CString text;
        r.pMenu->GetMenuString(0, text, MF_BYPOSITION);
        seen.emplace_back(text.GetString());
        return 0u;
    };
    auto rightClick = [&](HTREEITEM h) {
        CPoint at(2, 2);
        if (h) {
            CRect r;
            Tree().EnsureVisible(h);
            Tree().GetItemRect(h, &r, TRUE);
            at = r.CenterPoint();
        } else {
            CRect c;
            Tree().GetClientRect(&c);
            at = CPoint(c.right - 2, c.bottom - 2);
        }
        Tree().OnRButtonDown(0, at);
    };
    frame->GetBrowser().MoveWindow(0, 0, 300, 600);
    Tree().MoveWindow(0, 0, 300, 600);
    rightClick(Tree().GetRootItem());
    rightClick(FindItem("s.cpp"));
    rightClick(FindItem("geo"));
    rightClick(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"&Rename Node", "&Delete Node", "&Hide", "&Hide"}));

    // Sorting takes the direct children only.
    HTREEITEM module = FindItem("s.cpp");
    Tree().SelectItem(module);
    Tree().SendMessage(WM_COMMAND, ID_SORT_MODULE);
    std::vector<std::string> order;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h))
        order.emplace_back(Tree().GetItemText(h).GetString());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    })) << order.front() << " " << order.back();
    EXPECT_EQ(order, (std::vector<std::string>{"CShapePtr", "geo", "Shape"}));
    HTREEITEM shape = FindItem("Shape");
    std::vector<std::string> inner;
    for (HTREEITEM h = Tree().GetChildItem(shape); h; h = Tree().GetNextSiblingItem(h))
        inner.emplace_back(Tree().GetItemText(h).GetString());
    EXPECT_EQ(inner, (std::vector<std::string>{"m_area", "Area{...}"}));

    // A dropped source becomes a module of the selection's project; a dropped project opens.
    const std::string dropped = Write("dropped.cpp", "int x;\n");
    Tree().SelectItem(shape);
    Tree().HandleDroppedFiles({dropped.c_str()});
    EXPECT_TRUE(FindItem("dropped.cpp"));
    (void)m;
}

TEST_F(Browser, ShiftF10AndTheMenuKeyOpenTheSelectedRowsMenu)
{
    Model m = Build(m_app->GetProjectNode(), Write("k.cpp", "int k;\n"));
    frame->SetProject(m_app->GetRoot(), FALSE);
    frame->GetBrowser().MoveWindow(0, 0, 300, 600);
    Tree().MoveWindow(0, 0, 300, 600);
    std::vector<std::string> seen;
    hook.onMenu = [&](const CMenuTrackRequest& r) {
        CString text;
        r.pMenu->GetMenuString(0, text, MF_BYPOSITION);
        seen.emplace_back(text.GetString());
        return 0u;
    };
    QWidget* tree = Tree().GetWidget();
    for (const char* row : {"k.cpp", "geo"})
    {
        Tree().SelectItem(FindItem(row));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QTest::keyClick(tree, Qt::Key_Menu);
        AfxPumpMessages();
    }
    // The module's menu twice, then the namespace's, as a right click on each row opens.
    EXPECT_EQ(seen, (std::vector<std::string>{"&Delete Node", "&Delete Node", "&Hide", "&Hide"}));
    EXPECT_EQ(Tree().GetSelectedItem(), FindItem("geo"));
    (void)m;
}

TEST_F(Browser, ADamagedResultChangesNothing)
{
    Model m = Build(m_app->GetProjectNode(), Write("r.cpp", "int r;\n"));
    frame->SetProject(m_app->GetRoot(), FALSE);
    m_app->SetModified(FALSE);
    HTREEITEM module = FindItem("r.cpp");
    const std::string damaged = Write("result.tmp", std::string(reinterpret_cast<const char*>(VxlFileHeader), VXL_HEADER_SIZE) + "garbage!");
    // The file was there: the handler answers 1, but the module keeps what it had.
    EXPECT_EQ(frame->SendMessage(WM_VXL_LOADRESULT, reinterpret_cast<WPARAM>(damaged.c_str()), LPARAM(module)), 1);
    EXPECT_EQ(Messages().back(), "Error in analysis.");
    EXPECT_TRUE(FindItem("Shape"));
    EXPECT_EQ(m.module->GetFirstChild(), m.cls);
    EXPECT_FALSE(m_app->IsModified());
    // No file: nothing at all.
    EXPECT_EQ(frame->SendMessage(WM_VXL_LOADRESULT, reinterpret_cast<WPARAM>("/no/such/file"), LPARAM(module)), 0);
}

TEST_F(Browser, AVisualCppProjectWritesOnlyItsOwnGeneratedFile)
{
    // A node reloaded from a project file has no dependency file: not analysed.
    auto* reloaded = new VxlVcProject;
    reloaded->Rename("app Visual C++ Project");
    m_app->GetProjectNode()->AppendChild(reloaded);
    frame->SetProject(m_app->GetRoot(), FALSE);
    Tree().SelectItem(FindItem("app Visual C++ Project"));
    CString path;
    HTREEITEM item = nullptr;
    VxlNode* node = nullptr;
    EXPECT_FALSE(Tree().GetModuleToAnalyse(path, item, node));

    // One imported from a ".dep" file: its generated file, replaced next time.
    const std::string dep = Write("app.dep", "# Microsoft Developer Studio Generated Dependency File, included by app.mak\n\n"
                                              ".\\StdAfx.cpp : \\\n\t\".\\StdAfx.h\"\\\n\t\n\n"
                                              ".\\Main.cpp : \\\n\t\".\\StdAfx.h\"\\\n\t\n\n");
    m_app->ImportDependencyFile(dep.c_str());
    HTREEITEM vcp = FindItem("app Visual C++ Project");
    ASSERT_TRUE(vcp);
    HTREEITEM imported = nullptr;
    for (HTREEITEM h = Tree().GetChildItem(Tree().GetRootItem()); h; h = Tree().GetNextSiblingItem(h))
        if (Tree().GetNodeOfItem(h) != reloaded) imported = h;
    ASSERT_TRUE(imported);
    Tree().SelectItem(imported);
    ASSERT_TRUE(Tree().GetModuleToAnalyse(path, item, node));
    const std::string generated = (m_dir / "work" / "app Visual C++ Project.cpp").string();
    EXPECT_STREQ(path.GetString(), generated.c_str());
    std::string text = Read(generated);
    EXPECT_EQ(text.rfind(std::string(CBrowserTree::GeneratedFileMark()) + "\n", 0), 0u);
    ASSERT_TRUE(Tree().GetModuleToAnalyse(path, item, node));

    // A user's own file of that name is never overwritten.
    Write("app Visual C++ Project.cpp", "int main() { return 0; }\n");
    EXPECT_THROW(Tree().GetModuleToAnalyse(path, item, node), CFileException);
    EXPECT_EQ(Read(generated), "int main() { return 0; }\n");

    // A name that is no file name is not analysed either.
    Tree().GetNodeOfItem(imported)->Rename("../escape");
    EXPECT_FALSE(Tree().GetModuleToAnalyse(path, item, node));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape.cpp"));
}

} // namespace
