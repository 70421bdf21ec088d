// The model elements in the project file: a project made through the facade
// stores to bytes written by hand, loads back to the same model and stores
// again to the same bytes.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMClass.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include "tests/TestPaths.h"

namespace
{

// Object and class tags as the archive hands them out, in writing order.
enum Tag : unsigned
{
    tProjectClass = 1,
    tProject,
    tDummyClass,
    tDummy,
    tComposedClass,
    tRoot,
    tBasicClass,
    tBasicTypes,
    tSimpleClass,
    tUndefined,
    tShop,
    tEnumClass,
    tEnum,
    tOrder,
    tAttributeClass,
    tTotal,
    tMethodClass,
    tPay,
    tParameterClass,
    tAmount,
    tConstructor,
    tDestructor
};

unsigned ClassRef(unsigned tag)
{
    return 0x8000u | tag;
}

// A module's fields after its diagram-entity part.
void ModulePart(Bytes& b)
{
    b.u32(0);                              // relations
    b.u32(1).str("").null().u16(0).u16(0); // visibility, header, use cases, includes
    b.u32(0);                              // object scenarios
}

void ClassDiagram(Bytes& b)
{
    EntityPart(b, "Class diagram", 0, 0);
}

void NoFurtherTypeLists(Bytes& b)
{
    b.u32(0).u32(0).u32(0).u32(0).u32(0); // instantiated classes, type relations, constraints, association classes, framework classes
}

// The class part after the entity part, with the member lists written by the callers.
void MethodTail(Bytes& b)
{
    b.u32(0).u32(1); // access, visibility
    EmptyInfo(b);    // body (member part)
    EmptyInfo(b);    // precondition
    EmptyInfo(b);    // body again
    EmptyInfo(b);    // postcondition
    b.u32(0);        // messages
    b.u32(0).u32(0).u32(1).u32(0).u32(0); // reserved, virtual, shown, static, pure
    b.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).str("").u16(0); // zones, body file, state
    b.u16(0);                                                   // texts
}

// A method of Order typed with the "Undefined" class, without parameters.
void UndefinedMethod(Bytes& b, unsigned classTag, const char* name, std::uint32_t id)
{
    b.u16(classTag);
    EntityPart(b, name, tOrder, id);
    b.u16(tUndefined).u16(0).u16(0).u16(0).str(""); // type, const, pointer, reference, future type
    b.u32(0);                                        // parameters
    MethodTail(b);
}

// The whole file of the shop (see ModelTest::BuildShop).
Bytes ShopFile(unsigned orderTransitions = 0)
{
    Bytes b;
    b.str("0.9.2.8");
    b.newClass(37, "QLMProject");
    EntityPart(b, "P", 0, 2);
    b.u32(1).newClass(37, "QLMDummyType"); // the project's dummy types
    EntityPart(b, "T", 0, 0).u32(0);
    b.u32(1).u32(0).str("").str(""); // use count, value argument, type name, default value
    b.u32(0);                        // project libraries

    b.newClass(37, "QLMComposedModule");
    EntityPart(b, "MainModule", tProject, 3);
    ModulePart(b);
    EntityPart(b, "Module diagram", tRoot, 4);
    b.u32(2); // sub-modules

    b.newClass(37, "QLMBasicModule");
    EntityPart(b, "BasicTypes", tRoot, 5);
    ModulePart(b);
    ClassDiagram(b);
    b.u32(0).u32(0).u32(1); // dummy types, standard types, classes
    b.newClass(37, "QLMSimpleClass");
    EntityPart(b, "Undefined", tBasicTypes, 6).u32(0).u32(0); // relations, abstract
    b.u32(0).u32(0);                                          // attributes, methods
    EmptyInfo(b);                                             // invariant
    b.u32(0).null().u32(1).u32(0).null();                     // constructors, top state, interface, abstract, destructor
    b.str("").str("").u32(0).u32(0).null(); // files, header offset, transitions, owned association
    NoFurtherTypeLists(b);

    b.u16(ClassRef(tBasicClass));
    EntityPart(b, "Shop", tRoot, 7);
    ModulePart(b);
    ClassDiagram(b);
    b.u32(1).u16(tDummy); // the project's dummy type, listed here too
    b.u32(1).newClass(37, "QLMEnumeratedType");
    EntityPart(b, "EType1", tShop, 8, 0, 0, 0).u32(0).str(""); // relations, header file
    b.u16(2).str("open").str("paid");

    b.u32(1).u16(ClassRef(tSimpleClass));
    EntityPart(b, "Order", tShop, 11).u32(0).u32(0); // relations, abstract
    b.u32(1).newClass(37, "QLMAttribute");
    EntityPart(b, "total", tOrder, 12);
    b.u16(tEnum).u16(0).u16(0).u16(0).str(""); // type, const, pointer, reference, future type
    b.u32(0).u32(0).u32(1);                    // parameters, access, visibility
    EmptyInfo(b);                              // body
    EmptyInfo(b);                              // initial value
    b.u32(0).u32(1).u32(0);                    // derived, shown, static

    b.u32(1).newClass(37, "QLMMethod");
    EntityPart(b, "pay", tOrder, 13);
    b.u16(tUndefined).u16(0).u16(0).u16(0).str("");
    b.u32(1).newClass(37, "QLMParameter");
    EntityPart(b, "amount", tPay, 14);
    b.u16(tOrder).u16(0).u16(0).u16(0).str("");
    EmptyInfo(b); // default value
    MethodTail(b);

    EmptyInfo(b); // invariant
    b.u32(1);     // constructors
    UndefinedMethod(b, ClassRef(tMethodClass), "", 10);
    b.null().u32(1).u32(0); // top state, interface, abstract
    UndefinedMethod(b, ClassRef(tMethodClass), "~", 9);
    b.str("").str("").u32(0).u32(orderTransitions).null(); // files, header offset, transitions, owned association
    NoFurtherTypeLists(b);

    b.u32(0);  // the root's module uses
    b.u32(0);  // saved value
    b.u32(14); // serial counter
    b.str(""); // libraries module name
    b.u16(0);  // stereotypes
    b.str("").str("").str("").u32(0).u32(0).u32(0).u16(0).u16(0).u32(0); // class-wizard record
    return b;
}

// The first offset at which two byte strings differ (for failure messages).
std::size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

class ModelFileTest : public ModelTest
{
};

TEST_F(ModelFileTest, TheShopStoresToTheHandWrittenBytes)
{
    BuildShop();
    const std::vector<BYTE> expected = ShopFile().data;
    const std::vector<BYTE> stored = Store();
    EXPECT_EQ(stored, expected) << "first difference at " << FirstDifference(stored, expected);
}

TEST_F(ModelFileTest, LoadingTheBytesGivesTheSameModelAndStoresThemAgain)
{
    const std::vector<BYTE> bytes = ShopFile().data;
    ASSERT_TRUE(Load(bytes));
    QLMProject* project = Project();
    ASSERT_NE(project, nullptr);

    auto* undefined = Get<QLMSimpleClass>(6);
    auto* shop = Get<QLMBasicModule>(7);
    auto* etype = Get<QLMEnumeratedType>(8);
    auto* order = Get<QLMSimpleClass>(11);
    auto* total = Get<QLMAttribute>(12);
    auto* pay = Get<QLMMethod>(13);
    auto* amount = Get<QLMParameter>(14);
    auto* destructor = Get<QLMMethod>(9);
    auto* constructor = Get<QLMMethod>(10);
    for (QLMProjectEntity* e : std::initializer_list<QLMProjectEntity*>{undefined, shop, etype, order, total, pay,
                                                                       amount, destructor, constructor})
        ASSERT_NE(e, nullptr);

    EXPECT_EQ(project->GetUndefinedType(), undefined);
    EXPECT_EQ(undefined->GetOwner()->GetName(), CString("BasicTypes"));
    EXPECT_EQ(shop->GetName(), CString("Shop"));
    EXPECT_EQ(etype->GetOwner(), shop);
    EXPECT_EQ(etype->GetLabels().GetSize(), 2);
    EXPECT_EQ(etype->GetLabels()[1], CString("paid"));
    EXPECT_EQ(order->GetOwner(), shop);
    ASSERT_EQ(order->GetAttributes().GetSize(), 1);
    EXPECT_EQ(order->GetAttributes()[0], total);
    EXPECT_EQ(total->GetOwner(), order);
    EXPECT_EQ(total->GetType(), etype);
    ASSERT_EQ(order->GetMethods().GetSize(), 1);
    EXPECT_EQ(order->GetMethods()[0], pay);
    EXPECT_EQ(pay->GetType(), undefined);
    ASSERT_EQ(pay->GetParameters().GetSize(), 1);
    EXPECT_EQ(pay->GetParameters()[0], amount);
    EXPECT_EQ(amount->GetOwner(), pay);
    EXPECT_EQ(amount->GetType(), order);
    EXPECT_EQ(order->GetDestructor(), destructor);
    EXPECT_EQ(destructor->GetName(), CString("~"));
    ASSERT_EQ(order->GetConstructors().GetSize(), 1);
    EXPECT_EQ(order->GetConstructors()[0], constructor);
    EXPECT_EQ(constructor->GetType(), undefined);

    // The dummy type is the project's, listed by the module.
    ASSERT_EQ(project->GetDummyTypes()->GetSize(), 1);
    QLMDummyType* dummy = (*project->GetDummyTypes())[0];
    ASSERT_EQ(shop->GetDummyTypes()->GetSize(), 1);
    EXPECT_EQ((*shop->GetDummyTypes())[0], dummy);
    EXPECT_EQ(dummy->GetName(), CString("T"));
    EXPECT_EQ(project->FindType("T"), dummy);

    // Every identified entity is registered under its stored identifier.
    EXPECT_EQ(project->GetIdList().GetSize(), 13);
    EXPECT_EQ(kernel->GetSignature(13), CString("pay(amount:Order) : Undefined"));
    EXPECT_EQ(project->FindRegisteredType("Order"), order);
    EXPECT_EQ(project->GetSerialCounter(), 14);

    const std::vector<BYTE> again = Store();
    const std::size_t at = FirstDifference(again, bytes);
    EXPECT_EQ(again, bytes) << "first difference at " << at << " of " << bytes.size() << ": "
                            << std::string(bytes.begin() + std::ptrdiff_t(std::min(at, bytes.size())),
                                           bytes.begin() + std::ptrdiff_t(std::min(at + 40, bytes.size())));
}

// Replaces the first occurrence of a byte pattern (same length) in the bytes.
std::vector<BYTE> Replaced(std::vector<BYTE> bytes, const std::string& from, const std::string& to)
{
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << from;
    if (at != bytes.end())
        std::copy(to.begin(), to.end(), at);
    return bytes;
}

// The offset just after the first occurrence of the pattern.
std::size_t After(const std::vector<BYTE>& bytes, const std::string& pattern)
{
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, bytes.end()) << pattern;
    return std::size_t(at - bytes.begin()) + pattern.size();
}

TEST_F(ModelFileTest, HostileFilesFailCleanlyAndTheNextLoadWorks)
{
    const std::vector<BYTE> good = ShopFile().data;
    GarbageCollector::GetInstance()->FreeAll();
    const std::size_t ownedBefore = GarbageCollector::GetInstance()->GetOwnedCount();
    // Offsets of counts in the good file: Order's attribute count stands
    // after its entity part (name "Order", empty description, owner tag, id,
    // three flags, text, stereotype, children), relations and abstract flag.
    const std::size_t orderAttributes = After(good, std::string("\x05Order", 6)) + 1 + 2 + 4 + 12 + 1 + 2 + 4 + 4 + 4;
    ASSERT_EQ(good[orderAttributes], 1);
    struct Case
    {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<Case> cases;
    {
        // The file ends after a count of more attributes than it could hold.
        std::vector<BYTE> d(good.begin(), good.begin() + std::ptrdiff_t(orderAttributes) + 4);
        d[orderAttributes] = 0xF0;
        d[orderAttributes + 3] = 0x7F;
        cases.push_back({"attribute count beyond the file", d, CArchiveException::endOfFile});
    }
    cases.push_back({"a parameter where an attribute stands", Replaced(good, "QLMAttribute", "QLMParameter"),
                     CArchiveException::badClass});
    {
        // The parameter's class record names the attribute class instead.
        std::vector<BYTE> d = good;
        const std::size_t at = After(d, "QLMParameter") - 12;
        std::string attribute = "QLMAttribute";
        std::copy(attribute.begin(), attribute.end(), d.begin() + std::ptrdiff_t(at));
        cases.push_back({"an attribute where a parameter stands", d, CArchiveException::badClass});
    }
    // One transition listed, but the reference read is null: no transition.
    cases.push_back({"a transition that is no object", ShopFile(1).data, CArchiveException::genericException});
    {
        // Order lists its attribute twice: no object may be freed twice.
        std::vector<BYTE> d = good;
        d[orderAttributes] = 2;
        const std::size_t methodCount = After(d, "QLMMethod") - 9 - 6 - 4;
        ASSERT_EQ(d[methodCount], 1);
        d.insert(d.begin() + std::ptrdiff_t(methodCount), {BYTE(tTotal), 0});
        cases.push_back({"an attribute listed twice", d, CArchiveException::genericException});
    }
    {
        // The attribute names the module as its owner: no object is owned twice.
        std::vector<BYTE> d = good;
        const std::size_t owner = After(d, std::string("\x05total\x00", 7));
        ASSERT_EQ(d[owner], tOrder);
        d[owner] = tShop;
        cases.push_back({"an attribute of another owner", d, CArchiveException::genericException});
    }
    {
        // The parameter names the class instead of its method.
        std::vector<BYTE> d = good;
        const std::size_t owner = After(d, std::string("\x06" "amount\x00", 8));
        ASSERT_EQ(d[owner], tPay);
        d[owner] = tOrder;
        cases.push_back({"a parameter of another owner", d, CArchiveException::genericException});
    }
    for (std::size_t length : {good.size() / 3, good.size() / 2, good.size() - 40})
        cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.begin() + std::ptrdiff_t(length)),
                         CArchiveException::endOfFile});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewProject();
        int cause = -1;
        try
        {
            Load(c.bytes);
        }
        catch (CArchiveException& e)
        {
            cause = e.m_cause;
            EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
        }
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), ownedBefore);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
        EXPECT_EQ(QLMProject::GetReadNesting(), 0);

        ASSERT_TRUE(Load(good));
        EXPECT_NE(Get<QLMAttribute>(12), nullptr);
        EXPECT_EQ(Store(), good);
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

TEST_F(ModelFileTest, LoadingAnnouncesTheFilesOfClassesTypesAndMethodBodies)
{
    for (const char* projectName : {"P", "UMLPredefinedTypes"})
    {
        SCOPED_TRACE(projectName);
        BuildShop();
        Project()->SetName(projectName);
        auto* order = Get<QLMSimpleClass>(orderId);
        order->SetHeaderFileName("Order.h");
        order->SetSourceFileName("Order.cpp");
        Get<QLMEnumeratedType>(enumId)->SetHeaderFile("States.h");
        Get<QLMMethod>(payId)->SetBodyFile("pay.cpp");
        auto* inlined = Get<QLMMethod>(kernel->AddMethod("price", 0, orderId));
        inlined->SetBodyFile("Order.inl.h");
        application.headerFiles.clear();
        application.sourceFiles.clear();
        const std::vector<BYTE> bytes = Store();
        // Storing announces the method bodies.
        EXPECT_EQ(application.headerFiles, (std::vector<std::string>{"Order.inl.h"}));
        EXPECT_EQ(application.sourceFiles, (std::vector<std::string>{"pay.cpp"}));
        application.headerFiles.clear();
        application.sourceFiles.clear();
        ASSERT_TRUE(Load(bytes));
        if (std::string(projectName) == "P")
        {
            EXPECT_EQ(application.headerFiles, (std::vector<std::string>{"States.h", "Order.inl.h", "Order.h"}));
            EXPECT_EQ(application.sourceFiles, (std::vector<std::string>{"pay.cpp", "Order.cpp"}));
        }
        else
        {
            // The classes of the predefined types announce nothing.
            EXPECT_EQ(application.headerFiles, (std::vector<std::string>{"States.h", "Order.inl.h"}));
            EXPECT_EQ(application.sourceFiles, (std::vector<std::string>{"pay.cpp"}));
        }
        kernel->CloseProject();
    }
}

// The fuzz target's seeds are the hand-made files of these tests (written
// anew with QLM_UPDATE_CORPUS=1 in the environment).
TEST_F(ModelFileTest, TheFuzzSeedsAreTheHandMadeFiles)
{
    BuildShop();
    Get<QLMSimpleClass>(orderId)->SetHeaderFileName("Order.h");
    Get<QLMMethod>(payId)->SetBodyFile("pay.cpp");
    struct Seed
    {
        const char* file;
        std::vector<BYTE> bytes;
    };
    const std::vector<Seed> seeds = {{"shop.prj", ShopFile().data}, {"shop-files.prj", Store()},
                                     {"transition.prj", ShopFile(1).data}};
    const std::string folder = QlmSourceDir() + "/tests/quilma/kernel/fuzz/project_corpus/";
    for (const Seed& seed : seeds)
    {
        if (std::getenv("QLM_UPDATE_CORPUS") != nullptr)
        {
            std::ofstream out(folder + seed.file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        }
        std::ifstream in(folder + seed.file, std::ios::binary);
        const std::vector<BYTE> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.bytes) << seed.file;
    }
}

} // namespace
