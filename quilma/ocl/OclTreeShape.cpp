/*
 * Renders an OCL expression tree as one line of text by recursive descent. OclTreeShape makes a
 * Shape that carries the positions switch and calls Of on the root. Of handles null and the
 * position suffix and leaves the node itself to Body, which picks a format by run-time type and
 * calls Of again for the children. TypeShape does the same for type specifiers.
 */
#include "quilma/ocl/OclTreeShape.h"

#include "quilma/ocl/EABoolNotExpression.h"
#include "quilma/ocl/EABooleanExpression.h"
#include "quilma/ocl/EAChar.h"
#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAComparationExpression.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAFunctionCall.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/EAIdentifierArray.h"
#include "quilma/ocl/EAIfExpression.h"
#include "quilma/ocl/EAIntervalExpression.h"
#include "quilma/ocl/EALetExpression.h"
#include "quilma/ocl/EALiteralCollection.h"
#include "quilma/ocl/EANumber.h"
#include "quilma/ocl/EANumericExpression.h"
#include "quilma/ocl/EAPostFixExpression.h"
#include "quilma/ocl/EAString.h"
#include "quilma/ocl/EATypeSpecifier.h"
#include "quilma/ocl/EAUnaryMinusExpression.h"

#include <string>

namespace {

// The trees of the parser nest at most OclNestingLimit deep, so this
// recursion is bounded.
class Shape
{
public:
    explicit Shape(bool positions) : m_positions(positions) {}

    std::string Of(const EAExpression* node)
    {
        if (!node)
            return "null";
        std::string text = Body(node);
        if (m_positions)
            text += "@" + std::to_string(node->GetLine()) + ":" + std::to_string(node->GetOffset()) + ":" +
                    std::to_string(node->GetLength());
        return text;
    }

private:
    static std::string Str(const CString& s) { return std::string(s.GetString()); }

    // The names stand in the order of the kind numbers 0 to 3; a missing node or another number
    // gives "?" instead of a read outside the array.
    static std::string KindName(const EACollection* kind)
    {
        static const char* const names[] = {"Sequence", "Bag", "Set", "Collection"};
        if (!kind)
            return "?";
        const int k = kind->GetKind();
        return k >= 0 && k <= 3 ? names[k] : "?";
    }

    // A null list gives an empty text, so a call without an argument list still prints as "f()".
    std::string Elements(const EAExpressionList* list, const char* separator = ", ")
    {
        std::string text;
        if (!list)
            return text;
        for (const EAExpression* element : list->GetElements()) {
            if (!text.empty())
                text += separator;
            text += Of(element);
        }
        return text;
    }

    std::string Two(const std::string& op, const EABinaryExpression* node)
    {
        return op + "(" + Of(node->GetLeftOperand()) + ", " + Of(node->GetRightOperand()) + ")";
    }

    // The casts are tried from top to bottom and the first match decides. A class derived from
    // another one tested here must come before its base, or the base's format would be used.
    std::string Body(const EAExpression* node)
    {
        if (auto* n = dynamic_cast<const EABooleanExpression*>(node)) {
            // The operator number is the index into this table, so the order of the words must
            // follow the numbers GetOperator gives.
            static const char* const ops[] = {"and", "or", "xor", "implies", "true", "false"};
            const int op = n->GetOperator();
            // 4 and 5 are literals and print as bare words; 0 to 3 print two operands, so 1 over a
            // and b gives "or(a, b)".
            if (op == 4 || op == 5)
                return ops[op];
            return Two(op >= 0 && op <= 3 ? ops[op] : "?", n);
        }
        if (auto* n = dynamic_cast<const EANumericExpression*>(node)) {
            static const char* const ops[] = {"+", "-", "*", "/"};
            const int op = n->GetOperator();
            return Two(op >= 0 && op <= 3 ? ops[op] : "?", n);
        }
        if (auto* n = dynamic_cast<const EAComparationExpression*>(node)) {
            static const char* const ops[] = {"=", ">", "<", ">=", "<=", "<>"};
            const int op = n->GetOperator();
            return Two(op >= 0 && op <= 5 ? ops[op] : "?", n);
        }
        if (auto* n = dynamic_cast<const EAIntervalExpression*>(node))
            return Two("..", n);
        if (auto* n = dynamic_cast<const EABoolNotExpression*>(node))
            return "not(" + Of(n->GetOperand()) + ")";
        if (auto* n = dynamic_cast<const EAUnaryMinusExpression*>(node))
            return "-(" + Of(n->GetOperand()) + ")";
        if (auto* n = dynamic_cast<const EAPostFixExpression*>(node)) {
            if (n->GetKind() == EAPostFixExpression::Pre)
                return "@pre(" + Of(n->GetLeftOperand()) + ")";
            const char* op = n->GetKind() == EAPostFixExpression::Arrow ? "->" : ".";
            return std::string(op) + "(" + Of(n->GetLeftOperand()) + ", " + Of(n->GetRightOperand()) + ")";
        }
        if (dynamic_cast<const EANumber*>(node) || dynamic_cast<const EAString*>(node) ||
            dynamic_cast<const EAChar*>(node))
            return Str(node->GetText());
        if (auto* n = dynamic_cast<const EALiteralCollection*>(node))
            return KindName(n->GetCollectionKind()) + "{" + Elements(n->GetItems()) + "}";
        if (auto* n = dynamic_cast<const EATypeSpecifier*>(node))
            return TypeShape(n);
        if (auto* n = dynamic_cast<const EAFunctionCall*>(node)) {
            std::string text = Str(n->GetText()) + "(";
            // Semicolons part the declarators and a bar ends them, which keeps them apart from the
            // arguments: x and y with argument b give "f(x; y | b)".
            if (n->GetDeclarators())
                text += Elements(n->GetDeclarators(), "; ") + " | ";
            return text + Elements(n->GetArguments()) + ")";
        }
        if (auto* n = dynamic_cast<const EAIdentifier*>(node)) {
            std::string text = (n->GetLiteralMarker() ? "#" : "") + Str(n->GetText());
            // A qualifier list that is present but empty prints "[]", which tells it from no list
            // at all.
            if (n->GetQualifiers())
                text += "[" + Elements(n->GetQualifiers()) + "]";
            return text;
        }
        if (auto* n = dynamic_cast<const EAFeatureCall*>(node))
            return "Feature(" + Of(n->GetPath()) + ", " + Of(n->GetPathFeature()) + ")";
        if (auto* n = dynamic_cast<const EADeclarator*>(node)) {
            // Type and initial value are each optional: x with type T and value 1 gives "x :
            // Type(T) = 1".
            std::string text = Of(n->GetIdentifier());
            if (n->GetTypeSpecifier())
                text += " : " + Of(n->GetTypeSpecifier());
            if (n->GetInitialValue())
                text += " = " + Of(n->GetInitialValue());
            return text;
        }
        if (auto* n = dynamic_cast<const EAExpressionList*>(node))
            return (n->GetKind() == 1 ? "Lets(" : "List(") + Elements(n) + ")";
        if (auto* n = dynamic_cast<const EALetExpression*>(node)) {
            std::string text = "let " + Str(n->GetName());
            if (n->GetDeclaredType())
                text += " : " + Of(n->GetDeclaredType());
            return text + " = " + Of(n->GetValueExpression());
        }
        if (auto* n = dynamic_cast<const EAIfExpression*>(node))
            return "if(" + Of(n->GetCondition()) + ", " + Of(n->GetThenBranch()) + ", " + Of(n->GetElseBranch()) +
                   ")";
        // A node of a class not tested above still shows up, with its text behind a question mark.
        return "?" + Str(node->GetText());
    }

    std::string TypeShape(const EATypeSpecifier* n)
    {
        switch (n->GetKind()) {
        case EATypeSpecifier::Enumeration: {
            std::string text = "enum{";
            if (n->GetEnumerationLiterals()) {
                // A flag is needed here, unlike the empty-text test in Elements, because text
                // already starts with "enum{".
                bool first = true;
                for (const EAIdentifier* literal : n->GetEnumerationLiterals()->GetArray()) {
                    text += (first ? "" : ", ") + Of(literal);
                    first = false;
                }
            }
            return text + "}";
        }
        case EATypeSpecifier::CollectionType:
            return KindName(n->GetCollectionKind()) + "(" + Of(n->GetInnerType()) + ")";
        case EATypeSpecifier::QualifiedName:
            // A qualifier that is itself a path nests to the left: A, B and C give
            // "Path(Path(Type(A), B), C)".
            return "Path(" + Of(n->GetQualifier()) + ", " + Str(n->GetText()) + ")";
        default:
            return "Type(" + Str(n->GetText()) + ")";
        }
    }

    bool m_positions;
};

} // namespace

CString OclTreeShape(const EAExpression* pNode, BOOL bPositions)
{
    return CString(Shape(bPositions != FALSE).Of(pNode));
}
