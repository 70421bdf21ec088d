// Template classes and template bases in generated code.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMTemplateClass.h"

// Generates code from small models with template classes and compares pieces of the written files.
// Since the definitions of a template must be visible where it is instantiated, its members and
// static data are expected in the module header, while an ordinary class that derives from a
// template still has a source of its own. Both tests build the model with AddTemplate, call
// Generate once and search the text it wrote.
class TemplateCodeTest : public CodeGenTest
{
protected:
    QLMTemplateClass* AddTemplate(const char* name)
    {
        // The kind 1 makes a template class. Its formal arguments are cleared so that the lists in
        // the expected text hold just those a test adds.
        auto* generic = Get<QLMTemplateClass>(kernel->AddClass(shapesId, 1, name));
        generic->GetFormalArguments().RemoveAll();
        return generic;
    }
};

TEST_F(TemplateCodeTest, ATemplateClassWritesNoSource)
{
    QLMTemplateClass* pair = AddTemplate("Pair");
    ASSERT_NE(pair->CreateNamedFormalArgument("T", 0, "", ""), nullptr);
    // The flag 1 makes a value argument with a type and a default, written "int N = 4"; the flag 0
    // above makes a type argument, written "class T".
    ASSERT_NE(pair->CreateNamedFormalArgument("N", 1, "int", "4"), nullptr);
    const QLMKERNELID first = kernel->AddMethod("first", intType, pair->GetId());
    Method(first)->GetBody()->SetExpression("return 1;");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    // The default value stands in the forward declaration and is missing from the definition
    // below, because C++ does not let a default template argument be given twice in the same
    // scope.
    EXPECT_NE(header.find("class Point;\ntemplate <class T, int N = 4> class Pair;\n"), std::string::npos) << header;
    EXPECT_NE(header.find("//Class - Pair\ntemplate <class T, int N> class Pair\n{"), std::string::npos);
    EXPECT_NE(header.find("};\t//class Pair\n\n\n// Constructor & Destructor:\ntemplate <class T, int N> \n"
                          "Pair<T, N> ::Pair()\n{\n\n\t// body:\n}\n\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("template <class T, int N> \nint Pair<T, N> ::first()\n{\n\n\t// body:\nreturn 1;\n}\n\n"
                          "\n\n//Relations\n\n#endif\n"),
              std::string::npos);
    EXPECT_FALSE(Exists("CodeGen/Shapes/Pair.cpp"));
    // With no Pair.cpp, the source name and the header name both lead to the module header.
    EXPECT_EQ(pair->GetSourceFileName().str(), "CodeGen/Shapes/Shapes.h");
    EXPECT_EQ(pair->GetHeaderFileName().str(), "CodeGen/Shapes/Shapes.h");
    // The body range addresses the body in the module header.
    QLMMethod* method = Method(first);
    // The range is half open: it starts after the "// body:" line and takes in the line end after
    // the statement, but not the closing brace.
    EXPECT_EQ(header.substr(std::size_t(method->GetBodyStart()),
                            std::size_t(method->GetBodyEnd() - method->GetBodyStart())),
              "return 1;\n");
}

TEST_F(TemplateCodeTest, BasesAndTheOclSupportOfTemplates)
{
    // Build kind 0 is what brings in the OCL members looked for below.
    kernel->SetBuildKind(0);
    QLMTemplateClass* pair = AddTemplate("Pair");
    QLMDummyType* t = pair->CreateNamedFormalArgument("T", 0, "", "");
    const QLMKERNELID base = kernel->AddClass(shapesId, 0, "Base");
    const QLMKERNELID c = kernel->AddClass(shapesId, 0, "C");
    kernel->AddInheritance(c, base);
    // A derivation from the template bound as T = int (as a loaded file holds it).
    QLMInheritance derivation("I_C_Pair");
    derivation.SetSource(Class(c));
    derivation.SetTarget(pair);
    Class(c)->AddRelation(&derivation);
    QLMDummyType actual("int");
    // The binding is kept per formal argument, which is why t was saved when it was created.
    derivation.SetBinding(t, &actual);
    QLMTemplateClass* stack = AddTemplate("Stack");
    stack->CreateNamedFormalArgument("E", 0, "", "");
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Shapes/Shapes.h");
    // Bases come in the order the relations were added, and the formal name follows the actual one
    // as a comment.
    EXPECT_NE(header.find("//Class - C\nclass C: public Base, public Pair< int /* T */>\n{"), std::string::npos)
        << header;
    const std::string source = Read("CodeGen/Shapes/C.cpp");
    EXPECT_NE(source.find("\n\t//Check direct parents\n\tif ( Base::oclIsKindOf( sTypeName))\n\t\treturn TRUE;"
                          "\n\tif ( Pair< int>::oclIsKindOf( sTypeName))\n\t\treturn TRUE;"),
              std::string::npos)
        << source;
    // The set of names uses the formal argument, "Pair<T>", while the calls around it use the
    // bound type, "Pair< int>".
    EXPECT_NE(source.find("\n\tsetResult.add( \"Base\");\n\tsetResult.add( \"Pair<T>\");"), std::string::npos);
    EXPECT_NE(source.find("\n\tsetResult = setResult.reunion( Pair< int>::oclType_allSupertypes());"),
              std::string::npos);
    // A static member of a template needs its definition in the header too, as Stack has no source
    // file.
    EXPECT_NE(header.find("//OclAny implementation\ntemplate <class E>\nSet< Stack< E>*> Stack< E>::instances;"), std::string::npos)
        << header;
    EXPECT_NE(header.find("\ntemplate <class E>\nString Stack< E>::oclType_name()\n{\n\treturn \"Stack< E>\";\n}"),
              std::string::npos);
    EXPECT_NE(header.find("\n\tstatic Set< Stack< E>* > instances;"), std::string::npos);
    // The relation was added as a pointer to a local, so it is taken out before that object is
    // destroyed at the end of the test.
    Class(c)->RemoveRelation(&derivation);
}
