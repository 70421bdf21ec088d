// The Petal conversion: Petal texts written by hand after the grammar, read
// from a file and converted into the open project through the facade.

#include "ImportTestSupport.h"

#include "quilma/import/ImportExport.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "tests/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// ---- Petal texts
std::string Quote(const std::string& text)
{
    // Nothing is escaped, so a text that itself holds a quotation mark would end early in the
    // file. The texts passed in must be free of them.
    return "\"" + text + "\"";
}

// The result is a complete attribute line that ends in a newline, so several can be joined with +
// to form an object's body. The list's kind word is the same for every attribute, be it roles,
// operations or parameters, and the tests still expect the items to be converted.
std::string List(const std::string& attribute, const std::vector<std::string>& items)
{
    std::string out = "  " + attribute + " (list unit_reference_list\n";
    for (const std::string& item : items)
        out += item + "\n";
    return out + "  )\n";
}

// An object form: the kind, the head values on its line, then its attribute lines.
std::string Object(const std::string& kind, const std::string& head, const std::string& body = "")
{
    // The head goes in as it stands, so the caller quotes it, and an empty head makes an object
    // without a name. The body's lines must bring their own newlines. None follows the closing
    // parenthesis, because List or the caller adds it.
    return "(object " + kind + (head.empty() ? "" : " " + head) + "\n" + body + ")";
}

std::string Category(const std::string& name, const std::vector<std::string>& models,
                     const std::string& more = "")
{
    // A category without models gets no logical_models attribute at all, not an empty list.
    // Further attribute lines in "more" come after the models.
    return Object("Class_Category", Quote(name), (models.empty() ? "" : List("logical_models", models)) + more);
}

std::string Class(const std::string& name, const std::string& body = "")
{
    return Object("Class", Quote(name), body);
}

// Relationships carry no name of their own. They say what they lead to through "supplier", a path
// such as "Logical View::A" that starts at the root category's name.
std::string Supplier(const std::string& kind, const std::string& supplier)
{
    return Object(kind, "", "  supplier " + Quote(supplier) + "\n");
}

std::string File(const std::string& root)
{
    // A file is two objects in a row, the Petal header and the Design with the root category. The
    // header has no charSet, so a test that needs one writes its text out in full.
    return "(object Petal\n  version 42)\n\n(object Design " + Quote("Logical View") + "\n  root_category " + root +
           ")\n";
}

// A test writes a Petal text to a temporary file, imports it through ImportPetalFile and then
// looks at the model, at the recorded window calls and output, and at the recorded commands. The
// lookups below work on the open project, so they also serve before an import.
class PetalConvert : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The kernel gets a pointer to a member of this fixture, so TearDown has to take it back.
        kernel->SetCommands(&commands);
        // The process id keeps test processes that run at the same time from writing to one
        // another's file.
        path = fs::temp_directory_path() / ("petal-" + std::to_string(::getpid()) + ".ptl");
    }
    void TearDown() override
    {
        // This comes before the rest because "commands" is destroyed ahead of the base's members,
        // the kernel among them, and the kernel must not be left pointing at it.
        kernel->SetCommands(nullptr);
        // With an error_code, remove reports a failure instead of throwing. A file that does not
        // exist is no error either, which matters for tests that import a fixture and never write
        // to this path.
        std::error_code ec;
        fs::remove(path, ec);
        ImportTest::TearDown();
    }

    void Import(const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the import opens the file. Binary mode keeps line ends and bytes beyond ASCII as
        // the test wrote them.
        std::ofstream(path, std::ios::binary) << text;
        // The last argument is the format code. 1 stands for Petal, and another code such as 2
        // does nothing, as a test further down shows.
        ImportPetalFile(kernel.get(), path.string().c_str(), 1);
    }

    // The module tree below the root: one line per module, its classes
    // indented under it.
    std::vector<std::string> Tree()
    {
        std::vector<std::string> out;
        Walk(Project()->GetRootModule(), "", out);
        return out;
    }
    // Goes through the modules depth first and adds two blanks of indentation per level, so the
    // order of the lines is the order of the model's own arrays.
    void Walk(QLMComposedModule* parent, const std::string& indent, std::vector<std::string>& out)
    {
        QLMModuleArray& modules = parent->GetSubModules();
        for (int i = 0; i < int(modules.GetSize()); ++i)
        {
            QLMModule* module = modules[i];
            // The module of the predefined types is not made by the import. It still takes a place
            // in the root's array, which is why the tests find the imported root category at index
            // 1 and not 0.
            if (module->GetName() == "BasicTypes")
                continue;
            if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
            {
                out.push_back(indent + "composed " + composed->GetName().GetString());
                Walk(composed, indent + "  ", out);
                continue;
            }
            // The cast is unchecked and relies on a module that is not composed being a basic one.
            // A third kind of module would need its own branch before this line.
            auto* basic = static_cast<QLMBasicModule*>(module);
            out.push_back(indent + "basic " + basic->GetName().GetString());
            for (int c = 0; c < int(basic->GetClasses().GetSize()); ++c)
                out.push_back(indent + "  class " + basic->GetClasses()[c]->GetName().GetString());
        }
    }
    QLMClass* ClassNamed(const char* name)
    {
        // Null stands for two cases: no type of that name, and a type that is not a class. The
        // name must be the one the model holds, with blanks kept in class names.
        return dynamic_cast<QLMClass*>(Project()->FindRegisteredType(name));
    }
    QLMAttribute* Attribute(const char* cls, const char* name)
    {
        QLMClass* owner = ClassNamed(cls);
        return owner != nullptr ? owner->FindAttributeByName(name) : nullptr;
    }
    // Filters the recorded window calls by how they begin and keeps their order. "class diagram"
    // thus does not pick up "module diagram of ...".
    std::vector<std::string> Calls(const std::string& start)
    {
        std::vector<std::string> out;
        for (const std::string& call : windows.calls)
            if (call.rfind(start, 0) == 0)
                out.push_back(call);
        return out;
    }

    RecordingCommands commands;
    fs::path path;
};

TEST_F(PetalConvert, CategoriesBecomeModulesWithTheirDiagrams)
{
    // A category that holds other categories becomes a composed module, and one without any
    // becomes a basic module. A composed module cannot list classes itself here, so A, B and C,
    // which lie directly in the view, go into QlmAutogenModule, which comes before the modules of
    // the nested categories.
    Import(File(Category("Logical View", {Category("Shop", {Class("Order")}), Category("Empty", {}), Class("A"),
                                          Class("B"), Class("C")},
                         "  documentation \"the view\"\n")));
    EXPECT_EQ(Tree(), (std::vector<std::string>{"composed Logical_View", "  basic QlmAutogenModule", "    class A",
                                                "    class B", "    class C", "  basic Shop", "    class Order",
                                                "  basic Empty"}));
    auto* view = dynamic_cast<QLMComposedModule*>(Project()->GetRootModule()->GetSubModules()[1]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDescription(), CString("the view"));
    QLMModule* autogen = view->GetSubModules()[0];
    EXPECT_EQ(autogen->GetVisibility(), 1);
    EXPECT_GE(autogen->GetDescription().Find("during the conversion preocess and contains"), 0);
    // A module diagram for the view, a class diagram for each module with
    // classes; the empty category has none. Then every diagram is laid out.
    EXPECT_EQ(Calls("module diagram").size() + Calls("class diagram").size(), 3u);
    EXPECT_EQ(Calls("module diagram"), std::vector<std::string>{"module diagram of Logical_View"});
    // The nested category's diagram comes before the one for the view's own classes. The parents
    // checked next follow the order in which all three diagrams are made: the module diagram
    // first, then Shop's, then that of QlmAutogenModule, whose parent is the view and not the
    // generated module.
    EXPECT_EQ(Calls("class diagram"),
              (std::vector<std::string>{"class diagram of Shop", "class diagram of QlmAutogenModule"}));
    // A class diagram's parent is its category's module.
    EXPECT_EQ(Calls("parent"),
              (std::vector<std::string>{"parent MainModule", "parent Shop", "parent Logical_View"}));
    // The layout must come last, as a diagram made after it would stay without one.
    EXPECT_EQ(windows.calls.back(), "layout all");
}

TEST_F(PetalConvert, NamesOfModulesAreSanitisedAndOfClassesKept)
{
    // The root category holds no other categories, so it becomes a basic module itself and no
    // QlmAutogenModule appears. The blank and the tab in its name each turn into "_", "My Class"
    // keeps its blank, and a class without a name is called "Class".
    Import(File(Category("a b\tc", {Class("My Class"), Object("Class", ""),
                                    Object("Parameterized_Class", Quote("List"))})));
    EXPECT_EQ(Tree(), (std::vector<std::string>{"basic a_b_c", "  class My Class", "  class Class", "  class List"}));
    EXPECT_NE(dynamic_cast<QLMTemplateClass*>(ClassNamed("List")), nullptr);
    // The replacement goes byte by byte: the two UTF-8 bytes of the accented letter give two
    // underscores, while 0x7F, still within ASCII, passes.
    EXPECT_EQ(ImportExport::SanitizeName("\xC3\xA9t\x7F"), CString("__t\x7F"));
}

TEST_F(PetalConvert, SuppliersResolveThroughTheFallbackModuleAndNotThroughSpaces)
{
    // Three superclasses, of which just the first can be found. The second fails over the blank in
    // its name and the third names nothing, so D ends with one base type.
    const std::string inherits = "  superclasses (list inheritance_relationship_list\n" +
                                 Supplier("Inheritance_Relationship", "Logical View::A") + "\n" +
                                 Supplier("Realize_Relationship", "Logical View::My Class") + "\n" +
                                 Supplier("Inheritance_Relationship", "Logical View::Nowhere") + "\n  )\n";
    Import(File(Category("Logical View", {Category("Sub", {}), Class("A"), Class("My Class"),
                                          Class("D", inherits)})));
    // This converter is made after the import and has converted nothing. That it resolves the
    // names shows that the lookup rests on the model in the kernel, not on notes kept from a
    // conversion.
    ImportExport converter(kernel.get(), nullptr);
    const QLMKERNELID a = ClassNamed("A")->GetId();
    struct Row
    {
        CString name;
        QLMKERNELID expected;
    };
    // The names are given in the modules' form, with "_" for the blank. A is found with or without
    // QlmAutogenModule in the path, so a supplier written against the file's structure still
    // works. "My Class" becomes "My_Class" by the same rule, which no class is called, and a path
    // that goes on below a class gives 0.
    const Row rows[] = {
        {"Logical_View::A", a},
        {"Logical_View::QlmAutogenModule::A", a},
        {"Logical_View::Sub",
         static_cast<QLMComposedModule*>(Project()->GetRootModule()->GetSubModules()[1])->GetSubModules()[1]->GetId()},
        {ImportExport::SanitizeName("Logical View::My Class"), 0}, // never a class with a space
        {"Logical_View::A::x", 0},
        {"Nothing", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(converter.ResolveQualifiedName(row.name), row.expected) << row.name;
    // Only the generalisation towards A was made; no message for the dangling ones.
    EXPECT_EQ(kernel->GetBaseTypeCount(ClassNamed("D")->GetId()), 1);
    EXPECT_TRUE(application.messages.empty());
}

TEST_F(PetalConvert, AttributesTakeMappedTypesExportControlAndInitialValues)
{
    struct Row
    {
        const char* name;
        const char* lines;
        const char* type;
        // The model's numbers: 0 is public, 1 protected and 2 private. "Implementation" counts as
        // private, and an attribute without exportControl is public.
        int access;
        const char* initial;
    };
    // An initial value is turned into 1 or 0 just for the type "Boolean": "TRUE" and "1" give 1,
    // "yes" gives 0. The type "bool" in b4 is not recognised, so the attribute is Undefined and
    // its "TRUE" stays as text.
    const Row rows[] = {
        {"a1", "type \"int\"", "Integer", 0, ""},
        {"a2", "type \"Byte\"\n exportControl \"Public\"", "Integer", 0, ""},
        {"a3", "type \"double\"\n exportControl \"Protected\"", "Real", 1, ""},
        {"a4", "type \"Character\"\n exportControl \"Private\"", "Char", 2, ""},
        {"a5", "type \"BOOL\"\n exportControl \"Implementation\"", "Boolean", 2, ""},
        {"a6", "type \"String\"", "String", 0, ""},
        {"a7", "initv \"3\"", "Undefined", 0, "3"},
        {"b1", "type \"Boolean\"\n initv \"TRUE\"", "Boolean", 0, "1"},
        {"b2", "type \"Boolean\"\n initv \"1\"", "Boolean", 0, "1"},
        {"b3", "type \"Boolean\"\n initv \"yes\"", "Boolean", 0, "0"},
        {"b4", "type \"bool\"\n initv \"TRUE\"", "Undefined", 0, "TRUE"},
        {"b5", "type 12\n initv 4\n exportControl 3", "Undefined", 0, ""}, // numbers count as missing
    };
    std::vector<std::string> attributes;
    for (const Row& row : rows)
        attributes.push_back(Object("ClassAttribute", Quote(row.name), std::string(" ") + row.lines + "\n"));
    attributes.push_back(Object("ClassAttribute", "", " type \"int\"\n")); // no name: nothing
    // Covers the flags that no row has. "By Reference" must set the reference and leave the
    // pointer unset.
    attributes.push_back(Object("ClassAttribute", Quote("s"),
                                " static TRUE\n derived TRUE\n Containment \"By Reference\"\n"
                                " documentation \"the s\"\n"));
    Import(File(Category("Logical View", {Class("A", List("class_attributes", attributes))})));
    QLMClass* cls = ClassNamed("A");
    ASSERT_NE(cls, nullptr);
    // The table's 12 rows and "s" make 13. The attribute without a name was written to the file
    // too, and this count is what shows that it was dropped.
    EXPECT_EQ(cls->GetAttributes().GetSize(), INT_PTR(std::size(rows) + 1));
    for (const Row& row : rows)
    {
        QLMAttribute* attribute = Attribute("A", row.name);
        ASSERT_NE(attribute, nullptr) << row.name;
        EXPECT_EQ(attribute->GetType()->GetName(), CString(row.type)) << row.name;
        EXPECT_EQ(attribute->GetAccess(), row.access) << row.name;
        // An attribute without initv still has an expression object, whose text is empty, so the
        // rows with "" go through the same call as the others.
        EXPECT_EQ(attribute->GetInitialValue()->GetExpression(), CString(row.initial)) << row.name;
    }
    QLMAttribute* s = Attribute("A", "s");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsStatic());
    EXPECT_TRUE(s->IsDerived());
    EXPECT_TRUE(s->IsReference());
    EXPECT_FALSE(s->IsPointer());
    EXPECT_EQ(s->GetDescription(), CString("the s"));
}

TEST_F(PetalConvert, OperationsWithParametersConditionsAndBodies)
{
    // The parameter without a name is there on purpose: parameters keep it, unlike attributes,
    // because leaving it out would change how many arguments the operation takes.
    const std::string parameters =
        List("parameters", {Object("Parameter", Quote("n"), " type \"long\"\n initv \"7\"\n"),
                            Object("Parameter", Quote("flag"), " type \"Boolean\"\n initv \"TRUE\"\n"),
                            Object("Parameter", "", "")});
    // "stop" has no attribute lines at all and shows the defaults. The semantics of "run" use the
    // form for texts of several lines, in which each line begins with "|".
    const std::string operations = List(
        "operations",
        {Object("Operation", Quote("run"),
                parameters + " result \"double\"\n opExportControl \"Public\"\n static TRUE\n"
                             " pre_condition " + Object("Semantic_Info", "", " PDL \"n > 0\"\n") + "\n"
                             " post_condition " + Object("Semantic_Info", "", " PDL \"done\"\n") + "\n"
                             " semantics " + Object("Semantic_Info", "", " PDL\n|go();\n|back();\n") + "\n"),
         Object("Operation", Quote("stop"), "")});
    Import(File(Category("Logical View", {Class("A", operations)})));
    QLMClass* cls = ClassNamed("A");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->GetMethods().GetSize(), 2);
    QLMMethod* run = cls->GetMethods()[0];
    EXPECT_EQ(run->GetType()->GetName(), CString("Real"));
    EXPECT_EQ(run->GetAccess(), 0);
    EXPECT_TRUE(run->IsStatic());
    EXPECT_EQ(run->GetPrecondition()->GetTranslation(), CString("n > 0"));
    EXPECT_EQ(run->GetPostcondition()->GetTranslation(), CString("done"));
    // The leading "|" is taken off, and each line ends in CRLF in the model, although the file has
    // a bare line feed.
    EXPECT_EQ(run->GetBody()->GetExpression(), CString("go();\r\nback();\r\n"));
    QLMParameterArray& params = run->GetParameters();
    ASSERT_EQ(params.GetSize(), 3);
    EXPECT_EQ(params[0]->GetType()->GetName(), CString("Integer"));
    EXPECT_EQ(params[0]->GetDefaultValue()->GetExpression(), CString("7"));
    // The default value follows the rule for attributes: TRUE of type Boolean is stored as 1,
    // while the 7 of type long stays as written.
    EXPECT_EQ(params[1]->GetDefaultValue()->GetExpression(), CString("1"));
    EXPECT_EQ(params[2]->GetType()->GetName(), CString("Undefined")); // nameless ones are added too
    QLMMethod* stop = cls->GetMethods()[1];
    EXPECT_EQ(stop->GetType()->GetName(), CString("Undefined"));
    EXPECT_EQ(stop->GetAccess(), 0); // the model's default
}

TEST_F(PetalConvert, ASecondConstructorDeletesTheFirstThroughTheCommands)
{
    // An operation named after its class is a constructor. A has one already when "A" is read, so
    // it then has two and the deletion of the first is requested. The fake leaves it in place, so
    // there are still two after "f" and the request comes again. B has no second constructor and
    // causes none.
    Import(File(Category("Logical View",
                         {Class("A", List("operations", {Object("Operation", Quote("A"), ""),
                                                         Object("Operation", Quote("f"), "")})),
                          Class("B", List("operations", {Object("Operation", Quote("g"), "")}))})));
    // The recording commands do not delete: the class keeps both, and the
    // deletion of the first was asked after each operation of A.
    QLMClass* a = ClassNamed("A");
    ASSERT_EQ(a->GetConstructors().GetSize(), 2);
    const std::string first = std::string("method ") + a->GetConstructors()[0]->GetName().GetString();
    EXPECT_EQ(commands.calls, (std::vector<std::string>{first, first}));
}

TEST_F(PetalConvert, AssociationEndsTakeNamesMultiplicitiesAndFlags)
{
    // An empty name makes a Role without a head, not one with an empty quoted name. "more" takes
    // the attribute lines after the supplier.
    const auto end = [](const char* name, const char* supplier, const std::string& more)
    { return Object("Role", name[0] ? Quote(name) : "", "  supplier " + Quote(supplier) + "\n" + more); };
    // The first role listed becomes the client's end and the second the server's, so "owner" is
    // looked up through GetClientRole and "items" through GetServerRole. The cardinality given
    // with "items" belongs to that same end.
    const std::string both =
        List("roles", {end("owner", "Logical View::A", " is_aggregate FALSE\n"),
                       end("items", "Logical View::B",
                           " client_cardinality (value cardinality \"0..n\")\n is_navigable TRUE\n"
                           " is_aggregate TRUE\n")});
    const std::string plain = List("roles", {end("", "Logical View::B", ""), end("", "Logical View::A", "")});
    // The second end names nothing in the model, so this association is not made. That is why
    // three are written and two are expected.
    const std::string dangling = List("roles", {end("x", "Logical View::A", ""), end("y", "Nowhere", "")});
    Import(File(Category("Logical View", {Class("A"), Class("B"), Object("Association", Quote("has"), both),
                                          Object("Association", "", plain), Object("Association", "", dangling)})));
    auto& relations = Get<QLMBasicModule>(Project()->GetRootModule()->GetSubModules()[1]->GetId())->GetTypeRelations();
    std::vector<QLMAssociation*> associations;
    // The module keeps its relations of different kinds in one array, so the cast picks out the
    // associations. They keep the order of the file, which the rows below rely on.
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (auto* association = dynamic_cast<QLMAssociation*>(relations[i]))
            associations.push_back(association);
    ASSERT_EQ(associations.size(), 2u);
    struct Row
    {
        QLMRole* role;
        const char* name;
        const char* multiplicity;
        int ordering;
        int navigable;
        int aggregation;
    };
    // "0..n" and is_aggregate TRUE give ordering 3 and aggregation 1. An end without a cardinality
    // gets "1". Where the ordering is not the point of a row, the row takes the role's own value,
    // and the line after the loop checks that the client's is not 3.
    const Row rows[] = {
        {associations[0]->GetServerRole(), "items", "0..n", 3, 1, 1},
        {associations[0]->GetClientRole(), "owner", "1", associations[0]->GetClientRole()->GetOrdering(), 0, 0},
        {associations[1]->GetServerRole(), "", "1", associations[1]->GetServerRole()->GetOrdering(), 0, 0},
    };
    for (const Row& row : rows)
    {
        // The name is compared just for ends that have one in the file. The other checks apply to
        // a nameless end as well.
        if (row.name[0] != '\0')
        {
            EXPECT_EQ(row.role->GetName(), CString(row.name));
        }
        EXPECT_EQ(row.role->GetMultiplicityInfo()->GetExpression(), CString(row.multiplicity)) << row.name;
        EXPECT_EQ(row.role->GetOrdering(), row.ordering) << row.name;
        EXPECT_EQ(row.role->IsNavigable(), row.navigable) << row.name;
        EXPECT_EQ(row.role->GetAggregation(), row.aggregation) << row.name;
    }
    EXPECT_NE(associations[0]->GetClientRole()->GetOrdering(), 3);
}

TEST_F(PetalConvert, ModuleUsesOnlyTowardsCategoriesAlreadyConverted)
{
    // Categories are converted in the order of the file. When Early is read, Later does not exist
    // yet, so this wish leads to nothing. Later comes second and finds Early, which gives the one
    // use, Use_Later_Early. It is kept in the composed module around both.
    const std::string seesLater =
        List("visible_categories", {Object("Visibility_Relationship", "", "  supplier \"Logical View::Later\"\n")});
    const std::string seesEarlier =
        List("visible_categories", {Object("Visibility_Relationship", "", "  supplier \"Logical View::Early\"\n")});
    Import(File(Category("Logical View", {Category("Early", {Class("A")}, seesLater),
                                          Category("Later", {Class("B")}, seesEarlier)})));
    auto* view = dynamic_cast<QLMComposedModule*>(Project()->GetRootModule()->GetSubModules()[1]);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetModuleUses().GetSize(), 1);
    EXPECT_EQ(view->GetModuleUses()[0]->GetName(), CString("Use_Later_Early"));
}

TEST_F(PetalConvert, TemplatesInstantiationsAndFormalArguments)
{
    // The second U repeats a name that is already taken and is dropped, which leaves two formal
    // arguments.
    const std::string formals = List("parameters", {Object("Parameter", Quote("T"), " type \"int\"\n"),
                                                    Object("Parameter", Quote("U"), " type \"Widget\"\n"),
                                                    Object("Parameter", Quote("U"), "")});
    // Actual arguments are matched by name, not by place. U gets Real although it stands first
    // here, and T, for which nothing is given, becomes Undefined.
    const std::string instance =
        "  instantiation_relationship " + Supplier("Instantiate_Relationship", "Logical View::List") + "\n" +
        List("parameters", {Object("Parameter", Quote("U"), " type \"double\"\n")});
    Import(File(Category("Logical View", {Object("Parameterized_Class", Quote("List"), formals),
                                          Object("Instantiated_Class", Quote("Ignored"), instance)})));
    auto* generic = dynamic_cast<QLMTemplateClass*>(ClassNamed("List"));
    ASSERT_NE(generic, nullptr);
    QLMDummyTypeArray& arguments = generic->GetFormalArguments();
    ASSERT_EQ(arguments.GetSize(), 2);
    // T of type int: a value argument T of type Integer; U a type argument.
    EXPECT_EQ(arguments[0]->GetName(), CString("T"));
    EXPECT_EQ(arguments[0]->GetIsPredefinedType(), 1);
    EXPECT_EQ(arguments[0]->GetTypeName(), CString("Integer"));
    EXPECT_EQ(arguments[1]->GetName(), CString("U"));
    EXPECT_EQ(arguments[1]->GetIsPredefinedType(), 0);
    // The instantiation is looked up in the template's own module. Its name in the file,
    // "Ignored", is not used to find it.
    auto& made = Get<QLMBasicModule>(generic->GetOwner()->GetId())->GetInstantiatedClasses();
    ASSERT_EQ(made.GetSize(), 1);
    QLMTypeArray& actuals = made[0]->GetActualArguments();
    ASSERT_EQ(actuals.GetSize(), 2);
    EXPECT_EQ(actuals[0]->GetName(), CString("Undefined"));
    EXPECT_EQ(actuals[1]->GetName(), CString("Real"));
}

// Hand-written Petal files of the cases users met: what each makes of a
// template's parameters and instantiation, what it leaves out (named in the
// output window with its line), and where it says the reading broke off.
class PetalCases : public PetalConvert
{
protected:
    // Deletes a constructor as the command would (the recording fake keeps it).
    class DeletingCommands : public RecordingCommands
    {
    public:
        // Records the call as the base does and then really takes the method out of its class, so
        // a class with several constructors ends with one. The steps have an order: the class lets
        // go first, then the project's register, which needs the method's id, and the method is
        // freed last. A method whose owner is not a class stays and gives 0.
        int DeleteMethod(QLMMethod* method) override
        {
            RecordingCommands::DeleteMethod(method);
            auto* cls = dynamic_cast<QLMClass*>(method->GetOwner());
            if (cls == nullptr)
                return 0;
            cls->RemoveConstructor(method);
            method->GetProject()->UnregisterEntity(method->GetId());
            GarbageCollector::GetInstance()->Free(method);
            return 1;
        }
    };
    void SetUp() override
    {
        PetalConvert::SetUp();
        // Replaces the recording commands that the base's SetUp has just set. PetalConvert's
        // TearDown clears the pointer for both.
        kernel->SetCommands(&deleting);
    }
    void ImportCase(const char* name)
    {
        const fs::path fixture = fs::path(QlmSourceDir()) / "tests/quilma/import/petal-cases" / name;
        ImportPetalFile(kernel.get(), fixture.string().c_str(), 1);
    }
    DeletingCommands deleting;
};

TEST_F(PetalCases, ATemplatesValueParameterKeepsItsNameAndTheInstantiationItsArgument)
{
    ImportCase("template.ptl");
    auto* registry = dynamic_cast<QLMTemplateClass*>(ClassNamed("Registry"));
    ASSERT_NE(registry, nullptr);
    // A value parameter shows its type before its name, "Integer size", a type parameter its name
    // alone. In the instantiation's label further down, the value argument appears as its type,
    // Integer.
    EXPECT_EQ(registry->GetLabel(), CString("Registry[T,Integer size]"));
    auto& made = Get<QLMBasicModule>(registry->GetOwner()->GetId())->GetInstantiatedClasses();
    ASSERT_EQ(made.GetSize(), 1);
    EXPECT_EQ(made[0]->GetLabel(), CString("Registry[Account,Integer]"));
    // front() is evaluated just when the check fails, and then there is at least one line to
    // print.
    EXPECT_TRUE(windows.output.empty()) << windows.output.front();
}

TEST_F(PetalCases, WhatTheImportLeavesOutIsNamedWithItsLine)
{
    ImportCase("leftout.ptl");
    const std::vector<std::string> expected = {
        "leftout.ptl, line 22: the class utility \"MathUtil\" is left out: the import converts "
        "categories, classes, parameterized and instantiated classes and associations only.",
        "leftout.ptl, line 15: the use of \"Logical View::Bank\" by \"Account\" is left out: the import "
        "does not convert uses between classes.",
        "leftout.ptl, line 18: the nested class \"Entry\" of \"Account\" is left out: the import does not "
        "convert nested classes.",
        "leftout.ptl, line 19: the state machine of \"Account\" is left out: the import does not convert "
        "state machines.",
        "leftout.ptl, line 9: the constructor \"Account()\" of \"Account\" is left out: the import keeps "
        "one constructor of a class, the last one read.",
        "leftout.ptl, line 23: the name \"holds\" of the association between \"Logical View::Bank\" and "
        "\"Logical View::Account\" is left out: the import names the association's ends, the model names "
        "the association itself.",
        "leftout.ptl, line 28: the qualifier \"number\" of the end \"bank\" of the association \"holds\" "
        "between \"Logical View::Bank\" and \"Logical View::Account\" is left out: the import does not "
        "convert qualifiers.",
        "leftout.ptl, line 32: the name \"attends\" of the association between \"Logical View::Account\" "
        "and \"Logical View::Bank\" is left out: the import names the association's ends, the model names "
        "the association itself.",
        "leftout.ptl, line 38: the link of the association \"attends\" between \"Logical View::Account\" "
        "and \"Logical View::Bank\" to its association class \"Logical View::Enrollment\" is left out: "
        "the import does not convert association classes.",
        "leftout.ptl, line 41: the generalization of \"Teller\" from \"Logical View::Clerk\" is left out: "
        "\"Logical View::Clerk\" names nothing in the model.",
        "leftout.ptl, line 43: the association \"loose\" is left out: it does not name the classes at its "
        "two ends.",
    };
    EXPECT_EQ(windows.output, expected);
    // What the conversion takes, it takes: the constructor read last, both
    // associations, the classes.
    QLMClass* account = ClassNamed("Account");
    ASSERT_NE(account, nullptr);
    // This needs the deleting commands. With the recording ones the earlier constructor would
    // still be there and the count would be higher.
    ASSERT_EQ(account->GetConstructors().GetSize(), 1);
    // The parameter list must begin with "owner". The constructor reported as left out is
    // "Account()", so this tells that the later of the two was kept.
    EXPECT_EQ(account->GetConstructors()[0]->GetParameterListText().Find("owner"), 0);
    for (const char* name : {"Bank", "Enrollment", "Teller"})
        EXPECT_NE(ClassNamed(name), nullptr) << name;
    EXPECT_EQ(ClassNamed("MathUtil"), nullptr);
    int associations = 0;
    auto& relations = Get<QLMBasicModule>(account->GetOwner()->GetId())->GetTypeRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
        associations += dynamic_cast<QLMAssociation*>(relations[i]) != nullptr ? 1 : 0;
    // "holds" and "attends" lose their names but are made, whereas "loose", which does not name
    // its two classes, is not.
    EXPECT_EQ(associations, 2);
}

TEST_F(PetalCases, AQuotedTextNeverClosedIsToldWhereItOpens)
{
    ImportCase("unclosed.ptl");
    // An ASSERT, because front() on an empty list would be undefined. The message is searched for
    // the expected part and not compared whole, so text may follow it.
    ASSERT_FALSE(windows.output.empty());
    const std::string& said = windows.output.front();
    const std::string expected = "unclosed.ptl could not be read to its end: line 8: the quoted text that "
                                 "begins here does not end on its line";
    EXPECT_NE(said.find(expected), std::string::npos) << said;
}

TEST_F(PetalConvert, FilesWithoutAModelOrThatCannotBeReadChangeNothing)
{
    const std::vector<std::string> before = Tree();
    struct Row
    {
        const char* text; // null: no file
        const char* message;
    };
    // A file that cannot be opened and a file without a model have different messages. The last
    // row does have a Design object, but without a root category, and that counts as no model.
    const Row rows[] = {
        {nullptr, "box The specified file could not be opened for reading."},
        {"(object Petal\n version 42)\n", "box Model not found in file."},
        {"", "box Model not found in file."},
        {"(object Design \"x\"\n other 1)", "box Model not found in file."},
    };
    for (const Row& row : rows)
    {
        // All rows share one fixture, so the calls of the row before have to go, or its message
        // box would be counted again. The file is removed as well, so that the row without a text
        // finds none.
        windows.calls.clear();
        std::error_code ec;
        fs::remove(path, ec);
        if (row.text != nullptr)
            std::ofstream(path, std::ios::binary) << row.text;
        ImportPetalFile(kernel.get(), path.string().c_str(), 1);
        EXPECT_EQ(Calls("box"), std::vector<std::string>{row.message}) << (row.text ? row.text : "none");
        EXPECT_EQ(Tree(), before);
    }
    // Another format code does nothing at all.
    windows.calls.clear();
    ImportPetalFile(kernel.get(), path.string().c_str(), 2);
    EXPECT_TRUE(windows.calls.empty());
}

TEST_F(PetalConvert, HostileFilesEndWithWhatWasReadAndTheModelsOwnRefusals)
{
    // Cyclic generalisations: the model refuses the second with its message.
    const auto derives = [](const char* base)
    {
        return "  superclasses (list inheritance_relationship_list\n" +
               Supplier("Inheritance_Relationship", std::string("Logical View::") + base) + "\n  )\n";
    };
    // A and B derive from each other. Whichever generalisation is made first stands and the other
    // is refused, so the sum is checked and not which of the two it was. C derives from itself and
    // gets no base type.
    Import(File(Category("Logical View", {Class("A", derives("B")), Class("B", derives("A")),
                                          Class("C", derives("C"))})));
    EXPECT_EQ(kernel->GetBaseTypeCount(ClassNamed("A")->GetId()) + kernel->GetBaseTypeCount(ClassNamed("B")->GetId()),
              1);
    EXPECT_EQ(kernel->GetBaseTypeCount(ClassNamed("C")->GetId()), 0);
    EXPECT_FALSE(application.messages.empty());

    // A file cut inside a class: what was read before the end is converted.
    const std::string whole = File(Category("Cut", {Class("D"), Class("E", List("class_attributes",
                                                         {Object("ClassAttribute", Quote("x"), "")}))}));
    // The search text has 22 characters and the cut comes after 20, in the middle of the word
    // ClassAttribute. Every closing parenthesis after it is gone too. D was complete and E had
    // begun, and both must be in the model.
    Import(whole.substr(0, whole.find("(object ClassAttribute") + 20));
    EXPECT_NE(ClassNamed("D"), nullptr);
    EXPECT_NE(ClassNamed("E"), nullptr);

    // Categories nested past the reader's bound stop the read there.
    std::string deep = Class("Deepest");
    // Each turn wraps the text in one more category, so the class lies 200 levels deep. That it is
    // not found shows that the reader stopped on the way down.
    for (int i = 0; i < 200; ++i)
        deep = Category("N" + std::to_string(i), {deep});
    Import(File(deep));
    EXPECT_EQ(ClassNamed("Deepest"), nullptr);
}

TEST_F(PetalConvert, ProgressRunsOnceFromTheReadThroughTheClassesAndTheDiagramsToItsEnd)
{
    Import(File(Category("Logical View", {Class("A"), Class("B")})));
    ASSERT_FALSE(windows.progress.empty());
    EXPECT_EQ(windows.progress.front(), 0);
    EXPECT_EQ(windows.progress.back(), 100);
    // It never goes back: each step has its stretch of the bar.
    EXPECT_TRUE(std::is_sorted(windows.progress.begin(), windows.progress.end()))
        << ::testing::PrintToString(windows.progress);
    // The two classes end their stretch at 17 and 25, the model tree at 30,
    // the diagrams' layout at 98, before the end.
    const std::vector<int> tail(windows.progress.end() - 5, windows.progress.end());
    // The last five reports are compared with fixed numbers, so a change in how the bar is divided
    // among the steps, or in the number of classes above, has to be followed here.
    EXPECT_EQ(tail, (std::vector<int>{17, 25, 30, 98, 100}));
}

TEST(PetalTypes, StandardTypesAndMultiplicities)
{
    struct Row
    {
        const char* name;
        bool standard;
        const char* mapped;
    };
    // The spelling decides, not just the word: "int" and "Long" are standard, "INT" is not and
    // passes through unchanged. "String" maps to itself and "void" to "Void", yet neither counts
    // as standard, so the two functions must be checked separately.
    const Row rows[] = {
        {"int", true, "Integer"},    {"Long", true, "Integer"}, {"Float", true, "Real"},
        {"char", true, "Char"},      {"Bool", true, "Boolean"}, {"String", false, "String"},
        {"Integer", true, "Integer"}, {"", false, ""},          {"INT", false, "INT"},
        // An operation's "void" result is the project's type Void; no formal argument is named so.
        {"void", false, "Void"},     {"Void", false, "Void"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(ImportExport::IsStandardType(row.name), row.standard) << row.name;
        EXPECT_EQ(ImportExport::MapStandardType(row.name), CString(row.mapped)) << row.name;
    }
    struct Multiplicity
    {
        const char* text;
        bool multiple;
    };
    // "0..1" counts as multiple here, just like "2" and "n". A text that is no multiplicity, "((",
    // counts as single.
    const Multiplicity multiplicities[] = {{"1", false}, {"0..1", true}, {"0..n", true}, {"1..n", true},
                                           {"2", true},  {"n", true},     {"((", false}};
    // The grammar's own answer: only an upper bound of exactly 1 is single.
    for (const Multiplicity& row : multiplicities)
        EXPECT_EQ(ImportExport::IsMultiple(row.text), row.multiple) << row.text;
}

// The associations of the basic module, in the module's order.
std::vector<QLMAssociation*> AssociationsOf(QLMBasicModule* module)
{
    std::vector<QLMAssociation*> associations;
    auto& relations = module->GetTypeRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (auto* association = dynamic_cast<QLMAssociation*>(relations[i]))
            associations.push_back(association);
    return associations;
}

// A file written where the tool runs in western Europe: its texts in
// Windows-1252 ("\xFC" is u-umlaut, "\xF6" o-umlaut, "\xDF" sharp s, "\x80" the euro).
TEST_F(PetalConvert, AWindows1252FileKeepsItsNamesAndTheAssociationToAClassSoNamed)
{
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows. In "\xFC" "cherregal" the letters c and e would otherwise become part of the
    // number, and so would the e after "\xDF".
    Import("(object Petal\n    version 42\n    charSet 0)\n\n"
           "(object Design \"Logical View\"\n"
           "    root_category (object Class_Category \"Logical View\"\n"
           "        logical_models (list unit_reference_list\n"
           "            (object Class \"B\xFC" "cherregal\"\n"
           "                documentation \"Preis in \x80\"\n"
           "                class_attributes (list class_attribute_list\n"
           "                    (object ClassAttribute \"gr\xF6\xDF" "e\"\n"
           "                        type \"int\")))\n"
           "            (object Class \"Buch\")\n"
           "            (object Association \"steht\"\n"
           "                roles (list role_list\n"
           "                    (object Role \"regal\"\n"
           "                        supplier \"Logical View::B\xFC" "cherregal\")\n"
           "                    (object Role \"books\"\n"
           "                        supplier \"Logical View::Buch\"\n"
           "                        client_cardinality (value cardinality \"0..n\")))))))\n");
    QLMClass* shelf = ClassNamed("B\xC3\xBC" "cherregal");
    ASSERT_NE(shelf, nullptr) << testing::PrintToString(Tree());
    // The byte 0x80 is the euro sign in Windows-1252, U+20AC in Unicode, and so the three bytes E2
    // 82 AC in the model, which holds its texts as UTF-8.
    EXPECT_EQ(shelf->GetDescription(), CString("Preis in \xE2\x82\xAC"));
    QLMAttribute* size = Attribute("B\xC3\xBC" "cherregal", "gr\xC3\xB6\xC3\x9F" "e");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetType()->GetName(), CString("Integer"));
    const std::vector<QLMAssociation*> associations =
        AssociationsOf(Get<QLMBasicModule>(shelf->GetOwner()->GetId()));
    // The association exists just if the supplier's path was converted in the same way as the
    // class's name. Were one of them left in the file's bytes, the end would name nothing and the
    // association would be left out.
    ASSERT_EQ(associations.size(), 1u) << testing::PrintToString(windows.output);
    EXPECT_EQ(associations[0]->GetClientRole()->GetName(), CString("regal"));
    EXPECT_EQ(associations[0]->GetServerRole()->GetName(), CString("books"));
    EXPECT_EQ(associations[0]->GetServerRole()->GetMultiplicityInfo()->GetExpression(), CString("0..n"));
}

// The same names written as UTF-8 stay as they are.
TEST_F(PetalConvert, AUtf8FileKeepsItsNamesAsWritten)
{
    Import(File(Category("Logical View", {Class("B\xC3\xBC" "cherregal")})));
    EXPECT_NE(ClassNamed("B\xC3\xBC" "cherregal"), nullptr) << testing::PrintToString(Tree());
}

// What the conversion reads is kept (a class's "Interface" stereotype, the
// operations' access), what it does not read (placed diagrams, other
// stereotypes, operation stereotypes and exceptions, association names) is
// named, one line each with its line in the file.
TEST_F(PetalConvert, StereotypesDiagramsAndAssociationNamesAreKeptOrNamed)
{
    Import("(object Petal\n    version 42)\n\n"
           "(object Design \"Logical View\"\n"
           "    root_category (object Class_Category \"Logical View\"\n"
           "        logical_models (list unit_reference_list\n"
           "            (object Class \"Shelf\"\n"
           "                stereotype \"Interface\"\n"
           "                operations (list Operations\n"
           "                    (object Operation \"put\"\n"
           "                        stereotype \"command\"\n"
           "                        exceptions \"Full\"\n"
           "                        opExportControl \"Protected\")))\n"
           "            (object Class \"Book\"\n"
           "                stereotype \"entity\")\n"
           "            (object Association \"holds\"\n"
           "                roles (list role_list\n"
           "                    (object Role \"shelf\"\n"
           "                        supplier \"Logical View::Shelf\")\n"
           "                    (object Role \"books\"\n"
           "                        supplier \"Logical View::Book\"))))\n"
           "        logical_presentations (list unit_reference_list\n"
           "            (object ClassDiagram \"Main\"\n"
           "                items (list diagram_item_list\n"
           "                    (object ClassView \"Class\" \"Logical View::Shelf\" @1\n"
           "                        location (200, 300)))))))\n");
    QLMClass* shelf = ClassNamed("Shelf");
    QLMClass* book = ClassNamed("Book");
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(book, nullptr);
    // The stereotype "Interface" sets a flag on the class. "entity" on Book sets nothing and is
    // reported instead.
    EXPECT_EQ(shelf->GetInterface(), 1);
    EXPECT_EQ(book->GetInterface(), 0);
    ASSERT_EQ(shelf->GetMethods().GetSize() > 0, true);
    QLMMethod* put = nullptr;
    // The method is looked up by name and not taken by index, so the test does not depend on which
    // other methods the class may hold.
    for (int i = 0; i < int(shelf->GetMethods().GetSize()); ++i)
        if (shelf->GetMethods()[i]->GetName() == "put")
            put = shelf->GetMethods()[i];
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->GetAccess(), 1);
    const std::vector<QLMAssociation*> associations = AssociationsOf(Get<QLMBasicModule>(shelf->GetOwner()->GetId()));
    ASSERT_EQ(associations.size(), 1u);
    EXPECT_EQ(associations[0]->GetClientRole()->GetName(), CString("shelf"));
    EXPECT_EQ(associations[0]->GetServerRole()->GetName(), CString("books"));
    // The file's name contains the process id, so the expected messages have to be put together
    // while the test runs.
    const std::string file = path.filename().string();
    // The category's diagram is reported first although it stands last in the text. The lines for
    // the classes and the association follow in the order of the file. The comparison is complete,
    // so a kept item that was reported as well, such as "Interface", would fail it.
    const std::vector<std::string> expected = {
        file + ", line 23: the placing of the class diagram \"Main\" of \"Logical View\" is left out: the import "
               "draws the category's diagram anew and lays it out.",
        file + ", line 11: the stereotype \"command\" of the operation \"put\" of \"Shelf\" is left out: the "
               "import does not convert operation stereotypes.",
        file + ", line 12: the exceptions \"Full\" of the operation \"put\" of \"Shelf\" is left out: the import "
               "does not convert the exceptions an operation raises.",
        file + ", line 15: the stereotype \"entity\" of \"Book\" is left out: the import takes a class's "
               "stereotype \"Interface\" only.",
        file + ", line 16: the name \"holds\" of the association between \"Logical View::Shelf\" and "
               "\"Logical View::Book\" is left out: the import names the association's ends, the model names the "
               "association itself.",
    };
    EXPECT_EQ(windows.output, expected);
}

} // namespace
