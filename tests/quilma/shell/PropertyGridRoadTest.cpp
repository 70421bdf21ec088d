// The property grid as a user works it: two classes and an association drawn
// with the tools, a class picked in the diagram, then every edit typed,
// clicked or picked in the grid's own editors (the name row, "<New
// attribute>", "<New method>", "<New parameter>", the "Type" lists, a role's
// name and "Predefined multiplicity"), each checked in the model, in what the
// diagram draws and on the undo list, and each taken back and done again
// through Edit > Undo and Edit > Redo.

#include "RoadTestSupport.h"

#include <QInputMethodEvent>
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace
{

class PropertyGridRoad : public RoadTest
{
protected:
    PropertyGridRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        view = OpenClassDiagram(module, &document);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
        for (CPoint centre : centres)
        {
            ClickTool(ID_TOOL_CLASS);
            ClickAt(view, centre);
        }
        ClickTool(ID_TOOL_ASSOCIATION);
        DragBetween(view, centres[0], centres[1]);
        for (CObiectGrafic* object : document->GetObjectArray())
        {
            if (auto* box = dynamic_cast<COMTClass*>(object))
                classes.push_back(dynamic_cast<QLMClass*>(Kernel().GetEntity(box->GetEntityId())));
            else if (dynamic_cast<CRelatieGrafica*>(object) != nullptr)
            {
                line = dynamic_cast<CRelatieGrafica*>(object);
                association = dynamic_cast<QLMAssociation*>(Kernel().GetEntity(object->GetEntityId()));
            }
        }
        ASSERT_EQ(classes.size(), 2u);
        ASSERT_NE(classes[0], nullptr);
        ASSERT_NE(association, nullptr) << "the association tool drew a line";
        ASSERT_NE(line, nullptr);
    }

    // The properties window's deferred refresh, run now.
    // The refresh the grid's timer makes, after the changes posted so far
    // have arrived (a busy machine may not have delivered them yet).
    void Refresh()
    {
        AfxPumpMessages();
        frame->GetProjectBar()->GetPropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        AfxPumpMessages();
    }
    CQLMPraxtel& Window() { return frame->GetProjectBar()->GetPropertiesWindow(); }
    // The grid's row tree now shown (trees of replaced layouts are hidden).
    QTreeWidget* Tree()
    {
        for (QTreeWidget* tree : Window().GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
            if (!tree->isHidden())
                return tree;
        return nullptr;
    }
    std::vector<std::string> Labels(const char* page)
    {
        std::vector<std::string> labels;
        QTreeWidget* tree = Tree();
        for (int p = 0; tree != nullptr && p < tree->topLevelItemCount(); ++p)
            if (tree->topLevelItem(p)->text(0) == page)
                for (int i = 0; i < tree->topLevelItem(p)->childCount(); ++i)
                    labels.push_back(tree->topLevelItem(p)->child(i)->text(0).toStdString());
        return labels;
    }
    void Click(QPushButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
    }
    // Edit > Undo (or Ctrl+Z in the view), the check of the state before;
    // Edit > Redo (or Ctrl+Y), the check of the state after.
    enum class By
    {
        menu,
        keys
    };
    void UndoAndRedo(const std::function<void()>& before, const std::function<void()>& after, By by = By::menu)
    {
        if (by == By::menu)
            Choose("&Edit", "&Undo");
        else
            QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
        AfxPumpMessages();
        {
            SCOPED_TRACE("undone");
            before();
        }
        if (by == By::menu)
            Choose("&Edit", "&Redo");
        else
            QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
        AfxPumpMessages();
        {
            SCOPED_TRACE("redone");
            after();
        }
    }
    // The texts the diagram's symbols draw, in one line.
    std::string Drawn()
    {
        RecordingDevice device(CSize(1600, 1200));
        CDC dc;
        dc.SetDevice(&device);
        view->OnPrepareDC(&dc);
        for (CObiectGrafic* object : document->GetObjectArray())
            object->Draw(&dc, TRUE);
        std::string texts;
        for (const GdiRecord& record : device.Find("text"))
            texts += record.text + "|";
        return texts;
    }
    bool Draws(const std::string& text) { return Drawn().find(text) != std::string::npos; }
    static CString Multiplicity(QLMRole* role)
    {
        QLMSemanticInfo* info = role->GetMultiplicityInfo();
        return info != nullptr ? info->GetExpression() : CString();
    }
    CString UndoText() { return app->GetCommandManager().GetUndoText(); }
    int Undos() { return app->GetCommandManager().GetUndoCount(); }

    const CPoint centres[2] = {CPoint(120, 140), CPoint(460, 140)};
    QLMKERNELID module = 0;
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
    std::vector<QLMClass*> classes;
    QLMAssociation* association = nullptr;
    CRelatieGrafica* line = nullptr;
};

} // namespace

TEST_F(PropertyGridRoad, AClassIsRenamedAndGetsTypedMembersThroughTheGrid)
{
    QLMClass* cls = classes[0];
    ClickAt(view, centres[0]);
    Refresh();
    CProjectBar* bar = frame->GetProjectBar();
    EXPECT_EQ(bar->GetSheet().GetCurSel(), 0) << "the Properties tab";
    ASSERT_EQ(Window().GetObject(), cls);
    EXPECT_EQ(Labels("Class properties"),
              (std::vector<std::string>{"Name", "Description", "Owner", "Stereotype", "Abstract", "Visibility",
                                        "Invariants", "Inherited visibilty", "", "Declaration file (H)",
                                        "Definition file (CPP)"}));
    const CString oldName = cls->GetName();

    // The name typed into its row.
    Type(Row<QLineEdit>("Class properties", "Name"), "Customer");
    EXPECT_EQ(cls->GetName(), CString("Customer"));
    EXPECT_TRUE(Draws("Customer"));
    const int renamed = Undos();
    UndoAndRedo(
        [&]
        {
            EXPECT_EQ(cls->GetName(), oldName);
            EXPECT_FALSE(Draws("Customer"));
        },
        [&]
        {
            EXPECT_EQ(cls->GetName(), CString("Customer"));
            EXPECT_TRUE(Draws("Customer"));
            EXPECT_EQ(Undos(), renamed);
        });

    // "<New attribute>" clicked: an attribute a1, shown in the grid at once.
    Refresh();
    ASSERT_EQ(Window().GetObject(), cls);
    Click(Row<QPushButton>("Attributes", "<New attribute>"));
    ASSERT_EQ(cls->GetAttributes().GetSize(), 1);
    QLMAttribute* attribute = cls->GetAttributes()[0];
    EXPECT_EQ(attribute->GetName(), CString("a1"));
    EXPECT_EQ(Undos(), renamed + 1);
    EXPECT_TRUE(Draws("a1"));
    UndoAndRedo(
        [&]
        {
            EXPECT_EQ(cls->GetAttributes().GetSize(), 0);
            EXPECT_FALSE(Draws("a1"));
        },
        [&]
        {
            ASSERT_EQ(cls->GetAttributes().GetSize(), 1);
            EXPECT_TRUE(Draws("a1"));
        });

    // Its "Type" picked from the list the row asks for when it opens.
    Refresh();
    ASSERT_EQ(Window().GetObject(), attribute);
    QLMType* undefined = attribute->GetType();
    Pick(Row<QComboBox>("Attribute properties", "Type"), "Integer");
    ASSERT_NE(attribute->GetType(), nullptr);
    EXPECT_EQ(attribute->GetType()->GetName(), CString("Integer"));
    EXPECT_NE(UndoText().Find("changing"), -1) << UndoText().GetString();
    EXPECT_TRUE(Draws("Integer"));
    UndoAndRedo([&] { EXPECT_EQ(attribute->GetType(), undefined); },
                [&] { EXPECT_EQ(attribute->GetType()->GetName(), CString("Integer")); });

    // Back to the class by the attribute's "Owner" link; "<New method>" clicked.
    Refresh();
    Click(Row<QPushButton>("Attribute properties", "Owner"));
    Refresh();
    ASSERT_EQ(Window().GetObject(), cls);
    Click(Row<QPushButton>("Methods", "<New method>"));
    ASSERT_EQ(cls->GetMethods().GetSize(), 1);
    QLMMethod* method = cls->GetMethods()[0];
    EXPECT_EQ(method->GetName(), CString("m1"));
    EXPECT_TRUE(Draws("m1"));
    UndoAndRedo(
        [&]
        {
            EXPECT_EQ(cls->GetMethods().GetSize(), 0);
            EXPECT_FALSE(Draws("m1"));
        },
        [&] { EXPECT_EQ(cls->GetMethods().GetSize(), 1); });

    // The method typed, then a parameter added (no undo entry) and typed.
    Refresh();
    ASSERT_EQ(Window().GetObject(), method);
    Pick(Row<QComboBox>("Method properties", "Type"), "Integer");
    EXPECT_EQ(method->GetType()->GetName(), CString("Integer"));
    UndoAndRedo([&] { EXPECT_EQ(method->GetType(), undefined); },
                [&] { EXPECT_EQ(method->GetType()->GetName(), CString("Integer")); });

    Refresh();
    const int beforeParameter = Undos();
    Click(Row<QPushButton>("Parameters", "<New parameter>"));
    ASSERT_EQ(method->GetParameters().GetSize(), 1);
    QLMParameter* parameter = method->GetParameters()[0];
    EXPECT_EQ(parameter->GetName(), CString("p1"));
    EXPECT_EQ(Undos(), beforeParameter) << "a new parameter is not undoable";
    EXPECT_TRUE(Draws("m1(p1"));
    Refresh();
    ASSERT_EQ(Window().GetObject(), parameter);
    Pick(Row<QComboBox>("Parameter properties", "Type"), "Real");
    EXPECT_EQ(parameter->GetType()->GetName(), CString("Real"));
    EXPECT_EQ(Undos(), beforeParameter + 1);
    UndoAndRedo([&] { EXPECT_EQ(parameter->GetType(), undefined); },
                [&] { EXPECT_EQ(parameter->GetType()->GetName(), CString("Real")); });
}

TEST_F(PropertyGridRoad, ARoleOfAnAssociationIsNamedAndMadeZeroToManyThroughTheGrid)
{
    // The libraries' windows closed as the user closes a window; the class diagram active.
    std::vector<CFrameWnd*> closed;
    for (CGraficDoc* open : app->GetOpenDiagrams())
    {
        POSITION pos = open->GetFirstViewPosition();
        CView* shown = pos != nullptr ? open->GetNextView(pos) : nullptr;
        if (open->IsReadOnly() && shown != nullptr && (shown->GetParentFrame()->GetStyle() & WS_VISIBLE))
        {
            shown->GetParentFrame()->SendMessage(WM_CLOSE);
            closed.push_back(shown->GetParentFrame());
        }
    }
    EXPECT_FALSE(closed.empty()) << "the new project shows library diagrams";
    view->GetParentFrame()->ActivateFrame();
    AfxPumpMessages();

    CPoint middle = line->GetMidPoint();
    view->LogicalToClient(middle);
    ClickAt(view, middle);
    Refresh();
    ASSERT_EQ(Window().GetObject(), association);
    QLMRole* role = association->GetServerRole();
    Click(Row<QPushButton>("Association properties", "Server role"));
    Refresh();
    ASSERT_EQ(Window().GetObject(), role);
    const char* page = "Server role properties";

    const CString oldName = role->GetName();
    Type(Row<QLineEdit>(page, "Name"), "buyers");
    EXPECT_EQ(role->GetName(), CString("buyers"));
    EXPECT_TRUE(Draws("buyers"));
    UndoAndRedo(
        [&]
        {
            EXPECT_EQ(role->GetName(), oldName);
            EXPECT_FALSE(Draws("buyers"));
        },
        [&]
        {
            EXPECT_EQ(role->GetName(), CString("buyers"));
            EXPECT_TRUE(Draws("buyers"));
        },
        By::keys);

    Refresh();
    ASSERT_EQ(Window().GetObject(), role);
    const CString oldMultiplicity = Multiplicity(role);
    Pick(Row<QComboBox>(page, "Predefined multiplicity"), "0..n");
    EXPECT_EQ(Multiplicity(role), CString("0..n"));
    // No other window came forward, no closed one came back.
    EXPECT_EQ(frame->MDIGetActive(), view->GetParentFrame());
    for (CFrameWnd* library : closed)
        EXPECT_FALSE(library->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(Draws("0..n"));
    UndoAndRedo(
        [&]
        {
            EXPECT_EQ(Multiplicity(role), oldMultiplicity);
            EXPECT_FALSE(Draws("0..n"));
            // The grid shows the undone choice before the redo, so the redo
            // has to bring the new one back itself.
            Refresh();
            EXPECT_EQ(Row<QComboBox>(page, "Predefined multiplicity")->currentText(),
                      QString(oldMultiplicity.GetString()));
        },
        [&]
        {
            EXPECT_EQ(Multiplicity(role), CString("0..n"));
            EXPECT_TRUE(Draws("0..n"));
        },
        By::keys);
    // The grid shows the role again with the choice, once the redo's
    // refresh has come through (late on a busy machine).
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            Refresh();
            return Row<QComboBox>(page, "Predefined multiplicity")->currentText() == QString("0..n");
        },
        10000))
        << Row<QComboBox>(page, "Predefined multiplicity")->currentText().toStdString();

    // Empty space: the diagram's settings; a new "Background" is drawn at
    // once, marks the diagram modified and adds no undo entry.
    ClickAt(view, CPoint(300, 420));
    Refresh();
    ASSERT_EQ(Window().GetObject(), document->GetGraphicalInfo());
    const int undos = Undos();
    document->SetModifiedFlag(FALSE);
    Pick(Row<QComboBox>("General properties", "Background"), "#ff0000");
    EXPECT_EQ(document->GetGraphicalInfo()->m_background, RGB(255, 0, 0));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Undos(), undos);
}

// Every change made in the grid leaves the project changed, whether a
// diagram draws it or not, and so do its undo and its redo: closing the
// project asks to save it.
TEST_F(PropertyGridRoad, EveryChangeInTheGridAndItsUndoAndRedoMakeClosingAsk)
{
    // A click on the class's name: its members fill the middle of the box.
    auto showClass = [&]
    {
        CRect box;
        for (COMTClass* symbol : Symbols<COMTClass>(document))
            if (symbol->GetEntityId() == classes[0]->GetId())
                box = symbol->GetRect();
        box.NormalizeRect();
        ClickAt(view, ClientOf(view, CPoint(box.CenterPoint().x, box.top + 6)));
        Refresh();
        ASSERT_EQ(Window().GetObject(), classes[0]);
    };
    auto showNew = [&](const char* page, const char* row)
    {
        showClass();
        Click(Row<QPushButton>(page, row));
        Refresh();
    };
    auto showAssociation = [&]
    {
        ClickAt(view, ClientOf(view, line->GetMidPoint()));
        Refresh();
        ASSERT_EQ(Window().GetObject(), association);
    };
    struct Case
    {
        const char* what;
        std::function<void()> show;
        std::function<void()> change;
        bool undoable;
    };
    const Case cases[] = {
        {"a class's description", showClass,
         [&] { Type(Row<QLineEdit>("Class properties", "Description"), "Buys"); }, true},
        {"an attribute's description", [&] { showNew("Attributes", "<New attribute>"); },
         [&] { Type(Row<QLineEdit>("Attribute properties", "Description"), "Kept"); }, true},
        {"a method's description", [&] { showNew("Methods", "<New method>"); },
         [&] { Type(Row<QLineEdit>("Method properties", "Description"), "Runs"); }, true},
        {"a parameter added (not undoable)", [] {},
         [&] { Click(Row<QPushButton>("Parameters", "<New parameter>")); }, false},
        {"an association's description", showAssociation,
         [&] { Type(Row<QLineEdit>("Association properties", "Description"), "Orders"); }, true},
        {"a role's description",
         [&]
         {
             showAssociation();
             Click(Row<QPushButton>("Association properties", "Server role"));
             Refresh();
         },
         [&] { Type(Row<QLineEdit>("Server role properties", "Description"), "Sold"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.show();
        MarkSaved();
        const int undos = Undos();
        c.change();
        EXPECT_EQ(Undos(), c.undoable ? undos + 1 : undos);
        EXPECT_TRUE(ClosingAsks()) << "after the change";
        if (!c.undoable)
            continue;
        MarkSaved();
        Choose("&Edit", "&Undo");
        EXPECT_TRUE(ClosingAsks()) << "after its undo";
        MarkSaved();
        Choose("&Edit", "&Redo");
        EXPECT_TRUE(ClosingAsks()) << "after its redo";
    }
}

namespace
{

// A name that breaks a naming rule, typed into the Name row: the output
// window says which rule, and only that (no name clash), the row shows the
// name in force again and nothing is renamed.
TEST_F(PropertyGridRoad, ARefusedNameSaysWhyAndTheRowShowsTheNameInForce)
{
    QLMClass* cls = classes[0];
    ClickAt(view, centres[0]);
    Refresh();
    ASSERT_EQ(Window().GetObject(), cls);
    const CString oldName = cls->GetName();
    const int undos = Undos();
    struct Case
    {
        const char* typed;
        std::string why;
    };
    const Case cases[] = {
        {"\xCE\xA0\xCE\xB1", "The name must start with a letter (A to Z, a to z) or \"_\", not with \"\xCE\xA0\"."},
        {"Order line", "The name may hold only the letters A to Z and a to z, digits and \"_\", not \" \"."},
        {"Gr\xC3\xB6\xC3\x9F" "e", "The name may hold only the letters A to Z and a to z, digits and \"_\", not \"\xC3\xB6\"."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        QLineEdit* name = Row<QLineEdit>("Class properties", "Name");
        ASSERT_NE(name, nullptr);
        // Typed as the keyboard's input method hands over letters of any script.
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8(c.typed));
        QApplication::sendEvent(name, &typed);
        QTest::keyClick(name, Qt::Key_Return);
        AfxPumpMessages();
        EXPECT_EQ(name->text().toStdString(), oldName.GetString()) << "the row shows the name in force";
        EXPECT_EQ(cls->GetName(), oldName);
        EXPECT_EQ(Undos(), undos);
        const std::vector<std::string> lines = OutputLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.why), lines.end());
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("name clash"), std::string::npos) << line;
        Refresh();
        EXPECT_EQ(Row<QLineEdit>("Class properties", "Name")->text().toStdString(), oldName.GetString());
    }
}

} // namespace

namespace
{

// Shift+Return in a one-line row (the grid has no other kind) ends the edit
// as Return does and keeps the whole text, the part after the cursor too;
// the row keeps the keyboard when the grid shows the object anew, so what is
// typed next goes on in the same row.
TEST_F(PropertyGridRoad, ShiftReturnEndsTheEditKeepingAllTheText)
{
    QLMClass* cls = classes[0];
    ClickAt(view, centres[0]);
    Refresh();
    ASSERT_EQ(Window().GetObject(), cls);
    QLineEdit* description = Row<QLineEdit>("Class properties", "Description");
    ASSERT_NE(description, nullptr);
    QTest::mouseClick(description, Qt::LeftButton);
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(description, "Buys goods");
    // The cursor between the two words.
    QTest::keyClick(description, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(description, Qt::Key_Right);
    QTest::keyClick(description, Qt::Key_Return, Qt::ShiftModifier);
    AfxPumpMessages();
    EXPECT_EQ(cls->GetDescription(), CString("Buys goods"));
    // The grid shows the object anew (its timer); typing goes on where the keyboard is.
    Refresh();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_End);
    QTest::keyClicks(focus, " cheaply");
    QTest::keyClick(focus, Qt::Key_Return);
    AfxPumpMessages();
    EXPECT_EQ(cls->GetDescription(), CString("Buys goods cheaply")) << "nothing typed after it is lost";
    Refresh();
    description = Row<QLineEdit>("Class properties", "Description");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->text().toStdString(), "Buys goods cheaply");
}

} // namespace
