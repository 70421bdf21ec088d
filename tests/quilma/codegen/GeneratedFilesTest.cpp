// Whole generated files, byte for byte, from a project made through the facade.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/QLMSubdomainType.h"

#include <algorithm>

namespace
{
// Generates C++ from small projects and checks the files written, the paths and offsets the model
// keeps, the log and the output window's report. The tests start from the fixture's module Shapes
// with its class Point, change the model, call Generate and read the results. Generate gives 1 on
// success, even with warnings, and 0 when an element is refused or a file cannot be written or
// removed. Several tests generate more than once, because the record of files written, with their
// checksums, decides what a later run may remove. Hooks in CodeFileWriter and GeneratedFiles stand
// in for disk failures.
const std::string kPointSection = "class Point\n{\n\n\t//Constructor & Destructor:\npublic:\n\tPoint();\n"
                                  "\tvirtual ~Point();\n\n};\t//class Point\n\n\n";
// What follows the banner in the main module's header, up to the includes of its contained
// modules. The first "used modules" block is the fixed ocl one; the second lists the module's own
// uses and is empty here.
const std::string kRootHeader =
    "\n// used modules\n#ifndef __VEXALOR__\n#include <ocl>\nusing namespace ocl;\nusing namespace std;\n#endif\n"
    "\n// used modules\n\n// contained modules\n";
} // namespace

TEST_F(CodeGenTest, FinalBuildOfAClassWithoutMembers)
{
    // Asserted, because the reads below say nothing about a run that failed.
    ASSERT_EQ(Generate(), 1);
    // Contained modules are included by their path from the including header's folder, so the main
    // header needs "Shapes/Shapes.h".
    EXPECT_EQ(Read("CodeGen/MainModule.h"),
              Banner("MainModule.h") + kRootHeader + "#include \"Shapes/Shapes.h\"\n" + "\n#endif\n");
    EXPECT_EQ(Read("CodeGen/Shapes/Shapes.h"), BasicHeaderHead("Shapes") +
                                                   "\n// defined types for this module\nclass Point;\n\n//Classes" +
                                                   SectionBanner("Point") + kPointSection + "\n#endif\n");
    // The source lies beside its module's header and includes it without a folder.
    EXPECT_EQ(Read("CodeGen/Shapes/Point.cpp"),
              Banner("Point.cpp") + "#include \"Shapes.h\"\n// Constructor & Destructor:\n" +
                  "Point::Point()\n{\n\n\t// body:\n}\n\n" + "Point::~Point()\n{\n\n\t// body:\n}\n\n" +
                  "\n\n//Relations\n" + "\n");
    QLMClass* point = Class(pointId);
    // Classes are declared in their module's header, so the class reports that file as its header
    // and only the source is its own.
    EXPECT_EQ(point->GetHeaderFileName().str(), "CodeGen/Shapes/Shapes.h");
    EXPECT_EQ(point->GetSourceFileName().str(), "CodeGen/Shapes/Point.cpp");
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    // The offset counts from the start of the file; 11 is the length of "class Point".
    EXPECT_EQ(header.substr(std::size_t(point->GetHeaderOffset()), 11), "class Point");
    EXPECT_EQ(Shapes()->GetHeaderPath().str(), "CodeGen/Shapes/Shapes.h");
    // The log announces a module before its classes, and a class's header before its source. Its
    // lines end in CRLF, unlike those of the generated files.
    EXPECT_EQ(log.str(), "Generating code for project P\r\nGenerating header for module MainModule\r\n"
                         "Generating header for module Shapes\r\nGenerating header for class Point\r\n"
                         "Generating source for class Point\r\n");
    // The application gets paths relative to the project folder, headers and sources in separate
    // lists.
    EXPECT_EQ(application.headerFiles,
              (std::vector<std::string>{"CodeGen/MainModule.h", "CodeGen/Shapes/Shapes.h"}));
    EXPECT_EQ(application.sourceFiles, (std::vector<std::string>{"CodeGen/Shapes/Point.cpp"}));
    EXPECT_FALSE(Exists("CodeGen/BasicTypes")) << "BasicTypes gets no header";
}

TEST_F(CodeGenTest, TestBuildOfAClassWithoutMembers)
{
    // Together these two settings add to the final build's output the OCL members, the comparison
    // operators, the comments above the implementations, the stdafx.h include and the debug block.
    kernel->SetBuildKind(0);
    kernel->SetMfcProject(1);
    ASSERT_EQ(Generate(), 1);
    const std::string oclDeclarations =
        "\nprivate:\n\tstatic Set< Point* > instances;\n\npublic:\n\t//OclAny interface"
        "\n\tvirtual Boolean oclIsKindOf( String sTypeName);\n\tvirtual Boolean oclIsTypeOf( String sTypeName);"
        "\n\t//OclType interface\n\tstatic Set< Point* > oclType_allInstances();\n\tstatic String oclType_name();"
        "\n\tstatic Set<String> oclType_attributes();\n\tstatic Set<String> oclType_operations();"
        "\n\tstatic Set<String> oclType_associationsEnds();\n\tstatic Set<String> oclType_supertypes();"
        "\n\tstatic Set<String> oclType_allSupertypes();";
    const std::string operators =
        "\npublic:\n\tbool operator<( const Point& _another) const\n"
        "\t{\n\t\treturn ( memcmp( (void*) this, (void*) &_another, sizeof( Point)) <0);\n\t}\n"
        "\n\tbool operator==( const Point& _another) const\n"
        "\t{\n\t\treturn ( memcmp( (void*) this, (void*) &_another, sizeof( Point)) ==0);\n\t}\n\n";
    EXPECT_EQ(Read("CodeGen/Shapes/Shapes.h"),
              BasicHeaderHead("Shapes") + "\n// defined types for this module\nclass Point;\n\n//Classes" +
                  SectionBanner("Point") +
                  "class Point\n{\n\n\t//Constructor & Destructor:\npublic:\n\tPoint();\n\tvirtual ~Point();\n" +
                  oclDeclarations + operators + "\n};\t//class Point\n\n\n" + "\n#endif\n");
    // These four functions differ in name only, because Point has no attributes, operations,
    // association ends or supertypes to add to the result. oclType_allSupertypes is spelled out
    // below, since it starts from the direct supertypes.
    auto setFunction = [](const char* name) {
        return std::string("\n\nSet< String> Point::") + name +
               "()\n{\n\tSet< String> setResult;\n\n\n\treturn setResult;\n}";
    };
    // The "direct parents" and "all their supertypes" comments are written even for a class
    // without a base; just the lines that would follow them are missing.
    const std::string oclImplementation =
        "\n\n//OclAny implementation\nSet< Point*> Point::instances;"
        "\n\nBoolean Point::oclIsKindOf( String sTypeName)\n{\n\t//Check this class"
        "\n\tif ( sTypeName == \"Point\")\n\t\treturn TRUE;\n\n\t//Check direct parents\n\n\treturn FALSE;\n}"
        "\n\nBoolean Point::oclIsTypeOf( String sTypeName)\n{\n\t return sTypeName == \"Point\";\n}"
        "\n\n//OclType implementation\n\nSet< Point* > Point::oclType_allInstances()\n{\n\treturn instances;\n}"
        "\n\nString Point::oclType_name()\n{\n\treturn \"Point\";\n}" +
        setFunction("oclType_attributes") + setFunction("oclType_operations") +
        setFunction("oclType_associationsEnds") + setFunction("oclType_supertypes") +
        "\n\nSet< String> Point::oclType_allSupertypes()\n{\n\tSet< String> setResult;\n"
        "\n\t//The direct supertypes of this class ...\n\tsetResult = Point::oclType_supertypes();"
        "\n\t//... and all their supertypes\n\n\treturn setResult;\n}";
    // The constructor adds the object to instances and the destructor takes it out, which is what
    // oclType_allInstances relies on. The word before "operation" is empty for the constructor and
    // "~" for the destructor, hence the two spaces in the first comment.
    EXPECT_EQ(Read("CodeGen/Shapes/Point.cpp"),
              Banner("Point.cpp") + "\n#include <stdafx.h>\n#include \"Shapes.h\"\n" +
                  "\n#ifdef _DEBUG_NOPE\n#define new DEBUG_NEW\n#undef THIS_FILE\nstatic char THIS_FILE[] = "
                  "__FILE__;\n#endif\n\n" +
                  "// Constructor & Destructor:\n" +
                  "/* \nImplementation of  operation\n*/\nPoint::Point()\n{\n"
                  "\n\t//OclType implementation\n\tinstances.add( this);\n\n\t// body:\n}\n\n" +
                  "/* \nImplementation of ~ operation\n*/\nPoint::~Point()\n{\n"
                  "\n\t//OclType implementation\n\tremove_value( instances, this);\n\n\t// body:\n}\n\n" +
                  oclImplementation + "\n\n//Relations\n" + "\n");
}

TEST_F(CodeGenTest, AttributesGroupedByAccessTypesAndSkippedClasses)
{
    const QLMKERNELID cls = kernel->AddClass(shapesId, 0, "Shape");
    // Added out of order to show the grouping: access 0 is public, 1 protected and 2 private. The
    // members come out by group, and within a group in the order they were added: a and d, then b,
    // then c.
    const char* const names[] = {"c", "a", "b", "d"};
    const int accesses[] = {2, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        Get<QLMAttribute>(kernel->AddAttribute(names[i], intType, cls))->SetAccess(accesses[i]);
    // No access is set for this one, and it lands in the public group after a and d.
    Get<QLMAttribute>(kernel->AddAttributeTyped("s", "String", cls))->SetStatic(TRUE);
    // Set is also the name of the OCL collection that generated code uses. The class is still
    // declared ahead with the others, but gets neither a definition nor a source file.
    kernel->AddClass(shapesId, 0, "Set");
    auto* color = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(shapesId));
    color->SetName("Color");
    color->GetLabels().Add("Red");
    color->GetLabels().Add("Green");
    // An enumeration without labels still becomes a typedef, with nothing between its braces.
    auto* empty = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(shapesId));
    empty->SetName("Empty");
    empty->SetDescription("no */ labels");
    // No base type is given, and the typedef falls back to int.
    auto* range = Get<QLMSubdomainType>(kernel->AddSubdomainType(shapesId));
    range->SetName("Percent");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    EXPECT_NE(header.find("\n// standard types\ntypedef enum { Red, Green } Color;\n"
                          "/*\nno * / labels\n \n*/\ntypedef enum {  } Empty;\ntypedef int Percent;\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("class Point;\nclass Shape;\nclass Set;\n"), std::string::npos);
    EXPECT_NE(header.find("class Shape\n{\n\n\t// Attributes:\npublic:\n\tint a;\n\tint d;\n\tstatic String s;"
                          "\nprotected:\n\tint b;\nprivate:\n\tint c;\n\n\t//Constructor & Destructor:"),
              std::string::npos)
        << header;
    EXPECT_EQ(header.find("//Class - Set"), std::string::npos);
    EXPECT_FALSE(Exists("CodeGen/Shapes/Set.cpp"));
}

TEST_F(CodeGenTest, TwoGenerationsAreIdenticalAndBodiesSurvive)
{
    const QLMKERNELID cls = kernel->AddClass(shapesId, 0, "Counter");
    kernel->AddAttribute("count", intType, cls);
    const QLMKERNELID next = kernel->AddMethod("next", intType, cls);
    // The expression has no line end; the generator adds one, as the check of the source's text
    // shows.
    Method(next)->GetBody()->SetExpression("\treturn ++count;");
    kernel->SetBuildKind(0);
    ASSERT_EQ(Generate(), 1);
    // Keeps the generated files with their contents, so one comparison covers changed, added and
    // lost files.
    const auto first = Snapshot();
    // Taken after the first run but applied to the source after the third. That works because the
    // runs in between must leave the files unchanged.
    const int start = Method(next)->GetBodyStart();
    const int end = Method(next)->GetBodyEnd();
    // More than one repeat, so that a difference that builds up from run to run, such as a blank
    // line gained each time, is noticed.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(Generate(), 1);
        EXPECT_EQ(Snapshot(), first);
    }
    const std::string source = Read("CodeGen/Shapes/Counter.cpp");
    // The end offset lies just past the body's line end: here the range is 17 characters, a tab,
    // "return ++count;" and the newline.
    EXPECT_EQ(source.substr(std::size_t(start), std::size_t(end - start)), "\treturn ++count;\n");
    EXPECT_EQ(Method(next)->GetBodyFile().str(), "CodeGen/Shapes/Counter.cpp");
    EXPECT_EQ(Method(next)->GetBodyTextState(), 1);
}

TEST_F(CodeGenTest, AnUnwritableHeaderIsReportedAndKeepsItsBytes)
{
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    ASSERT_EQ(Generate(), 1);
    const std::string old = Read("CodeGen/Shapes/Shapes.h");
    // Changes what the header should hold, so that a write that went through would show in the
    // comparison with the old bytes.
    kernel->AddAttribute("x", intType, pointId);
    // Returning true makes the write of that path fail. The text "Shapes.h" does not match the
    // folder name in CodeGen/Shapes/Point.cpp, so that file is still written.
    CodeFileWriter::SetFailureHook([](const std::string& path) { return path.find("Shapes.h") != std::string::npos; });
    // Drops the first run's lines, leaving only the failing run to compare.
    windows.report.clear();
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(windows.messages, (std::vector<std::string>{"The file: Shapes.h could not be opened"}));
    // The output window says which file and why, and lists the others.
    EXPECT_EQ(windows.report,
              (std::vector<std::string>{"Written: CodeGen/Shapes/Point.cpp",
                                        "error: Not written: CodeGen/Shapes/Shapes.h (No space left on device)",
                                        "Written: CodeGen/MainModule.h",
                                        "warning: Not written: CodeGen/include (the support headers <ocl> and "
                                        "codegen.h: the program's data folder is unknown)"}));
    // A failed write must not cut short or empty the file that was there.
    EXPECT_EQ(Read("CodeGen/Shapes/Shapes.h"), old);
    EXPECT_NE(Read("CodeGen/Shapes/Point.cpp").find("Point::~Point()"), std::string::npos)
        << "generation goes on";
    // A temporary named after the header with something added, such as "Shapes.h.x", would contain
    // ".h.".
    for (auto& [path, bytes] : Snapshot())
        EXPECT_EQ(path.find(".h."), std::string::npos) << "no temporary left: " << path;
}

TEST_F(CodeGenTest, NamesThatAreNoIdentifiersNameNoFile)
{
    // As a crafted archive could hold them: set without the naming checks.
    Class(kernel->AddClass(shapesId, 0, "Bad"))->SetName("../x");
    const QLMKERNELID other = kernel->AddTopModule(0);
    Get<QLMModule>(other)->SetName("../../etc");
    // The names come back from the stored project as a crafted file would hold them.
    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    // Loading does not correct the names, so the generator itself has to refuse them. After the
    // load, entities are looked up again by their ids, not through earlier pointers.
    EXPECT_EQ(Get<QLMModule>(other)->GetName().str(), "../../etc");
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    EXPECT_EQ(Generate(), 0);
    // Each element left out is listed with why.
    for (const char* line : {"error: Class \"../x\" is not generated: its name is no C++ identifier",
                             "error: Module \"../../etc\" is not generated: its name is no C++ identifier"})
        EXPECT_NE(std::find(windows.report.begin(), windows.report.end(), line), windows.report.end()) << line;
    // The refusals go to the log as well as to the output window, without the "error: " prefix
    // being required here.
    EXPECT_NE(log.Find("Class \"../x\" is not generated"), -1) << log.str();
    EXPECT_NE(log.Find("Module \"../../etc\" is not generated"), -1) << log.str();
    // A name used as a path would show up here as a step up or as a file outside CodeGen.
    for (auto& [path, bytes] : Snapshot())
    {
        EXPECT_EQ(path.rfind("CodeGen/", 0), 0u) << path;
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "x.cpp"));
    // A refused element must leave no declaration or include behind either, or the files that are
    // written would refer to something that does not exist.
    EXPECT_EQ(Read("CodeGen/Shapes/Shapes.h").find("../x"), std::string::npos);
    EXPECT_EQ(Read("CodeGen/MainModule.h").find("etc"), std::string::npos);
}

TEST_F(CodeGenTest, DescriptionsCannotCloseTheirComment)
{
    Class(pointId)->SetDescription("a */ b");
    Shapes()->SetDescription("m */ n");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    EXPECT_NE(header.find("/*m * / n\n\n*/\n// used modules\n"), std::string::npos) << header;
    EXPECT_NE(header.find("//Class - Point\n/* a * / b\n */\nclass Point"), std::string::npos) << header;
}

TEST_F(CodeGenTest, OpenDocumentsAreSavedClosedAndReread)
{
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    const std::string point = folder + "/CodeGen/Shapes/Point.cpp";
    windows.Add(point, "Point.cpp");
    // This window shows a file outside the project, and its title sets it apart: it is saved like
    // the others, then closed and not opened again.
    windows.Add("/elsewhere/Reverse.cpp", "Reverse Engineered");
    windows.Add(folder + "/CodeGen/Shapes/Shapes.h", "Shapes.h");
    ASSERT_EQ(Generate(), 1);
    // The saves come before any file is written, so edits held in a window reach the disk before
    // the generator does. Point.cpp is re-read before Shapes.h because the source is finished
    // before its module's header.
    EXPECT_EQ(windows.calls,
              (std::vector<std::string>{
                  "save Point.cpp " + point, "save Reverse Engineered /elsewhere/Reverse.cpp",
                  "close Reverse Engineered", "save Shapes.h " + folder + "/CodeGen/Shapes/Shapes.h",
                  // each file written re-reads its window ...
                  "reopen Point.cpp " + point, "reopen Shapes.h " + folder + "/CodeGen/Shapes/Shapes.h",
                  // ... and every window is re-read at the end
                  "reopen Point.cpp " + point, "reopen Shapes.h " + folder + "/CodeGen/Shapes/Shapes.h"}));
}

TEST_F(CodeGenTest, UsedModulesAndNestedModules)
{
    // Modules added with 1 are the ones given submodules in these tests, so Group can hold Inner.
    const QLMKERNELID groupId = kernel->AddTopModule(1);
    Get<QLMModule>(groupId)->Rename("Group");
    const QLMKERNELID innerId = kernel->AddSubModule(groupId, 0);
    Get<QLMModule>(innerId)->Rename("Inner");
    // The relation is made by hand, not through the kernel, with Inner as the user and Shapes as
    // the module used.
    auto* use = new QLMRelation("Use_Inner_Shapes", "", Get<QLMModule>(innerId));
    use->SetSource(Get<QLMModule>(innerId));
    use->SetTarget(Shapes());
    Get<QLMModule>(innerId)->AddRelation(use);
    // A relation that is no module use is not an include.
    Shapes()->SetDescription("");
    ASSERT_EQ(Generate(), 1);
    // The main header includes its modules in the order they were added, Shapes before Group.
    EXPECT_NE(Read("CodeGen/MainModule.h").find("#include \"Shapes/Shapes.h\"\n#include \"Group/Group.h\"\n"),
              std::string::npos);
    // The path starts from Group's folder, so it is "Inner/Inner.h" and not "Group/Inner/Inner.h".
    EXPECT_NE(Read("CodeGen/Group/Group.h").find("\n// contained modules\n#include \"Inner/Inner.h\"\n"),
              std::string::npos);
    EXPECT_TRUE(Exists("CodeGen/Group/Inner/Inner.h"));
    // Taken out of the module before it is deleted, so that the module does not keep a dangling
    // pointer.
    Get<QLMModule>(innerId)->RemoveRelation(use);
    delete use;
}

TEST_F(CodeGenTest, TheLibrariesModuleWritesOneHeaderPerLibrary)
{
    const QLMKERNELID librariesId = kernel->AddTopModule(1);
    Get<QLMModule>(librariesId)->Rename("Libraries");
    // The libraries module is recognized by this name, so it must equal the name given to the
    // module above.
    Project()->SetLibrariesModuleName("Libraries");
    const QLMKERNELID predefinedId = kernel->AddSubModule(librariesId, 0);
    // This submodule is expected to leave no trace: no header of its own and no include in
    // Libraries.h.
    Get<QLMModule>(predefinedId)->SetName("UMLPredefinedTypes");
    const QLMKERNELID mfcId = kernel->AddSubModule(librariesId, 0);
    Get<QLMModule>(mfcId)->Rename("MFC");
    // Given as a bare name; the generator adds the angle brackets and the heading above it.
    Get<QLMModule>(mfcId)->GetSystemIncludes().Add("afxwin.h");
    ASSERT_EQ(Generate(), 1);
    // Library headers lie side by side in the Libraries folder, so the include is "MFC.h". An
    // ordinary nested module would have a folder of its own.
    EXPECT_EQ(Read("CodeGen/Libraries/Libraries.h"), Banner("Libraries.h") + "#include \"MFC.h\"\n" + "\n#endif\n");
    EXPECT_EQ(Read("CodeGen/Libraries/MFC.h"),
              Banner("MFC.h") + "\n//User requested files\n#include <afxwin.h>\n" + "\n#endif\n");
    EXPECT_FALSE(Exists("CodeGen/Libraries/UMLPredefinedTypes.h"));
    EXPECT_EQ(Get<QLMModule>(mfcId)->GetHeaderPath().str(), "CodeGen/Libraries/MFC.h");
    EXPECT_NE(Read("CodeGen/MainModule.h").find("#include \"Libraries/Libraries.h\"\n"), std::string::npos);
}

TEST_F(CodeGenTest, WhatIsNoLongerGeneratedGoesUnlessItWasChangedSinceItWasWritten)
{
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    const QLMKERNELID counter = kernel->AddClass(shapesId, 0, "Counter");
    const QLMKERNELID gauge = kernel->AddClass(shapesId, 0, "Gauge");
    // This run writes both sources and records them with the checksums that the next run compares.
    ASSERT_EQ(Generate(), 1);
    ASSERT_TRUE(Exists("CodeGen/Shapes/Counter.cpp"));
    // Record lines naming a file outside the folder, with that file's own
    // checksum: by a step up, and through a link to the outside's folder.
    const std::string outside = std::filesystem::path(folder).parent_path().string() + "/" +
                                std::filesystem::path(folder).filename().string() + "_outside.cpp";
    // Through this link a path that begins with CodeGen/ still leads out of the project folder,
    // which a check of the path's text alone would not notice.
    std::filesystem::create_directory_symlink(std::filesystem::path(outside).parent_path(), folder + "/CodeGen/up");
    {
        // The streams are temporaries and close at the end of their statements, so the file and
        // the record are on disk before Generate reads them.
        std::ofstream(outside, std::ios::binary) << "int kept;\n";
        const std::string name = std::filesystem::path(outside).filename().string();
        // A record line is a checksum, a space and a path from the project folder. The checksums
        // given match the outside file, so only its location can keep it from being removed.
        std::ofstream(folder + "/" + GeneratedFiles::kRecordName, std::ios::app | std::ios::binary)
            << GeneratedFiles::Checksum("int kept;\n") << " ../" << name << "\n"
            << GeneratedFiles::Checksum("int kept;\n") << " CodeGen/up/" << name << "\n";
    }

    // Counter renamed as it was; Gauge renamed after its old file was edited.
    ASSERT_TRUE(Class(counter)->Rename("Tally"));
    ASSERT_TRUE(Class(gauge)->Rename("Meter"));
    // One more line is enough to make the file differ from its recorded checksum.
    std::ofstream(folder + "/CodeGen/Shapes/Gauge.cpp", std::ios::app | std::ios::binary) << "// mine\n";
    windows.report.clear();
    ASSERT_EQ(Generate(), 1);
    // Counter.cpp still has the bytes that were recorded, so it goes; Gauge.cpp does not, so it
    // stays. The outside file stays although its checksum matches.
    EXPECT_FALSE(Exists("CodeGen/Shapes/Counter.cpp"));
    EXPECT_TRUE(Exists("CodeGen/Shapes/Tally.cpp"));
    EXPECT_TRUE(Exists("CodeGen/Shapes/Gauge.cpp"));
    EXPECT_TRUE(std::filesystem::exists(outside));
    // The file lies beside the project folder, not in it, so it is removed by hand. Removing the
    // link leaves the folder it points to alone.
    std::filesystem::remove(outside);
    std::filesystem::remove(folder + "/CodeGen/up");
    for (const char* line : {"Removed: CodeGen/Shapes/Counter.cpp (no longer generated)",
                             "warning: Kept: CodeGen/Shapes/Gauge.cpp (no longer generated, but changed since it "
                             "was written)"})
        EXPECT_NE(std::find(windows.report.begin(), windows.report.end(), line), windows.report.end()) << line;

    // The kept file is the user's: the next generation leaves it unnamed. A
    // renamed module takes its folder along.
    ASSERT_TRUE(Shapes()->Rename("Forms"));
    windows.report.clear();
    ASSERT_EQ(Generate(), 1);
    // The module's new name moves its output to CodeGen/Forms, so the recorded files in the old
    // folder are no longer generated and are removed.
    EXPECT_FALSE(Exists("CodeGen/Shapes/Shapes.h"));
    EXPECT_FALSE(Exists("CodeGen/Shapes/Tally.cpp"));
    EXPECT_TRUE(Exists("CodeGen/Shapes/Gauge.cpp"));
    EXPECT_TRUE(Exists("CodeGen/Forms/Tally.cpp"));
    for (const std::string& line : windows.report)
        EXPECT_EQ(line.find("Gauge.cpp"), std::string::npos) << line;
    // The old module's folder holds the user's file only.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/CodeGen/Shapes"))
        left.push_back(entry.path().filename().string());
    // A leftover header, source or temporary would appear here as a further name.
    EXPECT_EQ(left, std::vector<std::string>{"Gauge.cpp"});
    EXPECT_EQ(Read("CodeGen/MainModule.h").find("Shapes"), std::string::npos);
}

TEST_F(CodeGenTest, AFileThatCouldNotBeWrittenStaysRecorded)
{
    ASSERT_EQ(Generate(), 1);
    // Makes the model differ from the files on disk before the run that fails.
    kernel->AddAttribute("x", intType, pointId);
    // Lets the other files through and stops Point.cpp alone, so its old bytes stay on disk.
    CodeFileWriter::SetFailureHook([](const std::string& path) { return path.find("Point.cpp") != std::string::npos; });
    EXPECT_EQ(Generate(), 0);
    // Lifted before the next run, which has to write the renamed class's files.
    CodeFileWriter::SetFailureHook(nullptr);
    // Unwritten, it is still what the generator wrote: renamed, it goes.
    ASSERT_TRUE(Class(pointId)->Rename("Spot"));
    ASSERT_EQ(Generate(), 1);
    // The file still matches the checksum of the first run. Had the failed run dropped it from the
    // record, nothing would tell the generator that it may remove it.
    EXPECT_FALSE(Exists("CodeGen/Shapes/Point.cpp"));
}

TEST_F(CodeGenTest, AFileWhoseRemovalFailsIsReportedWithWhyAndTriedAgain)
{
    // The error the removal is made to fail with, and the reason expected in the report.
    struct Case
    {
        std::errc error;
        const char* why;
    };
    const Case cases[] = {
        {std::errc::permission_denied, "Permission denied"},
        {std::errc::read_only_file_system, "Read-only file system"},
        {std::errc::device_or_resource_busy, "Device or resource busy"},
    };
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    const char* names[] = {"Counter", "Tally"};
    const QLMKERNELID counter = kernel->AddClass(shapesId, 0, names[0]);
    ASSERT_EQ(Generate(), 1);
    // Index of the name the class gets next; 1 - next is the one it has now. The rounds therefore
    // go from Counter to Tally, back to Counter, and to Tally again.
    int next = 1;
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.why);
        // The file of the present name: in the first round next is 1, so this is names[0],
        // Counter.cpp.
        const std::string old = std::string("CodeGen/Shapes/") + names[1 - next] + ".cpp";
        ASSERT_TRUE(Exists(old));
        ASSERT_TRUE(Class(counter)->Rename(names[next]));
        // The hook returns true to stand in for the removal with the error it has set, and false
        // to let the real one happen. It refers to this round's row, so it must be taken off
        // before the round ends.
        GeneratedFiles::SetRemovalHook(
            [&row](const std::string& path, std::error_code& error)
            {
                // Only removals in the module's folder fail; those elsewhere go ahead as usual.
                if (path.find("/CodeGen/Shapes/") == std::string::npos)
                    return false;
                error = std::make_error_code(row.error);
                return true;
            });
        windows.report.clear();
        // Left behind, the old file would not compile with the rest: the generation failed.
        EXPECT_EQ(Generate(), 0);
        // The failed removal has to leave the file where it was, or there would be nothing to try
        // again.
        EXPECT_TRUE(Exists(old));
        const std::string line = "error: Not removed: " + old + " (no longer generated; " + row.why + ")";
        EXPECT_NE(std::find(windows.report.begin(), windows.report.end(), line), windows.report.end())
            << line << "\n" << ::testing::PrintToString(windows.report);
        // The leading space and the line end tie the match to a whole path in the record, after
        // its checksum.
        EXPECT_NE(Read(GeneratedFiles::kRecordName).find(" " + old + "\n"), std::string::npos);

        // Still recorded: the next generation removes it.
        GeneratedFiles::SetRemovalHook(nullptr);
        windows.report.clear();
        // The model has not changed since the failed run; success now comes from the removal
        // alone.
        EXPECT_EQ(Generate(), 1);
        EXPECT_FALSE(Exists(old));
        EXPECT_NE(std::find(windows.report.begin(), windows.report.end(),
                            "Removed: " + old + " (no longer generated)"),
                  windows.report.end())
            << ::testing::PrintToString(windows.report);
        // Once removed, the file also leaves the record, so a later run does not look for it.
        EXPECT_EQ(Read(GeneratedFiles::kRecordName).find(old), std::string::npos);
        // Swaps the names for the next round, whose old file is the one just generated.
        next = 1 - next;
    }
}
