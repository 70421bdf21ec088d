// Design patterns on a small library written by the test: loading it from a
// folder list, the pattern names, copying a pattern into a class diagram with
// its names, members and relations, the two undo steps, and the empty
// diagram's menu that offers the patterns.

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/diagrams/CDiagramDocuments.h"
#include "quilma/diagrams/CmdCopyPatternMembers.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/diagrams/LibraryDiagramWriter.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/ProjectIdPool.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <unistd.h>
#include "tests/TestPaths.h"

namespace fs = std::filesystem;

namespace
{

// The library's diagrams, opened from their files as the application opens them.
class PatternDocuments : public CDiagramDocuments
{
public:
    // Hands out raw pointers. The documents stay owned by `open`, so a caller's pointer is good
    // until CloseDocument or an erase from `open` removes that entry.
    void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>& documents) override
    {
        for (const auto& document : open)
            documents.Add(document.get());
    }
    // Loads into a document held locally and adds it to `open` once Serialize and Close have gone
    // through, so a file that cannot be read leaves no half-loaded diagram behind and the caller
    // gets null. Later additions may move the unique_ptrs inside the vector, but the documents
    // themselves stay where they are, so pointers returned earlier remain valid.
    CGraficDoc* OpenDocumentFile(const CString& path) override
    {
        auto document = std::make_unique<CClassDiagDoc>();
        // The unique_ptr owns the document. With auto-delete left on, the framework could delete
        // it as well when its last view closes.
        document->m_bAutoDelete = FALSE;
        try
        {
            CFile file(path, CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            document->Serialize(ar);
            ar.Close();
        }
        catch (CException&)
        {
            return nullptr;
        }
        open.push_back(std::move(document));
        return open.back().get();
    }
    void CloseDocument(CGraficDoc* document) override
    {
        // Erasing the unique_ptr destroys the document at once. A pointer that is not in the list
        // changes nothing.
        std::erase_if(open, [document](const auto& held) { return held.get() == document; });
    }
    CGraficDoc* NewModuleDiagram() override { return nullptr; }
    CGraficDoc* NewClassDiagram() override { return nullptr; }
    void DeleteFile(const CString&) override {}

    std::vector<std::unique_ptr<CClassDiagDoc>> open;
};

class PatternsApplication : public IDesignPatternsApplication
{
public:
    // Answers with the same folder list whatever value is asked for, and records the id so that a
    // test can check which setting was read and how many times.
    CString GetDirectories(UINT valueNameId) override
    {
        asked.push_back(valueNameId);
        return folders;
    }
    void MessageBox(const CString& text) override { messages.push_back(text.GetString()); }
    LibraryManager* GetLibraryManager() override { return libraries; }
    std::vector<CGraficDoc*> GetOpenDiagrams() override
    {
        std::vector<CGraficDoc*> all;
        for (const auto& document : documents->open)
            all.push_back(document.get());
        return all;
    }
    // Runs the command through the test's own manager, so the steps a pattern adds can be counted,
    // undone and redone there.
    BOOL ExecuteCommand(CmdCommand* command) override { return manager->Execute(command) ? TRUE : FALSE; }

    CString folders;
    std::vector<UINT> asked;
    std::vector<std::string> messages;
    // These three are borrowed: SetUp points them at the fixture's objects, and they are null
    // until then.
    LibraryManager* libraries = nullptr;
    PatternDocuments* documents = nullptr;
    CommandManager* manager = nullptr;
};

// The kernel's application answering the "Library files" folders, where the
// shipped patterns find the predefined types they use.
class PatternKernelApplication : public RecordingApplication
{
public:
    CString GetDirectories(const CString& valueName) override
    {
        // A question for any other setting gets an empty string, so folders are found through
        // "Library files" alone.
        return valueName == "Library files" ? libraryFiles : CString();
    }
    CString libraryFiles;
};

// The view tests' shell, handing loaded symbols the document of their archive.
class PatternShell : public ViewShell
{
public:
    IGraficDoc* GetArchiveDocument(CArchive& ar) override { return CGraficDoc::FromArchive(ar); }
};

// Gives the diagram's stored form as bytes, so two states can be compared with == instead of
// symbol by symbol.
std::vector<BYTE> StoreDocument(CGraficDoc& document)
{
    CMemFile file;
    {
        // The archive buffers what it writes. It is closed before the file's length and buffer are
        // read, or the last bytes could be absent from the result.
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
        ar.Close();
    }
    // The pointer belongs to the memory file and dies with it, hence the copy into a vector before
    // returning.
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + file.GetLength());
}

// Where the fixture library draws its classes (centres, y upward): "Near"
// stands under "Base" within 20 units, "Far" well to the right of it.
const std::map<std::string, CPoint> kPlaces = {
    {"Base", {200, -80}}, {"Near", {215, -300}}, {"Far", {520, -300}}, {"Box", {80, -520}}, {"Odd", {100, -100}},
};

// "DesignPatterns.prj" with the patterns "Pair", "Lone" and "Third" (and the
// library's own "Libraries" and "Garbage"), each drawn on its class diagram,
// written with a kernel of its own before the test's model is made.
void WriteFixtureLibrary(const fs::path& folder)
{
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    QLMRegisterDiagramClasses();
    GraphicsOptions::Reset();
    QLMKernelInterface kernel;
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("DesignPatterns");
    // A failed ASSERT leaves the current function alone and needs it to return void, which is why
    // this helper reports through gtest and not through a result.
    ASSERT_NE(kernel.NewProject(arguments), 0u);
    kernel.GetEntity(kernel.GetRootModule())->SetName("DesignPatterns");
    auto module = [&](const char* name)
    {
        const QLMKERNELID id = kernel.AddTopModule(0);
        kernel.GetEntity(id)->SetName(name);
        return id;
    };
    module("Libraries");
    const QLMKERNELID pair = module("Pair");
    const QLMKERNELID lone = module("Lone");
    const QLMKERNELID garbage = module("Garbage");
    // Made after "Garbage" on purpose of order: the expected list Pair, Lone, Third then shows
    // that a module in the middle is passed over without disturbing the patterns behind it.
    const QLMKERNELID third = module("Third");
    (void)garbage;
    const QLMKERNELID base = kernel.AddClass(pair, 0, "Base");
    const QLMKERNELID near = kernel.AddClass(pair, 0, "Near");
    const QLMKERNELID far = kernel.AddClass(pair, 0, "Far");
    // The class that InstantiateTemplate uses below. The pattern's diagram therefore holds a class
    // that is not a plain one, plus an instantiated class that a copy has to leave out.
    const QLMKERNELID box = kernel.AddClass(pair, 1, "Box");
    // Lives in another module than "Pair". Members of "Base" that use it have a type from outside
    // their pattern, the case in which a copy falls back to "Undefined".
    const QLMKERNELID loneClass = kernel.AddClass(lone, 0, "Lone");
    kernel.AddClass(third, 0, "Odd");
    // The cast is unchecked, so the id must belong to an attribute, a method or a parameter. The
    // flags come in the order pointer, reference, const.
    auto modifiers = [&](QLMKERNELID id, BOOL pointer, BOOL reference, BOOL constant)
    { static_cast<QLMProperty*>(kernel.GetEntity(id))->SetTypeModifiers(pointer, reference, constant); };
    // The arguments are name, type, owner: "peer" is a member of Base whose type is Base itself.
    // The modifiers differ from member to member, so a copy that mixed up flags or members would
    // show.
    modifiers(kernel.AddAttribute("peer", base, base), TRUE, FALSE, TRUE);
    modifiers(kernel.AddAttribute("other", loneClass, base), FALSE, TRUE, FALSE);
    const QLMKERNELID visit = kernel.AddMethod("Visit", near, base);
    modifiers(visit, FALSE, FALSE, TRUE);
    modifiers(kernel.AddParameter("f", far, visit), TRUE, FALSE, FALSE);
    modifiers(kernel.AddParameter("l", loneClass, visit), FALSE, TRUE, TRUE);
    // The subclass comes first, then the superclass. The two inheritances differ in how far apart
    // the boxes stand, which gives one line for each way of routing.
    kernel.AddInheritance(near, base);
    kernel.AddInheritance(far, base);
    kernel.AddAssociation(base, far);
    kernel.InstantiateTemplate(pair, box);

    CClassDiagDoc diagram;
    diagram.CreateGraphicalInfo();
    // The diagram has to know its module before UpdateFromModel can draw that module's classes and
    // relations.
    diagram.SetElementId(pair);
    diagram.UpdateFromModel();
    // Moves the symbols whose class name is in kPlaces. Others, such as one without an entity,
    // keep the place the update gave them.
    for (CObiectGrafic* object : diagram.GetObjectArray())
        if (auto* symbol = dynamic_cast<CNod*>(object))
            if (QLMProjectEntity* entity = kernel.GetEntity(symbol->GetEntityId()))
                if (auto place = kPlaces.find(entity->GetName().GetString()); place != kPlaces.end())
                    symbol->Place(place->second.x, place->second.y);
    {
        CFile file(AfxPathJoin(folder.string().c_str(), "Pair.der"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        diagram.Serialize(ar);
        ar.Close();
    }
    // Empties the diagram while the kernel's entities still exist, since its symbols refer to them
    // by id. The project is closed further down.
    diagram.DeleteContents();
    for (const auto& [id, name] : {std::pair{lone, "Lone.der"}, std::pair{third, "Third.der"}})
        ASSERT_TRUE(LibraryDiagramWriter::WriteClassDiagram(id, AfxPathJoin(folder.string().c_str(), name)));
    // Ties each pattern module to its diagram by a file name without a folder, as the diagrams lie
    // beside the project file. "Libraries" and "Garbage" get no diagram.
    ASSERT_TRUE(PredefinedTypesBuilder(kernel).Write(
        AfxPathJoin(folder.string().c_str(), "DesignPatterns.prj"),
        {{pair, "Pair.der"}, {lone, "Lone.der"}, {third, "Third.der"}}));
    kernel.CloseProject();
    GarbageCollector::Destroy();
}

class DesignPatternsTest : public ViewTest
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders. Removing the folder first clears what an interrupted run with the same
        // id may have left.
        root = fs::temp_directory_path() /
               ("qlm-patterns-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        library = root / "patterns";
        fs::create_directories(library);
        WriteFixtureLibrary(library);
        ViewTest::SetUp();
        // From here on the fixture replaces parts that ViewTest::SetUp has just made, so this must
        // come after it: kernel and manager do not exist earlier.
        pool = std::make_unique<ProjectIdPool>();
        patternLibraries = std::make_unique<LibraryManager>();
        patternLibraries->SetIdPool(pool.get());
        kernel->SetLibraryManager(patternLibraries.get());
        kernel->SetDocuments(&documents);
        patternShell.manager = manager.get();
        SetDiagramShell(&patternShell);
        patterns.libraries = patternLibraries.get();
        patterns.documents = &documents;
        patterns.manager = manager.get();
        patterns.folders = library.string().c_str();
        // Registers a pointer to a member of this fixture in a global place, so TearDown has to
        // take it back before the fixture is destroyed.
        SetDesignPatternsApplication(&patterns);
        kernel->SetApplication(&kernelApplication);
    }
    void TearDown() override
    {
        // The order matters: the windows go first and their pending messages are pumped, then the
        // undo history is cleared while the libraries are still open, and then the base fixture's
        // own objects are put back. ViewTest::TearDown so finds the setup it made, and nothing
        // refers to members of this fixture when they are destroyed.
        SetDesignPatternsApplication(nullptr);
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager->Clear();
        patternLibraries->CloseAll();
        kernel->SetLibraryManager(&libraries);
        kernel->SetDocuments(nullptr);
        kernel->SetApplication(&application);
        SetDiagramShell(&shell);
        ViewTest::TearDown();
        fs::remove_all(root);
    }

    bool Load()
    {
        // Asks for both signs of success: the loader's result and a library that can be found
        // afterwards.
        return DesignPatternsManager::LoadDesignPatterns() && FindDesignPatternsModule() != nullptr;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const CString& name : GetDesignPatternNames())
            names.push_back(name.GetString());
        return names;
    }
    // Returns the symbols in diagram order. The dynamic_cast also accepts classes derived from T,
    // so a test that needs the exact kind has to compare the runtime class as well.
    template <class T> std::vector<T*> Symbols() const
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    // The diagram's class boxes by the name of their class.
    std::map<std::string, COMTClass*> Boxes() const
    {
        // Keyed by name, so the result is sorted, and of two boxes with equal names the later one
        // would win. Symbols whose entity is not in the kernel are left out.
        std::map<std::string, COMTClass*> boxes;
        for (COMTClass* box : Symbols<COMTClass>())
            if (QLMProjectEntity* entity = kernel->GetEntity(box->GetEntityId()))
                boxes[entity->GetName().GetString()] = box;
        return boxes;
    }
    // Null when the box's entity is gone or is not a class.
    QLMClass* ClassOf(COMTClass* box) const { return dynamic_cast<QLMClass*>(kernel->GetEntity(box->GetEntityId())); }
    // A right click on empty space, the popup handed to the check; chooses the command.
    void OnEmptyMenu(const std::function<void(CMenu*)>& check, UINT choose = 0)
    {
        // Without this flag a menu that failed to open would pass unnoticed, because the checks
        // live inside the handler and would simply not run.
        bool shown = false;
        modal.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            shown = true;
            check(request.pMenu);
            return choose;
        };
        RightClick(CPoint(600, -600));
        AfxPumpMessages();
        // The handler refers to locals of this call, so it must be gone before the function
        // returns. A menu opened later would otherwise use dead references.
        modal.onMenu = nullptr;
        EXPECT_TRUE(shown);
    }
    // Every identifier of the copy: classes, members, parameters, relations.
    std::vector<QLMKERNELID> CopyIds() const
    {
        // The order is fixed: a class, its attributes, then each method followed by its
        // parameters, and the relations at the end. Comparing two results with == therefore checks
        // the order of members and symbols as well as the ids.
        std::vector<QLMKERNELID> ids;
        for (COMTClass* box : Symbols<COMTClass>())
        {
            QLMClass* cls = ClassOf(box);
            // Passes over symbols without a class and the class "Order", which is not part of the
            // fixture's patterns.
            if (cls == nullptr || cls->GetName() == "Order")
                continue;
            ids.push_back(cls->GetId());
            for (int i = 0; i < cls->GetAttributes().GetSize(); ++i)
                ids.push_back(cls->GetAttributes()[i]->GetId());
            for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
            {
                QLMMethod* method = cls->GetMethods()[i];
                ids.push_back(method->GetId());
                for (int j = 0; j < method->GetParameters().GetSize(); ++j)
                    ids.push_back(method->GetParameters()[j]->GetId());
            }
        }
        for (CRelatieGrafica* line : Symbols<CRelatieGrafica>())
            ids.push_back(line->GetEntityId());
        return ids;
    }
    std::map<QLMKERNELID, DWORD> UseCounts()
    {
        // A CMap has no defined order and no ==. Copied into a std::map, two snapshots can be
        // compared directly.
        std::map<QLMKERNELID, DWORD> counts;
        CMap<DWORD, DWORD, DWORD, DWORD>& map = shop->GetReferenceCounts();
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
        {
            DWORD key = 0;
            DWORD count = 0;
            map.GetNextAssoc(pos, key, count);
            counts[key] = count;
        }
        return counts;
    }
    // Gives the line's own points, the break points of a bent route. The cast is unchecked, so
    // pass only composed lines; the tests pass generalizations.
    static std::vector<CPoint> Points(CRelatieGrafica* line)
    {
        std::vector<CPoint> points;
        for (CPunct* point : static_cast<CRelatieGraficaCompusa*>(line)->GetPoints())
            points.emplace_back(point->x, point->y);
        return points;
    }
    COMTGeneralization* GeneralizationFrom(COMTClass* box) const
    {
        // The source end of a generalization is the subclass, so this finds the line going up from
        // the box. It returns the first match, or null if the class has no parent drawn.
        for (COMTGeneralization* line : Symbols<COMTGeneralization>())
            if (line->GetSource() == box)
                return line;
        return nullptr;
    }

    fs::path root;
    fs::path library;
    // Declared before the library manager, which keeps a pointer to it. Members are destroyed in
    // reverse order, so the pool outlives its user.
    std::unique_ptr<ProjectIdPool> pool;
    std::unique_ptr<LibraryManager> patternLibraries;
    PatternDocuments documents;
    PatternsApplication patterns;
    PatternKernelApplication kernelApplication;
    PatternShell patternShell;
};

TEST_F(DesignPatternsTest, LoadingTriesTheListedFoldersOnlyAndListsThePatternsWithoutTheLibrarysOwnModules)
{
    const std::string empty = (root / "empty").string();
    fs::create_directories(empty);
    const int undoBefore = manager->GetUndoCount();
    // An empty entry between two folders is skipped; the second folder holds the file.
    patterns.folders = (empty + ";;" + library.string()).c_str();
    ASSERT_TRUE(Load());
    // A vector with one entry also proves that the setting was read once, not once per folder.
    EXPECT_EQ(patterns.asked, std::vector<UINT>{61244});
    // The order is that of the modules in the library, not alphabetical: "Pair" stands before
    // "Lone".
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pair", "Lone", "Third"}));
    EXPECT_NE(FindModuleByName(FindDesignPatternsModule(), "Lone"), nullptr);
    for (const char* own : {"Libraries", "Garbage"})
    {
        EXPECT_EQ(FindModuleByName(FindDesignPatternsModule(), own), nullptr) << own;
        // Still in the read-only library: nothing of it was deleted.
        EXPECT_NE(FindDesignPatternsModule()->GetProjectEntity()->GetRootModule()->FindSubModuleByName(own), nullptr)
            << own;
    }
    EXPECT_EQ(manager->GetUndoCount(), undoBefore);
    EXPECT_TRUE(patterns.messages.empty());
}

TEST_F(DesignPatternsTest, WithoutTheFileInAnyFolderItSaysSoAndTheMenuStillOffersToLoad)
{
    Open(diagram);
    // Two kinds of failure in one list: a folder that exists but lacks the file, and one that does
    // not exist.
    const std::string empty = (root / "empty").string();
    fs::create_directories(empty);
    patterns.folders = (empty + ";" + (root / "missing").string()).c_str();
    EXPECT_FALSE(DesignPatternsManager::LoadDesignPatterns());
    EXPECT_EQ(patterns.messages,
              std::vector<std::string>{
                  "Cannot load Design Patterns.\nPlease insert the project directory in "
                  "Tools->Options->Directories->Design Patterns Also, make sure that the parent of Design Patterns "
                  "directory is listed in Tools->Options->Directories->Library Files"});
    EXPECT_EQ(FindDesignPatternsModule(), nullptr);
    EXPECT_TRUE(Names().empty());
    OnEmptyMenu(
        [](CMenu* popup)
        {
            CString text;
            popup->GetMenuString(7, text, MF_BYPOSITION);
            EXPECT_EQ(text, CString("Load Design Pattern ..."));
            EXPECT_EQ(popup->GetMenuItemID(7), UINT(ID_ADD_DESIGN_PATTERN));
        });
}

TEST_F(DesignPatternsTest, ApplyingCopiesTheClassesAtTheClickWithTheirMembersAndRelations)
{
    ASSERT_TRUE(Load());
    const CPoint click(40, -60);
    ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, click.x, click.y, "Pair"));
    std::map<std::string, COMTClass*> boxes = Boxes();
    // Each box at the click plus its pattern box's centre; the instantiated class stays out.
    for (const char* name : {"Base", "Near", "Far", "Box"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(boxes.count(name), 1u);
        // "Box" is the telling case: the class instantiated in the library arrives as a plain
        // class box, with exactly this runtime class.
        EXPECT_EQ(boxes[name]->GetRuntimeClass(), RUNTIME_CLASS(COMTClass));
        if (std::string(name) != "Box")
        {
            // With the click at (40, -60), Base's centre (200, -80) becomes (240, -140) and Far's
            // (520, -300) becomes (560, -360).
            EXPECT_EQ(boxes[name]->GetCenter(), click + kPlaces.at(name));
        }
        EXPECT_EQ(ClassOf(boxes[name])->GetOwner(), shop);
    }
    EXPECT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(Symbols<COMTInstantiatedClass>().empty());
    EXPECT_TRUE(Symbols<COMTDerivation>().empty());

    // Members: pattern classes become their copies, any other type "Undefined"; modifiers kept.
    QLMClass* base = ClassOf(boxes["Base"]);
    // Stands in for the class "Lone", which belongs to a different pattern and is not copied along
    // with "Pair".
    QLMType* undefined = Project()->GetUndefinedType();
    ASSERT_NE(undefined, nullptr);
    // Attributes, methods and parameters share QLMProperty, so one table covers them. For a method
    // the type is its return type.
    struct Typed
    {
        QLMProperty* property;
        const char* name;
        QLMType* type;
        BOOL pointer, reference, constant;
    };
    ASSERT_EQ(base->GetAttributes().GetSize(), 2);
    ASSERT_EQ(base->GetMethods().GetSize(), 1);
    QLMMethod* visit = base->GetMethods()[0];
    ASSERT_EQ(visit->GetParameters().GetSize(), 2);
    const Typed typed[] = {
        {base->GetAttributes()[0], "peer", base, TRUE, FALSE, TRUE},
        {base->GetAttributes()[1], "other", undefined, FALSE, TRUE, FALSE},
        {visit, "Visit", ClassOf(boxes["Near"]), FALSE, FALSE, TRUE},
        {visit->GetParameters()[0], "f", ClassOf(boxes["Far"]), TRUE, FALSE, FALSE},
        {visit->GetParameters()[1], "l", undefined, FALSE, TRUE, TRUE},
    };
    for (const Typed& t : typed)
    {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.property->GetName(), CString(t.name));
        EXPECT_EQ(t.property->GetType(), t.type);
        EXPECT_EQ(t.property->IsPointer(), t.pointer);
        EXPECT_EQ(t.property->IsReference(), t.reference);
        EXPECT_EQ(t.property->IsConst(), t.constant);
        EXPECT_TRUE(IsRegistered(t.property));
    }
    EXPECT_EQ(visit->GetParameters()[0]->GetOwner(), visit);

    // Relations: one association, two generalizations.
    ASSERT_EQ(Symbols<COMTAssociation>().size(), 1u);
    EXPECT_EQ(Symbols<COMTAssociation>()[0]->GetSource(), boxes["Base"]);
    EXPECT_EQ(Symbols<COMTAssociation>()[0]->GetTarget(), boxes["Far"]);
    ASSERT_EQ(Symbols<COMTGeneralization>().size(), 2u);
    COMTGeneralization* far = GeneralizationFrom(boxes["Far"]);
    COMTGeneralization* near = GeneralizationFrom(boxes["Near"]);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(far->GetTarget(), boxes["Base"]);
    // Far apart: up from the subclass, across at mid-height, into the superclass from below.
    CRect sub = boxes["Far"]->GetRect(), super = boxes["Base"]->GetRect();
    // After normalizing, top is the smaller number. As y grows upward, super.top is the
    // superclass's lower edge and sub.bottom the subclass's upper edge, so y lies halfway across
    // the gap. With edges at -200 and -320 it would be -260. The break points then run from Far's
    // centre at x 560 to Base's at x 240.
    sub.NormalizeRect();
    super.NormalizeRect();
    const int y = (super.top + sub.bottom) / 2;
    const std::vector<CPoint> farRoute = {CPoint(sub.CenterPoint().x, y), CPoint(super.CenterPoint().x, y)};
    EXPECT_EQ(Points(far), farRoute);
    // Within 20 units: the line's own routing, as any new generalization between the two boxes.
    COMTGeneralization probe(boxes["Near"], boxes["Base"]);
    // The centres are 15 apart, 255 against 240. The probe is a local line that is not added to
    // the diagram and shows what the default routing gives for these two boxes.
    EXPECT_EQ(Points(near), Points(&probe));
    // Guards the comparison above: it would also hold if both lines had taken the two-point route.
    EXPECT_NE(Points(near).size(), 2u);

    // Two steps, and the copy's members are part of the first.
    EXPECT_EQ(manager->GetUndoCount(), 2);
    // Undo takes the newest step first: the relations go while the boxes stay, and the second call
    // removes the classes.
    manager->Undo();
    EXPECT_TRUE(Symbols<CRelatieGrafica>().empty());
    manager->Undo();
    EXPECT_TRUE(Boxes().empty());
    manager->Redo();
    manager->Redo();
    // The boxes are looked up anew after the redo instead of using the map filled before the undo.
    EXPECT_EQ(Points(GeneralizationFrom(Boxes()["Far"])), farRoute) << "the route again after redo";
}

TEST_F(DesignPatternsTest, EachCopyTakesTheSmallestSuffixThatFreesAllItsNames)
{
    ASSERT_TRUE(Load());
    // "Lone" and "Lone1" are taken: the second copy must skip 1.
    ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Lone"));
    // Added to the model without a box, so the name counts as taken even though the diagram does
    // not show it.
    kernel->AddClass(shopId, 0, "Lone1");
    // The cases build on each other and must stay in this order. One suffix serves the whole
    // pattern, and it is worked out from that pattern's names: the second "Pair" gets 1 on its
    // four classes although "Lone" has already reached 3.
    struct Case
    {
        const char* pattern;
        std::vector<std::string> added;
    } cases[] = {
        {"Lone", {"Lone2"}},
        {"Lone", {"Lone3"}},
        {"Pair", {"Base", "Box", "Far", "Near"}},
        {"Pair", {"Base1", "Box1", "Far1", "Near1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        std::map<std::string, COMTClass*> before = Boxes();
        ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, 300, -300, c.pattern));
        std::vector<std::string> added;
        // Boxes() is sorted by name, which is why the expected names are listed alphabetically and
        // not in the order of creation.
        for (const auto& [name, box] : Boxes())
            if (before.count(name) == 0)
                added.push_back(name);
        EXPECT_EQ(added, c.added);
    }
}

TEST_F(DesignPatternsTest, AnUnknownPatternOrAClosedPatternDiagramInsertsNothing)
{
    ASSERT_TRUE(Load());
    const size_t objects = diagram->GetObjectArray().size();
    EXPECT_FALSE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Nothing"));
    // "Garbage" is a module of the library file but not a pattern, so its name must be refused
    // like an unknown one.
    EXPECT_FALSE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Garbage"));
    // "Lone"'s diagram closed.
    QLMModule* lone = FindModuleByName(FindDesignPatternsModule(), "Lone");
    // Destroys the diagram but leaves the module in the library: the pattern is still known by
    // name and has nothing to copy its layout from.
    std::erase_if(documents.open, [lone](const auto& d) { return d->GetElementId() == lone->GetId(); });
    EXPECT_FALSE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Lone"));
    EXPECT_EQ(diagram->GetObjectArray().size(), objects);
    EXPECT_EQ(manager->GetUndoCount(), 0);
}

TEST_F(DesignPatternsTest, UndoingBothStepsGivesBackTheBytesAndRedoTheSameIdentifiers)
{
    ASSERT_TRUE(Load());
    // Undo leaves the serial counter advanced, and the stored project contains it. The old value
    // is kept so that the bytes can be compared later.
    const int counter = Project()->GetSerialCounter();
    const std::vector<BYTE> projectBefore = Store();
    const std::vector<BYTE> diagramBefore = StoreDocument(*diagram);
    const std::map<QLMKERNELID, DWORD> usesBefore = UseCounts();
    ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, 100, -100, "Pair"));
    const std::vector<QLMKERNELID> ids = CopyIds();
    // Four classes, two attributes, one method, two parameters and three relations make 12. The
    // count keeps the loops below from passing on an incomplete list.
    ASSERT_EQ(ids.size(), 4u + 2u + 1u + 2u + 3u);
    const std::map<QLMKERNELID, DWORD> usesAfter = UseCounts();
    const std::vector<BYTE> diagramAfter = StoreDocument(*diagram);

    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(manager->GetUndoCount(), 0);
    for (QLMKERNELID id : ids)
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    EXPECT_EQ(UseCounts(), usesBefore);
    const int advanced = Project()->GetSerialCounter();
    // Turned back just for the comparison, so that a difference in the bytes can come only from
    // the model. The advanced value returns before the redo, which brings back ids handed out
    // under it.
    Project()->SetSerialCounter(counter);
    EXPECT_EQ(Store(), projectBefore);
    Project()->SetSerialCounter(advanced);
    EXPECT_EQ(StoreDocument(*diagram), diagramBefore);

    ASSERT_TRUE(manager->Redo());
    ASSERT_TRUE(manager->Redo());
    // Equal as a list, so the redo restores the same ids in the same order instead of drawing new
    // ones.
    EXPECT_EQ(CopyIds(), ids);
    for (QLMKERNELID id : ids)
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    EXPECT_EQ(UseCounts(), usesAfter);
    EXPECT_EQ(StoreDocument(*diagram), diagramAfter);
}

TEST_F(DesignPatternsTest, TheEmptyDiagramsMenuLoadsThenOffersThePatternsAndTheThirdItemInsertsTheThird)
{
    Open(diagram);
    // Without the library the item loads it.
    OnEmptyMenu([](CMenu*) {}, ID_ADD_DESIGN_PATTERN);
    ASSERT_NE(FindDesignPatternsModule(), nullptr);
    // Choosing the item without a library loads it and stops there: no tool is picked and nothing
    // is inserted yet.
    EXPECT_EQ(view->GetTool(), 0);

    // With it: the submenu at the popup's end, the names in order from 33001.
    std::vector<std::pair<UINT, std::string>> items;
    OnEmptyMenu(
        [&](CMenu* popup)
        {
            const UINT last = popup->GetMenuItemCount() - 1;
            CString text;
            popup->GetMenuString(last, text, MF_BYPOSITION);
            EXPECT_EQ(text, CString("Add &Design Pattern"));
            // This local hides the fixture's member of the same name inside the lambda.
            CMenu* patterns = popup->GetSubMenu(int(last));
            // A failed ASSERT here leaves the lambda, not the test. The list of items then stays
            // empty and the comparison below fails too.
            ASSERT_NE(patterns, nullptr);
            for (UINT i = 0; i < patterns->GetMenuItemCount(); ++i)
            {
                patterns->GetMenuString(i, text, MF_BYPOSITION);
                items.emplace_back(patterns->GetMenuItemID(int(i)), text.GetString());
            }
        },
        ID_DESIGN_PATTERN_FIRST + 2);
    EXPECT_EQ(items, (std::vector<std::pair<UINT, std::string>>{{33001, "Pair"}, {33002, "Lone"}, {33003, "Third"}}));
    // Choosing a name inserts nothing by itself. It picks the pattern tool and remembers the name;
    // the click on the diagram makes the copy and sets the tool back to 0.
    EXPECT_EQ(view->GetTool(), 34);
    EXPECT_EQ(view->GetPatternName(), CString("Third"));
    Click(CPoint(300, -200));
    EXPECT_EQ(view->GetTool(), 0);
    std::map<std::string, COMTClass*> boxes = Boxes();
    ASSERT_EQ(boxes.count("Odd"), 1u);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DesignPatternsTest, AReadOnlyDiagramGraysTheItemAndRefusesTheTool)
{
    ASSERT_TRUE(Load());
    Open(diagram);
    diagram->SetReadOnly(TRUE);
    OnEmptyMenu(
        [](CMenu* popup)
        {
            // Makes sure that position 7 is the last item before it is read by position.
            ASSERT_EQ(popup->GetMenuItemCount(), 8u);
            CString text;
            popup->GetMenuString(7, text, MF_BYPOSITION);
            EXPECT_EQ(text, CString("Add &Design Pattern"));
            EXPECT_NE(popup->GetMenuState(7, MF_BYPOSITION) & MF_GRAYED, 0u);
        });
    EXPECT_FALSE(Enabled(ID_ADD_DESIGN_PATTERN));
    // The tool picked while the diagram could be changed is refused at the click.
    diagram->SetReadOnly(FALSE);
    // With the library loaded this command picks the tool. Without it, the same command loads the
    // library.
    Command(ID_ADD_DESIGN_PATTERN);
    EXPECT_EQ(view->GetTool(), 34);
    diagram->SetReadOnly(TRUE);
    const size_t objects = diagram->GetObjectArray().size();
    Click(CPoint(300, -200));
    // The read-only state is checked again at the click, so a tool picked earlier does not get
    // round it: one message appears and the diagram keeps its object count.
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Read only diagram"});
    EXPECT_EQ(diagram->GetObjectArray().size(), objects);
}

TEST_F(DesignPatternsTest, UndoingTheClassesTakesTheCopiedMembersOutOfTheModel)
{
    ASSERT_TRUE(Load());
    ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Pair"));
    // These pointers are used again after the undo, so the test also relies on undone objects
    // being kept alive for the redo. The ids are read beforehand, while the members are in the
    // model.
    QLMClass* base = ClassOf(Boxes()["Base"]);
    QLMAttribute* peer = base->GetAttributes()[0];
    QLMMethod* visit = base->GetMethods()[0];
    QLMParameter* f = visit->GetParameters()[0];
    const QLMKERNELID ids[] = {peer->GetId(), visit->GetId(), f->GetId()};
    manager->Undo();
    manager->Undo();
    for (QLMKERNELID id : ids)
        EXPECT_EQ(kernel->GetEntity(id), nullptr);
    EXPECT_EQ(base->GetAttributes().GetSize(), 0);
    // One redo is enough, since the first step carries the classes with their members; the
    // relations are not looked at here.
    manager->Redo();
    // Compares pointers, not just ids: the redo must put back the same objects, not equal ones
    // made afresh.
    EXPECT_EQ(kernel->GetEntity(ids[0]), peer);
    EXPECT_EQ(kernel->GetEntity(ids[1]), visit);
    EXPECT_EQ(kernel->GetEntity(ids[2]), f);
    EXPECT_EQ(base->GetAttributes()[0], peer);
}

} // namespace

namespace
{

TEST_F(DesignPatternsTest, TheShippedLibraryListsItsFourPatternsEachDrawnWithItsClassesParentsAbove)
{
    const std::string shipped = QlmBinaryDir() + "/data/Libraries";
    // Replaces the empty answer that the fixture gives by default. It must be set before Load,
    // because the shipped patterns look for their predefined types while loading.
    kernelApplication.libraryFiles = shipped.c_str();
    patterns.folders = (shipped + "/DesignPatterns").c_str();
    ASSERT_TRUE(Load()) << (patterns.messages.empty() ? "" : patterns.messages.front());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Singleton", "Observer", "Composite", "Adapter"}));
    Library* library = FindDesignPatternsModule();
    struct Case
    {
        const char* pattern;
        std::set<std::string> classes;
        size_t generalizations;
        size_t associations;
        // Subclass above superclass pairs drawn with the parent higher.
        std::vector<std::pair<std::string, std::string>> parents;
    } cases[] = {
        {"Singleton", {"Singleton"}, 0, 0, {}},
        {"Observer",
         {"Subject", "Observer", "ConcreteSubject", "ConcreteObserver"},
         2,
         1,
         {{"ConcreteSubject", "Subject"}, {"ConcreteObserver", "Observer"}}},
        {"Composite", {"Component", "Leaf", "Composite"}, 2, 1, {{"Leaf", "Component"}, {"Composite", "Component"}}},
        {"Adapter", {"Target", "Adapter", "Adaptee"}, 1, 1, {{"Adapter", "Target"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        QLMModule* module = FindModuleByName(library, c.pattern);
        ASSERT_NE(module, nullptr);
        CGraficDoc* drawn = nullptr;
        // The link between a pattern and its diagram is the module's id, stored as the diagram's
        // element id.
        for (const auto& document : documents.open)
            if (document->GetElementId() == module->GetId())
                drawn = document.get();
        ASSERT_NE(drawn, nullptr);
        std::set<std::string> classes;
        std::map<std::string, CRect> places;
        size_t generalizations = 0, associations = 0;
        for (CObiectGrafic* object : drawn->GetObjectArray())
        {
            // The ids in these diagrams belong to the library, so they are looked up there and not
            // in the test's kernel.
            QLMProjectEntity* entity = library->GetEntity(object->GetEntityId());
            if (dynamic_cast<COMTClass*>(object) != nullptr && entity != nullptr)
            {
                classes.insert(entity->GetName().GetString());
                places[entity->GetName().GetString()] = object->GetRect();
            }
            // Adds 1 for a match and 0 otherwise, as a bool converts to a number.
            generalizations += dynamic_cast<COMTGeneralization*>(object) != nullptr;
            associations += dynamic_cast<COMTAssociation*>(object) != nullptr;
        }
        EXPECT_EQ(classes, c.classes);
        EXPECT_EQ(generalizations, c.generalizations);
        EXPECT_EQ(associations, c.associations);
        // With y growing upward, a parent drawn above its child has the greater centre y.
        for (const auto& [child, parent] : c.parents)
            EXPECT_GT(places[parent].CenterPoint().y, places[child].CenterPoint().y) << child;
    }
    // Leaf and Composite side by side under Component: both lines take the two break points.
    ASSERT_TRUE(DesignPatternsManager::ApplyDesignPattern(diagram, 0, 0, "Composite"));
    // Checks the copy in the test's diagram, whereas the loop above looked at the library's own
    // drawings.
    std::map<std::string, COMTClass*> boxes = Boxes();
    for (const char* child : {"Leaf", "Composite"})
    {
        COMTGeneralization* line = GeneralizationFrom(boxes[child]);
        ASSERT_NE(line, nullptr) << child;
        EXPECT_EQ(Points(line).size(), 2u) << child;
    }
}

} // namespace
