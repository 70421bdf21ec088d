/*
 * Builds the C++ text of attributes and methods from the kernel's model. MethodDefinition puts a
 * definition together in a fixed order: head, precondition, snapshots, initial values, body or
 * forwarding call, postcondition, invariants, return. In modes 0 and 1 an ordinary method gets two
 * definitions that meet through InternalName, the public one calling the internal one. Besides
 * returning text, MethodDefinition stores the body's file and offsets in the method, measured on
 * the text built so far, so the order of its steps matters.
 */
#include "quilma/codegen/MemberCode.h"

#include "framework/core/Assert.h"
#include "quilma/codegen/ClassChecks.h"
#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/CodeGenModel.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"

#include <algorithm>
#include <iterator>

using namespace CodeGenModel;

namespace
{
QLMClass* OwningClass(QLMMember* member)
{
    return dynamic_cast<QLMClass*>(member->GetOwner());
}

int InvariantMode()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr)
        kernel->NoteOptionsUsed();
    // Without a kernel the mode is 1, which turns checks into assertions.
    return kernel != nullptr ? kernel->GetInvariantMode() : 1;
}

CString WithoutCarriageReturns(const CString& text)
{
    std::string result;
    for (char ch : text.str())
    {
        if (ch != '\r')
            result += ch;
    }
    return CString(result);
}

// "/*\nOCL expression: " + the shown text + "*/\n".
CString OclComment(QLMSemanticInfo* info)
{
    return "/*\nOCL expression: " + IndentText(CommentSafe(GetShownOclText(info)), 0) + "*/\n";
}
} // namespace

namespace MemberCode
{
// A derived attribute becomes an inline member function with its expression as the body. For any
// other attribute the text ends at the name, without a semicolon or line end, which the caller has
// to supply.
CString AttributeDeclaration(QLMAttribute* attribute)
{
    CString text;
    if (!attribute->GetDescription().IsEmpty())
        text += "\t/* " + IndentText(CommentSafe(attribute->GetDescription()), 2) + "\t*/\n";
    text += "\t";
    if (attribute->IsDerived())
        text += "inline ";
    if (attribute->IsStatic())
        text += "static ";
    if (attribute->IsConst())
        text += "const ";
    text += GetTypeText(attribute) + GetModifiers(attribute) + " " + attribute->GetName();
    if (attribute->IsDerived())
    {
        text += "( " + GetParametersText(attribute, true) + ")" + "\n\t{\n" + IndentText("\t\t//Observer", 0) +
                IndentText("\t\t" + attribute->GetBody()->GetExpression(), 0) + "\t}";
    }
    return text;
}

CString InternalName(const CString& name)
{
    const auto letter = [](char ch)
    { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'; };
    // "operator" counts as the keyword only when no letter, digit or underscore follows it:
    // "operator+" is an operator, "operatorCount" an ordinary name that just gets the prefix.
    if (name.Find("operator") != 0 || (name.GetLength() > 8 && letter(name[8])))
        return "_internal" + name;
    // "_internal" before an operator's symbol names no function: the symbol
    // is spelt in words ("operator <<" gives "_internaloperator_less_less").
    static const struct
    {
        char symbol;
        const char* word;
    } kWords[] = {{'+', "plus"},   {'-', "minus"},  {'*', "star"},    {'/', "slash"},  {'%', "percent"},
                  {'^', "caret"},  {'&', "amp"},    {'|', "bar"},     {'~', "tilde"},  {'!', "not"},
                  {'=', "assign"}, {'<', "less"},   {'>', "greater"}, {',', "comma"},  {'(', "call"},
                  {'[', "index"}};
    std::string spelt = "_internaloperator";
    bool inWord = false; // a conversion's type words ("operator const char*") keep a "_" between them
    for (char ch : name.str().substr(8))
    {
        // Characters without a word, such as ")", "]" and blanks, add nothing and only end a type
        // word: "operator ()" gives "_internaloperator_call", and "operator const char*" gives
        // "_internaloperator_const_char_star".
        const auto* word = std::find_if(std::begin(kWords), std::end(kWords),
                                        [ch](const auto& entry) { return entry.symbol == ch; });
        if (word != std::end(kWords))
            spelt += std::string("_") + word->word;
        else if (letter(ch))
            spelt += (inWord ? "" : "_") + std::string(1, ch);
        inWord = letter(ch);
    }
    return CString(spelt);
}

CString MethodDeclaration(QLMMethod* method)
{
    return MethodDeclaration(method, method->GetName());
}

CString MethodDeclaration(QLMMethod* method, const CString& name)
{
    QLMClass* cls = OwningClass(method);
    const CString className = cls != nullptr ? cls->GetName() : CString();
    CString text;
    // The method's own name decides the kind: empty for a constructor, "~" for a destructor. For
    // these two the name passed in is ignored, and a destructor is declared virtual whatever the
    // method's flags say.
    if (method->GetName().IsEmpty())
        text = className + "(";
    else if (method->GetName() == "~")
        text = "virtual ~" + className + "(";
    else
    {
        // C++ has no member function that is both virtual and static.
        ASSERT(!(method->IsVirtual() && method->IsStatic()));
        if (method->IsVirtual())
            text += "virtual ";
        if (method->IsStatic())
            text += "static ";
        text += GetTypeText(method) + GetModifiers(method) + " " + name + "(";
    }
    text += GetParametersText(method, true) + ")";
    if (method->IsPure())
        text += "=0";
    return text;
}

void MakeConstructorInitializers(CString& head, QLMClass* cls)
{
    // No relation of this system gives an initialiser (associations give none).
    CString collection;
    (void)cls;
    if (!collection.IsEmpty())
        head += ":" + collection;
}

CString MakeConstraintCheck(const CString& variable, const CString& translation, short mode, int checkFlag,
                            QLMMethod* method)
{
    // Tested before the mode, so a constraint that is switched off still appears as a comment,
    // even in mode 0.
    if (checkFlag == 0)
        return "\t/*" + CommentSafe(WithoutCarriageReturns(translation)) + "*/\n";
    // The check only tests the variable by name; the translation written ahead of it has to
    // declare and set it.
    if (mode == 1)
        return IndentText(translation, 0) + IndentText("\tassert(" + variable + ");\n", 0);
    if (mode != 2)
        return CString();
    CString message;
    // The variable's name selects the message, so callers must pass exactly these spellings; any
    // other name is reported as a class invariant. For a method of a class Account the text starts
    // "Precondition failed in: Account::" and goes on with the signature.
    if (variable == "bPrecondition")
        message = "Precondition failed in: ";
    else if (variable == "bPostcondition")
        message = "Postcondition failed in: ";
    else
        message = "Class invariant failed in: ";
    QLMClass* cls = method != nullptr ? OwningClass(method) : nullptr;
    if (cls != nullptr)
        message += cls->GetName();
    message += "::";
    if (method != nullptr)
        message += method->GetSignatureText();
    return IndentText(translation, 0) + "\tif ( !" + variable + ")\n\t{" + "\n\t\tException e( \"" + message +
           "\");" + "\n\t\tthrow e;" + "\n\t}\n";
}

CString MethodDefinition(QLMMethod* method, int mode)
{
    QLMClass* cls = OwningClass(method);
    // A method whose owner is not a class gives no text, and nothing is recorded in it.
    if (cls == nullptr)
        return CString();
    const CString name = method->GetName();
    const CString className = cls->GetName();
    const bool constructor = name.IsEmpty();
    const bool destructor = name == "~";
    const bool special = constructor || destructor;
    const bool returnsValue = !special && ReturnsValue(method);
    const bool standardClass = IsInBasicOrCollectionTypes(cls);
    const bool isTemplate = cls->IsA("QLMTemplateClass") != FALSE;
    const CString typeText = GetTypeText(method) + GetModifiers(method);

    // Mode 1 leaves the body file as it is: the body of an ordinary method stands in the
    // `_internal` definition, not in the wrapper.
    if (mode == 0 || mode == 2)
        method->SetBodyFile(cls->GetSourceFileName());

    CString text;
    if (mode == 0)
        text += "/* " + IndentText("\nImplementation of " + name + " operation", 0) + "*/\n";
    else if (!method->GetDescription().IsEmpty())
        text += "/*\n" + IndentText(CommentSafe(method->GetDescription()), 0) + "*/\n";
    if (isTemplate)
        text += "template <" + GetFormalArgumentsText(cls, false) + "> \n";

    CString resultDeclaration;
    if (special)
        text += className;
    else
    {
        // The wrapper keeps the call's value in "result", so that the postcondition and invariants
        // can run between the call and the final return.
        if (mode == 1 && returnsValue)
            resultDeclaration = typeText + " result = ";
        text += typeText + " " + className;
    }
    if (isTemplate)
        text += "<" + GetFormalArgumentNames(cls) + "> ";
    if (special)
        text += "::" + (destructor ? CString("~") : CString()) + className + "(";
    else if (mode == 0)
        text += "::" + InternalName(name) + "(";
    else
        text += "::" + name + "(";
    text += GetParametersText(method, false) + ")";
    if (constructor)
        MakeConstructorInitializers(text, cls);

    const short invariantMode = short(InvariantMode());
    QLMSemanticInfo* precondition = ClassChecks::Shown(method->GetPrecondition());
    // Constructors get no precondition, and neither does mode 1: for an ordinary method the
    // `_internal` definition that the wrapper calls makes this check.
    if (constructor || precondition->GetTranslation().IsEmpty() || mode == 1)
        text += "\n{\n";
    else
    {
        text += "\n{\n//Precondition\n" + OclComment(precondition) +
                MakeConstraintCheck("bPrecondition", precondition->GetTranslation(), invariantMode,
                                    GetCheckFlag(precondition), method);
    }
    // Placed ahead of the body or the forwarding call, so that they run before either can change
    // the object.
    const CStringArray& snapshots = ClassChecks::Snapshots(method);
    for (int i = 0; i < int(snapshots.GetSize()); ++i)
        text += IndentText(snapshots[i], 0);
    if (constructor)
    {
        QLMAttributeArray& attributes = cls->GetAttributes();
        // Initial values become assignments ahead of the user's body, which therefore finds the
        // attributes set. Attributes without an initial value are left out.
        for (int i = 0; i < int(attributes.GetSize()); ++i)
        {
            const CString initial = attributes[i]->GetInitialValue()->GetExpression();
            if (!initial.IsEmpty())
                text += "\t" + attributes[i]->GetName() + " = " + initial + ";\n";
        }
    }
    // The constructor adds the object to instances and the destructor takes it out. Both depend on
    // the same mode test, so they must change together or the set would keep dead objects or miss
    // living ones.
    if (mode != 2 && constructor)
        text += "\n\t//OclType implementation\n\tinstances.add( this);\n";
    if (mode != 2 && destructor)
        text += "\n\t//OclType implementation\n\tremove_value( instances, this);\n";
    text += "\n\t// body:\n";

    const CString body = method->GetBody()->GetExpression();
    // Constructors, destructors and the methods of basic or collection types have no `_internal`
    // counterpart to call; their body goes straight into this definition, even in mode 1.
    if (!standardClass && mode == 1 && !special)
    {
        CString names;
        QLMParameterArray& parameters = method->GetParameters();
        for (int i = 0; i < int(parameters.GetSize()); ++i)
            names += (i > 0 ? ", " : "") + parameters[i]->GetName();
        text += IndentText("\t" + resultDeclaration + InternalName(name) + "( " + names + ");\n", 0);
    }
    else
    {
        // Taken directly before the body is appended, because the length of the text so far gives
        // the position. It holds only if the caller puts the returned text at the current
        // generated-file offset.
        method->SetBodyStart(GetGeneratedFileOffset() + GetCrLfLength(text));
        text += IndentText(body, 0);
        // A method that returns a value but has no body yet gets a stub with a return. It is added
        // before the end offset is taken, so it counts as part of the body. A pointer starts as
        // NULL, and a reference gets an initialiser because C++ does not allow an unbound one.
        if (!standardClass && body.IsEmpty() && returnsValue)
        {
            CString defaultBody = "\t" + typeText + " _result";
            if (method->IsPointer())
                defaultBody += " = NULL";
            if (method->IsReference())
                defaultBody += " = *( new " + GetTypeText(method) + ")";
            defaultBody += ";\r\n\r\n\t//Add your code here\r\n\r\n\treturn _result;";
            text += IndentText(defaultBody, 0);
        }
        method->SetBodyEnd(GetGeneratedFileOffset() + GetCrLfLength(text));
        method->SetBodyTextState(1);
    }

    // Only the wrapper checks these, after the call has returned and while "result" is at hand.
    if (mode == 1 && !special)
    {
        QLMSemanticInfo* postcondition = ClassChecks::Shown(method->GetPostcondition());
        if (!postcondition->GetTranslation().IsEmpty())
        {
            text += "\n//Postcondition\n" + OclComment(postcondition) +
                    MakeConstraintCheck("bPostcondition", postcondition->GetTranslation(), invariantMode,
                                        GetCheckFlag(postcondition), method);
        }
        QLMSemanticInfo* invariant = ClassChecks::Shown(cls->GetInvariant());
        // Here the shown OCL text decides, not the translation as for the postcondition.
        if (!GetShownOclText(invariant).IsEmpty())
        {
            text += "\n//Class invariant\n" + OclComment(invariant) +
                    MakeConstraintCheck("bClassInvariant", invariant->GetTranslation(), invariantMode,
                                        GetCheckFlag(invariant), method);
        }
        // Each base's invariant holds for this class's objects too; a block
        // of its own keeps its variable apart from the class's.
        for (QLMClass* base : ClassChecks::BasesWithInvariants(cls))
        {
            QLMSemanticInfo* inherited = ClassChecks::Shown(base->GetInvariant());
            if (GetShownOclText(inherited).IsEmpty())
                continue;
            text += "\n//Class invariant of " + base->GetName() + "\n" + OclComment(inherited) + "\t{\n" +
                    IndentText(MakeConstraintCheck("bClassInvariant", inherited->GetTranslation(), invariantMode,
                                                   GetCheckFlag(inherited), method),
                               1) +
                    "\t}\n";
        }
    }
    // Comes last, so that every check above runs before the value is handed back; under the same
    // conditions "result" was declared by the forwarding call.
    if (mode == 1 && !standardClass && returnsValue)
        text += "\n\treturn result;\n";
    text += "}\n\n";
    return text;
}
} // namespace MemberCode
