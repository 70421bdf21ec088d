// The import of a COM component through the kernel facade's Import Project
// road, against the reader component and type libraries laid out by hand.

#include "CodeGenTestSupport.h"
#include "tests/outside/typelib/TypeLibBuilder.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/codegen/CReturnTypes.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/codegen/QLMComClass.h"
#include "quilma/codegen/QLMComponent.h"
#include "quilma/kernel/CQLMKernelInterfaceImport.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "tests/TestPaths.h"

using tlbtest::BType;
using TypeLibBytes = tlbtest::Bytes;
using tlbtest::TypeLibBuilder;
using tlbtest::WrapInPe;
using tlbtest::SampleLibrary;
using tlbtest::kGuidIDispatch;

namespace
{

// Keeps the text of the lines sent to the output window and drops their other arguments; the tests
// compare the list to see which members the import skipped.
class RecordingOutput : public RecordingApplication
{
public:
    void AddOutputLine(int, const CString& text, int, QLMKERNELID) override { lines.push_back(text.str()); }
    std::vector<std::string> lines;
};

// Carries a component from bytes to generated wrapper. Write puts a type library into the
// temporary folder, Import runs the kernel's import on it, ComClasses finds the classes that this
// left in the open project, and Describe prints the library project behind such a class as text.
// Problems come back on two roads: lines about skipped members in output, message boxes in
// windows.
class ComponentImportTest : public CodeGenTest
{
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        // The kernel exists only after the base SetUp, and the application has to be in place
        // before an import reports its first line.
        kernel->SetApplication(&output);
        // Set before the server is registered, so that the registration lands in a file of the
        // temporary folder and disappears with it.
        CComRegistry::SetPathForTests(folder + "/components.ini");
        ASSERT_EQ(ComRegisterServer(TYPELIB_MODULE), S_OK);
        QLMSetComponentDataFolder((QlmSourceDir() + "/data").c_str());
        SetCodeGenWindows(&windows);
    }
    void TearDown() override
    {
        // Only the data folder needs a reset here; the base TearDown clears the registered windows
        // and removes the folder.
        QLMSetComponentDataFolder(CString());
        CodeGenTest::TearDown();
    }

    // Returns the full path because the component class, the messages and the output lines all
    // carry it.
    std::string Write(const std::string& name, const TypeLibBytes& bytes)
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Runs the import of the files as Import Project does.
    void Import(const std::vector<std::string>& paths)
    {
        // The first path goes to the constructor and the rest through AddFile, so the list must
        // not be empty. The order given is the order in which the libraries appear in the project.
        CQLMKernelInterfaceImport import(kernel.get(), paths[0].c_str());
        for (std::size_t i = 1; i < paths.size(); ++i)
            import.AddFile(paths[i].c_str());
        import.Run(nullptr);
    }
    // The component classes of the open project, in registration order.
    std::vector<QLMComClass*> ComClasses()
    {
        std::vector<QLMComClass*> found;
        // Walks all entities of the project and keeps those whose dynamic type matches, so other
        // classes and modules drop out.
        QLMIdArray& ids = Project()->GetIdList();
        for (int i = 0; i < int(ids.GetSize()); ++i)
            if (auto* cls = dynamic_cast<QLMComClass*>(Project()->GetEntity(ids[i])))
                found.push_back(cls);
        return found;
    }
    // The component project as lines: modules, types, classes and members.
    static std::string Describe(QLMProject* project)
    {
        // The indent shows the depth: one space for the root module, two for a module, three for
        // an enumeration or class, four for a member and five for a body. " lib" marks what
        // IsLibraryEntity reports; attributes are printed without that mark.
        std::string out = project->GetName().str() + "\n";
        QLMComposedModule* root = project->GetRootModule();
        out += " " + root->GetName().str() + "\n";
        for (int m = 0; m < int(root->GetSubModules().GetSize()); ++m)
        {
            // The casts here and on the standard types below are used without a check, so the
            // project passed in must hold basic modules whose standard types are enumerations, as
            // an imported component does.
            auto* module = dynamic_cast<QLMBasicModule*>(root->GetSubModules()[m]);
            out += "  " + module->GetName().str() + "\n";
            for (int t = 0; t < int(module->GetStandardTypes().GetSize()); ++t)
            {
                auto* e = dynamic_cast<QLMEnumeratedType*>(module->GetStandardTypes()[t]);
                out += "   enum " + e->GetName().str() + ":";
                for (int k = 0; k < int(e->GetLabels().GetSize()); ++k)
                    out += " " + e->GetLabels()[k].str();
                out += std::string(e->IsLibraryEntity() ? " lib" : "") + "\n";
            }
            for (int c = 0; c < int(module->GetClasses().GetSize()); ++c)
            {
                QLMClass* cls = module->GetClasses()[c];
                out += "   class " + cls->GetName().str() + (cls->IsLibraryEntity() ? " lib" : "") + "\n";
                for (int a = 0; a < int(cls->GetAttributes().GetSize()); ++a)
                    out += "    attr " + cls->GetAttributes()[a]->GetType()->GetName().str() + " " +
                           cls->GetAttributes()[a]->GetName().str() + "\n";
                // Shared by methods and constructors, which differ only in the leading word. Each
                // parameter ends in ";", so "(BSTR text;long width;)" has two. A missing type
                // prints as "-", and a constructor of the sample prints the type "Undefined" and
                // an empty name.
                auto method = [&](QLMMethod* m, const char* what) {
                    out += std::string("    ") + what + " " +
                           (m->GetType() != nullptr ? m->GetType()->GetName().str() : "-") + " " + m->GetName().str() + "(";
                    for (int p = 0; p < int(m->GetParameters().GetSize()); ++p)
                        out += m->GetParameters()[p]->GetType()->GetName().str() + " " +
                               m->GetParameters()[p]->GetName().str() + ";";
                    out += ")" + std::string(m->IsLibraryEntity() ? " lib" : "");
                    if (!m->GetDescription().IsEmpty())
                        out += " // " + m->GetDescription().str();
                    out += "\n";
                    // Printed with its own "\r\n" line ends, so the expected text in the tests has
                    // to contain them too.
                    const std::string body = m->GetBody()->GetExpression().str();
                    if (!body.empty())
                        out += "     {" + body + "}\n";
                };
                for (int k = 0; k < int(cls->GetMethods().GetSize()); ++k)
                    method(cls->GetMethods()[k], "method");
                for (int k = 0; k < int(cls->GetConstructors().GetSize()); ++k)
                    method(cls->GetConstructors()[k], "ctor");
            }
        }
        return out;
    }

    RecordingOutput output;
    FakeWindows windows;
};

TEST_F(ComponentImportTest, TheSampleBecomesAProjectOfClassesWithBodies)
{
    TypeLibBuilder b;
    // Here the library sits inside an executable image; a later test writes the same sample bare,
    // so both forms of file are read.
    const std::string path = Write("Widgets.ocx", WrapInPe(SampleLibrary(b), true));
    Import({path});
    EXPECT_EQ(windows.messages, std::vector<std::string>{});
    ASSERT_EQ(ComClasses().size(), 1u);
    QLMComClass* com = ComClasses()[0];
    // The class in the open project is named by the full path, while the library and the project
    // behind it take the bare name "Widgets".
    EXPECT_EQ(com->GetName().str(), path);
    EXPECT_TRUE(com->IsA("QLMComClass"));
    EXPECT_TRUE(com->IsA("QLMClass"));
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 1);
    EXPECT_EQ(Project()->GetProjectLibs()[0]->GetName(), CString("Widgets"));
    QLMProject* project = com->GetComponent()->GetProject();
    ASSERT_NE(project, nullptr);
    // The text shows how each member is mapped. Format has arguments, so it lists "VTS_BSTR
    // VTS_I4" in parms and passes them on, while Refresh has none and passes NULL. Caption is one
    // property with one id, 0x12, and gives GetCaption and SetCaption, told apart by PROPERTYGET
    // and PROPERTYPUT. Enabled is a variable: it stays an attribute and also gets a pair that uses
    // GetProperty and SetProperty on 0x20. The class ends with three constructors: one empty, one
    // from a dispatch pointer and one from its own type.
    EXPECT_EQ(Describe(project),
              "Widgets\n"
              " MainModule\n"
              "  DISPATCH\n"
              "   enum Colors: Red Green Blue lib\n"
              "   class _DWidget lib\n"
              "    attr BOOL Enabled\n"
              "    method void Refresh() lib // Draws the widget again\n"
              "     {InvokeHelper(0x10, DISPATCH_METHOD, VT_EMPTY, NULL ,NULL);\r\n}\n"
              "    method CString Format(BSTR text;long width;) lib\n"
              "     {CString result;\r\nstatic BYTE parms[] =\r\nVTS_BSTR VTS_I4;\r\n"
              "InvokeHelper(0x11, DISPATCH_METHOD, VT_BSTR, (void*)&result, parms, text, width);\r\nreturn result;\r\n}\n"
              "    method CString GetCaption() lib\n"
              "     {CString result;\r\nInvokeHelper(0x12, DISPATCH_PROPERTYGET, VT_BSTR, (void*)&result, NULL);\r\n"
              "return result;\r\n}\n"
              "    method void SetCaption(BSTR newValue;) lib\n"
              "     {static BYTE parms[] =\r\nVTS_BSTR;\r\nInvokeHelper(0x12, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL ,parms, "
              "newValue);\r\n}\n"
              "    method void Reset() lib\n"
              "     {InvokeHelper(0x1, DISPATCH_METHOD, VT_EMPTY, NULL ,NULL);\r\n}\n"
              "    method LPDISPATCH GetParent() lib\n"
              "     {LPDISPATCH result;\r\nInvokeHelper(0x13, DISPATCH_PROPERTYGET, VT_DISPATCH, (void*)&result, NULL);\r\n"
              "return result;\r\n}\n"
              "    method BOOL GetEnabled() lib\n"
              "     {BOOL result;\r\nGetProperty(0x20, VT_BOOL, (void*)&result);\r\nreturn result;\r\n}\n"
              "    method void SetEnabled(BOOL propVal;) lib\n"
              "     {SetProperty(0x20, VT_BOOL, propVal);\r\n}\n"
              "    ctor Undefined () lib\n"
              "    ctor Undefined (LPDISPATCH pDispatch;) lib\n"
              "    ctor Undefined (_DWidget dispatchSrc;) lib\n");
    // The library's classes are listed in the open project under the library.
    QLMClass* widget = dynamic_cast<QLMClass*>(project->GetEntity(project->GetIdList()[1]));
    // Index 1 is the second id in the library project's list, and it must lead to the class
    // itself.
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetName(), CString("_DWidget"));
}

TEST_F(ComponentImportTest, EdgeCasesOfIdentifiersTypesAndNames)
{
    TypeLibBuilder b;
    const int32_t dispatch = b.Import(kGuidIDispatch);
    // Local counts positions in the list given to Build, from 0, so 2 is the entry named "int" and
    // the method Negative returns that user type.
    const int32_t alias = b.User(TypeLibBuilder::Local(2));
    // Each member of _DEdge is one case: an inherited name, id 0 with a comment end in its
    // documentation, a negative id, a name and a parameter name with a space, and a second "Zero".
    // Level brings a negative id on a variable. _DEdge refers to two bases, and _DOther to IShared
    // alone.
    const TypeLibBytes library = b.Build({
        {4,
         "_DEdge",
         {{"QueryInterface", 0x60000000, 1, TypeLibBuilder::Vt(24), {}, ""}, // inherited: passed over
          {"Zero", 0, 1, TypeLibBuilder::Vt(22), {}, "ends */ here"},
          {"Negative", -5, 1, alias, {}, ""},
          {"bad name", 7, 1, TypeLibBuilder::Vt(24), {}, ""},
          {"Param", 8, 1, TypeLibBuilder::Vt(24), {{"two words", TypeLibBuilder::Vt(3)}}, ""},
          {"Zero", 9, 1, TypeLibBuilder::Vt(24), {}, ""}},
         {{"Level", -2, TypeLibBuilder::Vt(3)}},
         {dispatch, TypeLibBuilder::Local(1)}},
        {3, "IShared", {{"Shared", 0x30, 1, TypeLibBuilder::Vt(24), {}, ""}}, {}, {}},
        {6, "int", {}, {}, {}},
        {4, "_DOther", {}, {}, {TypeLibBuilder::Local(1)}},
    });
    // An interface implements one other at most: the second reference goes.
    TypeLibBytes file = library;
    // The library is written bare and with an upper-case extension, and has to be imported all the
    // same.
    Import({Write("Edge.DLL", file)});
    ASSERT_EQ(ComClasses().size(), 1u);
    const std::string model = Describe(ComClasses()[0]->GetComponent()->GetProject());
    // The first "Zero" is the one kept, as its id 0x0 shows; the second had id 9. In the model the
    // documentation is still unchanged.
    EXPECT_NE(model.find("method long Zero() lib // ends */ here\n"
                         "     {long result;\r\nInvokeHelper(0x0, DISPATCH_METHOD, VT_I4, (void*)&result, NULL);\r\n"
                         "return result;\r\n}\n"),
              std::string::npos)
        << model;
    // "int" stays as it is; the table matches it without regard to case.
    EXPECT_NE(model.find("method int Negative() lib\n     {int result;\r\nInvokeHelper(0xFFFFFFFB, DISPATCH_METHOD, "
                         "VT_I4, (void*)&result, NULL);\r\n"),
              std::string::npos)
        << model;
    // Ids are written as unsigned 32-bit hex: -2 becomes 0xFFFFFFFE here, just as -5 became
    // 0xFFFFFFFB above.
    EXPECT_NE(model.find("GetProperty(0xFFFFFFFE, VT_I4, (void*)&result);"), std::string::npos) << model;
    EXPECT_NE(model.find("SetProperty(0xFFFFFFFE, VT_I4, propVal);"), std::string::npos) << model;
    EXPECT_EQ(model.find("QueryInterface"), std::string::npos) << model;
    EXPECT_EQ(model.find("bad name"), std::string::npos) << model;
    // One unusable parameter name drops the whole method, not just the parameter.
    EXPECT_EQ(model.find("Param"), std::string::npos) << model;
    // IShared gets a class because another interface names it as its base.
    EXPECT_NE(model.find("   class IShared lib\n"), std::string::npos) << model;
    // The documentation cannot close the comment it is written in.
    ASSERT_EQ(Generate(), 1) << log.str();
    const std::string source = Read("CodeGen/Edge.cpp");
    EXPECT_NE(source.find("ends * / here"), std::string::npos) << source;
    EXPECT_EQ(source.find("ends */ here"), std::string::npos) << source;
    // The lines follow the order of the members, and the list is complete: QueryInterface is
    // passed over without a word. For the bad parameter the line names the parameter, not its
    // method.
    EXPECT_EQ(output.lines, (std::vector<std::string>{
                                "Skipped method \"bad name\" of " + folder + "/Edge.DLL: not a C++ identifier",
                                "Skipped parameter \"two words\" of " + folder + "/Edge.DLL: not a C++ identifier",
                                "Skipped method \"Zero\" of " + folder + "/Edge.DLL: the class _DEdge has one of that name",
                            }));
}

TEST_F(ComponentImportTest, TwoInterfacesSharingABaseGiveTwoClassesAndOneWrapper)
{
    TypeLibBuilder b;
    // Local(0) is IShared, so both interfaces have the same base. _DTwo also repeats the base's
    // "Shared" with the same id, 0x30.
    const TypeLibBytes library = b.Build({
        {3, "IShared", {{"Shared", 0x30, 1, TypeLibBuilder::Vt(24), {}, ""}}, {}, {}},
        {4, "_DOne", {{"One", 0x31, 1, TypeLibBuilder::Vt(24), {}, ""}}, {}, {TypeLibBuilder::Local(0)}},
        {4, "_DTwo", {{"Shared", 0x30, 1, TypeLibBuilder::Vt(24), {}, ""}}, {}, {TypeLibBuilder::Local(0)}},
    });
    Import({Write("Pair.ocx", library)});
    ASSERT_EQ(ComClasses().size(), 1u);
    const std::string model = Describe(ComClasses()[0]->GetComponent()->GetProject());
    // The text up to the first method shows that _DOne comes first, although IShared stands before
    // it in the library: the base gets no entry of its own at that place.
    EXPECT_EQ(model.substr(0, model.find("    method")),
              "Pair\n MainModule\n  DISPATCH\n   class _DOne lib\n");
    std::size_t shared = 0;
    // Starting again at at + 1 moves past the match just counted; without it the loop would not
    // end.
    for (std::size_t at = model.find("class IShared"); at != std::string::npos; at = model.find("class IShared", at + 1))
        ++shared;
    // One per interface that names it, so the model holds the base twice under one name.
    EXPECT_EQ(shared, 2u) << model;
    // _DTwo's "Shared" is the base's and is passed over.
    EXPECT_EQ(model.find("   class _DTwo lib\n    ctor"), model.find("   class _DTwo lib\n")) << model;
    ASSERT_EQ(Generate(), 1) << log.str();
    const std::string header = Read("CodeGen/Pair.h");
    std::size_t written = 0;
    // The colon limits the count to class definitions. The model's two IShared classes must give
    // one, since a second definition in the same header would not compile.
    for (std::size_t at = header.find("class IShared:"); at != std::string::npos; at = header.find("class IShared:", at + 1))
        ++written;
    EXPECT_EQ(written, 1u) << header;
}

TEST_F(ComponentImportTest, WrapperHeaderAndSource)
{
    TypeLibBuilder b;
    Import({Write("Widgets.ocx", SampleLibrary(b))});
    ASSERT_EQ(Generate(), 1) << log.str();
    // The whole file is compared, which works only because Banner and the generator use the same
    // pinned time. Banner opens the include guard and the last line closes it. The constructors
    // are written inline, the methods as declarations only, with the model's "BSTR text;long
    // width;" now joined by a comma.
    EXPECT_EQ(Read("CodeGen/Widgets.h"),
              Banner("Widgets.h") +
                  "class _DWidget: public COleDispatchDriver\n{\n\n\t//Constructor & Destructor:\npublic:"
                  "\n\t_DWidget() {}"
                  "\n\t_DWidget(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}"
                  "\n\t_DWidget(_DWidget& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}"
                  "\n\n\t//Methods:\nprotected:"
                  "\n\tvoid Refresh();\n\tCString Format(BSTR text, long width);\n\tCString GetCaption();"
                  "\n\tvoid SetCaption(BSTR newValue);\n\tvoid Reset();\n\tLPDISPATCH GetParent();"
                  "\n\tBOOL GetEnabled();\n\tvoid SetEnabled(BOOL propVal);"
                  "\n};\t//class _DWidget\n\n" +
                  "\n#endif\n");
    const std::string source = Read("CodeGen/Widgets.cpp");
    // The bodies hold "\r\n" in the model, so this shows that the carriage returns are dropped on
    // the way to the file.
    EXPECT_EQ(source.find('\r'), std::string::npos);
    const std::string head = "#include \"stdafx.h\"\n#include \"Widgets.h\"\n#ifdef _DEBUG\n#define new DEBUG_NEW\n"
                             "#undef THIS_FILE\nstatic char THIS_FILE[] = __FILE__;\n#endif\n//Methods:\n";
    // Only the opening is compared exactly; of the bodies, one call is looked for below.
    EXPECT_EQ(source.substr(0, head.size()), head);
    EXPECT_NE(source.find("InvokeHelper(0x11, DISPATCH_METHOD, VT_BSTR, (void*)&result, parms, text, width);\n"),
              std::string::npos)
        << source;
    // The log, unlike the source, ends its lines in "\r\n", and the header comes before the
    // source.
    EXPECT_NE(log.str().find("Generating header for class _DWidget\r\nGenerating source for class _DWidget\r\n"),
              std::string::npos);
}

TEST_F(ComponentImportTest, AnEmptyLibraryGivesBannerAndFooterOnly)
{
    TypeLibBuilder b;
    // A library without a single type is still a readable one, so the import succeeds and leaves a
    // component class behind.
    Import({Write("Empty.ocx", b.Build({}))});
    ASSERT_EQ(ComClasses().size(), 1u);
    EXPECT_EQ(Describe(ComClasses()[0]->GetComponent()->GetProject()), "Empty\n MainModule\n  DISPATCH\n");
    ASSERT_EQ(Generate(), 1) << log.str();
    // Banner opens the guard, so the closing line is needed even with no class between them.
    EXPECT_EQ(Read("CodeGen/Empty.h"), Banner("Empty.h") + "\n#endif\n");
    // Unlike the source of the sample, this one has no "//Methods:" line after the debug block.
    EXPECT_EQ(Read("CodeGen/Empty.cpp"), "#include \"stdafx.h\"\n#include \"Empty.h\"\n#ifdef _DEBUG\n#define new "
                                         "DEBUG_NEW\n#undef THIS_FILE\nstatic char THIS_FILE[] = __FILE__;\n#endif\n");
}

TEST_F(ComponentImportTest, AComponentThatDoesNotLoadImportsNothingAndSaysSo)
{
    // Taken before the import, so that a half-made entity left behind would show as a difference
    // at the end.
    const int idsBefore = int(Project()->GetIdList().GetSize());
    // Four bytes: the file starts with the mark of an executable but is far too short to hold a
    // type library.
    const std::string path = Write("Broken.ocx", TypeLibBytes{'M', 'Z', 0, 0});
    Import({path});
    // Exactly one message is expected, and it names the file by its full path.
    EXPECT_EQ(windows.messages, std::vector<std::string>{"The type library of the file: " + path + " could not be read"});
    EXPECT_TRUE(ComClasses().empty());
    EXPECT_EQ(Project()->GetProjectLibs().GetSize(), 0);
    EXPECT_EQ(int(Project()->GetIdList().GetSize()), idsBefore);
}

TEST_F(ComponentImportTest, AProjectAndAComponentImportTogether)
{
    TypeLibBuilder b;
    const std::string component = Write("Widgets.ocx", SampleLibrary(b));
    // A project file written by the kernel itself.
    const std::string projectPath = folder + "/Side.prj";
    {
        // The inner block ends the life of the archive and the file before the import starts, so
        // Side.prj is written out and closed when it is read.
        CFile file(projectPath.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        kernel->StoreProject(ar);
        ar.WriteCount(0);
        ar.Close();
    }
    Import({projectPath, component});
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 2);
    // The file was stored from the open project, so its library bears that project's name. The two
    // libraries keep the order in which the files were given.
    EXPECT_EQ(Project()->GetProjectLibs()[0]->GetName(), Project()->GetName());
    EXPECT_EQ(Project()->GetProjectLibs()[1]->GetName(), CString("Widgets"));
}

TEST(ReturnTypes, LinesPartsAndCase)
{
    // These tests do without the fixture, so the folder is made here and removed at the end.
    char pattern[] = "/tmp/qlm_returntypes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/table.txt";
    // 254 characters, then a second part that is a line of its own.
    const std::string longValue = std::string(246, 'x') + "VT_TAIL tail";
    // Each line covers one rule: a CR LF end, two spaces between the parts, an empty line, a line
    // without a space, an overlong line and trailing blanks. "VT_LONG " has 8 characters and the
    // x's 246, which makes 254; the remaining "VT_TAIL tail" is then read as an entry of its own.
    std::ofstream(path, std::ios::binary) << "VT_I4 long\r\n"
                                           << "VT_SPACED  spaced\n"
                                           << "\n"
                                           << "nospace\n"
                                           << "VT_LONG " << longValue << "\n"
                                           << "VT_BOOL BOOL   \n";
    CReturnTypes table(path.c_str());
    struct Row
    {
        const char* name;
        const char* key;
    };
    // Lookup goes from the type name to the key, without regard to case. The first space ends the
    // key, so "VT_SPACED  spaced" stores the name " spaced" and "spaced" alone is not found.
    // "bool" matches because the blanks after BOOL were dropped. A name that is not in the table
    // gives VT_EMPTY.
    const Row rows[] = {
        {"LONG", "VT_I4"},           {"long", "VT_I4"},
        {"spaced", "VT_EMPTY"},      {" spaced", "VT_SPACED"},
        {"bool", "VT_BOOL"},         {"nospace", "VT_EMPTY"},
        {"missing", "VT_EMPTY"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(table.Lookup(r.name), CString(r.key)) << r.name;
    // The name ends after the 246 x's, which shows where the long line was cut.
    EXPECT_EQ(table.Lookup(std::string(246, 'x').c_str()), CString("VT_LONG"));
    EXPECT_EQ(table.Lookup("tail"), CString("VT_TAIL"));
    // VT_I4, VT_SPACED, VT_LONG, VT_TAIL and VT_BOOL; the empty line and "nospace" add nothing.
    EXPECT_EQ(table.GetCount(), 5);
    // Always reached once the table is built, since a failed EXPECT does not leave the test.
    std::filesystem::remove_all(pattern);
}

TEST(ReturnTypes, AMissingTableSaysSoAndAnswersEmpty)
{
    FakeWindows windows;
    // Registered before the tables are made, because the constructor is what reports a file it
    // cannot open.
    SetCodeGenWindows(&windows);
    CReturnTypes table("/nonexistent/ReturnTypes.txt");
    CReturnTypes relative("ReturnTypes.txt");
    // Cleared while windows is still alive, so that no pointer to a dead local stays registered.
    SetCodeGenWindows(nullptr);
    // One message per table, each with the path exactly as it was given, absolute or relative.
    EXPECT_EQ(windows.messages, (std::vector<std::string>{"The file: /nonexistent/ReturnTypes.txt could not be opened",
                                                         "The file: ReturnTypes.txt could not be opened"}));
    // The table stays usable after the failure: it is merely empty, so a name finds no entry.
    EXPECT_EQ(table.Lookup("long"), CString("VT_EMPTY"));
}

} // namespace
