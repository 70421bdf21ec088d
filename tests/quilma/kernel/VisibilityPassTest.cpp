// The actual-argument list of instantiations, the open class diagram's part
// of a module's exported types, and the pass after a module became an
// implementation module.

#include "FacadeTestSupport.h"

#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>

namespace
{

// Each test builds a small project with the helpers below, asks ModuleVisibility for a list or
// runs its pass, and compares names or recorded calls. The kernel reaches the recorder in
// documents through a raw pointer, so SetUp installs it before the project is made and TearDown
// takes it out again while the fixture still exists.
class VisibilityPassTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        kernel->SetDocuments(&documents);
        NewProject();
        AddBasicTypes();
    }
    void TearDown() override
    {
        // Both pointers are cleared before the base teardown. The command recorder is a local of
        // one test and is already destroyed when TearDown runs, so the kernel must not reach for
        // it during the cleanup.
        kernel->SetDocuments(nullptr);
        kernel->SetCommands(nullptr);
        ModelTest::TearDown();
    }
    // Hands back the id, not the pointer, because the kernel calls in the tests name a module by
    // its id; Get turns it into an object where one is needed.
    QLMKERNELID Module(const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    }
    // Takes ownership of the array, so a list may be passed straight from the call that made it.
    // The order is kept, and so a comparison with the result checks the sorting as well as the
    // contents.
    std::vector<std::string> Names(QLMTypeArray* types)
    {
        std::unique_ptr<QLMTypeArray> owned(types);
        std::vector<std::string> names;
        for (int i = 0; i < owned->GetSize(); ++i)
            names.emplace_back((*owned)[i]->GetName().GetString());
        return names;
    }
    // The kind 1 makes a template class where the tests pass 0 for a plain one. The single formal
    // argument T fixes the number of actual arguments an instantiation has, which Instantiate
    // relies on.
    QLMTemplateClass* Template(QLMKERNELID module, const char* name)
    {
        auto* generic = Get<QLMTemplateClass>(kernel->AddClass(module, 1, name));
        generic->CreateNamedFormalArgument("T", 0, "", "");
        generic->PropagateFormalArguments();
        return generic;
    }
    // InstantiateTemplate yields a pair whose first part is the id of the new class. Slot 0 is
    // then bound by hand; it exists because Template gives its classes exactly one formal
    // argument. The expected names, such as List[Person], show the argument bound here.
    QLMInstantiatedClass* Instantiate(QLMKERNELID module, QLMTemplateClass* generic, QLMKERNELID argument)
    {
        auto* made = Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(module, generic->GetId()).first);
        made->GetActualArguments()[0] = Get<QLMType>(argument);
        return made;
    }

    // Serves as input and as record: a test fills classDiagrams and drawnRelations to say what is
    // open or drawn, and reads from calls what the kernel asked for.
    RecordingDocuments documents;
};

TEST_F(VisibilityPassTest, TemplateArgumentsAreNeitherTemplatesNorBuiltFromTheTemplate)
{
    const QLMKERNELID shop = Module("Shop");
    const QLMKERNELID person = kernel->AddClass(shop, 0, "Person");
    // Hidden and Secret both lose the interface flag. Hidden belongs to the asking module and
    // stays in the lists, while Secret belongs to Other and must be missing from them.
    Get<QLMClass>(kernel->AddClass(shop, 0, "Hidden"))->SetInterface(0);
    QLMTemplateClass* list = Template(shop, "List");
    QLMTemplateClass* stack = Template(shop, "Stack");
    QLMInstantiatedClass* persons = Instantiate(shop, list, person);
    Instantiate(shop, stack, person);
    // Stack[List[Person]] contains persons as its own argument. When arguments for persons are
    // asked for below, both List[Person] and this class have to drop out, while Stack[Person]
    // stays.
    Instantiate(shop, stack, persons->GetId());
    const QLMKERNELID other = Module("Other");
    kernel->AddClass(other, 0, "Far");
    Get<QLMClass>(kernel->AddClass(other, 0, "Secret"))->SetInterface(0);
    kernel->AddEnumeratedType(shop);

    auto* module = Get<QLMBasicModule>(shop);
    // Classes of its own module whatever their flag, interface classes of
    // others, instantiations, the standard types the module exports; no
    // template and no formal argument.
    EXPECT_EQ(Names(ModuleVisibility::GetTemplateArgumentTypes(module, list)),
              (std::vector<std::string>{"Far", "Hidden", "List[Person]", "Person", "Stack[List[Person]]",
                                        "Stack[Person]", "Undefined", "EType1"}));
    // Nothing built from the type itself.
    EXPECT_EQ(Names(ModuleVisibility::GetTemplateArgumentTypes(module, persons)),
              (std::vector<std::string>{"Far", "Hidden", "Person", "Stack[Person]", "Undefined", "EType1"}));
    // A template's own formal argument is among the types of its members.
    std::vector<std::string> own = Names(ModuleVisibility::GetLocalTypesForClassInTemplate(module, list));
    // T is looked for by name among the types of List, and must be missing for Person, which is no
    // template.
    EXPECT_NE(std::find(own.begin(), own.end(), "T"), own.end());
    std::vector<std::string> person_ = Names(ModuleVisibility::GetLocalTypesForClassInTemplate(module, Get<QLMClass>(person)));
    EXPECT_EQ(std::find(person_.begin(), person_.end(), "T"), person_.end());
    // Templates that leave arguments unbound are offered only to clients with namesakes.
    EXPECT_EQ(std::find(person_.begin(), person_.end(), "List"), person_.end());
}

TEST_F(VisibilityPassTest, AnOpenClassDiagramGivesTheClassesItShows)
{
    const QLMKERNELID a = Module("A");
    const QLMKERNELID b = Module("B");
    const QLMKERNELID client = kernel->AddClass(a, 0, "Client");
    const QLMKERNELID inside = kernel->AddClass(b, 0, "Inside");
    const QLMKERNELID shown = kernel->AddClass(b, 0, "Shown");
    const QLMKERNELID notShown = kernel->AddClass(b, 0, "NotShown");
    const QLMKERNELID secret = kernel->AddClass(b, 0, "Secret");
    Get<QLMClass>(secret)->SetInterface(0);
    kernel->AddEnumeratedType(b);
    (void)notShown;

    auto* module = Get<QLMModule>(b);
    // The client lives in A, so B offers it the three interface classes and the enumeration, but
    // not Secret. No diagram is open yet, which makes this the list that the later ones are
    // measured against.
    EXPECT_EQ(Names(ModuleVisibility::GetExportedTypes(module, Get<QLMClass>(client))),
              (std::vector<std::string>{"Inside", "NotShown", "Shown", "EType1"}));
    // The entry mixes a hidden class, two interface classes out of name order and the id of a
    // module. For the client the result is still sorted, leaves out Secret and the module, and
    // loses NotShown because the diagram does not show it. The enumeration stays although the
    // diagram does not list it.
    documents.classDiagrams[b] = {secret, shown, inside, a};
    EXPECT_EQ(Names(ModuleVisibility::GetExportedTypes(module, Get<QLMClass>(client))),
              (std::vector<std::string>{"Inside", "Shown", "EType1"}));
    // A class of the same module sees the diagram's non-interface classes too.
    EXPECT_EQ(Names(ModuleVisibility::GetExportedTypes(module, Get<QLMClass>(inside))),
              (std::vector<std::string>{"Inside", "Secret", "Shown", "EType1"}));
    // The unsorted list never asks the diagram.
    EXPECT_EQ(Names(ModuleVisibility::GetExportedTypesUnsorted(module, Get<QLMClass>(client))).size(), 4u);
}

TEST_F(VisibilityPassTest, AnImplementationModuleRetypesItsClientsAndDropsTheirRelations)
{
    MacroCommands commands;
    kernel->SetCommands(&commands);
    OutputApplication shell;
    // The fixture's application is replaced for this test, so that the lines meant for the output
    // window can be compared.
    kernel->SetApplication(&shell);
    const QLMKERNELID a = Module("A");
    const QLMKERNELID b = Module("B");
    const QLMKERNELID server = kernel->AddClass(b, 0, "Server");
    const QLMKERNELID user = kernel->AddClass(a, 0, "User");
    const QLMKERNELID neighbour = kernel->AddClass(b, 0, "Neighbour");
    // The type comes before the owner: link is an attribute of User with the type Server, and near
    // is one of Neighbour. They differ in the owner's module, which decides whether the type
    // survives the pass.
    const QLMKERNELID link = kernel->AddAttribute("link", server, user);
    const QLMKERNELID near = kernel->AddAttribute("near", server, neighbour);
    const QLMIdTuple drawn = kernel->AddInheritance(user, server);
    const QLMIdTuple hidden = kernel->AddAssociation(user, server);
    const QLMIdTuple inside = kernel->AddInheritance(neighbour, server);
    // Of the three relations, this marks the inheritance from User to Server as drawn. The
    // association takes the other path, and the inheritance inside B must not be touched at all.
    documents.drawnRelations.insert(drawn.first);
    // Building the model may record commands as well; the list is emptied so that the comparison
    // below sees what the pass itself does.
    commands.calls.clear();

    Get<QLMModule>(b)->SetVisibility(0);
    ModuleVisibility::ApplyVisibility(Project()->GetRootModule());
    auto* linkProperty = Get<QLMProperty>(link);
    // The attribute falls back to the undefined type, but the lost name is kept as its future
    // type. That name is what the later rebinding can look up.
    EXPECT_EQ(linkProperty->GetType(), Get<QLMType>(undefinedId));
    EXPECT_EQ(linkProperty->GetFutureType(), CString("Server"));
    EXPECT_EQ(Get<QLMProperty>(near)->GetType(), Get<QLMType>(server)); // its own module still sees it
    const std::string relationName = kernel->GetName(hidden.first).GetString();
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"future type link Server", "type link Undefined",
                                                        "relation " + relationName}));
    // The drawn line goes from its diagram; the other relation deletes itself.
    const std::string keep = " keeping " + std::to_string(server);
    // Both lines are deleted with the server's id as the one to keep. The inheritance between
    // Neighbour and Server appears in no call, since both ends lie in B.
    EXPECT_EQ(documents.calls, (std::vector<std::string>{"delete line " + std::to_string(drawn.first) + keep,
                                                         "delete line " + std::to_string(hidden.first) + keep}));
    const std::string tail = " was removed due to the change of visibility property in module B 1 " +
                             std::to_string(user);
    // Each removed relation first shows the output and then writes its line, hence four entries
    // for two relations.
    EXPECT_EQ(shell.lines, (std::vector<std::string>{"show", "2 " + std::string(kernel->GetName(drawn.first)) + tail,
                                                     "show", "2 " + relationName + tail}));
    (void)inside;

    // Visible again, the rebinding pass gives the attribute its type back.
    Get<QLMModule>(b)->SetVisibility(1);
    // Server is visible to User again, so the stored future type can be resolved to the same class
    // object as before.
    Project()->RebindUndefinedTypes();
    EXPECT_EQ(linkProperty->GetType(), Get<QLMType>(server));
    // The local shell is about to go out of scope, so the kernel gets the fixture's application
    // back before the teardown runs.
    kernel->SetApplication(&application);
}

} // namespace
