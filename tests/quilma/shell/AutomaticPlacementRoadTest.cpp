// Every placement the program makes itself leaves the diagrams as a user can
// read them: every symbol inside the diagram, none over another, no line
// under a symbol it does not join, the lines' labels at their lines and
// over no symbol and no other label. Checked through the windows on the
// attached Visual C++ project (the attach, the variables and handlers the
// Class Wizard adds, a reload), on an analyser's export opened as a Vexalor
// project and on a Petal file (where no diagram shows the program's own
// "Garbage" module either).

#include "AnalysedProjectSupport.h"
#include "BusyWatch.h"
#include "VcProjectRoadSupport.h"

#include "browsefile/vxliterator.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/dialogs/CYesNoYesToAll.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/import/ImportModel.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/shell/CMainFrame.h"
#include "tests/TestPaths.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <climits>
#include <fstream>
#include <map>

namespace
{
// What breaks the rule in the open diagrams, each fault after its diagram's title.
std::vector<std::string> OpenDiagramFaults(CQuilmaApp& app)
{
    std::vector<std::string> faults;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
        for (const std::string& fault : FindPlacementFaults(diagram->GetObjectArray()))
            faults.push_back(std::string(diagram->GetTitle().GetString()) + ": " + fault);
    return faults;
}

// The texts of the lines the rule covers in the open diagrams: the name
// labels the program placed, the role names and multiplicities.
std::size_t OpenDiagramLineTexts(CQuilmaApp& app)
{
    std::size_t texts = 0;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
        {
            if (auto* label = dynamic_cast<CRelText*>(object))
                texts +=
                    label->IsVisible() && label->IsProgramPlaced() && !label->GetText().IsEmpty() ? 1 : 0;
            else if (auto* association = dynamic_cast<COMTAssociation*>(object))
                texts += association->MeasureEndTexts().size();
        }
    return texts;
}

// A Petal model whose associations carry names, role names and
// multiplicities at both ends, the classes in a chain of short lines.
void WriteLabelledPetalModel(const fs::path& path)
{
    auto role = [](const char* name, const char* supplier, const char* cardinality)
    {
        return std::string("    (object Role \"") + name + "\"\n      supplier \"Logical View::" + supplier +
               "\"\n      client_cardinality (value cardinality \"" + cardinality +
               "\")\n      is_navigable TRUE)\n";
    };
    auto association = [&](const char* name, const std::string& a, const std::string& b) {
        return std::string("(object Association \"") + name + "\"\n  roles (list role_list\n" + a + b +
               "  ))\n";
    };
    std::ofstream out(path);
    out << "(object Petal\n  version 42)\n\n(object Design \"Logical View\"\n  root_category "
           "(object Class_Category \"Logical View\"\n  logical_models (list unit_reference_list\n";
    for (const char* name : {"Customer", "Order", "OrderLine", "Product", "Invoice"})
        out << "(object Class \"" << name << "\")\n";
    out << "(object Class \"Reminder\"\n  superclasses (list inheritance_relationship_list\n"
           "(object Inheritance_Relationship\n  supplier \"Logical View::Invoice\")\n  ))\n";
    out << association("places", role("customer", "Customer", "1"), role("orders", "Order", "0..n"));
    out << association("holds", role("order", "Order", "1"), role("lines", "OrderLine", "1..n"));
    out << association("names", role("line", "OrderLine", "0..n"), role("product", "Product", "1"));
    out << association("bills", role("invoice", "Invoice", "0..1"), role("billedOrder", "Order", "1"));
    out << association("reminds", role("reminder", "Reminder", "0..n"), role("customer", "Customer", "1"));
    out << "  )))\n";
}

// The diagrams that show the project's "Garbage" module (none should: the
// user never made it and the tree does not list it).
std::vector<std::string> DiagramsShowingGarbage(CQuilmaApp& app)
{
    std::vector<std::string> titles;
    QLMProject* project = app.GetKernel().GetProject();
    QLMProjectEntity* garbage = project != nullptr ? project->GetGarbageModule() : nullptr;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (garbage != nullptr && object->GetEntityId() == garbage->GetId())
                titles.push_back(diagram->GetTitle().GetString());
    return titles;
}

// A class of an analyser's export: its module, its declaration's base and
// its members' declarations (name, declaration; a declaration with "(" is
// an operation).
struct ExportedClass
{
    std::string module;
    std::string name;
    std::string base;
    std::vector<std::pair<std::string, std::string>> members;
};

void WriteBrowseFile(const fs::path& path, const std::vector<ExportedClass>& classes)
{
    VxlProject project;
    project.SetString(project.m_name, "Library");
    std::map<std::string, VxlNode*> modules;
    for (const ExportedClass& exported : classes)
    {
        VxlNode*& module = modules[exported.module];
        if (module == nullptr)
        {
            module = new VxlPrivModule;
            module->SetString(module->m_name, exported.module.c_str());
            project.AppendChild(module);
        }
        auto* node = new VxlPrivClass;
        node->SetString(node->m_name, exported.name.c_str());
        node->SetFullName(
            ("class " + exported.name + (exported.base.empty() ? "" : " : public " + exported.base)).c_str());
        node->SetFileName("/src/library.h");
        module->AppendChild(node);
        for (const auto& [name, declaration] : exported.members)
        {
            VxlAttribute* member = declaration.find('(') != std::string::npos ? new VxlPrivMethod : new VxlAttribute;
            member->SetString(member->m_name, name.c_str());
            member->SetFullName(declaration.c_str());
            node->AppendChild(member);
        }
    }
    const uint32_t options = VxlOptions;
    VxlOptions = VXL_O_ALLCHILDREN;
    project.WriteFile(path.c_str());
    VxlOptions = options;
}

// An analyser's export of a library of `count` classes in one source module
// (and a few in a second): each derives from an earlier one or from an
// outside base, holds members whose types instantiate outside templates of
// one and two arguments (CList<T*>, CMap<K, V>), so that the diagrams show
// template boxes with their parameter boxes and instantiation boxes.
void WriteLargeBrowseFile(const fs::path& path, int count)
{
    std::vector<ExportedClass> classes;
    for (int i = 0; i < count; ++i)
    {
        ExportedClass cls;
        cls.name = "Part" + std::to_string(i);
        cls.base = i == 0 ? "QObject" : i % 5 == 0 ? "QIODevice" : "Part" + std::to_string(i / 2);
        cls.module = i % 16 == 15 ? "/src/extra.cpp" : "/src/library.cpp";
        cls.members.emplace_back("m_size", "int m_size");
        cls.members.emplace_back("m_parts", "CList<Part" + std::to_string((i * 7) % count) + "*> m_parts");
        if (i % 4 == 0)
            cls.members.emplace_back("m_index", "CMap<Part" + std::to_string((i * 3) % count) + ", Part" +
                                                    std::to_string((i + 11) % count) + "> m_index");
        classes.push_back(std::move(cls));
    }
    WriteBrowseFile(path, classes);
}

// A catalogue of books kept in XML and indexed in the background: one source
// file including Qt's XML and concurrency modules, its classes deriving from
// Qt's and holding Qt's types, templates among them.
const char* const kCatalogSource = R"(#include <QtXml>
#include <QtConcurrent>

class Author
{
public:
    QString name() const { return m_name; }
    int born() const { return m_born; }
private:
    QString m_name;
    int m_born;
};

class Book
{
public:
    Book(const QDomElement& element);
    QString title() const;
    Author* author() const;
private:
    QDomElement m_element;
    Author* m_author;
    QStringList m_tags;
};

class Shelf : public QObject
{
public:
    void add(Book* book);
    int size() const;
private:
    QList<Book*> m_books;
    QHash<QString, Book*> m_byTitle;
};

class CatalogReader : public QXmlStreamReader
{
public:
    bool readCatalog(Shelf& shelf);
private:
    int m_depth;
};

class CatalogWriter
{
public:
    QDomDocument write(const Shelf& shelf) const;
private:
    QDomDocument m_document;
    QDomElement m_root;
};

class Index
{
public:
    QFuture<int> rebuild(const Shelf& shelf);
private:
    QMap<QString, QList<Book*>> m_words;
    QFutureWatcher<int> m_watcher;
    Shelf* m_shelf;
};

class Catalog : public QObject
{
public:
    bool load(const QString& path);
    int count() const;
private:
    Shelf m_shelf;
    Index m_index;
    CatalogReader m_reader;
    CatalogWriter m_writer;
    QFile m_file;
};

Book::Book(const QDomElement& element) : m_element(element), m_author(nullptr) {}
QString Book::title() const { return m_element.attribute("title"); }
Author* Book::author() const { return m_author; }
void Shelf::add(Book* book) { m_books.append(book); m_byTitle.insert(book->title(), book); }
int Shelf::size() const { return int(m_books.size()); }
bool CatalogReader::readCatalog(Shelf& shelf) { m_depth = 0; return !hasError() && shelf.size() >= 0; }
QDomDocument CatalogWriter::write(const Shelf&) const { return m_document; }
QFuture<int> Index::rebuild(const Shelf& shelf) { return QtConcurrent::run([&shelf] { return shelf.size(); }); }
bool Catalog::load(const QString& path) { m_file.setFileName(path); return m_file.open(QIODevice::ReadOnly); }
int Catalog::count() const { return m_shelf.size(); }
)";

const char* const kQtIncludes = "/usr/include/x86_64-linux-gnu/qt6";

// What a user of the analyser saves: a project whose include folders are the
// compiler's own (as a new project starts) and Qt's, with the module
// analysed by the analyser's engine and its real front end.
void AnalyseAndSaveCatalog(const fs::path& source, const fs::path& projectFile)
{
    std::vector<std::string> qt;
    for (const char* sub : {"", "/QtCore", "/QtXml", "/QtConcurrent"})
        qt.push_back(std::string(kQtIncludes) + sub);
    AnalyseAndSaveProject("Catalog", source, projectFile, qt);
}

// The hand-written project as it is.
class PlacementVcRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "MyApp";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "lf" / "MyApp", project);
    }
    static void PickClass(CDlgClassWizard& wizard, const char* name)
    {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(name);
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        AfxPumpMessages();
    }
};

TEST_F(PlacementVcRoad, AttachClassWizardAndReloadPlaceEverySymbolInSight)
{
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenClassDiagram());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    Choose("&Atach VC project ...");
    ASSERT_GE(Symbols<COMTClass>(document).size(), 5u) << "the three classes and their library bases";
    CGraficDoc* objects = CLWManager::FindOpenDiagram(CLWManager::GetInstance()->GetScenarioId());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(Symbols<CDialogObject>(objects).size(), 2u);
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the attach";
    EXPECT_GT(OpenDiagramLineTexts(*app), 0u) << "the lines' texts were checked";

    // Variables of a library class the diagram does not show yet, and
    // handlers that make the dialog class's box grow.
    const std::size_t boxes = Symbols<COMTClass>(document).size();
    wizardScript = [&](CDlgClassWizard& wizard)
    {
        PickClass(wizard, "CMyDlg");
        for (const char* control : {"IDC_BUTTON1", "IDCANCEL"})
        {
            SCOPED_TRACE(control);
            ClickListRow(wizard.GetObjectList(), control);
            auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
            ASSERT_NE(edit, nullptr);
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, QString("v") + QString(control + 3));
            ClickEnabledButton(wizard.GetAddVariable());
        }
        const std::pair<const char*, const char*> handlers[] = {
            {"IDC_BUTTON1", "BN_DOUBLECLICKED"}, {"IDCANCEL", "BN_DOUBLECLICKED"}, {"IDC_EDIT_NAME", "EN_CHANGE"},
            {"IDC_EDIT_NAME", "EN_UPDATE"},        {"IDC_EDIT_NAME", "EN_SETFOCUS"},  {"IDC_EDIT_NAME", "EN_KILLFOCUS"},
        };
        for (const auto& [control, message] : handlers)
        {
            SCOPED_TRACE(std::string(control) + " " + message);
            ClickListRow(wizard.GetObjectList(), control);
            ClickListRow(wizard.GetMessageList(), message);
            ClickEnabledButton(wizard.GetAddFunction());
        }
    };
    Choose("Class &Wizard ...");
    EXPECT_GT(Symbols<COMTClass>(document).size(), boxes) << "the variables' library class is shown";
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the Class Wizard";

    Choose("&Reload VC++ project");
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the reload";
    EXPECT_GT(OpenDiagramLineTexts(*app), 0u);
}

class PlacementImportRoad : public AppTest
{
protected:
    void SetUp() override
    {
        // The program-wide drawing options as a program just started has
        // them, whatever the tests before left (a diagram read sets whether
        // association names show, and the layouts differ with them).
        GraphicsOptions::Reset();
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        MainFrame()->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        GraphicsOptions::Reset();
    }
    // The members of template types become associations: "Yes To All", as a
    // user answers, the button pressed; `questions` counts the questions.
    void AnswerYesToAll()
    {
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<CYesNoYesToAll*>(dialog) == nullptr)
                return IDCANCEL;
            ++questions;
            if (auto* button = qobject_cast<QAbstractButton*>(
                    dialog->GetDlgItem(int(CYesNoYesToAll::kYesToAll))->GetWidget()))
                QTest::mouseClick(button, Qt::LeftButton);
            return IDCANCEL;
        };
    }
    int questions = 0;
    void OpenLargeLibraryAndCheckTheRule();
};

TEST_F(PlacementImportRoad, AnAnalysersExportAndAPetalFilePlaceEverySymbolInSight)
{
    // The analyser's export of the import tests, opened as a Vexalor project.
    chosenPaths = {QlmSourceDir() + "/tests/quilma/import/fuzz-corpus/classes.vxl"};
    ChooseFileItem("Open Vexalor Project");
    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the analyser's export";
    EXPECT_GT(OpenDiagramLineTexts(*app), 0u) << "the lines' texts were checked";
    EXPECT_EQ(DiagramsShowingGarbage(*app), std::vector<std::string>{});

    // The Petal file of the import tests, into the same project.
    answers = {IDNO};
    chosenPaths = {QlmSourceDir() + "/tests/quilma/import/petal-corpus/model.ptl"};
    ChooseFileItem("Import From Petal File");
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the Petal file";
    EXPECT_EQ(DiagramsShowingGarbage(*app), std::vector<std::string>{});

    // A Petal model of associations with names, roles and multiplicities.
    const std::size_t before = OpenDiagramLineTexts(*app);
    WriteLabelledPetalModel(dir / "orders.ptl");
    answers = {IDNO};
    chosenPaths = {(dir / "orders.ptl").string()};
    ChooseFileItem("Import From Petal File");
    EXPECT_GE(OpenDiagramLineTexts(*app), before + 10) << "the roles and multiplicities of the associations";
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the labelled Petal model";
}

// Four classes of a network library, two of them derived from outside
// bases the project refers to: the lines to those bases keep inside the
// diagram, clear of its left edge, where the window's frame would hide them
// (the rule's own test has the shape that put such a line at x = 0).
TEST_F(PlacementImportRoad, AFewDerivedClassesKeepTheirLinesInsideTheDiagramsEdges)
{
    const std::string module = "/src/network.cpp";
    WriteBrowseFile(dir / "network.vxl",
                    {{module, "QAbstractSocket", "QIODevice",
                      {{"m_state", "SocketState m_state"},
                       {"connectToHost", "void connectToHost(const QString& hostName, quint16 port)"},
                       {"bytesAvailable", "qint64 bytesAvailable() const"}}},
                     {module, "QTcpSocket", "QAbstractSocket", {{"m_d", "QTcpSocketPrivate* m_d"}}},
                     {module, "QTcpServer", "QObject",
                      {{"listen", "bool listen(const QHostAddress& address, quint16 port)"},
                       {"nextPendingConnection", "QTcpSocket* nextPendingConnection()"},
                       {"m_maxPendingConnections", "int m_maxPendingConnections"}}},
                     {module, "QNetworkRequest", "", {{"m_url", "QUrl m_url"}, {"url", "QUrl url() const"}}}});
    AnswerYesToAll();
    chosenPaths = {(dir / "network.vxl").string()};
    ChooseFileItem("Open Vexalor Project");
    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    std::size_t lines = 0;
    int leftmost = INT_MAX;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(object); line != nullptr && line->IsVisible())
            {
                ++lines;
                for (const CPunct* point : line->GetPoints())
                    leftmost = std::min(leftmost, point->x);
            }
    EXPECT_GE(lines, 3u) << "the derivations";
    EXPECT_GE(leftmost, 10) << "no line at the diagram's left edge";
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{});
}

// A library of a few hundred classes opened as a Vexalor project: every
// diagram it makes keeps the rule, template, parameter and instantiation
// boxes counted as symbols; with the associations' names hidden (as a
// program starts) and shown.
TEST_F(PlacementImportRoad, ALargeLibraryOpenedAsAVexalorProjectPlacesEverySymbolInSight)
{
    OpenLargeLibraryAndCheckTheRule();
}

TEST_F(PlacementImportRoad, ALargeLibraryWithItsAssociationsNamesShownPlacesEverySymbolInSight)
{
    COMTAssociation::SetShowNames(1);
    OpenLargeLibraryAndCheckTheRule();
}

void PlacementImportRoad::OpenLargeLibraryAndCheckTheRule()
{
    WriteLargeBrowseFile(dir / "library.vxl", 240);
    AnswerYesToAll();
    chosenPaths = {(dir / "library.vxl").string()};
    ChooseFileItem("Open Vexalor Project");
    EXPECT_EQ(questions, 1);
    std::size_t associations = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
            associations += dynamic_cast<COMTAssociation*>(object) != nullptr ? 1 : 0;
    EXPECT_GE(associations, 200u);
    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    std::size_t classes = 0, templates = 0, instantiations = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
        {
            classes += dynamic_cast<COMTClass*>(object) != nullptr ? 1 : 0;
            templates += dynamic_cast<COMTTemplateClass*>(object) != nullptr ? 1 : 0;
            instantiations += dynamic_cast<COMTInstantiatedClass*>(object) != nullptr ? 1 : 0;
        }
    EXPECT_GE(classes, 240u);
    EXPECT_GE(templates, 2u) << "CList and CMap";
    EXPECT_GE(instantiations, 100u);
    // Every part of the rule holds, the role names and multiplicities of the
    // lines meeting one small box (and of two loops of one class) over no
    // other text too.
    const std::vector<std::string> faults = OpenDiagramFaults(*app);
    EXPECT_EQ(faults.size(), 0u) << ::testing::PrintToString(std::vector<std::string>(
        faults.begin(), faults.begin() + std::ptrdiff_t(std::min<std::size_t>(faults.size(), 30))));
}

// A module including Qt's XML and concurrency headers, analysed and saved
// by the analyser, opened as a Vexalor project: the module's classes come
// over with the Qt classes they use as placeholders, none of the libraries'
// own (the standard library's internals, Qt's private classes), no question
// about them and no box; the window paints and its timers run while the
// import goes on, its progress showing; and the diagrams keep the rule.
TEST_F(PlacementImportRoad, AModuleIncludingQtsXmlClassesOpensWithItsOwnClassesInSight)
{
    if (!fs::exists(fs::path(kQtIncludes) / "QtXml" / "QtXml"))
        GTEST_SKIP() << "no Qt XML headers";
    const fs::path source = dir / "catalog.cpp";
    std::ofstream(source) << kCatalogSource;
    const fs::path project = dir / "Catalog.vxl";
    AnalyseAndSaveCatalog(source, project);
    ASSERT_GT(fs::file_size(project), 1000000u) << "the libraries' entities are in the project";

    auto* frame = dynamic_cast<CMainFrame*>(MainFrame());
    ASSERT_NE(frame, nullptr);
    // A timer of the window's, as the status bar's or a view's: what it sees.
    BusyWatch watch(frame);
    AnswerYesToAll();
    hook.messageBoxes.clear();
    chosenPaths = {project.string()};
    ChooseFileItem("Open Vexalor Project");

    QLMProject* model = app->GetKernel().GetProject();
    ASSERT_NE(model, nullptr);
    for (const char* name : {"Author", "Book", "Shelf", "CatalogReader", "CatalogWriter", "Index", "Catalog"})
    {
        auto* cls = dynamic_cast<QLMClass*>(model->FindRegisteredType(name));
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_FALSE(ImportModel::IsVoidClass(cls)) << name << " with its members";
    }
    // The libraries' classes the module uses stand as void placeholders;
    // nothing else of the libraries comes.
    std::vector<std::string> placeholders;
    int classes = 0;
    for (QLMKERNELID id : model->GetIdList())
    {
        auto* cls = dynamic_cast<QLMClass*>(model->GetEntity(id));
        if (cls == nullptr || cls->GetOwner() == nullptr || cls->GetOwner()->GetName() == "BasicTypes" ||
            cls->IsLibraryEntity())
            continue;
        ++classes;
        if (cls->GetOwner()->GetName() == "ReferredClasses")
        {
            placeholders.push_back(cls->GetName().GetString());
            EXPECT_TRUE(ImportModel::IsVoidClass(cls)) << cls->GetName().GetString();
        }
    }
    for (const char* used : {"QObject", "QXmlStreamReader", "QDomDocument", "QDomElement", "QList", "QFuture"})
        EXPECT_NE(std::find(placeholders.begin(), placeholders.end(), used), placeholders.end()) << used;
    for (const char* internal : {"basic_string", "_Variant_storage_alias", "QDomDocumentPrivate", "QArrayDataPointer"})
        EXPECT_EQ(model->FindRegisteredType(internal), nullptr) << internal;
    EXPECT_LT(classes, 60) << ::testing::PrintToString(placeholders);
    std::vector<std::string> boxes;
    for (const auto& box : hook.messageBoxes)
        boxes.push_back(box.text);
    EXPECT_EQ(boxes, std::vector<std::string>{});

    EXPECT_GT(watch.fired, 0) << "the window's timers ran during the import";
    EXPECT_EQ(watch.notBusy, 0) << "the busy cursor showed all along";
    EXPECT_GT(watch.paints, 0) << "the window was painted during the import";
    EXPECT_GE(watch.progress.size(), 3u) << "the progress moved: " << ::testing::PrintToString(watch.progress);
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr) << "the progress bar went at the end";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor went at the end";

    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    EXPECT_GT(OpenDiagramLineTexts(*app), 0u);
    const std::vector<std::string> faults = OpenDiagramFaults(*app);
    EXPECT_EQ(faults.size(), 0u) << ::testing::PrintToString(std::vector<std::string>(
        faults.begin(), faults.begin() + std::ptrdiff_t(std::min<std::size_t>(faults.size(), 30))));
}

} // namespace
