// Role macros: the DECLARE_ line in the holder's section, the IMPLEMENT_ line
// in its source, association classes, derived associations and the OCL
// support's association ends.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/RoleCode.h"
#include "quilma/kernel/QLMAssociation.h"

// Builds small associations in the kernel and checks the macro text generated for their roles.
// Associate makes an association navigable both ways and returns it, so that a test can change
// multiplicity, ordering, aggregation or access on a role. The text is taken straight from
// GenerateDeclaration and GenerateImplementation, or read from the files under CodeGen/Shapes,
// which need a Generate call first. A role is a member of the class at the opposite end: items,
// between Order and Item, is declared in Order and refers to Item.
class RoleCodeTest : public CodeGenTest
{
protected:
    // An association from the client class to the supplier: the server role
    // (held by the client) and the client role (held by the supplier).
    QLMAssociation* Associate(QLMKERNELID client, QLMKERNELID supplier, const char* serverName,
                              const char* serverMultiplicity, const char* clientName,
                              const char* clientMultiplicity)
    {
        // The first part of the returned pair is the identifier that Get resolves to the
        // association object.
        auto* association = Get<QLMAssociation>(kernel->AddAssociation(client, supplier).first);
        QLMRole* server = association->GetServerRole();
        QLMRole* clientRole = association->GetClientRole();
        server->SetName(serverName);
        server->GetMultiplicityInfo()->SetExpression(serverMultiplicity);
        // With both ends navigable the implementations take the BIDIRECTIONAL form and end with
        // the name of the opposite member.
        server->SetNavigable(1);
        clientRole->SetName(clientName);
        clientRole->GetMultiplicityInfo()->SetExpression(clientMultiplicity);
        clientRole->SetNavigable(1);
        return association;
    }
};

TEST_F(RoleCodeTest, MacrosByMultiplicity)
{
    const QLMKERNELID order = kernel->AddClass(shapesId, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shapesId, 0, "Item");
    QLMAssociation* items = Associate(order, item, "items", "0..n", "order", "1");
    EXPECT_EQ(items->GetServerRole()->GenerateDeclaration().str(),
              "DECLARE_MULTIPLE_ASSOCIATION(items, Item, Set, Order, public, public)");
    EXPECT_EQ(items->GetServerRole()->GenerateImplementation().str(),
              "IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, , order)\n\n");
    EXPECT_EQ(items->GetClientRole()->GenerateDeclaration().str(),
              "DECLARE_UNARY_ASSOCIATION(order, Order, Item, public, public)");
    EXPECT_EQ(items->GetClientRole()->GenerateImplementation().str(),
              "IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( order, Order, Item, items)\n\n");

    struct Row
    {
        // Picks the macro: "1" gives UNARY, the count 4 gives FIXED, ranges and the letter m give
        // MULTIPLE. The count 5000 is expected as MULTIPLE as well, so not every plain number
        // makes a fixed role.
        const char* multiplicity;
        // Picks the collection: 0 and 1 give Set, 2 gives Bag, 3 gives Sequence. For a MULTIPLE
        // role, 0 leaves the collection argument of the implementation empty, while 1 spells out
        // Set<Item*>.
        int ordering;
        // 2 turns ASSOCIATION into COMPOSITION and holds the parts by value, hence Bag<Item> and
        // not Bag<Item*>.
        int aggregation;
        // 0, 1 and 2 become public, protected and private in the first of the two access
        // arguments.
        int setAccess;
        const char* declaration;
        const char* implementation;
    } const rows[] = {
        {"4", 0, 0, 0, "DECLARE_FIXED_ASSOCIATION(items, Item, 4, Order, public, public)",
         "IMPLEMENT_FIXED_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, 4, order)\n\n"},
        {"1", 0, 2, 1, "DECLARE_UNARY_COMPOSITION(items, Item, Order, protected, public)",
         "IMPLEMENT_UNARY_BIDIRECTIONAL_COMPOSITION( items, Item, Order, order)\n\n"},
        // A lone "0..1" is not single, and never a count.
        {"0..1", 0, 0, 0, "DECLARE_MULTIPLE_ASSOCIATION(items, Item, Set, Order, public, public)",
         "IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, , order)\n\n"},
        {"m", 3, 0, 0, "DECLARE_MULTIPLE_ASSOCIATION(items, Item, Sequence, Order, public, public)",
         "IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, Sequence<Item*>, order)\n\n"},
        {"5000", 2, 2, 0, "DECLARE_MULTIPLE_COMPOSITION(items, Item, Bag, Order, public, public)",
         "IMPLEMENT_MULTIPLE_BIDIRECTIONAL_COMPOSITION( items, Item, Order, Bag<Item>, order)\n\n"},
        {"1..n", 1, 0, 2, "DECLARE_MULTIPLE_ASSOCIATION(items, Item, Set, Order, private, public)",
         "IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, Set<Item*>, order)\n\n"},
    };
    QLMRole* role = items->GetServerRole();
    for (const Row& row : rows)
    {
        // One role serves all rows, so the four properties are set afresh and nothing carries over
        // from the row before.
        role->GetMultiplicityInfo()->SetExpression(row.multiplicity);
        role->SetOrdering(row.ordering);
        role->SetAggregation(row.aggregation);
        role->SetSetAccess(row.setAccess);
        EXPECT_EQ(role->GenerateDeclaration().str(), row.declaration) << row.multiplicity;
        EXPECT_EQ(role->GenerateImplementation().str(), row.implementation) << row.multiplicity;
    }
    // Not navigable: nothing; the other end is then no longer bidirectional.
    role->SetNavigable(0);
    EXPECT_EQ(role->GenerateDeclaration().str(), "");
    EXPECT_EQ(items->GetClientRole()->GenerateImplementation().str(),
              "IMPLEMENT_UNARY_ASSOCIATION( order, Order, Item)\n\n");
}

TEST_F(RoleCodeTest, RolesInGeneratedFiles)
{
    const QLMKERNELID order = kernel->AddClass(shapesId, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shapesId, 0, "Item");
    Associate(order, item, "items", "0..n", "order", "1");
    kernel->SetBuildKind(0);
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    // Tabs and blank lines are part of the match: the macro follows the destructor and is the last
    // entry before the private section.
    EXPECT_NE(header.find("\tvirtual ~Order();\n\tDECLARE_MULTIPLE_ASSOCIATION(items, Item, Set, Order, public, "
                          "public)\n\nprivate:"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("\tDECLARE_UNARY_ASSOCIATION(order, Order, Item, public, public)\n"), std::string::npos);
    EXPECT_NE(Read("CodeGen/Shapes/Order.cpp")
                  .find("\n\n//Relations\nIMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( items, Item, Order, , "
                        "order)\n\n\n"),
              std::string::npos);
    // The OCL support lists an end by its role name, in the class that holds it.
    EXPECT_NE(Read("CodeGen/Shapes/Order.cpp").find("Order::oclType_associationsEnds()\n{\n\tSet< String> "
                                                    "setResult;\n\n\tsetResult.add( \"items\");"),
              std::string::npos);
    EXPECT_NE(Read("CodeGen/Shapes/Item.cpp").find("//Relations\nIMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( order, "
                                                   "Order, Item, items)\n\n"),
              std::string::npos);
}

TEST_F(RoleCodeTest, SelfAssociationWithAnAssociationClass)
{
    const QLMKERNELID node = kernel->AddClass(shapesId, 0, "Node");
    const QLMKERNELID link = kernel->AddClass(shapesId, 0, "Link");
    QLMAssociation* association = Associate(node, node, "next", "1", "previous", "1");
    kernel->CreateAssociationClass(association, Get<QLMSimpleClass>(link), Shapes());
    // With an association class the holder refers to a Link instead of the other Node. Both
    // members land in Node, so the role name is appended; two members called link would clash.
    EXPECT_EQ(association->GetServerRole()->GenerateDeclaration().str(),
              "DECLARE_UNARY_ASSOCIATION(link_next, Link, Node, public, public)");
    EXPECT_EQ(association->GetClientRole()->GenerateDeclaration().str(),
              "DECLARE_UNARY_ASSOCIATION(link_previous, Link, Node, public, public)");
    // The last argument is the member of Link that leads back to the holder: a node reaching a
    // link through link_next is that link's previous.
    EXPECT_EQ(association->GetServerRole()->GenerateImplementation().str(),
              "IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( link_next, Link, Node, previous)\n\n");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    EXPECT_NE(header.find("\n\n\t//Association objects:\n\tDECLARE_UNARY_ASSOCIATION(next, Node, Link, public, "
                          "public)\n\tDECLARE_UNARY_ASSOCIATION(previous, Node, Link, public, public)"),
              std::string::npos)
        << header;
    // The pairs cross over. For a link from node A to node B, A holds it as link_next and B as
    // link_previous, so the link's next is B and its previous is A.
    EXPECT_NE(Read("CodeGen/Shapes/Link.cpp")
                  .find("\nIMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(next, Node, Link, link_previous)"
                        "\nIMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(previous, Node, Link, link_next)"),
              std::string::npos);
}

TEST_F(RoleCodeTest, DerivedAssociationsAndAlternativePaths)
{
    const QLMKERNELID order = kernel->AddClass(shapesId, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shapesId, 0, "Item");
    QLMAssociation* items = Associate(order, item, "items", "0..n", "order", "1");
    items->SetDerived(1);
    EXPECT_EQ(items->GetServerRole()->GenerateDeclaration().str(), "");
    // This text takes the place of the macro: it appears in the class as a member declaration with
    // a semicolon added.
    items->GetSemanticInfo()->SetTranslation("Set<Item*> items()");
    ASSERT_EQ(Generate(), 1);
    EXPECT_NE(Read("CodeGen/Shapes/Shapes.h").find("\n\tSet<Item*> items();"), std::string::npos);
    // The heading is still written, with no macro below it.
    EXPECT_NE(Read("CodeGen/Shapes/Order.cpp").find("//Relations\n\n"), std::string::npos);
    EXPECT_EQ(Read("CodeGen/Shapes/Order.cpp").find("IMPLEMENT_"), std::string::npos);
}

TEST_F(RoleCodeTest, ADerivedAssociationWithoutPathImplementsNothing)
{
    const QLMKERNELID order = kernel->AddClass(shapesId, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shapesId, 0, "Item");
    // Both ends stay navigable, so the derived mark alone has to keep the macros out.
    Associate(order, item, "items", "0..n", "order", "1")->SetDerived(1);
    ASSERT_EQ(Generate(), 1);
    // Neither end declares a member, so neither source implements one.
    EXPECT_EQ(Read("CodeGen/Shapes/Shapes.h").find("DECLARE_"), std::string::npos);
    EXPECT_EQ(Read("CodeGen/Shapes/Order.cpp").find("IMPLEMENT_"), std::string::npos);
    EXPECT_EQ(Read("CodeGen/Shapes/Item.cpp").find("IMPLEMENT_"), std::string::npos);
}

TEST_F(RoleCodeTest, AFixedRoleWithAnAssociationClassImplementsTheMemberItDeclares)
{
    const QLMKERNELID order = kernel->AddClass(shapesId, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shapesId, 0, "Item");
    const QLMKERNELID line = kernel->AddClass(shapesId, 0, "Line");
    QLMAssociation* items = Associate(order, item, "items", "4", "order", "1");
    kernel->CreateAssociationClass(items, Get<QLMSimpleClass>(line), Shapes());
    // The ends are different classes, so the member is plain line, without the role name that a
    // self association appends. The count 4 is kept, and both macros must name the same member for
    // the generated class to compile.
    EXPECT_EQ(items->GetServerRole()->GenerateDeclaration().str(),
              "DECLARE_FIXED_ASSOCIATION(line, Line, 4, Order, public, public)");
    EXPECT_EQ(items->GetServerRole()->GenerateImplementation().str(),
              "IMPLEMENT_FIXED_BIDIRECTIONAL_ASSOCIATION( line, Line, Order, 4, order)\n\n");
}

TEST_F(RoleCodeTest, APartHeldByValueIsDefinedBeforeItsWhole)
{
    // The whole comes first in the module; a ring of such parts keeps its order.
    const QLMKERNELID car = kernel->AddClass(shapesId, 0, "Car");
    const QLMKERNELID engine = kernel->AddClass(shapesId, 0, "Engine");
    // Car holds the server role, so this puts an Engine by value inside Car. C++ needs the
    // complete Engine before that, although Car was added first.
    Associate(car, engine, "engine", "1", "car", "1")->GetServerRole()->SetAggregation(2);
    const QLMKERNELID left = kernel->AddClass(shapesId, 0, "Left");
    const QLMKERNELID right = kernel->AddClass(shapesId, 0, "Right");
    // Left and Right hold each other by value, which no order can satisfy; the test asks that both
    // are still written.
    QLMAssociation* ring = Associate(left, right, "right", "1", "left", "1");
    ring->GetServerRole()->SetAggregation(2);
    ring->GetClientRole()->SetAggregation(2);
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    EXPECT_NE(header.find("DECLARE_UNARY_COMPOSITION(engine, Engine, Car, public, public)"), std::string::npos)
        << header;
    EXPECT_LT(header.find("//Class - Engine"), header.find("//Class - Car"));
    // Engine moves ahead of Car, but not to the head of the module: Point still comes before it.
    EXPECT_LT(header.find("//Class - Point"), header.find("//Class - Engine"));
    EXPECT_NE(header.find("//Class - Left"), std::string::npos);
    EXPECT_NE(header.find("//Class - Right"), std::string::npos);
}
