// The OCL grammar's rule actions: one node per rule, built from the values
// of the right-hand side and the texts the scanner left on the text stacks.
// An action checks the nesting of the node it would build before it takes
// any value over, so that a failing action leaves every value on the stack
// for the engine to free.

#include "quilma/ocl/OclGrammar.h"

#include "framework/core/CFile.h"
#include "quilma/ocl/EABoolNotExpression.h"
#include "quilma/ocl/EABooleanExpression.h"
#include "quilma/ocl/EAChar.h"
#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAComparationExpression.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAFeatureCall.h"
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
#include "quilma/ocl/OclParseState.h"
#include "quilma/ocl/OclTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

namespace {

// Discard actions of the grammar file.
enum : int
{
    // Actions 74 to 91 delete an expression node. The collection kind and the name list have
    // numbers of their own because they must be deleted through their own types, not as
    // EAExpression.
    DiscardFirstNode = 74,
    DiscardLastNode = 91,
    DiscardCollectionKind = 92,
    DiscardNameList = 93,
    DiscardRoot = 94,
};

// Unwinds from a failed action to OclParserAction. It carries nothing, since Fail has already
// written the message and set the abort value by the time it is thrown.
class ActionFailed
{
};

// A view of the right-hand side being reduced, whose values are the top cells of the parser's
// value stack. Reading a value does not take it over: until an action hands it to a new node, the
// stack still owns it.
struct Rule
{
    LalrParser* parser;
    int length;

    void* Arg(int k) const
    {
        // Positions count from 1, as in the grammar: with three symbols and the top at 10, k = 1
        // reads cell 8 and k = 3 reads cell 10. A k above the rule's length would read past the
        // top.
        ParserValue v;
        std::memcpy(&v, ParserValueAt(parser, parser->top - length + k), sizeof v);
        return v.pointer;
    }
    // The value was stored as a plain void pointer to the derived node, so this cast holds only
    // while EAExpression lies at the start of each node class. Neither accessor checks the type;
    // the caller has to know what the grammar symbol carries.
    EAExpression* Node(int k) const { return static_cast<EAExpression*>(Arg(k)); }
    template <class T> T* As(int k) const { return static_cast<T*>(Arg(k)); }

    void SetResult(void* pointer) const
    {
        ParserValue v{};
        v.pointer = pointer;
        std::memcpy(parser->resultValue, &v, sizeof v);
    }

    // Fails the parse with the message; the values stay on the stack.
    [[noreturn]] void Fail(const char* pszMessage) const
    {
        // The message goes out before the throw, because the handler that catches ActionFailed
        // writes none.
        parser->error(parser, pszMessage);
        parser->abortValue = 2;
        throw ActionFailed();
    }

    // The nesting of a node built over these children.
    int Nest(std::initializer_list<const EAExpression*> children) const
    {
        // Null children are skipped and no children at all give 1. Children nested 3 and 5 deep
        // give 6; a child at 255 still passes with 256, while one at 256 fails the parse. Callers
        // run this before any setter takes a child, so that on failure the unwinding frees a new
        // node that owns none of the stack's values.
        int deepest = 0;
        for (const EAExpression* child : children)
            if (child)
                deepest = std::max(deepest, child->GetNesting());
        const int nesting = deepest + 1;
        if (nesting > OclNestingLimit)
            Fail(kOclTooDeepMessage);
        return nesting;
    }
};

void CopyTextPosition(EAExpression& node, const OclText& text)
{
    int line, offset, length;
    OclParseState::GetPosition(text.key, line, offset, length);
    node.SetPosition(line, offset, length);
}

CString TextOf(const OclText& text)
{
    return CString(text.text ? text.text : "");
}

// A node whose text is the popped top of a text stack, at that text's position.
template <class T> std::unique_ptr<T> Named(OclTextStack& stack)
{
    // The node is allocated before the text is popped, so running out of memory here leaves the
    // text on its stack, where OclParseState::End frees it.
    auto node = std::make_unique<T>();
    const OclText text = stack.Pop();
    node->SetText(TextOf(text));
    CopyTextPosition(*node, text);
    return node;
}

// Builds an operator node over $1 and $3, with the operator token between them as $2. The node
// takes the position of its right operand. Once the setters have run, both the node and the value
// stack refer to the operands, so nothing that may throw belongs between them and the release.
template <class T> void Binary(const Rule& r, int code)
{
    auto node = std::make_unique<T>();
    const int nesting = r.Nest({r.Node(1), r.Node(3)});
    node->SetOperator(code);
    node->SetLeftOperand(r.Node(1));
    node->SetRightOperand(r.Node(3));
    node->CopyPosition(*r.Node(3));
    node->SetNesting(nesting);
    r.SetResult(node.release());
}

template <class T> void Unary(const Rule& r)
{
    auto node = std::make_unique<T>();
    const int nesting = r.Nest({r.Node(2)});
    node->SetOperand(r.Node(2));
    node->CopyPosition(*r.Node(2));
    node->SetNesting(nesting);
    r.SetResult(node.release());
}

// Differs from Binary in its fallback when the right operand has no position: a left operand at
// offset 4 with length 5 puts the mark at offset 9 with length 5.
void Comparison(const Rule& r, int code)
{
    auto node = std::make_unique<EAComparationExpression>();
    EAExpression* left = r.Node(1);
    EAExpression* right = r.Node(3);
    const int nesting = r.Nest({left, right});
    node->SetOperator(code);
    node->SetLeftOperand(left);
    node->SetRightOperand(right);
    // Without a position of the right operand, the end of the left one; when
    // neither has one, none (rather than an offset before the text).
    if (right->GetOffset() != -1)
        node->CopyPosition(*right);
    else if (left->GetOffset() != -1)
        node->SetPosition(left->GetLine(), left->GetOffset() + left->GetLength(), left->GetLength());
    node->SetNesting(nesting);
    r.SetResult(node.release());
}

void PostFix(const Rule& r, int kind)
{
    auto node = std::make_unique<EAPostFixExpression>();
    // The rule for @pre has no third symbol, so $3 must not be read for it. The null call is
    // skipped by Nest, and the position then comes from the operand.
    EAExpression* call = kind == EAPostFixExpression::Pre ? nullptr : r.Node(3);
    const int nesting = r.Nest({r.Node(1), call});
    node->SetKind(kind);
    node->SetLeftOperand(r.Node(1));
    node->SetRightOperand(call);
    node->CopyPosition(call ? *call : *r.Node(1));
    node->SetNesting(nesting);
    r.SetResult(node.release());
}

// A kind-0 list holding its first element.
void NewList(const Rule& r)
{
    auto list = std::make_unique<EAExpressionList>();
    const int nesting = r.Nest({r.Node(1)});
    list->Append(r.Node(1));
    list->CopyPosition(*r.Node(1));
    list->SetNesting(nesting);
    r.SetResult(list.release());
}

// $1 with $3 appended.
void AppendToList(const Rule& r)
{
    auto* list = r.As<EAExpressionList>(1);
    // Only the new element goes through Nest, so a list grows longer without growing deeper: a
    // list at 3 stays at 3 when an element of nesting 1 joins it and rises to 5 for an element of
    // nesting 4. Counting the list itself as a child would make the limit a cap on its length.
    const int nesting = std::max(list->GetNesting(), r.Nest({r.Node(3)}));
    list->Append(r.Node(3)); // the list's value stays $1
    list->SetKind(0);
    list->SetNesting(nesting);
}

void FunctionCall(const Rule& r, EAExpressionList* declarators, EAExpressionList* arguments)
{
    // A call without arguments gets an empty list, so that its argument list is not null. This
    // pointer owns that list until the call has taken it, which frees it if Named or Nest throws.
    std::unique_ptr<EAExpressionList> empty;
    if (!arguments) {
        empty = std::make_unique<EAExpressionList>();
        arguments = empty.get();
    }
    // The names inside the arguments were popped when those were reduced, so the top is the call's
    // own: for f(a) the scanner pushes f and a, the reduction of a takes a, and f is left for the
    // call.
    auto call = Named<EAFunctionCall>(OclParseState::Names());
    const int nesting = r.Nest({declarators, arguments});
    call->SetDeclarators(declarators);
    call->SetArguments(arguments);
    static_cast<void>(empty.release()); // the call owns it now
    call->SetNesting(nesting);
    r.SetResult(call.release());
}

void Declarator(const Rule& r, EATypeSpecifier* type, EAExpression* initial)
{
    auto declarator = std::make_unique<EADeclarator>();
    auto identifier = std::make_unique<EAIdentifier>();
    const OclText name = OclParseState::Names().Pop();
    identifier->SetText(TextOf(name)); // the identifier keeps no position
    CopyTextPosition(*declarator, name);
    // The type and the initial value may be null, but the identifier is a real child, so even a
    // bare declarator has a nesting above that of its identifier.
    const int nesting = r.Nest({identifier.get(), type, initial});
    declarator->SetIdentifier(identifier.release());
    declarator->SetTypeSpecifier(type);
    declarator->SetInitialValue(initial);
    declarator->SetNesting(nesting);
    r.SetResult(declarator.release());
}

void Let(const Rule& r, EATypeSpecifier* type, EAExpression* value)
{
    auto let = std::make_unique<EALetExpression>();
    const OclText name = OclParseState::Names().Pop();
    let->SetText(TextOf(name));
    let->SetName(TextOf(name));
    CopyTextPosition(*let, name);
    const int nesting = r.Nest({type, value});
    let->SetDeclaredType(type);
    let->SetValueExpression(value);
    let->SetNesting(nesting);
    r.SetResult(let.release());
}

// A collection kind is not an expression node: it has no nesting or position, and Discard deletes
// it under a number of its own.
void Collection(const Rule& r, int kind)
{
    r.SetResult(new EACollection(kind));
}

void NameListEntry(EAIdentifierArray& names)
{
    auto identifier = Named<EAIdentifier>(OclParseState::Names());
    // The pointer is released after Add, so an Add that throws still leaves the identifier with an
    // owner.
    names.Add(identifier.get());
    identifier.release();
}

// Maps each rule number to the node it builds, so the case numbers and symbol positions must
// follow the grammar's rules. Actions that do not call SetResult leave the result value as the
// engine set it.
void Build(const Rule& r, int nAction)
{
    switch (nAction) {
    case 0: // root : constraint
        // The tree stays in the result value as well as in the root slot, which is why Discard
        // compares the two before it deletes a node.
        OclParseState::SetRoot(r.Node(1));
        break;
    case 1: // "(" expression ")"
        // Parentheses build no node, so they add nothing to the tree's nesting; their depth is
        // bounded by the parser's stack alone.
        r.SetResult(r.Arg(2));
        break;
    case 13: { // let_definition "," constraint
        auto list = std::make_unique<EAExpressionList>();
        const int nesting = r.Nest({r.Node(1), r.Node(3)});
        // Kind 1 marks the pair of a let definition and the constraint it applies to; plain
        // element lists have kind 0.
        list->SetKind(1);
        list->Append(r.Node(1));
        list->Append(r.Node(3));
        list->CopyPosition(*r.Node(1));
        list->SetNesting(nesting);
        r.SetResult(list.release());
        break;
    }
    case 14:
        Unary<EAUnaryMinusExpression>(r);
        break;
    case 15:
        Unary<EABoolNotExpression>(r);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        Binary<EANumericExpression>(r, nAction - 16);
        break;
    case 20:
    case 21:
    case 22:
    case 23: {
        // The grammar's order differs from the node's operator codes, so action 20 becomes code 1
        // and action 22 code 0.
        static const int codes[] = {1, 3, 0, 2}; // or, implies, and, xor
        Binary<EABooleanExpression>(r, codes[nAction - 20]);
        break;
    }
    case 24:
    case 25: {
        // Codes 4 and 5 are literals in the same class as the operators 0 to 3. They have no
        // operands and are given no position here.
        auto literal = std::make_unique<EABooleanExpression>();
        literal->SetOperator(nAction == 24 ? 4 : 5);
        r.SetResult(literal.release());
        break;
    }
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
        Comparison(r, nAction - 26);
        break;
    case 32: {
        auto interval = std::make_unique<EAIntervalExpression>();
        const int nesting = r.Nest({r.Node(1), r.Node(3)});
        interval->SetLeftOperand(r.Node(1));
        interval->SetRightOperand(r.Node(3));
        // The interval takes the position of its lower bound, where Binary would take that of the
        // right operand.
        interval->CopyPosition(*r.Node(1));
        interval->SetNesting(nesting);
        r.SetResult(interval.release());
        break;
    }
    case 33:
        PostFix(r, EAPostFixExpression::Dot);
        break;
    case 34:
        PostFix(r, EAPostFixExpression::Arrow);
        break;
    case 35:
        PostFix(r, EAPostFixExpression::Pre);
        break;
    case 39:
        r.SetResult(Named<EAString>(OclParseState::Strings()).release());
        break;
    // Characters come from the string stack too, because KeepText sends the texts of both rules
    // there.
    case 40:
        r.SetResult(Named<EAChar>(OclParseState::Strings()).release());
        break;
    case 41: {
        auto number = std::make_unique<EANumber>();
        // There is one slot and not a stack, so the number must be taken before the scanner meets
        // the next one, which would free it.
        const OclText text = OclParseState::TakeNumber();
        // The copy came from malloc and belongs to this block, so it is given back with free at
        // the end, also when SetText throws.
        std::unique_ptr<char, decltype(&std::free)> owned(text.text, &std::free);
        number->SetText(TextOf(text));
        CopyTextPosition(*number, text);
        r.SetResult(number.release());
        break;
    }
    case 42:
    case 43: { // collection_kind "{" [expression_list] "}"
        auto literal = std::make_unique<EALiteralCollection>();
        // In action 43 the third symbol is the closing brace, not a list, so the items stay null
        // and the literal gets no position.
        EAExpressionList* items = nAction == 42 ? r.As<EAExpressionList>(3) : nullptr;
        const int nesting = r.Nest({items});
        literal->SetCollectionKind(r.As<EACollection>(1));
        literal->SetItems(items);
        if (items)
            literal->CopyPosition(*items);
        literal->SetNesting(nesting);
        r.SetResult(literal.release());
        break;
    }
    case 44:
        r.SetResult(Named<EATypeSpecifier>(OclParseState::TypeNames()).release());
        break;
    case 45: { // "enum" "{" name_list "}"
        auto type = std::make_unique<EATypeSpecifier>();
        type->SetKind(EATypeSpecifier::Enumeration);
        type->SetEnumerationLiterals(r.As<EAIdentifierArray>(3));
        // The names are leaves directly below the type, however many there are, so the nesting is
        // fixed at 2.
        type->SetNesting(2);
        r.SetResult(type.release());
        break;
    }
    case 46: { // collection_kind "(" type_specifier ")"
        auto type = std::make_unique<EATypeSpecifier>();
        const int nesting = r.Nest({r.Node(3)});
        type->SetKind(EATypeSpecifier::CollectionType);
        type->SetCollectionKind(r.As<EACollection>(1));
        type->SetInnerType(r.As<EATypeSpecifier>(3));
        type->CopyPosition(*r.Node(3));
        type->SetNesting(nesting);
        r.SetResult(type.release());
        break;
    }
    case 47: { // type_specifier "::" TYPENAME
        // The qualifier took its own type name when it was reduced, so for A::B this pops B and
        // the node for A becomes its qualifier.
        auto type = Named<EATypeSpecifier>(OclParseState::TypeNames());
        const int nesting = r.Nest({r.Node(1)});
        type->SetKind(EATypeSpecifier::QualifiedName);
        type->SetQualifier(r.As<EATypeSpecifier>(1));
        type->SetNesting(nesting);
        r.SetResult(type.release());
        break;
    }
    case 48: // expression_list : expression
    case 62: // declarator_list : declarator
        NewList(r);
        break;
    case 49:
    case 63:
        AppendToList(r);
        break;
    case 50:
        r.SetResult(Named<EAIdentifier>(OclParseState::Names()).release());
        break;
    case 51: { // NAME "[" arguments "]"
        auto identifier = Named<EAIdentifier>(OclParseState::Names());
        const int nesting = r.Nest({r.Node(3)});
        identifier->SetQualifiers(r.As<EAExpressionList>(3));
        identifier->SetNesting(nesting);
        r.SetResult(identifier.release());
        break;
    }
    case 53: { // "#" NAME
        auto identifier = Named<EAIdentifier>(OclParseState::Names());
        identifier->SetLiteralMarker(1);
        r.SetResult(identifier.release());
        break;
    }
    case 55: { // type_specifier "::" feature
        auto call = std::make_unique<EAFeatureCall>();
        const int nesting = r.Nest({r.Node(1), r.Node(3)});
        call->SetPath(r.As<EATypeSpecifier>(1));
        call->SetPathFeature(r.Node(3));
        call->CopyPosition(*r.Node(3));
        call->SetNesting(nesting);
        r.SetResult(call.release());
        break;
    }
    case 56:
        FunctionCall(r, nullptr, nullptr);
        break;
    case 57:
        FunctionCall(r, r.As<EAExpressionList>(3), r.As<EAExpressionList>(5));
        break;
    case 58:
        FunctionCall(r, nullptr, r.As<EAExpressionList>(3));
        break;
    case 59:
        Declarator(r, nullptr, nullptr);
        break;
    case 60:
        Declarator(r, r.As<EATypeSpecifier>(3), nullptr);
        break;
    case 61:
        Declarator(r, r.As<EATypeSpecifier>(3), r.Node(5));
        break;
    case 65:
    case 66:
    case 67:
    case 68: {
        static const int kinds[] = {EACollection::Set, EACollection::Bag, EACollection::Sequence,
                                    EACollection::Collection};
        Collection(r, kinds[nAction - 65]);
        break;
    }
    case 69: { // name_list : NAME
        auto names = std::make_unique<EAIdentifierArray>();
        NameListEntry(*names);
        r.SetResult(names.release());
        break;
    }
    // The entry is added to the list in $1 itself, so no new result is set.
    case 70: // name_list "," NAME
        NameListEntry(*r.As<EAIdentifierArray>(1));
        break;
    case 71:
        Let(r, nullptr, r.Node(4));
        break;
    case 72:
        Let(r, r.As<EATypeSpecifier>(4), r.Node(6));
        break;
    case 73: {
        auto conditional = std::make_unique<EAIfExpression>();
        const int nesting = r.Nest({r.Node(2), r.Node(4), r.Node(6)});
        conditional->SetCondition(r.Node(2));
        conditional->SetThenBranch(r.Node(4));
        conditional->SetElseBranch(r.Node(6));
        conditional->CopyPosition(*r.Node(2));
        conditional->SetNesting(nesting);
        r.SetResult(conditional.release());
        break;
    }
    default: // the rules that pass their first value on
        break;
    }
}

// Discard actions find their value in the result value and not through a Rule, as OclParserAction
// sends them here before it looks up a rule length.
void Discard(LalrParser* parser, int nAction)
{
    ParserValue v;
    std::memcpy(&v, parser->resultValue, sizeof v);
    if (nAction == DiscardCollectionKind) {
        delete static_cast<EACollection*>(v.pointer);
    } else if (nAction == DiscardNameList) {
        delete static_cast<EAIdentifierArray*>(v.pointer);
    } else if (nAction == DiscardRoot || (nAction >= DiscardFirstNode && nAction <= DiscardLastNode)) {
        auto* node = static_cast<EAExpression*>(v.pointer);
        // The slot is emptied before the tree goes, or ParseOcl would delete the same root again
        // after the failed parse.
        if (node && node == OclParseState::GetRoot())
            OclParseState::SetRoot(nullptr);
        delete node;
    } else {
        // Numbers above 94 leave the value untouched.
        return;
    }
    // Clears the result value, which would otherwise still point at the deleted object.
    ParserValue none{};
    std::memcpy(parser->resultValue, &none, sizeof none);
}

void OclStackOverflow(LalrParser* parser)
{
    parser->error(parser, kOclTooDeepMessage);
}

// The syntax error names the token the parser could not take and where it
// starts: the scanner has read past it only by what it pushed back.
void OclSyntaxError(LalrParser* parser)
{
    // Naming the place needs the whole text in memory, so any input other than a memory file falls
    // back to the engine's plain message.
    const TableLexer* lexer = parser->lexer;
    const auto* input = lexer != nullptr ? dynamic_cast<const CMemFile*>(lexer->inputStream) : nullptr;
    if (input == nullptr) {
        ParserSyntaxError(parser);
        return;
    }
    // For the text "a b c" with b unexpected, a scanner that has read and pushed back the blank
    // stands at 4; less the length 1 and the one pushed-back character the token starts at 2,
    // which is column 3. Negative entries in the unput buffer are not counted as characters read.
    long long start = static_cast<long long>(input->GetPosition()) - lexer->textLength;
    for (int i = 0; i < lexer->unputCount; ++i)
        if (lexer->unputBuffer[i] >= 0)
            --start;
    const char* text = reinterpret_cast<const char*>(input->GetBufferPtr());
    const long long size = static_cast<long long>(input->GetLength());
    // Keeps the start inside the text, since the loop below reads each byte before it; without a
    // buffer it becomes 0 and nothing is read.
    start = std::clamp(start, 0LL, text != nullptr ? size : 0LL);
    // Counting line feeds alone makes "\r\n" one line end. The column counts bytes from 1, so a
    // two-byte character moves it on by two.
    int line = 1;
    long long lineStart = 0;
    for (long long i = 0; i < start; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::string what = "end of text";
    if (lexer->textLength > 0) {
        // One line, and not the whole of a long string.
        constexpr std::size_t kShown = 40;
        // In UTF-8 a byte of the form 10xxxxxx continues a character; 0xB6, for example, masks to
        // 0x80.
        const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        std::string token(lexer->text, static_cast<size_t>(lexer->textLength));
        // Whole characters: a token the scanner ended inside one ("\xC3" of
        // "\xC3\xB6") takes the rest of it, and a long one is cut between two.
        for (long long i = start + lexer->textLength; text != nullptr && i < size && continuation(text[i]); ++i)
            token += text[i];
        const bool cut = token.size() > kShown;
        if (cut) {
            std::size_t end = kShown;
            // Steps back to the first byte of the character that straddles the cut: if bytes 39
            // and 40 form one character, the end moves from 40 to 39 and that character is dropped
            // whole.
            while (end > 0 && continuation(token[end]))
                --end;
            token.resize(end);
        }
        // ParseOcl passes on just the first line of the messages, so a line end inside the token
        // would cut off the line and column.
        std::replace_if(token.begin(), token.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
        what = "'" + token + (cut ? "...'" : "'");
    }
    const std::string message = "syntax error: unexpected " + what + " at line " + std::to_string(line) +
                                ", column " + std::to_string(start - lineStart + 1);
    parser->error(parser, message.c_str());
}

} // namespace

void OclParserAction(LalrParser* parser, int nAction)
{
    // Discards are split off first because their numbers are not rules and must not index
    // OclParserRules.
    if (nAction >= DiscardFirstNode) {
        Discard(parser, nAction);
        return;
    }
    if (nAction < 0 || nAction >= OclParserRuleCount)
        return;
    const Rule rule{parser, OclParserRules[nAction].length};
    try {
        // Failures of both kinds are caught here, so neither passes into the engine, and unwinding
        // frees a node that was not yet released as the result.
        Build(rule, nAction);
    } catch (const ActionFailed&) {
        // The parse is abandoned; the engine frees the values on its stack.
    } catch (const std::bad_alloc&) {
        parser->error(parser, "out of memory");
        // Running out of memory does not go through Fail, so the message and the abort value are
        // set here.
        parser->abortValue = 2;
    }
}

const LalrParser& OclParserTemplate()
{
    // Built once, on the first call. The overrides follow MakeParserTemplate because they replace
    // fields of the record it returns; ParseOcl compares the stack size with that of its kept
    // buffers and makes new ones if it differs.
    static const LalrParser templ = [] {
        LalrParser t = MakeParserTemplate(OclParserTableSet, OclParserAction);
        t.baseStackSize = OclNestingLimit;
        t.stackGrowthAllowed = 0;
        t.stackOverflow = OclStackOverflow;
        t.syntaxError = OclSyntaxError;
        return t;
    }();
    return templ;
}
