// Delegates of library template classes and instantiated classes: made once
// in the collector's lists, bound to the library's classes, unbound when the
// library closes and bound again when a saved project is loaded.

#include "LibraryTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMInstantiatedClassDelegate.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/QLMTemplateClassDelegate.h"

namespace
{

// Writes a small library project to disk, opens it beside a main project and makes delegates there
// that stand for the library's classes. A delegate belongs to the main project but takes its
// arguments and template from the library, so its content comes and goes with the library while
// its identifier stays. The library file has to be written before the main project is opened.
// Objects are looked up again by identifier after each load.
class DelegateTest : public LibraryTest
{
protected:
    // A library "Geometry" with the class Point, the template List[T] and
    // the instantiation List[Point], all in module "Shapes".
    void WriteGeometry(const char* templateName = "List")
    {
        WriteLibrary(Path("libs/Lib/Geometry.prj"), "Geometry", {"Point"},
                     [&]
                     {
                         AddBasicTypes();
                         QLMModule* shapes = Project()->GetRootModule()->FindSubModuleByName("Shapes");
                         // The second argument 1 makes a template class, where 0 would make a
                         // simple one.
                         auto* list = Get<QLMTemplateClass>(kernel->AddClass(shapes->GetId(), 1, templateName));
                         list->CreateNamedFormalArgument("T", 0, "", "");
                         // The formal argument T has to exist before the template is instantiated,
                         // because the instantiation's argument slot 0, filled below, corresponds
                         // to it.
                         list->PropagateFormalArguments();
                         auto* made = Get<QLMInstantiatedClass>(
                             kernel->InstantiateTemplate(shapes->GetId(), list->GetId()).first);
                         // Filling the slot with Point is what gives the instantiation its name
                         // List[Point].
                         made->GetActualArguments()[0] =
                             static_cast<QLMType*>(static_cast<QLMBasicModule*>(shapes)->FindClassByName("Point"));
                     });
        shell.libraryFiles = Path("libs");
    }
    // Searches the library's own project and gives the first inheritable type whose name matches,
    // or 0 if there is none. It compares names and not labels: the template is found as "List",
    // although its label is "List[T]".
    QLMKERNELID LibraryId(Library* library, const char* label)
    {
        QLMProject* project = library->GetProjectEntity();
        CArray<QLMKERNELID, QLMKERNELID>& ids = project->GetIdList();
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            QLMProjectEntity* entity = project->GetEntity(ids[i]);
            // An identifier in the list may have no entity behind it, so null is ruled out before
            // the kind is asked.
            if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)) &&
                entity->GetName() == label)
                return ids[i];
        }
        return 0;
    }
    QLMKERNELID Delegate(Library* library, QLMKERNELID libraryClass)
    {
        ::Project container{CString()};
        container.Attach(kernel.get());
        // Called for its effect on the container; the returned document is not needed here.
        container.GetDelegatedClassesDocument(library);
        const QLMKERNELID id = library->DelegateClass(libraryClass, &container, TRUE);
        // The container is a local object and the kernel belongs to the fixture, so the two are
        // separated before the container is destroyed.
        container.Detach();
        return id;
    }
};

TEST_F(DelegateTest, TemplatesAndInstantiationsAreDelegatedAndBoundAgainOnLoad)
{
    WriteGeometry();
    NewProject("Main");
    Library* library = manager.OpenLibrary(Path("libs/Lib/Geometry.prj").c_str(), 0);
    ASSERT_NE(library, nullptr);
    const QLMKERNELID listClass = LibraryId(library, "List");
    const QLMKERNELID madeClass = LibraryId(library, "List[Point]");
    ASSERT_NE(listClass, 0u);
    ASSERT_NE(madeClass, 0u);

    const QLMKERNELID list = Delegate(library, listClass);
    const QLMKERNELID made = Delegate(library, madeClass);
    // Asking again for the same library class must return the existing delegate and not make a
    // second one.
    EXPECT_EQ(Delegate(library, listClass), list);
    EXPECT_EQ(Delegate(library, madeClass), made);
    auto* listDelegate = Get<QLMTemplateClassDelegate>(list);
    auto* madeDelegate = Get<QLMInstantiatedClassDelegate>(made);
    ASSERT_NE(listDelegate, nullptr);
    ASSERT_NE(madeDelegate, nullptr);
    EXPECT_EQ(listDelegate->GetClassName(), CString("QLMTemplateClassDelegate"));
    // A delegate reports its own class name but still passes as the kind it stands for, so code
    // that asks IsA treats it like an ordinary template or instantiation.
    EXPECT_TRUE(listDelegate->IsA("QLMTemplateClass"));
    EXPECT_TRUE(madeDelegate->IsA("QLMInstantiatedClass"));
    EXPECT_FALSE(madeDelegate->GetClassName() == "QLMInstantiatedClass");
    EXPECT_EQ(listDelegate->GetLabel(), CString("List[T]"));
    EXPECT_EQ(madeDelegate->GetLabel(), CString("List[Point]"));
    // The link is a path by names: library, root module, module, then the class label. A renamed
    // library class therefore breaks it.
    EXPECT_EQ(madeDelegate->GetDelegateLink(), CString("Geometry::MainModule::Shapes::List[Point]"));
    EXPECT_EQ(madeDelegate->GetDelegatedType(), library->GetProjectEntity()->GetEntity(madeClass));
    EXPECT_EQ(GetLibraryNumber(made), 0);
    // The collector holds the template among its classes, the instantiation among its instantiated classes.
    auto* collector = dynamic_cast<QLMLibraryCollector*>(madeDelegate->GetOwner());
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(listDelegate->GetOwner(), collector);
    EXPECT_EQ(collector->GetClasses().GetSize(), 1);
    ASSERT_EQ(collector->GetInstantiatedClasses().GetSize(), 1);
    EXPECT_EQ(collector->GetInstantiatedClasses()[0], madeDelegate);
    // The instantiation's members are its own copies, made on demand.
    std::unique_ptr<QLMMemberArray> members(madeDelegate->GetAllMembers());

    // Stored while the library is open and the delegate's members have been made, so the byte
    // comparison at the end covers that state too.
    const std::vector<BYTE> first = Store();
    manager.CloseAll();
    // Closing the library empties the delegates but does not remove them: the objects and their
    // identifiers stay in the main project.
    EXPECT_EQ(listDelegate->GetFormalArguments().GetSize(), 0);
    EXPECT_EQ(madeDelegate->GetTemplateClass(), nullptr);
    EXPECT_EQ(madeDelegate->GetActualArguments().GetSize(), 0);
    EXPECT_EQ(madeDelegate->GetId(), made);

    ASSERT_TRUE(Load(first));
    // The load makes new objects and binds them to the library again, so the earlier pointers are
    // not used from here on.
    auto* loadedList = Get<QLMTemplateClassDelegate>(list);
    auto* loadedMade = Get<QLMInstantiatedClassDelegate>(made);
    ASSERT_NE(loadedList, nullptr);
    ASSERT_NE(loadedMade, nullptr);
    EXPECT_EQ(loadedList->GetFormalArguments().GetSize(), 1);
    EXPECT_EQ(loadedMade->GetLabel(), CString("List[Point]"));
    ASSERT_NE(loadedMade->GetTemplateClass(), nullptr);
    // The template is the library's own object, not a copy in the main project. The load opened
    // the library again, as the manager's first entry.
    EXPECT_EQ(loadedMade->GetTemplateClass()->GetProject(), manager.GetAt(0)->GetProjectEntity());
    EXPECT_EQ(loadedMade->GetOwner(), loadedList->GetOwner());
    EXPECT_EQ(Store(), first);
}

TEST_F(DelegateTest, ADelegateWhoseLibraryClassChangedKindOrNameDoesNotLink)
{
    WriteGeometry();
    NewProject("Main");
    Library* library = manager.OpenLibrary(Path("libs/Lib/Geometry.prj").c_str(), 0);
    ASSERT_NE(library, nullptr);
    Delegate(library, LibraryId(library, "List"));
    const std::vector<BYTE> saved = Store();
    // The libraries and the project are closed before the same library file is written again under
    // the same path.
    manager.CloseAll();
    kernel->CloseProject();
    // The library's template is now named otherwise: the project's template delegate finds nothing.
    WriteGeometry("Sequence");
    // A delegate that finds no counterpart makes the whole load fail, with a single message that
    // names the library.
    EXPECT_FALSE(Load(saved));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "Could not link library Geometry");
}

TEST_F(DelegateTest, KindsOfDelegatesAndTheLibraryEntitiesTheyAccept)
{
    NewProject("Main");
    AddBasicTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    auto* simple = Get<QLMSimpleClass>(kernel->AddClass(module, 0, "S"));
    auto* generic = Get<QLMTemplateClass>(kernel->AddClass(module, 1, "G"));
    // The returned delegates belong to the caller and are in no collector, so unique_ptr has to
    // free them.
    std::unique_ptr<QLMInheritableType> simpleDelegate(CreateClassDelegate(simple));
    std::unique_ptr<QLMInheritableType> templateDelegate(CreateClassDelegate(generic));
    EXPECT_EQ(simpleDelegate->GetClassName(), CString("QLMSimpleClassDelegate"));
    EXPECT_EQ(templateDelegate->GetClassName(), CString("QLMTemplateClassDelegate"));
    EXPECT_TRUE(IsClassDelegate(templateDelegate.get()));
    EXPECT_FALSE(IsClassDelegate(simple));
    EXPECT_TRUE(DelegateAccepts(simpleDelegate.get(), simple));
    // The kinds have to match exactly in both directions: a simple delegate refuses a template,
    // and a template delegate refuses a simple class.
    EXPECT_FALSE(DelegateAccepts(simpleDelegate.get(), generic));
    EXPECT_FALSE(DelegateAccepts(templateDelegate.get(), simple));
    EXPECT_EQ(CreateClassDelegate(nullptr), nullptr);
    // A delegate of the wrong kind reports the internal check and takes nothing.
    QLMInstantiatedClassDelegate wrong;
    // Must exist before Bind is called, so that the one failed check is counted here.
    CAssertCapture capture;
    EXPECT_EQ(wrong.Bind(simple), 0);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(wrong.GetTemplateClass(), nullptr);
}

} // namespace
