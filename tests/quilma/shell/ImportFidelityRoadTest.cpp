// What the analyser reads reaches the model as the source says it: a header
// analysed by the real front end, saved as an analyser project and opened
// through "Open Vexalor Project", then checked, generated and compiled.

#include "AnalysedProjectSupport.h"
#include "BusyWatch.h"
#include "RoadTestSupport.h"

#include "browsefile/vxliterator.h"
#include "quilma/dialogs/CYesNoYesToAll.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/SystemCommand.h"

#include <QAbstractButton>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace
{
class ImportFidelityRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        auto others = hook.onDialog;
        hook.onDialog = [others](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
    }
    // The relation lines the diagram shows.
    static int VisibleLines(CGraficDoc* diagram)
    {
        int lines = 0;
        for (CObiectGrafic* object : diagram->GetObjectArray())
            lines += dynamic_cast<CRelatieGraficaCompusa*>(object) != nullptr && object->IsVisible();
        return lines;
    }
    // Tools > "Arrange Diagram" with the diagram's window active.
    void Arrange(CGraficDoc* diagram)
    {
        POSITION pos = diagram->GetFirstViewPosition();
        CView* view = diagram->GetNextView(pos);
        ASSERT_NE(view, nullptr);
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
            frame->MDIActivate();
        AfxPumpMessages();
        Choose("&Tools", "Arrange Diagram");
    }
    // The members whose types are classes of the import become associations:
    // "Yes To All" pressed, as a user answers.
    void AnswerYesToAll()
    {
        auto others = hook.onDialog;
        hook.onDialog = [others](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<CYesNoYesToAll*>(dialog) == nullptr)
                return others(dialog);
            if (auto* button = qobject_cast<QAbstractButton*>(
                    dialog->GetDlgItem(int(CYesNoYesToAll::kYesToAll))->GetWidget()))
                QTest::mouseClick(button, Qt::LeftButton);
            return IDCANCEL;
        };
    }
    QLMClass* ClassNamed(const char* name)
    {
        return dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType(name));
    }
    // Tools > "Automatic code generation", the project saved as "Road" first.
    void GenerateIntoRoad()
    {
        chosenPaths = {(dir / "Road").string()};
        Choose("&Tools", "&Automatic code generation");
    }
    // The README's compile command over the generated code.
    void ExpectGeneratedCodeCompiles()
    {
        if (std::system("g++ --version > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "no g++ to compile the generated code with";
        const CommandResult compiled =
            RunCommand("cd '" + (dir / "Road").string() +
                       "' && g++ -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
        EXPECT_EQ(compiled.status, 0) << compiled.output;
    }
    std::vector<std::string> OutputWith(const std::string& part)
    {
        std::vector<std::string> lines;
        for (const std::string& line : OutputLines())
            if (line.find(part) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

// German identifiers, in UTF-8 and as universal character names: every
// member keeps a name the model accepts, the output window names each one
// spelt anew, the model check finds no nameless member and the generated
// code compiles.
TEST_F(ImportFidelityRoad, IdentifiersBeyondAsciiAreNamedVerifiedGeneratedAndCompiled)
{
    const fs::path source = dir / "haltestelle.h";
    std::ofstream(source) << "class Haltestelle {\npublic:\n    int anzahl;\n    int gr\\u00f6sse;\n"
                             "    int z\xc3\xa4hler;\n    void z\xc3\xa4hlen(int n);\n};\n";
    const fs::path project = dir / "Haltestelle.vxl";
    AnalyseAndSaveProject("Road", source, project);
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    QLMClass* stop = ClassNamed("Haltestelle");
    ASSERT_NE(stop, nullptr);
    std::vector<std::string> attributes;
    for (int i = 0; i < int(stop->GetAttributes().GetSize()); ++i)
        attributes.push_back(stop->GetAttributes()[i]->GetName().GetString());
    EXPECT_EQ(attributes, (std::vector<std::string>{"anzahl", "groesse", "zaehler"}));
    std::vector<std::string> methods;
    for (int i = 0; i < int(stop->GetMethods().GetSize()); ++i)
        methods.push_back(stop->GetMethods()[i]->GetName().GetString());
    EXPECT_EQ(methods, (std::vector<std::string>{"zaehlen"}));
    EXPECT_EQ(
        OutputWith("in the model."),
        (std::vector<std::string>{
            "Class Haltestelle: the attribute \"gr\xc3\xb6sse\" is named \"groesse\" in the model. The name "
            "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xb6\".",
            "Class Haltestelle: the attribute \"z\xc3\xa4hler\" is named \"zaehler\" in the model. The name "
            "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xa4\".",
            "Class Haltestelle: the method \"z\xc3\xa4hlen\" is named \"zaehlen\" in the model. The name "
            "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xa4\".",
        }))
        << ::testing::PrintToString(OutputLines());

    Choose("&Tools", "&Verify model");
    for (const std::string& line : OutputLines())
        EXPECT_EQ(line.find("empty"), std::string::npos) << line;

    GenerateIntoRoad();
    std::string header;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "Road" / "CodeGen"))
        if (entry.path().filename() == "Haltestelle.cpp" || entry.path().extension() == ".h")
        {
            std::ifstream in(entry.path());
            header.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_EQ(header.find("Integer ;"), std::string::npos) << header;
    EXPECT_NE(header.find("groesse"), std::string::npos) << header;
    ExpectGeneratedCodeCompiles();
}
} // namespace

namespace
{
// A geometry library whose headers use the standard library's containers
// and streams, which pull in libstdc++'s internals.
const char* const kShapesHeader = R"(#pragma once
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
namespace geo {
struct Point { double x, y; };
class Shape {
public:
    virtual ~Shape();
    virtual double Area() const = 0;
    const std::string& Name() const;
    std::vector<Point*> Corners() const;
protected:
    std::string m_name;
};
class Polygon : public Shape {
public:
    double Area() const override;
    std::deque<Point> m_points;
};
class Scene {
public:
    void Print(std::ostream& out) const;
    std::map<std::string, std::shared_ptr<Shape>> m_shapes;
};
}
)";

// A project of the analyser whose own file only includes a library under
// an include folder of its own, with the system's include folder added too
// (as a user adds one to reach a library installed there): the question
// offers the library's classes and none of the standard library's, and the
// counts line adds up with what came.
TEST_F(ImportFidelityRoad, AHeadersOnlyProjectOffersItsLibraryWithoutTheStandardLibrary)
{
    fs::create_directories(dir / "inc" / "geo");
    std::ofstream(dir / "inc" / "geo" / "shapes.h") << kShapesHeader;
    const fs::path source = dir / "all.cpp";
    std::ofstream(source) << "#include <geo/shapes.h>\n";
    const fs::path project = dir / "Geo.vxl";
    AnalyseAndSaveProject("Road", source, project, {(dir / "inc").string(), "/usr/include"});
    hook.messageBoxes.clear();
    answers = {IDYES};
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    std::vector<std::string> boxes;
    for (const auto& box : hook.messageBoxes)
        boxes.push_back(box.text);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"The project's own files define no classes; the headers under its "
                                        "include folders define 4 classes.\nImport these 4 classes?"}));
    for (const char* name : {"Point", "Shape", "Polygon", "Scene"})
        EXPECT_NE(ClassNamed(name), nullptr) << name;
    std::vector<std::string> came;
    for (QLMKERNELID id : Kernel().GetProject()->GetIdList())
    {
        auto* cls = dynamic_cast<QLMClass*>(Kernel().GetProject()->GetEntity(id));
        if (cls != nullptr && cls->GetOwner() != nullptr && !cls->IsLibraryEntity() &&
            cls->GetOwner()->GetName() != "ReferredClasses" && cls->GetOwner()->GetName() != "BasicTypes")
            came.push_back(cls->GetName().GetString() + std::string(" ") +
                           cls->GetHeaderFileName().GetString());
    }
    std::sort(came.begin(), came.end());
    EXPECT_EQ(came.size(), 4u) << ::testing::PrintToString(came);
    for (const char* internal : {"_Deque_impl_data", "__is_nothrow_swappable_impl", "_Auto_node", "sentry",
                                 "__aligned_buffer", "basic_ostream", "_Rb_tree", "_Vector_base"})
    {
        QLMClass* cls = ClassNamed(internal);
        EXPECT_TRUE(cls == nullptr || cls->GetOwner()->GetName() == "ReferredClasses") << internal;
    }
    const std::vector<std::string> counts = OutputWith("Open Vexalor Project");
    ASSERT_EQ(counts.size(), 1u) << ::testing::PrintToString(OutputLines());
    EXPECT_NE(counts[0].find(": 4 classes imported;"), std::string::npos) << counts[0];
    EXPECT_NE(
        counts[0].find(" of the compiler's and the standard library's headers left out (never imported)"),
        std::string::npos)
        << counts[0];
}
} // namespace

#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

namespace
{
// An analyser project of `count` classes in one header: each derives from
// the one at half its number, holds a pointer to another and has public
// methods, so that showing them makes every box grow.
enum class Shape
{
    Tree,      // each derives from the one at half its number
    Apart,     // no relation between them
    Outside,   // each derives from one of a few outside bases
    Replacing, // each replaces a placeholder an earlier import made
    Crowded,   // two of three derive from one base, the pointers become associations
};
void WriteClassTree(const fs::path& path, int count, Shape shape = Shape::Tree)
{
    VxlProject project;
    project.SetString(project.m_name, "Tree");
    auto* module = new VxlPrivModule;
    module->SetString(module->m_name, "/src/tree.h");
    project.AppendChild(module);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "Part" + std::to_string(i);
        auto* node = new VxlPrivClass;
        node->SetString(node->m_name, name.c_str());
        const std::string base = shape == Shape::Apart     ? ""
                                 : shape == Shape::Outside ? " : public Outside" + std::to_string(i % 7)
                                 : i == 0                  ? ""
                                 : shape == Shape::Crowded && i % 3 != 0
                                     ? " : public Part0"
                                     : " : public Part" + std::to_string(i / 2);
        node->SetFullName(("class " + name + base).c_str());
        node->SetFileName("/src/tree.h");
        module->AppendChild(node);
        const std::pair<std::string, std::string> members[] = {
            {"m_size", "int m_size"},
            {"m_next",
             (shape == Shape::Apart ? std::string("int") : "Part" + std::to_string((i * 7 + 3) % count)) +
                 " *m_next"},
            {"Measure", "double Measure(int depth) const"},
            {"Rename", "void Rename(const QString &name)"},
        };
        for (const auto& [member, declaration] : members)
        {
            VxlAttribute* child =
                declaration.find('(') != std::string::npos ? new VxlPrivMethod : new VxlAttribute;
            child->SetString(child->m_name, member.c_str());
            child->SetFullName(declaration.c_str());
            node->AppendChild(child);
        }
    }
    const uint32_t options = VxlOptions;
    VxlOptions = VXL_O_ALLCHILDREN;
    project.WriteFile(path.c_str());
    VxlOptions = options;
}

// What breaks the placement rule in the diagram, and the boxes that overlap
// by their rectangles (every pair, checked apart from the rule's own test).
struct Picture
{
    std::vector<std::string> faults;
    int overlaps = 0;
    int boxes = 0;
    CRect extent;
};
Picture Look(CGraficDoc* diagram)
{
    Picture picture;
    picture.faults = FindPlacementFaults(diagram->GetObjectArray());
    std::vector<CRect> rects;
    for (CObiectGrafic* object : diagram->GetObjectArray())
        if (auto* node = dynamic_cast<CNod*>(object); node != nullptr && node->IsVisible())
        {
            CRect r = node->GetRect();
            r.NormalizeRect();
            rects.push_back(r);
        }
    picture.boxes = int(rects.size());
    std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    for (std::size_t i = 0; i < rects.size(); ++i)
    {
        picture.extent = i == 0 ? rects[i]
                                : CRect(std::min(picture.extent.left, rects[i].left),
                                        std::min(picture.extent.top, rects[i].top),
                                        std::max(picture.extent.right, rects[i].right),
                                        std::max(picture.extent.bottom, rects[i].bottom));
        for (std::size_t k = i + 1; k < rects.size() && rects[k].left < rects[i].right; ++k)
            picture.overlaps += rects[k].top < rects[i].bottom && rects[i].top < rects[k].bottom;
    }
    return picture;
}

std::string Describe(const Picture& picture)
{
    std::string text = std::to_string(picture.boxes) + " boxes, " + std::to_string(picture.overlaps) +
                       " overlapping, extent " + std::to_string(picture.extent.Width()) + " x " +
                       std::to_string(picture.extent.Height()) + ", left " +
                       std::to_string(picture.extent.left) + ", top " + std::to_string(picture.extent.bottom);
    for (std::size_t i = 0; i < std::min<std::size_t>(picture.faults.size(), 10); ++i)
        text += "\n  " + picture.faults[i];
    return text;
}

// 400 classes opened as an analyser project, arranged, and their boxes
// grown by showing their public methods: at each step no box over another
// (by the boxes' rectangles), every box on the sheet, no line through a box.
class LayoutFidelityRoad : public ImportFidelityRoad, public ::testing::WithParamInterface<Shape>
{
};

TEST_P(LayoutFidelityRoad, FourHundredClassesAreLaidOutArrangedAndGrownWithoutOverlap)
{
    if (GetParam() == Shape::Replacing)
    {
        // A user of every class, imported first: the classes it uses stand
        // as void placeholders in ReferredClasses.
        VxlProject project;
        project.SetString(project.m_name, "User");
        auto* module = new VxlPrivModule;
        module->SetString(module->m_name, "/src/user.h");
        project.AppendChild(module);
        auto* user = new VxlPrivClass;
        user->SetString(user->m_name, "User");
        user->SetFullName("class User");
        user->SetFileName("/src/user.h");
        module->AppendChild(user);
        for (int i = 0; i < 400; ++i)
        {
            auto* member = new VxlAttribute;
            const std::string name = "m_part" + std::to_string(i);
            member->SetString(member->m_name, name.c_str());
            member->SetFullName(("Part" + std::to_string(i) + " *" + name).c_str());
            user->AppendChild(member);
        }
        const uint32_t options = VxlOptions;
        VxlOptions = VXL_O_ALLCHILDREN;
        project.WriteFile((dir / "user.vxl").c_str());
        VxlOptions = options;
        chosenPaths = {(dir / "user.vxl").string()};
        Choose("&File", "Open Vexalor Project");
    }
    WriteClassTree(dir / "tree.vxl", 400, GetParam() == Shape::Replacing ? Shape::Tree : GetParam());
    answers = {IDNO}; // members are attributes, not associations
    if (GetParam() == Shape::Crowded)
        AnswerYesToAll(); // ... but here associations: lines between classes far apart, across the rows
    chosenPaths = {(dir / "tree.vxl").string()};
    {
        // The import shows that it works, all along: the busy cursor, its progress.
        auto* frame = dynamic_cast<CMainFrame*>(MainFrame());
        ASSERT_NE(frame, nullptr);
        BusyWatch watch(frame);
        Choose("&File", "Open Vexalor Project");
        EXPECT_GT(watch.fired, 0);
        EXPECT_EQ(watch.notBusy, 0) << "the busy cursor showed all along";
        EXPECT_GE(watch.progress.size(), 3u) << ::testing::PrintToString(watch.progress);
    }
    CGraficDoc* diagram = nullptr;
    for (CGraficDoc* open : app->GetOpenDiagrams())
        if (Look(open).boxes >= 400)
            diagram = open;
    ASSERT_NE(diagram, nullptr);
    auto check = [&](const char* step)
    {
        const Picture picture = Look(diagram);
        EXPECT_EQ(picture.overlaps, 0) << step << ": " << Describe(picture);
        EXPECT_EQ(picture.faults.size(), 0u) << step << ": " << Describe(picture);
        EXPECT_GE(picture.extent.left, 0) << step;
        EXPECT_LE(picture.extent.bottom, 0) << step;
    };
    check("imported");
    if (GetParam() == Shape::Crowded)
    EXPECT_GE(VisibleLines(diagram), 700) << "the derivations and the associations";

    Arrange(diagram);
    check("arranged");

    auto* settings = dynamic_cast<CClassDiagGraphicalInfo*>(diagram->GetGraphicalInfo());
    ASSERT_NE(settings, nullptr);
    settings->m_classInfo.SetPublicMethods(1);
    settings->m_classInfo.SetChangeCode(7);
    settings->ApplyClassSettings();
    AfxPumpMessages();
    check("public methods shown");
}
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutFidelityRoad,
                         ::testing::Values(Shape::Tree, Shape::Apart, Shape::Outside, Shape::Replacing,
                                           Shape::Crowded));

// GoogleTest's headers, analysed by the real front end and opened as an
// analyser project with their members as associations: where many lines
// meet (much-derived bases, many associations into one class, rows of
// boxes) every diagram keeps its lines clear of the boxes they do not join,
// as imported and arranged again.
TEST_F(ImportFidelityRoad, GoogleTestsHeadersKeepTheirLinesClearOfTheBoxes)
{
    if (!fs::exists("/usr/include/gtest/gtest.h"))
        GTEST_SKIP() << "no GoogleTest headers";
    const fs::path source = dir / "all.cpp";
    std::ofstream(source) << "#include <gtest/gtest.h>\n";
    const fs::path project = dir / "Gtest.vxl";
    AnalyseAndSaveProject("Road", source, project, {"/usr/include"});
    answers = {IDYES}; // the classes under the include folder imported
    AnswerYesToAll();
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");
    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    int lines = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
    {
        lines += VisibleLines(diagram);
        EXPECT_EQ(Look(diagram).faults, std::vector<std::string>{}) << "imported";
        Arrange(diagram);
        const Picture picture = Look(diagram);
        EXPECT_EQ(picture.faults, std::vector<std::string>{}) << "arranged";
        EXPECT_EQ(picture.overlaps, 0) << Describe(picture);
    }
    EXPECT_GE(lines, 100) << "the derivations and associations";
}

// Class boxes stacked a gap apart, one beside the lower: each grows about its
// centre as its "View settings" page shows its private attributes, the lower
// first (upward into the one above, sideways into the one beside), then the
// upper (upward off the sheet, downward into the lower). After each growth no
// box comes within the layout's gap of another and all stay on the sheet; a
// box far from the growth stays where it was.
class GrowingBoxRoad : public RoadTest, public ::testing::WithParamInterface<std::vector<int>>
{
protected:
    static constexpr int kGap = 10;

    COMTClass* BoxOf(QLMKERNELID id)
    {
        for (COMTClass* box : Symbols<COMTClass>(document))
            if (box->GetEntityId() == id)
                return box;
        return nullptr;
    }
    static CRect RectOf(CObiectGrafic* box)
    {
        CRect r = box->GetRect();
        r.NormalizeRect();
        return r;
    }
    // Moves the box so that its left and upper edges are there.
    static void PutAt(COMTClass* box, int left, int upper)
    {
        const CRect r = RectOf(box);
        box->MoveBy(left - r.left, upper - r.bottom);
        box->UpdateLines();
    }
    // The box's "View settings" page, as the user reaches it: the box
    // clicked, its "Private attributes" row set to Show.
    void ShowPrivateAttributes(COMTClass* box)
    {
        ClickAt(view, ClientOf(view, RectOf(box).CenterPoint()));
        RefreshProperties();
        Pick(ComboRow("View settings", "Private attributes"), "Show");
        RefreshProperties();
    }
    void ExpectApartAndOnSheet(const char* step)
    {
        const std::vector<COMTClass*> boxes = Symbols<COMTClass>(document);
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            const CRect r = RectOf(boxes[i]);
            EXPECT_GE(r.left, 0) << step << ": box " << i << " off the sheet's left edge";
            EXPECT_LE(r.bottom, 0) << step << ": box " << i << " off the sheet's upper edge";
            CRect crowded = r;
            crowded.InflateRect(kGap, kGap);
            for (std::size_t k = i + 1; k < boxes.size(); ++k)
            {
                const CRect a = RectOf(boxes[k]);
                EXPECT_FALSE(crowded.left < a.right && a.left < crowded.right && crowded.top < a.bottom &&
                             a.top < crowded.bottom)
                    << step << ": boxes " << i << " and " << k << " closer than the gap: (" << r.left << ","
                    << r.top << "," << r.right << "," << r.bottom << ") (" << a.left << "," << a.top << ","
                    << a.right << "," << a.bottom << ")";
            }
        }
    }

    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

// The boxes grown, by their place in the stack: 0 the upper, 1 the lower,
// 2 the one beside the lower.
TEST_P(GrowingBoxRoad, BoxesGrownByTheirViewSettingsCoverNoneAndStayOnTheSheet)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    view = OpenClassDiagram(module, &document);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    for (CPoint centre : {CPoint(100, 100), CPoint(100, 300), CPoint(350, 300), CPoint(700, 100)})
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, centre);
    }
    std::vector<COMTClass*> drawn = Symbols<COMTClass>(document);
    ASSERT_EQ(drawn.size(), 4u);
    const QLMKERNELID upper = drawn[0]->GetEntityId(), lower = drawn[1]->GetEntityId(),
                      beside = drawn[2]->GetEntityId(), far = drawn[3]->GetEntityId();
    // Each class has private attributes long enough to widen its box; its
    // box starts with them hidden.
    for (QLMKERNELID id : {upper, lower, beside, far})
    {
        for (int i = 0; i < 6; ++i)
        {
            const QLMKERNELID attribute =
                Kernel().AddAttributeTyped(("m_privateLedgerEntry" + std::to_string(i)).c_str(), "Integer", id);
            auto* member = dynamic_cast<QLMMember*>(Kernel().GetEntity(attribute));
            ASSERT_NE(member, nullptr);
            member->SetAccess(2);
        }
        COMTClass* box = BoxOf(id);
        ASSERT_NE(box, nullptr);
        box->GetClassInfo()->SetPrivateAttributes(0);
        box->FitToContents();
    }
    document->UpdateAllViews(LPARAM(1));
    AfxPumpMessages();
    // Stacked a gap apart at the sheet's upper left corner, one beside the lower.
    PutAt(BoxOf(upper), kGap, -kGap);
    PutAt(BoxOf(lower), kGap, RectOf(BoxOf(upper)).top - kGap);
    PutAt(BoxOf(beside), RectOf(BoxOf(lower)).right + kGap, RectOf(BoxOf(lower)).bottom);
    PutAt(BoxOf(far), 1000, -kGap);
    document->UpdateAllViews(LPARAM(1));
    AfxPumpMessages();
    ExpectApartAndOnSheet("placed");
    const CRect farBefore = RectOf(BoxOf(far));

    const QLMKERNELID stack[3] = {upper, lower, beside};
    for (int place : GetParam())
    {
        const std::string step = "box " + std::to_string(place) + " grown";
        const QLMKERNELID id = stack[place];
        const CRect small = RectOf(BoxOf(id));
        ShowPrivateAttributes(BoxOf(id));
        ASSERT_EQ(BoxOf(id)->GetClassInfo()->GetPrivateAttributes(), 1) << step;
        ASSERT_EQ(Symbols<COMTClass>(document).size(), 4u) << "the click only selected";
        EXPECT_GT(RectOf(BoxOf(id)).Height(), small.Height()) << step;
        ExpectApartAndOnSheet(step.c_str());
        const CRect farNow = RectOf(BoxOf(far));
        EXPECT_TRUE(farNow == farBefore) << step << ": a box the growth does not reach stays: (" << farBefore.left
                                         << "," << farBefore.bottom << ") now (" << farNow.left << ","
                                         << farNow.bottom << ")";
    }
    EXPECT_TRUE(FindPlacementFaults(document->GetObjectArray()).empty())
        << ::testing::PrintToString(FindPlacementFaults(document->GetObjectArray()));
}
INSTANTIATE_TEST_SUITE_P(Orders, GrowingBoxRoad,
                         ::testing::Values(std::vector<int>{1, 0, 2}, std::vector<int>{0, 1, 2},
                                           std::vector<int>{2, 1, 0}));
} // namespace

namespace
{
// A member as the model holds it: name(parameters):type, "*", "&" and
// " const" as its modifiers say.
std::string Typed(QLMProperty* property)
{
    return std::string(property->GetTypeText().GetString()) + property->GetModifiersText().GetString();
}
std::string MethodText(QLMMethod* method)
{
    std::string text = std::string(method->GetName().GetString()) + "(";
    QLMParameterArray& parameters = method->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
        text += (i > 0 ? ", " : "") + std::string(parameters[i]->GetName().GetString()) + ":" +
                Typed(parameters[i]);
    return text + "):" + Typed(method);
}

// Declarations as the standard library, Qt, wxWidgets and OGRE write them,
// analysed by the real front end and opened as an analyser project: each
// member's type as the model holds it, and the output window naming what
// the model's types cannot hold.
TEST_F(ImportFidelityRoad, TypeTextsOfRealDeclarationsReachTheModelAsDeclared)
{
    const fs::path source = dir / "scene.h";
    std::ofstream(source) << R"(#include <cstddef>
#include <map>
#include <string>
#include <vector>
struct Entry { int key; };
struct Vector3 { double x, y, z; };
struct EventArg {};
using Pred = bool (*)(const Entry&);
class SceneNode {
public:
    std::vector<Entry*> Filter(Pred pred) const;
    const Entry& operator[](std::size_t index) const;
    const std::map<std::string, int>& Statistics() const;
    virtual void Translate(const Vector3& d, int relativeTo = 0);
    SceneNode* CreateChild(const std::string& name, const Vector3& translate);
    template <class T> void CallAfter(void (T::*method)());
    void Bind(int eventType, void (*function)(EventArg&), int winid = -1);
    std::map<int, std::vector<Entry*>> m_index;
};
)";
    const fs::path project = dir / "Scene.vxl";
    AnalyseAndSaveProject("Road", source, project);
    answers = {IDNO, IDNO, IDNO, IDNO};
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    QLMClass* node = ClassNamed("SceneNode");
    ASSERT_NE(node, nullptr);
    std::vector<std::string> methods;
    for (int i = 0; i < int(node->GetMethods().GetSize()); ++i)
        methods.push_back(MethodText(node->GetMethods()[i]));
    for (const char* expected : {
             "filter(pred:Pred):vector[Entry] const",
             "operator [](index:Integer):Entry& const",
             "statistics():map[String,Integer]& const",
             "translate(d:Vector3& const, relativeTo:Integer):Void",
             "createChild(name:String& const, translate:Vector3& const):SceneNode*",
             "callAfter(method:Void*):Void",
             "bind(eventType:Integer, function:Void*, winid:Integer):Void",
         })
        EXPECT_NE(std::find(methods.begin(), methods.end(), expected), methods.end())
            << expected << "\n"
            << ::testing::PrintToString(methods);
    const std::vector<std::string> noted = OutputWith("no type of the model holds");
    EXPECT_EQ(noted.size(), 2u) << ::testing::PrintToString(OutputLines());
    EXPECT_EQ(OutputWith("returns a const result").size(), 2u) << ::testing::PrintToString(OutputLines());
    // A vector of pointers is no pointer to a vector, and the lost "*" is said.
    EXPECT_EQ(
        OutputWith(
            "the method \"filter\" is of type std::vector<Entry *>; the model's vector[Entry] holds its "
            "arguments without their \"*\" and \"&\".")
            .size(),
        1u)
        << ::testing::PrintToString(OutputLines());
}
} // namespace

namespace
{
// Operators whose symbol holds "<", "(" or "*" (GoogleTest's Message streams
// with seven "operator<<"), analysed by the real front end: each overload
// keeps its parameters, so the model holds no two alike and the generated
// class compiles.
TEST_F(ImportFidelityRoad, OperatorsKeepTheirParametersThroughImportAndGeneration)
{
    const fs::path source = dir / "message.h";
    std::ofstream(source) << R"(class Message {
public:
    Message& operator<<(bool b);
    Message& operator<<(int n);
    Message& operator<<(double d);
    Message& operator<<(const char* text);
    Message& operator<<(const Message& other);
    bool operator<(const Message& other) const;
    int operator()(int key);
    Message operator*(int times) const;
};
)";
    const fs::path project = dir / "Message.vxl";
    AnalyseAndSaveProject("Road", source, project);
    answers = {IDNO, IDNO, IDNO, IDNO};
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    QLMClass* message = ClassNamed("Message");
    ASSERT_NE(message, nullptr);
    std::vector<std::string> methods;
    for (int i = 0; i < int(message->GetMethods().GetSize()); ++i)
        methods.push_back(MethodText(message->GetMethods()[i]));
    EXPECT_EQ(methods, (std::vector<std::string>{
                           "operator <<(b:Boolean):Message&",
                           "operator <<(n:Integer):Message&",
                           "operator <<(d:Real):Message&",
                           "operator <<(text:Char* const):Message&",
                           "operator <<(other:Message& const):Message&",
                           "operator <(other:Message& const):Boolean const",
                           "operator ()(key:Integer):Integer",
                           "operator *(times:Integer):Message const",
                       }));

    GenerateIntoRoad();
    ExpectGeneratedCodeCompiles();
}
} // namespace

namespace
{
// Classes that hold the standard library's containers, pointers and streams:
// the placeholders the import makes for them stand for the standard
// library's own classes, so the generated code (whose headers say "using
// namespace std;") names no second "vector" beside std::vector, and compiles.
TEST_F(ImportFidelityRoad, StandardLibraryMembersAreGeneratedAsTheStandardLibrarysOwnAndCompile)
{
    const fs::path source = dir / "catalogue.h";
    std::ofstream(source) << R"(#include <map>
#include <memory>
#include <ostream>
#include <vector>
struct Entry { int key; };
class Catalogue {
public:
    Entry* Find(int key);
    void Print(std::ostream& out) const;
    std::vector<Entry*> m_entries;
    std::map<int, int> m_counts;
};
class Shelf {
public:
    std::vector<Catalogue*> m_catalogues;
    std::shared_ptr<Catalogue> m_first;
};
class Library {
public:
    std::map<int, int> m_index;
    std::unique_ptr<Shelf> m_shelf;
};
)";
    const fs::path project = dir / "Catalogue.vxl";
    AnalyseAndSaveProject("Road", source, project);
    answers = {IDNO, IDNO, IDNO, IDNO, IDNO, IDNO, IDNO, IDNO};
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");
    for (const char* name : {"Entry", "Catalogue", "Shelf", "Library"})
        ASSERT_NE(ClassNamed(name), nullptr) << name;

    Choose("&Tools", "&Verify model");
    GenerateIntoRoad();
    ExpectGeneratedCodeCompiles();
}
} // namespace

namespace
{
// A project whose own file only includes a header of its include folder,
// which reaches <sys/stat.h> through another: the Linux kernel's structs
// that the C library's headers include (statx in /usr/include/linux/stat.h)
// are the C library's, neither offered nor imported.
TEST_F(ImportFidelityRoad, TheKernelsHeadersThatTheCLibraryIncludesAreLeftOut)
{
    fs::create_directories(dir / "inc");
    std::ofstream(dir / "inc" / "files.h") << "#include <sys/stat.h>\n";
    std::ofstream(dir / "inc" / "probe.h") << "#include \"files.h\"\nclass Probe {\npublic:\n    int m_size;\n};\n";
    const fs::path source = dir / "all.cpp";
    std::ofstream(source) << "#include <probe.h>\n";
    const fs::path project = dir / "Probe.vxl";
    AnalyseAndSaveProject("Road", source, project, {(dir / "inc").string()});
    hook.messageBoxes.clear();
    answers = {IDYES, IDNO, IDNO};
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    std::vector<std::string> boxes;
    for (const auto& box : hook.messageBoxes)
        boxes.push_back(box.text);
    EXPECT_EQ(boxes, (std::vector<std::string>{"The project's own files define no classes; the headers under its "
                                               "include folders define 1 class.\nImport these 1 class?"}));
    ASSERT_NE(ClassNamed("Probe"), nullptr);
    for (const char* kernel : {"statx", "statx_timestamp", "__u32", "__s64"})
        EXPECT_EQ(ClassNamed(kernel), nullptr) << kernel;
    const std::vector<std::string> counts = OutputWith("Open Vexalor Project");
    ASSERT_EQ(counts.size(), 1u) << ::testing::PrintToString(OutputLines());
    EXPECT_NE(counts[0].find(": 1 class imported;"), std::string::npos) << counts[0];
}
} // namespace
