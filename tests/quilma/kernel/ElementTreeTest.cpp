// The model elements in the project tree and the files tree, and the
// parameter under a point of a member's display line.

#include "ModelTestSupport.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/kernel/CodeFilesVisitor.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/TreeMakerVisitor.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>
#include <cstring>

namespace
{

// Runs the project tree, the list of code files and the search for a parameter under a point over
// small models. The first two send a visitor through the model, and a recording receiver notes
// what it is told; the tests then compare the whole ordered list, so an item too many or in the
// wrong place fails as well. The order by name is also tested alone, on the sorting function.
class ElementTreeTest : public ModelTest
{
};

TEST_F(ElementTreeTest, TypesClassesAndMembersAreListedByName)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = kernel->AddTopModule(0);
    Get<QLMModule>(shop)->Rename("Shop");
    // The names differ in case and are added out of order, so the expected list shows the sorting
    // and not the order of creation.
    const QLMKERNELID b = kernel->AddClass(shop, 0, "b");
    kernel->AddClass(shop, 0, "A");
    kernel->AddClass(shop, 0, "a");
    Get<QLMType>(kernel->AddEnumeratedType(shop))->Rename("Zone");
    kernel->AddSubdomainType(shop);
    for (const char* name : {"y", "X", "x"})
        kernel->AddAttribute(name, 0, b);
    const QLMKERNELID g = kernel->AddMethod("g", 0, b);
    kernel->AddParameterTyped("n", "A", g);
    kernel->AddMethod("G", 0, b);
    // The class itself is called "b", which makes a method of that name its constructor.
    kernel->AddMethod("b", 0, b); // a constructor: no item
    const QLMKERNELID hidden = kernel->AddClass(shop, 0, "Hidden");
    kernel->AddAttribute("inside", 0, hidden);
    // A hidden class disappears together with its members: neither "Hidden" nor "inside" is
    // expected below.
    application.hidden.insert("Hidden");

    // Drops what the tree may have received while the model was built, so that only the visit is
    // measured.
    tree.items.clear();
    TreeMakerVisitor maker(&tree, nullptr);
    EXPECT_TRUE(Project()->Accept(&maker));
    const std::vector<std::string> paths = tree.Paths();
    // Skips the first four entries; the comparison begins inside BasicTypes.
    const std::vector<std::string> shopPaths(paths.begin() + 4, paths.end());
    // Groups come before names: standard types first, then classes, and within a class attributes
    // before methods. Inside a group capitals sort before small letters, so Zone follows SType1
    // but still stands ahead of the class A. Methods show their declaration text.
    EXPECT_EQ(shopPaths, (std::vector<std::string>{
                             "P/MainModule/BasicTypes/Class diagram",
                             "P/MainModule/BasicTypes/Undefined",
                             "P/MainModule/Shop",
                             "P/MainModule/Shop/Class diagram",
                             "P/MainModule/Shop/SType1",
                             "P/MainModule/Shop/Zone",
                             "P/MainModule/Shop/A",
                             "P/MainModule/Shop/a",
                             "P/MainModule/Shop/b",
                             "P/MainModule/Shop/b/X",
                             "P/MainModule/Shop/b/x",
                             "P/MainModule/Shop/b/y",
                             "P/MainModule/Shop/b/G( )",
                             "P/MainModule/Shop/b/g( n:A)",
                         }));
    // Items carry the identifiers and the images of their entities.
    const RecordingTree::Item& item = tree.items.back();
    EXPECT_EQ(item.data, g);
    EXPECT_EQ(item.image, 5);
}

TEST_F(ElementTreeTest, TemplatesInstantiationsAndRelationsAreListedByName)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = kernel->AddTopModule(0);
    Get<QLMModule>(shop)->Rename("Shop");
    const QLMKERNELID car = kernel->AddClass(shop, 0, "Car");
    const QLMKERNELID wheel = kernel->AddClass(shop, 0, "Wheel");
    const QLMKERNELID vehicle = kernel->AddClass(shop, 0, "Vehicle");
    const QLMKERNELID link = kernel->AddClass(shop, 0, "Link");
    kernel->AddInheritance(car, vehicle);
    // The first id of the pair is the association; it is used below for the association class, the
    // constraint and the names.
    const QLMIdTuple wheels = kernel->AddAssociation(car, wheel);
    const QLMIdTuple owners = kernel->AddAssociation(wheel, car);
    kernel->CreateAssociationClass(Get<QLMAssociation>(wheels.first), Get<QLMSimpleClass>(link),
                                   Get<QLMBasicModule>(shop));
    const QLMKERNELID constraint = kernel->AddAssociationConstraint(wheels.first, owners.first);
    // The constraint gets a name that would sort before "I_Car_Vehicle", which shows later that it
    // is not mixed with the relations.
    Get<QLMProjectEntity>(constraint)->SetName("Either");
    auto* stack = Get<QLMTemplateClass>(kernel->AddClass(shop, 1, "Stack"));
    stack->CreateNamedFormalArgument("T", 0, "", "");
    kernel->AddAttribute("top", 0, stack->GetId());
    const QLMIdTuple made = kernel->InstantiateTemplate(shop, stack->GetId());
    // Filling the argument in place is enough for the instantiation to be listed as "Stack[Car]".
    Get<QLMInstantiatedClass>(made.first)->GetActualArguments()[0] = Get<QLMType>(car);
    auto* hiddenTemplate = Get<QLMTemplateClass>(kernel->AddClass(shop, 1, "Hidden"));
    hiddenTemplate->CreateNamedFormalArgument("T", 0, "", "");
    kernel->AddAttribute("inside", 0, hiddenTemplate->GetId());
    application.hidden.insert("Hidden");
    ASSERT_EQ(Get<QLMBasicModule>(shop)->GetAssociationClasses().GetSize(), 1);
    // Names that the kernel makes up are read back from the model, so the test does not depend on
    // how they are formed.
    const CString linkName = Get<QLMBasicModule>(shop)->GetAssociationClasses()[0]->GetName();
    const CString derivation = Get<QLMProjectEntity>(made.second)->GetName();

    tree.items.clear();
    TreeMakerVisitor maker(&tree, nullptr);
    // The visit starts at the module, so the paths begin with "Shop" and not with the project.
    EXPECT_TRUE(Get<QLMModule>(shop)->Accept(&maker));
    // Templates are sorted in among the classes, Stack[T] between Link and Vehicle, while the
    // instantiated class follows after all of them.
    std::vector<std::string> expected{
        "Shop",
        "Shop/Class diagram",
        "Shop/Car",
        "Shop/Link",
        std::string("Shop/") + kernel->GetSignature(stack->GetId()).GetString(),
        std::string("Shop/") + kernel->GetSignature(stack->GetId()).GetString() + "/top",
        "Shop/Vehicle",
        "Shop/Wheel",
        "Shop/Stack[Car]",
    };
    // Type relations by name: the derivation's, the associations', the inheritance's.
    std::vector<std::string> relations{Get<QLMProjectEntity>(wheels.first)->GetName().GetString(),
                                       Get<QLMProjectEntity>(owners.first)->GetName().GetString(),
                                       "I_Car_Vehicle", derivation.GetString()};
    // Plain string order is the order the tree uses for names, so the expected relations can be
    // sorted here.
    std::sort(relations.begin(), relations.end());
    for (const std::string& name : relations)
        expected.push_back("Shop/" + name);
    // The constraint and then the association class close the list, each after the sorted
    // relations.
    expected.push_back("Shop/Either");
    expected.push_back(std::string("Shop/") + linkName.GetString());
    EXPECT_EQ(tree.Paths(), expected);
    EXPECT_EQ(kernel->GetSignature(stack->GetId()), CString("Stack[T]"));

    // The template's class visit runs once per template: its item carries its identifier.
    int stackItems = 0;
    for (const RecordingTree::Item& item : tree.items)
        stackItems += item.data == stack->GetId() ? 1 : 0;
    EXPECT_EQ(stackItems, 1);
}

TEST_F(ElementTreeTest, SortIndicesByNameIsStableAndByteWise)
{
    CStringArray names;
    for (const char* name : {"b", "A", "a", "B", "a", "", "\xC3\xA9", "Z"})
        names.Add(name);
    CArray<int, int> order;
    // The names stay where they are; the result holds their positions. Sorted, they read "", A, B,
    // Z, a, a, b, é. The two equal names keep positions 2 and 4 in that order, and é comes last
    // because its bytes count as unsigned.
    SortIndicesByName(names, order);
    EXPECT_EQ(std::vector<int>(order.begin(), order.end()), (std::vector<int>{5, 1, 3, 7, 2, 4, 0, 6}));
    // Many names sort quickly and keep the order of equal ones.
    CStringArray many;
    for (int i = 0; i < 50000; ++i)
        many.Add(i % 2 == 0 ? "same" : "other");
    // The array still holds the eight positions from before, and they must be replaced.
    SortIndicesByName(many, order);
    // "other" sorts first and stands at the odd positions, so entries 0 to 24999 are 1, 3 up to
    // 49999. "same" follows with 0, 2 up to 49998.
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[24999], 49999);
    EXPECT_EQ(order[25000], 0);
    EXPECT_EQ(order[49999], 49998);
}

// Writes each call down as one line, H or S, then the file name, then the entity's name. An empty
// file name shows as two spaces in a row.
class RecordingFiles : public IProjectFiles
{
public:
    void AddHeaderFile(const CString& name, QLMProjectEntity* entity) override
    {
        lines.push_back("H " + std::string(name.GetString()) + " " + entity->GetName().GetString());
    }
    void AddSourceFile(const CString& name, QLMProjectEntity* entity) override
    {
        lines.push_back("S " + std::string(name.GetString()) + " " + entity->GetName().GetString());
    }
    std::vector<std::string> lines;
};

TEST_F(ElementTreeTest, CodeFilesOfClassesAndMethodBodies)
{
    BuildShop();
    auto* order = Get<QLMSimpleClass>(orderId);
    order->SetHeaderFileName("Order.h");
    order->SetSourceFileName("Order.cpp");
    Get<QLMModule>(shopId)->SetHeaderPath("CodeGen/Shop.h");
    struct Row
    {
        const char* method;
        const char* bodyFile;
    };
    // The ending of the body file decides the kind. "Order.h" and "a.h" are headers; "ORDER.H"
    // counts as a source because the case matters. ".h", "ab" and the empty name are too short to
    // be listed, three characters being the least that passes.
    for (const Row& row : {Row{"inl", "Order.h"}, Row{"cpp", "Order.cpp"}, Row{"upper", "ORDER.H"},
                           Row{"two", ".h"}, Row{"none", ""}, Row{"short", "ab"}, Row{"three", "a.h"}})
        Get<QLMMethod>(kernel->AddMethod(row.method, 0, orderId))->SetBodyFile(row.bodyFile);

    RecordingFiles files;
    CodeFilesVisitor visitor(&files);
    EXPECT_TRUE(Project()->Accept(&visitor));
    // The bodies of the methods come before the files of their class. Modules report a header and
    // classes a header and a source, even when the name is empty.
    EXPECT_EQ(files.lines, (std::vector<std::string>{
                               "H  MainModule",
                               "H  BasicTypes",
                               "H  Undefined",
                               "S  Undefined",
                               "H CodeGen/Shop.h Shop",
                               "H Order.h inl",
                               "S Order.cpp cpp",
                               "S ORDER.H upper",
                               "H a.h three",
                               "H Order.h Order",
                               "S Order.cpp Order",
                           }));
    // The walk through the project reaches the libraries exactly once.
    EXPECT_EQ(libraries.acceptCalls, 1);
}

TEST_F(ElementTreeTest, TemplateClassesListTheirCodeFilesAsClassesDo)
{
    BuildShop();
    auto* box = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "Box"));
    box->CreateNamedFormalArgument("T", 0, "", "");
    box->SetHeaderFileName("Box.h");
    box->SetSourceFileName("Box.cpp");
    Get<QLMMethod>(kernel->AddMethod("fill", 0, box->GetId()))->SetBodyFile("BoxFill.h");
    // An instantiated class carries the template's name, so any line for it would get through the
    // filter below and fail the comparison.
    kernel->InstantiateTemplate(shopId, box->GetId()); // instantiated classes have no files

    RecordingFiles files;
    CodeFilesVisitor visitor(&files);
    EXPECT_TRUE(Project()->Accept(&visitor));
    std::vector<std::string> boxLines;
    for (const std::string& line : files.lines)
    {
        // The model's other classes and modules report files too, so only the lines about the
        // template are kept.
        if (line.find("Box") != std::string::npos || line.find("fill") != std::string::npos)
            boxLines.push_back(line);
    }
    EXPECT_EQ(boxLines, (std::vector<std::string>{"H BoxFill.h fill", "H Box.h Box", "S Box.cpp Box"}));
}

// Provides a drawing context and a font, so that expected offsets are measured with the same font
// that is passed to the method.
class ParameterAtTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        // This model has no Real, so the parameter shows as Undefined; the texts measured below
        // contain that word.
        kernel->AddParameterTyped("b", "Real", payId);
        dc.SetDevice(std::make_unique<ImageDevice>(600, 40));
        // Cleared first, because only the height and the face are set and the rest must not be
        // left to chance.
        std::memset(&font, 0, sizeof font);
        // A negative height asks for the height of the characters, without the leading of the
        // cell.
        font.lfHeight = -13;
        std::strcpy(font.lfFaceName, "Liberation Sans");
        measuring.CreateFontIndirect(&font);
    }
    // The width of a text in the font, as the member measures it.
    int Width(const char* text)
    {
        CFont* previous = dc.SelectObject(&measuring);
        const int width = int(dc.GetTextExtent(CString(text)).cx);
        // Putting the old font back keeps the context unchanged for the next call and leaves the
        // font free to be destroyed.
        dc.SelectObject(previous);
        return width;
    }
    CDC dc;
    LOGFONT font;
    CFont measuring;
};

TEST_F(ParameterAtTest, TheParameterUnderTheOffset)
{
    auto* pay = Get<QLMMethod>(payId);
    // The offsets below are widths of parts of this exact line, so the test stops here if the text
    // differs.
    ASSERT_EQ(pay->GetSignatureText(), CString("pay(amount:Order, b:Undefined) : Undefined"));
    const QLMKERNELID b = pay->GetParameters()[1]->GetId();
    struct Row
    {
        int x;
        QLMKERNELID expected;
    };
    // The measured texts begin with two spaces, the indent in front of the line. Whatever lies
    // outside the parameters, before the "(" or after the ")" or beyond the end of the line, gives
    // the method itself.
    const std::vector<Row> rows = {
        {0, payId},
        {Width("  pa"), payId},                                   // left of the "("
        {Width("  pay(am"), amountId},                            // on the first parameter
        {Width("  pay(amount:Ord"), amountId},
        {Width("  pay(amount:Order, b:"), b},                     // the last one, on its text
        {Width("  pay(amount:Order, b:Undefin"), b},
        {Width("  pay(amount:Order, b:Undefined) : Und"), payId}, // past its ")"
        {Width("  pay(amount:Order, b:Undefined) : Undefined") + 40, payId},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pay->GetParameterAt(&dc, &font, row.x), row.expected) << row.x;

    // A stereotype stands in front of the line.
    auto* stereotype = new Stereotype(Project());
    stereotype->SetName("key");
    pay->SetStereotype(stereotype);
    // The mark pushes the line to the right: the same spot in the text now lies further on by the
    // width of "<<key>>", and still gives the same parameter.
    EXPECT_EQ(pay->GetParameterAt(&dc, &font, Width("<<key>>  pay(am")), amountId);
    EXPECT_EQ(pay->GetParameterAt(&dc, &font, Width("<<key>>  pa")), payId);

    // A member without parameters answers itself.
    auto* total = Get<QLMAttribute>(totalId);
    EXPECT_EQ(total->GetParameterAt(&dc, &font, 30), totalId);
}

} // namespace
