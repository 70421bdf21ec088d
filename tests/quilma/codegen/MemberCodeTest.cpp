// Member texts: declarations, definitions in the three modes, constraint checks.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/MemberCode.h"

// Builds small members on the fixture's Point class and compares the text generated for them,
// character by character, with literal expectations. Most tests ask a member directly through
// GenerateDeclaration and GenerateDefinition; one runs a whole generation and reads the written
// files, and others call the MemberCode helpers alone. The number given to GenerateDefinition
// picks the shape: 2 is the method with its own body, 0 the same body under an _internal name, and
// 1 a wrapper that calls the _internal counterpart and checks constraints around it.
TEST_F(CodeGenTest, MemberDeclarations)
{
    QLMClass* point = Class(pointId);
    auto method = [&](const char* name, QLMKERNELID type) { return Method(kernel->AddMethod(name, type, pointId)); };
    QLMMethod* area = method("area", intType);
    area->SetVirtual(TRUE);
    QLMMethod* make = method("make", intType);
    make->SetStatic(TRUE);
    // The three flags are pointer, reference and const, in that order: the rows below expect int*
    // for make, int& for dx and const int for norm.
    make->SetTypeModifiers(TRUE, FALSE, FALSE);
    QLMMethod* move = method("move", voidType);
    move->SetPure(TRUE);
    move->SetVirtual(TRUE);
    auto* dx = Get<QLMParameter>(kernel->AddParameter("dx", intType, move->GetId()));
    dx->SetTypeModifiers(FALSE, TRUE, FALSE);
    auto* dy = Get<QLMParameter>(kernel->AddParameter("dy", intType, move->GetId()));
    // A default value belongs to the declaration alone; the next test shows the same kind of
    // parameter without it in the definition.
    dy->GetDefaultValue()->SetExpression("2");
    auto* x = Get<QLMAttribute>(kernel->AddAttribute("x", intType, pointId));
    // The line break goes in as CRLF and must come out as a bare newline, with each line indented
    // inside the comment block.
    x->SetDescription("the\r\nabscissa");
    auto* norm = Get<QLMAttribute>(kernel->AddAttribute("norm", intType, pointId));
    // A derived attribute has no storage: it is declared as an inline observer function that holds
    // its body, where x is a plain data member.
    norm->SetDerived(TRUE);
    norm->SetTypeModifiers(FALSE, FALSE, TRUE);
    norm->GetBody()->SetExpression("return x;");

    // The declarations are generated while this array is initialised, so every setter has to run
    // before it.
    struct Row
    {
        CString actual;
        const char* expected;
    } const rows[] = {
        {point->GetConstructors()[0]->GenerateDeclaration(), "Point()"},
        {point->GetDestructor()->GenerateDeclaration(), "virtual ~Point()"},
        {area->GenerateDeclaration(), "virtual int area()"},
        {make->GenerateDeclaration(), "static int* make()"},
        {move->GenerateDeclaration(), "virtual Void move(int& dx, int dy = 2)=0"},
        {x->GenerateDeclaration(), "\t/* the\n\t\tabscissa\n\t*/\n\tint x"},
        {norm->GenerateDeclaration(), "\tinline const int norm( )\n\t{\n\t\t//Observer\n\t\treturn x;\n\t}"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual.str(), row.expected);
}

TEST_F(CodeGenTest, MethodDefinitionsAndBodyRanges)
{
    QLMMethod* make = Method(kernel->AddMethod("make", intType, pointId));
    make->SetTypeModifiers(TRUE, FALSE, FALSE);
    QLMMethod* run = Method(kernel->AddMethod("run", voidType, pointId));
    QLMMethod* add = Method(kernel->AddMethod("add", intType, pointId));
    kernel->AddParameter("a", intType, add->GetId());
    Get<QLMParameter>(kernel->AddParameter("b", intType, add->GetId()))->GetDefaultValue()->SetExpression("2");
    add->GetBody()->SetExpression("return a + b;\r\n");
    Class(pointId)->SetSourceFileName("CodeGen/Shapes/Point.cpp");
    // Passed to each definition by reference; the last expectation of the test is that none of the
    // calls put text into it.
    CString second;

    // The offset counts the text that precedes this definition in its file. Recorded body
    // positions include it, so 100 is subtracted below before the body is cut out of makeText.
    SetGeneratedFileOffset(100);
    const std::string makeText = make->GenerateDefinition(second, 2).str();
    // Stands in for the body of a method that has none and returns a value. The variable starts as
    // NULL because the type is a pointer; for a plain int the generated line is only "int
    // _result;".
    const std::string defaultBody = "\tint* _result = NULL;\n\n\t//Add your code here\n\n\treturn _result;\n";
    EXPECT_EQ(makeText, "int* Point::make()\n{\n\n\t// body:\n" + defaultBody + "}\n\n");
    EXPECT_EQ(makeText.substr(std::size_t(make->GetBodyStart() - 100),
                              std::size_t(make->GetBodyEnd() - make->GetBodyStart())),
              defaultBody);
    EXPECT_EQ(make->GetBodyFile().str(), "CodeGen/Shapes/Point.cpp");

    SetGeneratedFileOffset(0);
    EXPECT_EQ(run->GenerateDefinition(second, 2).str(), "Void Point::run()\n{\n\n\t// body:\n}\n\n");
    // A Void method without a body gets no default text, so the recorded range is empty, but it is
    // still recorded.
    EXPECT_EQ(run->GetBodyStart(), run->GetBodyEnd());

    // The body was set with a final CRLF. It appears with one newline and no second one before the
    // closing brace.
    EXPECT_EQ(add->GenerateDefinition(second, 2).str(),
              "int Point::add(int a, int b)\n{\n\n\t// body:\nreturn a + b;\n}\n\n");
    EXPECT_EQ(add->GenerateDeclaration().str(), "int add(int a, int b = 2)");
    EXPECT_EQ(add->GenerateDefinition(second, 0).str(),
              "/* \nImplementation of add operation\n*/\nint Point::_internaladd(int a, int b)\n{\n\n\t// body:\n"
              "return a + b;\n}\n\n");
    add->GetPostcondition()->SetExpression("result = a + b");
    // The translation defines a Boolean under the fixed name bPostcondition, which the generated
    // assert then reads.
    add->GetPostcondition()->SetTranslation("\tBoolean bPostcondition = result == a + b;\r\n");
    // The wrapper keeps the answer in a local named result, because the postcondition reads it,
    // and returns it only after the check has run.
    EXPECT_EQ(add->GenerateDefinition(second, 1).str(),
              "int Point::add(int a, int b)\n{\n\n\t// body:\n\tint result = _internaladd( a, b);\n"
              "\n//Postcondition\n/*\nOCL expression: result = a + b\n*/\n"
              "\tBoolean bPostcondition = result == a + b;\n\tassert(bPostcondition);\n"
              "\n\treturn result;\n}\n\n");
    EXPECT_TRUE(second.IsEmpty());
}

TEST_F(CodeGenTest, ConstraintChecksByInvariantModeAndCheckFlag)
{
    QLMMethod* pay = Method(kernel->AddMethod("pay", voidType, pointId));
    kernel->AddParameter("amount", intType, pay->GetId());
    const CString translation = "\tBoolean bPrecondition = amount > 0;\r\n";
    // A clear flag wins over the mode: the translation is then kept as a comment in all three
    // modes. With the flag set, mode 0 writes nothing, mode 1 asserts and mode 2 throws an
    // exception that names the method with its signature.
    struct Row
    {
        short mode;
        int flag;
        const char* expected;
    } const rows[] = {
        {0, 1, ""},
        {1, 1, "\tBoolean bPrecondition = amount > 0;\n\tassert(bPrecondition);\n"},
        {2, 1,
         "\tBoolean bPrecondition = amount > 0;\n\tif ( !bPrecondition)\n\t{\n"
         "\t\tException e( \"Precondition failed in: Point::pay(amount:int) : Void\");\n\t\tthrow e;\n\t}\n"},
        {0, 0, "\t/*\tBoolean bPrecondition = amount > 0;\n*/\n"},
        {1, 0, "\t/*\tBoolean bPrecondition = amount > 0;\n*/\n"},
        {2, 0, "\t/*\tBoolean bPrecondition = amount > 0;\n*/\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MemberCode::MakeConstraintCheck("bPrecondition", translation, row.mode, row.flag, pay).str(),
                  row.expected)
            << row.mode << " " << row.flag;
    // A commented translation cannot end its comment early.
    EXPECT_EQ(MemberCode::MakeConstraintCheck("bPrecondition", "a */ b", 1, 0, pay).str(), "\t/*a * / b*/\n");

    // In a definition: the OCL comment, then the check (the last line typed when the flag is clear).
    pay->GetPrecondition()->SetExpression("amount > 0");
    // This translation would pass as a check; it is the cleared flag set next that turns it into a
    // comment.
    pay->GetPrecondition()->SetTranslation(translation);
    pay->GetPrecondition()->SetValid(0);
    pay->GetPrecondition()->SetText("amount >= 0");
    // Mode 2 would throw for a valid constraint, so the missing throw below is due to the flag
    // alone. The comment shows "amount >= 0", the typed text, and not the stored expression.
    kernel->SetInvariantMode(2);
    CString second;
    EXPECT_EQ(pay->GenerateDefinition(second, 2).str(),
              "Void Point::pay(int amount)\n{\n//Precondition\n/*\nOCL expression: amount >= 0\n*/\n"
              "\t/*\tBoolean bPrecondition = amount > 0;\n*/\n\n\t// body:\n}\n\n");
}

TEST_F(CodeGenTest, TestBuildDeclaresInternalVariantsOfNonConstMethods)
{
    // Kind 0 is the test build, the one in which area gets an _internal variant and the
    // constructor registers the object in instances.
    kernel->SetBuildKind(0);
    QLMMethod* area = Method(kernel->AddMethod("area", intType, pointId));
    area->SetVirtual(TRUE);
    QLMMethod* size = Method(kernel->AddMethod("size", intType, pointId));
    // Const, so size keeps a single definition with its body in place and no _internalsize is
    // declared.
    size->SetTypeModifiers(FALSE, FALSE, TRUE);
    Get<QLMAttribute>(kernel->AddAttribute("x", intType, pointId))->GetInitialValue()->SetExpression("0");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    // The variant is declared protected and stays virtual like area itself; the access is set back
    // to public for the members that follow.
    EXPECT_NE(header.find("\n\nprotected:\n\tvirtual int _internalarea();\npublic:\n\tbool operator<"),
              std::string::npos)
        << header;
    EXPECT_EQ(header.find("_internalsize"), std::string::npos);
    const std::string source = Read("CodeGen/Shapes/Point.cpp");
    EXPECT_NE(source.find("Point::Point()\n{\n\tx = 0;\n\n\t//OclType implementation\n\tinstances.add( this);\n"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("//Methods:\n/* \nImplementation of area operation\n*/\nint Point::_internalarea()"),
              std::string::npos);
    // In the test build area becomes the wrapper of mode 1, while the const size directly after it
    // holds its own body.
    EXPECT_NE(source.find("int Point::area()\n{\n\n\t// body:\n\tint result = _internalarea( );\n\n\treturn "
                          "result;\n}\n\nint Point::size()\n{\n\n\t// body:\n"),
              std::string::npos)
        << source;
    // Recorded offsets address the body in the written file.
    EXPECT_EQ(source.substr(std::size_t(area->GetBodyStart()), std::size_t(area->GetBodyEnd() - area->GetBodyStart())),
              "\tint _result;\n\n\t//Add your code here\n\n\treturn _result;\n");
}

// The `_internal` counterpart of an operator is a name of its own: its
// symbol spelt in words, never "_internal" before a symbol.
TEST(MemberCodeNames, InternalCounterpartsOfOperatorsAreIdentifiers)
{
    // A symbol is spelt character by character, so "==" becomes assign_assign; "()" and "[]" have
    // words of their own. The space after operator is optional, and operatorCount shows that a
    // name merely starting with that word is left as it is.
    struct Row
    {
        const char* name;
        const char* internal;
    };
    for (const Row& row : {
             Row{"area", "_internalarea"},
             Row{"operatorCount", "_internaloperatorCount"},
             Row{"operator <<", "_internaloperator_less_less"},
             Row{"operator<<=", "_internaloperator_less_less_assign"},
             Row{"operator ()", "_internaloperator_call"},
             Row{"operator []", "_internaloperator_index"},
             Row{"operator ->*", "_internaloperator_minus_greater_star"},
             Row{"operator new", "_internaloperator_new"},
             Row{"operator const char*", "_internaloperator_const_char_star"},
             Row{"operator ==", "_internaloperator_assign_assign"},
             Row{"operator !=", "_internaloperator_not_assign"},
         })
        EXPECT_STREQ(MemberCode::InternalName(row.name).GetString(), row.internal) << row.name;
}

TEST_F(CodeGenTest, AMethodChecksTheInvariantsOfItsBaseClassesAfterItsClasssOwn)
{
    // Point derives from Figure, which derives from Shape; run is Point's method.
    const QLMKERNELID figure = kernel->AddClass(shapesId, 0, "Figure");
    const QLMKERNELID shape = kernel->AddClass(shapesId, 0, "Shape");
    // The derived class comes first, the base second; an id of 0 in the returned pair would mean
    // that no inheritance was made.
    ASSERT_NE(kernel->AddInheritance(pointId, figure).first, 0u);
    ASSERT_NE(kernel->AddInheritance(figure, shape).first, 0u);
    QLMMethod* run = Method(kernel->AddMethod("run", voidType, pointId));
    kernel->SetBuildKind(0);
    // Mode 1 makes each check an assert, which keeps the expected texts short.
    kernel->SetInvariantMode(1);
    Class(pointId)->GetInvariant()->SetExpression("x > 0");
    Class(pointId)->GetInvariant()->SetTranslation("\tBoolean bClassInvariant = x > 0;\r\n");
    CString second;
    // Without an invariant of a base class the text is the class's own check alone.
    const std::string own = "Void Point::run()\n{\n\n\t// body:\n\t_internalrun( );\n"
                            "\n//Class invariant\n/*\nOCL expression: x > 0\n*/\n"
                            "\tBoolean bClassInvariant = x > 0;\n\tassert(bClassInvariant);\n";
    EXPECT_EQ(run->GenerateDefinition(second, 1).str(), own + "}\n\n");

    // The furthest base's invariant too, in a block of its own.
    Class(shape)->GetInvariant()->SetExpression("y > 0");
    // Both translations declare bClassInvariant, so the base's check needs a block of its own, or
    // the function would declare the name twice. Figure has no invariant and leaves no trace in
    // the text.
    Class(shape)->GetInvariant()->SetTranslation("\tBoolean bClassInvariant = y > 0;\r\n");
    EXPECT_EQ(run->GenerateDefinition(second, 1).str(),
              own + "\n//Class invariant of Shape\n/*\nOCL expression: y > 0\n*/\n\t{\n"
                    "\tBoolean bClassInvariant = y > 0;\n\t\tassert(bClassInvariant);\n\t}\n}\n\n");
}
