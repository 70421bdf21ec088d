// A basic module's index of its types by name answers as its lists do,
// through adds, renames, removals, lists edited in place and a load; the
// named visible-type list and the default type names rest on it.

#include "ModelTestSupport.h"

#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/ModuleTypeIndex.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMStandardType.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using List = ModuleTypeIndex::List;

// The list's types of that name, read off the list itself.
std::vector<QLMType*> Scan(QLMBasicModule* module, List list, const std::string& name)
{
    // All entries of the chosen list are collected first, in list order and with repeats, so one
    // filter below serves all three lists. A value other than Standard or Dummy falls through to
    // the classes.
    std::vector<QLMType*> all;
    if (list == ModuleTypeIndex::Standard)
        for (int i = 0; i < module->GetStandardTypes().GetSize(); ++i)
            all.push_back(module->GetStandardTypes()[i]);
    else if (list == ModuleTypeIndex::Dummy)
        for (int i = 0; i < module->GetDummyTypes()->GetSize(); ++i)
            all.push_back((*module->GetDummyTypes())[i]);
    else
        for (int i = 0; i < module->GetClasses().GetSize(); ++i)
            all.push_back(module->GetClasses()[i]);
    std::vector<QLMType*> named;
    // Null entries are skipped because a class list may hold one, as the last step of the first
    // test shows. A type listed twice is returned twice, so the index has to repeat it as well.
    for (QLMType* type : all)
        if (type != nullptr && type->GetName() == name.c_str())
            named.push_back(type);
    return named;
}

std::vector<QLMType*> Items(QLMTypeArray* types)
{
    // Takes over the array it is handed, so callers pass a freshly made one and must not touch it
    // afterwards. The pointers are copied out before the array is deleted on return.
    std::unique_ptr<QLMTypeArray> owned(types);
    std::vector<QLMType*> items;
    for (int i = 0; i < owned->GetSize(); ++i)
        items.push_back((*owned)[i]);
    return items;
}

} // namespace

// Fixture that holds the index to one standard: whatever was done to the lists, each lookup must
// equal a plain walk over them. Tests make one change at a time and call ExpectAnswersAsTheLists
// after it.
class TypeIndexTest : public ModelTest
{
protected:
    QLMBasicModule* Module(QLMKERNELID id) { return Get<QLMBasicModule>(id); }
    QLMClass* Class(QLMKERNELID module, const char* name) { return Get<QLMClass>(kernel->AddClass(module, 0, name)); }

    // Every name asked about: those of the pool and those the lists hold.
    std::set<std::string> Names(const std::vector<QLMBasicModule*>& modules)
    {
        // The fixed names are asked even when no list holds them, which checks the empty answer:
        // no type here is ever called "Nothing". The set drops repeats, so each name is compared
        // once.
        std::set<std::string> names{"Twin", "Item", "Type1", "Type2", "EType1", "SType1", "T", "Gone", "Nothing"};
        for (QLMBasicModule* module : modules)
        {
            // Only the class loop tests for null, as classes are the only list into which the
            // tests put a null entry.
            for (int i = 0; i < module->GetClasses().GetSize(); ++i)
                if (module->GetClasses()[i] != nullptr)
                    names.insert(module->GetClasses()[i]->GetName().GetString());
            for (int i = 0; i < module->GetStandardTypes().GetSize(); ++i)
                names.insert(module->GetStandardTypes()[i]->GetName().GetString());
            for (int i = 0; i < module->GetDummyTypes()->GetSize(); ++i)
                names.insert((*module->GetDummyTypes())[i]->GetName().GetString());
        }
        return names;
    }

    // The index against the lists, the named visible list against the whole
    // one filtered, and the default-name numbers against the names in use.
    void ExpectAnswersAsTheLists(const std::vector<QLMBasicModule*>& modules, QLMClass* client,
                                 const std::string& step)
    {
        // Collected anew on each call, since the change just made may have brought in a name or
        // taken one away.
        const std::set<std::string> names = Names(modules);
        for (QLMBasicModule* module : modules)
        {
            for (int list = 0; list < ModuleTypeIndex::ListCount; ++list)
                for (const std::string& name : names)
                {
                    // Comparing whole vectors checks order and repeats too, not just which types
                    // are found. Two classes named Item must come back in list order, whichever
                    // was renamed first.
                    const std::vector<QLMType*>& indexed =
                        module->GetTypeIndex().Find(List(list), CString(name.c_str()));
                    EXPECT_EQ(indexed, Scan(module, List(list), name))
                        << step << ": module " << module->GetName().GetString() << " list " << list << " " << name;
                }
            // The module's own lookups by name answer the first of each list.
            for (const std::string& name : names)
            {
                // Null stands for a name the list doesn't hold, so the lookups below are also
                // checked for answering null instead of some other type.
                const auto first = [&](List list) -> QLMType*
                {
                    const std::vector<QLMType*> named = Scan(module, list, name);
                    return named.empty() ? nullptr : named.front();
                };
                const CString asked(name.c_str());
                EXPECT_EQ(module->FindClassByName(asked), first(ModuleTypeIndex::Class)) << step << " " << name;
                EXPECT_EQ(module->FindDummyTypeByName(asked), first(ModuleTypeIndex::Dummy)) << step << " " << name;
                EXPECT_EQ(module->FindStandardTypeByName(asked), first(ModuleTypeIndex::Standard))
                    << step << " " << name;
                // The array returned belongs to the caller, hence the unique_ptr. Unlike the
                // lookups above, this one must give every class of the name.
                const std::unique_ptr<QLMClassArray> classes(module->FindClassesByName(asked));
                std::vector<QLMType*> all;
                for (int i = 0; i < classes->GetSize(); ++i)
                    all.push_back((*classes)[i]);
                EXPECT_EQ(all, Scan(module, ModuleTypeIndex::Class, name))
                    << step << " " << name;
            }
            for (const char* prefix : {"Type", "EType", "SType"})
            {
                // A second, independent count: the names of all three lists are fed to a fresh
                // NumberedNames, so a class called EType2 uses up number 2 for the prefix EType
                // just as an enumerated type would.
                NumberedNames used(prefix);
                for (int list = 0; list < ModuleTypeIndex::ListCount; ++list)
                    for (const std::string& name : names)
                        for (std::size_t k = 0; k < Scan(module, List(list), name).size(); ++k)
                            used.Use(CString(name.c_str()));
                // The lowest free number of this module alone.
                int number = 1;
                // Ends at the first gap: with Type1, Type2 and Type4 held, it stops at 3. The
                // lists are finite, so there is always a gap.
                while (module->GetTypeIndex().UsesNumber(prefix, number))
                    ++number;
                CString expected = used.Next();
                EXPECT_EQ(CString(prefix) + std::to_string(number).c_str(), expected)
                    << step << ": module " << module->GetName().GetString();
                // The kept lowest number follows every change too.
                EXPECT_EQ(module->GetTypeIndex().LowestFreeNumber(prefix), number)
                    << step << ": module " << module->GetName().GetString() << " " << prefix;
            }
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so later steps
        // would still run.
        auto* own = dynamic_cast<QLMBasicModule*>(client->GetOwner());
        ASSERT_NE(own, nullptr);
        // The reference answer is the full visible list cut down by name, which keeps its order.
        // GetName is called on each entry without a null check, so that list must hold no null
        // even when a module's class list does.
        const std::vector<QLMType*> all = Items(ModuleVisibility::GetTypesForClass(own, client));
        for (const std::string& name : names)
        {
            std::vector<QLMType*> expected;
            for (QLMType* type : all)
                if (type->GetName() == name.c_str())
                    expected.push_back(type);
            EXPECT_EQ(Items(ModuleVisibility::GetTypesForClassNamed(own, client, CString(name.c_str()))), expected)
                << step << ": visible " << name;
        }
    }
};

// The steps form one sequence on the same two modules: each starts from what the previous ones
// left, so moving or dropping one changes what the later ones test.
TEST_F(TypeIndexTest, TheIndexAnswersAsTheListsThroughEveryChange)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID a = kernel->AddTopModule(0);
    const QLMKERNELID b = kernel->AddTopModule(0);
    QLMBasicModule* ma = Module(a);
    QLMBasicModule* mb = Module(b);
    // This class is the viewpoint for the visible-type checks. No step renames or removes it, so
    // its owner stays a basic module throughout.
    QLMClass* client = Class(a, "Client");
    QLMClass* twin1 = Class(a, "Twin");
    QLMClass* item = Class(a, "Item");
    QLMClass* twin2 = Class(a, "Twin2");
    QLMClass* far = Class(b, "Far");
    QLMClass* loose = nullptr;
    const std::vector<QLMBasicModule*> modules{ma, mb, Module(basicTypesId)};
    // Asked once first, so that every later step changes a built index.
    ExpectAnswersAsTheLists(modules, client, "start");

    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The lambdas capture by reference and run later, one by one, in the loop below. By the fourth
    // step the name Item is held by twin1, item and twin2, and must be answered in that order,
    // though twin1 took the name last.
    const Step steps[] = {
        {"a namesake in the same module (as a file may hold)", [&] { twin2->SetName("Twin"); }},
        {"a namesake in the other module", [&] { far->SetName("Twin"); }},
        {"a rename into a name the module holds, after its holder", [&] { twin2->SetName("Item"); }},
        {"a rename into a name the module holds, before its holder", [&] { twin1->SetName("Item"); }},
        {"a rename away from a shared name", [&] { item->SetName("Type2"); }},
        {"a rename to the same name", [&] { item->SetName("Type2"); }},
        {"standard and dummy types", [&]
         {
             // One change for each remaining list: ma gains a standard and a dummy type, mb a
             // standard type. Later steps take element 0 of these lists, so they rely on this one.
             kernel->AddEnumeratedType(a);
             kernel->AddSubdomainType(b);
             ma->CreateDummyType("T");
         }},
        {"a dummy type renamed", [&] { (*ma->GetDummyTypes())[0]->SetName("Twin"); }},
        {"a standard type renamed to a class's name", [&] { ma->GetStandardTypes()[0]->SetName("Item"); }},
        {"a class removed", [&] { ma->RemoveClass(twin1); }},
        {"the removed class renamed while out of the lists", [&] { twin1->SetName("Gone"); }},
        {"the removed class back at the end", [&] { ma->AddClass(twin1); }},
        {"a standard type removed", [&] { mb->RemoveStandardType(mb->GetStandardTypes()[0]); }},
        {"a dummy type removed", [&] { ma->RemoveDummyType((*ma->GetDummyTypes())[0]); }},
        {"a class listed twice", [&] { ma->AddClass(item); }},
        {"the twice-listed class renamed", [&] { item->SetName("Type1"); }},
        {"every occurrence removed", [&] { ma->RemoveClass(item); }},
        {"a class listed by two modules, renamed", [&]
         {
             // twin2 now stands in both class lists, so a single SetName has to show in two
             // indexes. In mb the name Twin then answers far first and twin2 second.
             mb->AddClass(twin2);
             twin2->SetName("Twin");
         }},
        {"a reordering in place, told", [&]
         {
             // GetClasses gives the list itself, so this edit bypasses AddClass and RemoveClass.
             // The first class moves to the end and the size ends as it began.
             CArray<QLMClass*, QLMClass*>& classes = ma->GetClasses();
             QLMClass* first = classes[0];
             classes.RemoveAt(0);
             classes.Add(first);
             // Tells the module that its lists were edited directly. The next step edits a list
             // without this call, but there the list gets shorter.
             ma->TypeListsChanged();
         }},
        {"an in-place removal, not told", [&] { mb->GetClasses().RemoveAt(0); }},
        {"a class made outside and added", [&]
         {
             // The class is built with new instead of through the kernel, so listing it in the
             // module and registering it with the project are done by hand.
             loose = new QLMSimpleClass("Type1", "", ma);
             ma->AddClass(loose);
             Project()->RegisterEntity(loose);
         }},
        {"a null entry", [&] { mb->AddClass(nullptr); }},
    };
    for (const Step& step : steps)
    {
        // Checking after every single change makes a failure point, through step.what, at the
        // change that caused it.
        step.change();
        ExpectAnswersAsTheLists(modules, client, step.what);
    }
}

TEST_F(TypeIndexTest, ALoadedModuleIsIndexedAsItsListsStand)
{
    BuildShop();
    Class(shopId, "Twin");
    Class(shopId, "Type3");
    const QLMKERNELID other = kernel->AddTopModule(0);
    Class(other, "Twin");
    // Builds the index before storing, so that the data is written from a module whose index is
    // already in use.
    Module(shopId)->GetTypeIndex().Find(ModuleTypeIndex::Class, "Twin");
    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));

    std::vector<QLMBasicModule*> modules;
    // After the load the modules are taken from the tree of the loaded project, and the pointers
    // and ids from before are left alone. The cast passes over submodules that are not basic
    // modules.
    QLMModuleArray& subs = Project()->GetRootModule()->GetSubModules();
    for (int i = 0; i < subs.GetSize(); ++i)
        if (auto* basic = dynamic_cast<QLMBasicModule*>(subs[i]))
            modules.push_back(basic);
    ASSERT_EQ(modules.size(), 3u);
    QLMBasicModule* shop = nullptr;
    for (QLMBasicModule* module : modules)
        if (module->GetName() == "Shop")
            shop = module;
    ASSERT_NE(shop, nullptr);
    // Order serves as the client of the visible-type checks, so the test stops here if the load
    // did not bring it back.
    QLMClass* order = shop->FindClassByName("Order");
    ASSERT_NE(order, nullptr);
    ExpectAnswersAsTheLists(modules, order, "loaded");
    // The other module has a Twin as well; an answer of 1 shows that each index covers its own
    // module only. It also guards the [0] below.
    ASSERT_EQ(shop->GetTypeIndex().Find(ModuleTypeIndex::Class, "Twin").size(), 1u);
    // Renaming onto a name already held in Shop gives Order two holders, which shows that a loaded
    // type still reports its renames to the index.
    shop->GetTypeIndex().Find(ModuleTypeIndex::Class, "Twin")[0]->SetName("Order");
    ExpectAnswersAsTheLists(modules, order, "loaded, then renamed");
}

TEST_F(TypeIndexTest, DefaultTypeNamesTakeTheLowestNumberNoModuleUses)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID a = kernel->AddTopModule(0);
    const QLMKERNELID b = kernel->AddTopModule(0);
    // These two leave a gap at 2, spread over two modules: neither module alone could tell that 3
    // is taken as well as 1.
    QLMClass* first = Class(a, "Type1");
    QLMClass* third = Class(b, "Type3");
    std::vector<QLMKERNELID> made;
    // Keeps the id of the class made with an empty name, so that the last row can rename it and
    // free its number.
    QLMKERNELID second = 0;
    struct Row
    {
        const char* what;
        std::function<void()> change;
        // The type name is asked of module a and the enumerated name of module b, so both answers
        // have to take in names held by the other module.
        const char* type;
        const char* enumerated;
    };
    // Each row builds on the ones before. An empty name makes AddClass pick the default: with
    // Type1 and Type3 held, the new class becomes Type2 and the next free name is Type4.
    const Row rows[] = {
        {"Type1 in one module, Type3 in another", [] {}, "Type2", "EType1"},
        {"Type2 made", [&] { second = kernel->AddClass(b, 0, ""); }, "Type4", "EType1"},
        {"Type1 renamed away", [&] { first->SetName("Item"); }, "Type1", "EType1"},
        {"names that carry no number", [&]
         {
             // None of these may count as number 1, or the answer would move on to Type2. That
             // includes Type01, whose digits would read as 1.
             Class(a, "Type0");
             Class(a, "Type01");
             Class(a, "TypeX1");
             Class(a, "Type");
             // This number does not fit a 32-bit int, so it must not wrap round into a small
             // number that then looks taken.
             Class(b, "Type99999999999");
         },
         "Type1", "EType1"},
        {"an enumerated type", [&] { kernel->AddEnumeratedType(a); }, "Type1", "EType2"},
        {"a class named EType2 beside it", [&] { Class(b, "EType2"); }, "Type1", "EType3"},
        {"Type3 removed", [&] { Module(b)->RemoveClass(third); }, "Type1", "EType3"},
        {"Item renamed back to Type1", [&] { first->SetName("Type1"); }, "Type3", "EType3"},
        {"a dummy type named Type3", [&] { Module(b)->CreateDummyType("Type3"); }, "Type4", "EType3"},
        {"three made one by one", [&]
         {
             // Types 1 to 3 are held by now, so these become Type4, Type5 and Type6. The following
             // row removes made[1], which is Type5, and expects that gap to be offered again.
             for (int i = 0; i < 3; ++i)
                 made.push_back(kernel->AddClass(a, 0, ""));
         },
         "Type7", "EType3"},
        {"Type5 removed", [&] { Module(a)->RemoveClass(Get<QLMClass>(made[1])); }, "Type5", "EType3"},
        {"Type5 made again", [&] { kernel->AddClass(a, 0, ""); }, "Type7", "EType3"},
        {"Type2 renamed away in the other module", [&] { Get<QLMClass>(second)->SetName("Other"); }, "Type2",
         "EType3"},
    };
    for (const Row& row : rows)
    {
        row.change();
        // Asking for a default name does not reserve it; only making a type does. That is why rows
        // that don't touch these numbers expect the same name again.
        EXPECT_EQ(Module(a)->MakeDefaultTypeName(), CString(row.type)) << row.what;
        EXPECT_EQ(Module(b)->MakeDefaultEnumeratedTypeName(), CString(row.enumerated)) << row.what;
    }
}

// Numbers taken in runs across modules, freed, and leaving with a module:
// the name made is always the lowest number no module of the project uses,
// also when the last answer is kept and asked again.
TEST_F(TypeIndexTest, DefaultTypeNamesFollowRunsAcrossModulesAndModulesLeaving)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID a = kernel->AddTopModule(0);
    const QLMKERNELID b = kernel->AddTopModule(0);
    const QLMKERNELID c = kernel->AddTopModule(0);
    // Filled in by a later row. The id is used once more after the module has left the tree, to
    // find it and put it back.
    QLMKERNELID d = 0;
    // Positions matter below: inB[1] is Type3 and inB[2] is Type4.
    std::vector<QLMClass*> inB;
    for (const char* name : {"Type2", "Type3", "Type4", "Type5"})
        inB.push_back(Class(b, name));
    // Together with module b the numbers 2 to 5, 7 and 9 are taken, which leaves gaps at 1, 6 and
    // 8 for the rows to fill in turn.
    Class(c, "Type7");
    Class(c, "Type9");
    // The empty name leaves the choice to the kernel, so each call takes the lowest free number at
    // that moment.
    auto make = [&](QLMKERNELID module) { kernel->AddClass(module, 0, ""); };
    struct Row
    {
        const char* what;
        std::function<void()> change;
        const char* next;
    };
    const Row rows[] = {
        {"runs in two other modules", [] {}, "Type1"},
        {"Type1 made", [&] { make(a); }, "Type6"},
        {"Type6 made in the third module", [&] { make(c); }, "Type8"},
        {"Type8 and Type10 made", [&]
         {
             // The first call takes 8 and the second has to step over 9 to reach 10.
             make(a);
             make(a);
         },
         "Type11"},
        {"Type3 removed", [&] { Module(b)->RemoveClass(inB[1]); }, "Type3"},
        {"a new module holding Type3", [&]
         {
             // Fills the gap at 3 from a module that did not exist when the last answer was given,
             // so the next name jumps from Type3 to Type11.
             d = kernel->AddTopModule(0);
             Class(d, "Type3");
         },
         "Type11"},
        {"Type11 made", [&] { make(b); }, "Type12"},
        {"the new module leaves the tree", [&]
         { Get<QLMComposedModule>(kernel->GetRootModule())->RemoveSubModule(Module(d)); },
         "Type3"},
        {"Type4 renamed away", [&] { inB[2]->SetName("Kept"); }, "Type3"},
        {"Type3 and Type4 made", [&]
         {
             // Module b takes 3 and module c takes 4, closing the gap up to 11. When d comes back
             // with its own Type3, that number has two holders and the answer stays Type12.
             make(b);
             make(c);
         },
         "Type12"},
        {"the module back in the tree", [&]
         { Get<QLMComposedModule>(kernel->GetRootModule())->AddSubModule(Module(d)); },
         "Type12"},
    };
    for (const Row& row : rows)
    {
        // Changes and questions alternate, so an answer kept from the previous row is out of date
        // whenever the row frees or takes a number that matters.
        row.change();
        EXPECT_EQ(Module(a)->MakeDefaultTypeName(), CString(row.next)) << row.what;
        // Asked again, from another module, the kept answer stands.
        EXPECT_EQ(Module(c)->MakeDefaultTypeName(), CString(row.next)) << row.what;
    }
}
