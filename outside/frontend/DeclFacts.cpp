// What the front end reads of a declaration, as libclang's cursors gave it.
#include "outside/frontend/DeclFacts.h"

#include <clang/AST/ASTContext.h>
#include <clang/AST/Decl.h>
#include <clang/AST/DeclCXX.h>
#include <clang/AST/DeclTemplate.h>
#include <clang/AST/PrettyPrinter.h>
#include <clang/Basic/OperatorKinds.h>

#include <llvm/Support/raw_ostream.h>

namespace frontend {

using namespace clang;

// Sorts by clang's exact class first. What is left of the classes, plain ones and full
// specialisations, is told apart by its keyword further down. Templates and partial
// specialisations are answered before that, so their keyword has to come from TemplatedKind. Null
// gives Unexposed.
DeclKind KindOf(const Decl* decl)
{
    if (decl == nullptr)
        return DeclKind::Unexposed;
    switch (decl->getKind()) {
    case Decl::Enum: return DeclKind::Enum;
    case Decl::Field: return DeclKind::Field;
    case Decl::Function: return DeclKind::Function;
    case Decl::Typedef: return DeclKind::Typedef;
    case Decl::TypeAlias: return DeclKind::TypeAlias;
    case Decl::TypeAliasTemplate: return DeclKind::TypeAliasTemplate;
    case Decl::Var: return DeclKind::Var;
    case Decl::Namespace: return DeclKind::Namespace;
    case Decl::TemplateTypeParm:
    case Decl::NonTypeTemplateParm:
    case Decl::TemplateTemplateParm: return DeclKind::TemplateParameter;
    case Decl::FunctionTemplate: return DeclKind::FunctionTemplate;
    case Decl::ClassTemplate: return DeclKind::ClassTemplate;
    case Decl::ClassTemplatePartialSpecialization: return DeclKind::PartialSpecialization;
    case Decl::CXXMethod: return DeclKind::Method;
    case Decl::CXXConstructor: return DeclKind::Constructor;
    case Decl::CXXDestructor: return DeclKind::Destructor;
    case Decl::CXXConversion: return DeclKind::Conversion;
    // Known kinds without a DeclKind of their own; whatever the switch does not name and is no tag
    // ends as Unexposed instead.
    case Decl::EnumConstant:
    case Decl::ParmVar:
    case Decl::NamespaceAlias:
    case Decl::AccessSpec:
    case Decl::UsingDirective:
    case Decl::StaticAssert:
    case Decl::Friend:
    case Decl::TranslationUnit:
    case Decl::Using:
    case Decl::UnresolvedUsingValue:
    case Decl::UnresolvedUsingTypename:
    case Decl::UsingEnum:
    case Decl::Import: return DeclKind::Other;
    default: break;
    }
    if (const auto* tag = dyn_cast<TagDecl>(decl)) {
        switch (tag->getTagKind()) {
        case TTK_Interface:
        case TTK_Struct: return DeclKind::Struct;
        case TTK_Class: return DeclKind::Class;
        case TTK_Union: return DeclKind::Union;
        case TTK_Enum: return DeclKind::Enum;
        }
    }
    return DeclKind::Unexposed;
}

bool IsClassKind(DeclKind k)
{
    return k == DeclKind::Class || k == DeclKind::Struct || k == DeclKind::Union || k == DeclKind::ClassTemplate ||
           k == DeclKind::PartialSpecialization;
}

// Free functions count too, so a caller that needs a member must check further.
bool IsMethodKind(DeclKind k)
{
    return k == DeclKind::Method || k == DeclKind::Constructor || k == DeclKind::Destructor ||
           k == DeclKind::Conversion || k == DeclKind::Function || k == DeclKind::FunctionTemplate;
}

// Tells what a template makes: for "template<class T> struct S" KindOf says ClassTemplate and this
// says Struct, and a member function template gives Method. Anything else, null included, gives
// Other.
DeclKind TemplatedKind(const Decl* decl)
{
    if (const auto* partial = dyn_cast_or_null<ClassTemplatePartialSpecializationDecl>(decl)) {
        switch (partial->getTagKind()) {
        case TTK_Interface:
        case TTK_Struct: return DeclKind::Struct;
        case TTK_Class: return DeclKind::Class;
        case TTK_Union: return DeclKind::Union;
        case TTK_Enum: return DeclKind::Other;
        }
    }
    if (isa_and_nonnull<ClassTemplateDecl>(decl) || isa_and_nonnull<FunctionTemplateDecl>(decl))
        return KindOf(cast<TemplateDecl>(decl)->getTemplatedDecl());
    return DeclKind::Other;
}

// Fills the caller's vector, emptied first, in source order. The declaration must not be null. An
// extern "C" block opens like a namespace although KindOf calls it Unexposed, so a walk must not
// skip it by kind. Enums give their enumerators, while functions and variables give nothing.
void ChildDecls(const Decl* decl, std::vector<const Decl*>& out)
{
    out.clear();
    const DeclContext* context = nullptr;
    if (isa<TranslationUnitDecl>(decl) || isa<NamespaceDecl>(decl) || isa<LinkageSpecDecl>(decl)) {
        context = cast<DeclContext>(decl);
    } else if (const auto* temp = dyn_cast<ClassTemplateDecl>(decl)) {
        // The members hang on the class inside the template, not on the template itself.
        context = temp->getTemplatedDecl();
    } else if (const auto* spec = dyn_cast<ClassTemplateSpecializationDecl>(decl)) {
        // An instantiation shows no body; a specialisation written out does.
        if (isa<ClassTemplatePartialSpecializationDecl>(spec) ||
            spec->getSpecializationKind() == TSK_ExplicitSpecialization)
            context = spec;
    } else if (const auto* tag = dyn_cast<TagDecl>(decl)) {
        context = tag;
    }
    if (context == nullptr)
        return;
    for (const Decl* child : context->decls()) {
        // Those another context holds lexically are met there; those the
        // compiler made itself are met nowhere.
        if (child->getLexicalDeclContext() == context && !child->isImplicit())
            out.push_back(child);
    }
}

// True means the answer is complete, even when it is empty, as for an unnamed struct or a
// declaration that has no name. False means the name must be printed, as for operators,
// constructors and conversions; Spelling does that. The view points into clang's identifier table,
// so it needs no copy while the syntax tree lives.
bool IdentifierSpelling(const Decl* decl, std::string_view* spelling)
{
    *spelling = std::string_view();
    const auto* named = dyn_cast_or_null<NamedDecl>(decl);
    if (named == nullptr || isa<UsingDirectiveDecl>(decl))
        return true;
    // A plain name is its identifier; printing it would set up a whole
    // language description for each.
    if (named->getDeclName().isIdentifier() && !isa<DecompositionDecl>(named) && !isa<MSGuidDecl>(named) &&
        !isa<TemplateParamObjectDecl>(named)) {
        const IdentifierInfo* id = named->getIdentifier();
        if (id == nullptr)
            return true;
        // Such a name is altered inside the compiler, and only printing gives it back in readable
        // form.
        if (!id->isMangledOpenMPVariantName()) {
            const llvm::StringRef name = id->getName();
            *spelling = std::string_view(name.data(), name.size());
            return true;
        }
    }
    return false;
}

std::string Spelling(const Decl* decl)
{
    std::string_view plain;
    if (IdentifierSpelling(decl, &plain))
        return std::string(plain);
    // The cast cannot fail: for null or a declaration without a name, IdentifierSpelling has
    // already returned true.
    const auto* named = cast<NamedDecl>(decl);
    // An operator as the compiler prints it ("operator+", "operator new"),
    // without the language description printing sets up for each name.
    if (named->getDeclName().getNameKind() == DeclarationName::CXXOperatorName) {
        const char* op = getOperatorSpelling(named->getDeclName().getCXXOverloadedOperator());
        if (op != nullptr && op[0] != 0) {
            std::string out = "operator";
            // Operators that are words need the space: "new" gives "operator new", "+" gives
            // "operator+".
            if (op[0] >= 'a' && op[0] <= 'z')
                out += ' ';
            return out + op;
        }
    }
    // What remains, such as constructors, destructors, conversions and literal operators, is
    // printed by clang.
    std::string out;
    llvm::raw_string_ostream os(out);
    named->printName(os);
    return os.str();
}

// The name with what tells overloads and specialisations apart: "f(int, ...)" for a function,
// "A<T, int>" for a class template whose second parameter is an unnamed int. Other declarations
// give their plain Spelling.
std::string DisplayName(const Decl* decl, const ASTContext& context)
{
    const PrintingPolicy policy = context.getPrintingPolicy();
    // A function template is shown through its function, so its parameter types appear but not its
    // template parameters.
    if (const auto* temp = dyn_cast<FunctionTemplateDecl>(decl))
        decl = temp->getTemplatedDecl();
    std::string out;
    llvm::raw_string_ostream os(out);
    if (const auto* function = dyn_cast<FunctionDecl>(decl)) {
        os << *function;
        // Set for a specialisation of a function template, which is shown as "f<>(int)"; the
        // template's own function has none.
        if (function->getPrimaryTemplate())
            os << "<>";
        os << "(";
        for (unsigned i = 0, n = function->getNumParams(); i != n; ++i) {
            if (i)
                os << ", ";
            os << function->getParamDecl(i)->getType().getAsString(policy);
        }
        if (function->isVariadic()) {
            // The comma depends on parameters before it: "f(int, ...)" but "g(...)".
            if (function->getNumParams())
                os << ", ";
            os << "...";
        }
        os << ")";
        return os.str();
    }
    if (const auto* temp = dyn_cast<ClassTemplateDecl>(decl)) {
        os << *temp << "<";
        const TemplateParameterList* params = temp->getTemplateParameters();
        for (unsigned i = 0, n = params->size(); i != n; ++i) {
            if (i)
                os << ", ";
            const NamedDecl* param = params->getParam(i);
            if (param->getIdentifier()) {
                os << param->getIdentifier()->getName();
                continue;
            }
            // A parameter without a name: something short that tells its kind.
            if (const auto* type = dyn_cast<TemplateTypeParmDecl>(param))
                os << (type->wasDeclaredWithTypename() ? "typename" : "class");
            else if (const auto* value = dyn_cast<NonTypeTemplateParmDecl>(param))
                os << value->getType().getAsString(policy);
            else
                os << "template<...> class";
        }
        os << ">";
        return os.str();
    }
    if (const auto* spec = dyn_cast<ClassTemplateSpecializationDecl>(decl)) {
        // The arguments as written, where they were.
        if (const TypeSourceInfo* written = spec->getTypeAsWritten())
            return written->getType().getAsString(policy);
        // An instantiation was never written out, so its arguments are printed from the resolved
        // list.
        os << *spec;
        printTemplateArgumentList(os, spec->getTemplateArgs().asArray(), policy,
                                  spec->getSpecializedTemplate()->getTemplateParameters());
        return os.str();
    }
    return Spelling(decl);
}

namespace {

// The definition of a class or class template; null for none.
const Decl* DefinitionOf(const Decl* decl)
{
    // For a template the definition is looked up on the class inside and then led back to its
    // template, so that the result can be compared with the pointer the caller holds.
    if (const auto* temp = dyn_cast_or_null<ClassTemplateDecl>(decl)) {
        if (const RecordDecl* def = temp->getTemplatedDecl()->getDefinition())
            return cast<CXXRecordDecl>(def)->getDescribedClassTemplate();
        return nullptr;
    }
    if (const auto* tag = dyn_cast_or_null<TagDecl>(decl))
        return tag->getDefinition();
    return nullptr;
}

} // namespace

// True just for the declaration that has the body, not for a forward one. Functions and variables
// give false even when they are defined, since DefinitionOf knows only classes, enums and class
// templates.
bool IsDefinition(const Decl* decl)
{
    return decl != nullptr && DefinitionOf(decl) == decl;
}

// Unlike IsDefinition, also true for a forward declaration whose class is defined elsewhere in the
// unit.
bool HasDefinition(const Decl* decl)
{
    return DefinitionOf(decl) != nullptr;
}

// Clang takes the first declaration of an entity as its canonical one, so comparing pointers is
// enough.
bool IsFirstDeclaration(const Decl* decl)
{
    return decl != nullptr && decl == decl->getCanonicalDecl();
}

bool IsAnonymous(const Decl* decl)
{
    if (const auto* space = dyn_cast_or_null<NamespaceDecl>(decl))
        return space->isAnonymousNamespace();
    // In "typedef struct { } S;" the struct has no identifier but takes its name from the typedef,
    // so it is not anonymous.
    if (const auto* tag = dyn_cast_or_null<TagDecl>(decl))
        return tag->getTypedefNameForAnonDecl() == nullptr && tag->getIdentifier() == nullptr;
    return false;
}

// Finds what a class was made from; an ordinary class or a null gives null.
const Decl* SpecializedTemplate(const Decl* decl)
{
    const auto* record = dyn_cast_or_null<CXXRecordDecl>(decl);
    if (record == nullptr)
        return nullptr;
    // Must come before the next test, because a partial specialisation is also a
    // ClassTemplateSpecializationDecl.
    if (const auto* partial = dyn_cast<ClassTemplatePartialSpecializationDecl>(record))
        return partial->getSpecializedTemplate();
    if (const auto* spec = dyn_cast<ClassTemplateSpecializationDecl>(record)) {
        // An instantiation comes either from the primary template or from the partial
        // specialisation that matched, and the one really used is returned.
        auto from = spec->getSpecializedTemplateOrPartial();
        if (from.is<ClassTemplateDecl*>())
            return from.get<ClassTemplateDecl*>();
        return from.get<ClassTemplatePartialSpecializationDecl*>();
    }
    // A class nested in a class template has no arguments of its own; its instantiation leads back
    // to the nested class in the template.
    return record->getInstantiatedFromMemberClass();
}

// Public and "no access" both give 0, so the result does not show whether the declaration is a
// member. The declaration must not be null.
unsigned char AccessOf(const Decl* decl)
{
    switch (decl->getAccess()) {
    case AS_protected: return 2;
    case AS_private: return 1;
    default: return 0;
    }
}

namespace {

// getAsFunction looks into function templates, so member templates are answered like plain
// methods. Null comes back for free functions and for null.
const CXXMethodDecl* MethodOf(const Decl* decl)
{
    return decl != nullptr ? dyn_cast_or_null<CXXMethodDecl>(decl->getAsFunction()) : nullptr;
}

// A type as libclang handed it out: an attributed type as the type it stands
// for, parentheses and a parameter's decay seen through.
QualType Handed(QualType type)
{
    // Layers can nest in any order, so each one taken off starts the tests again. A parameter
    // written "int a[3]" has decayed to a pointer and is handed out as the array. A null type
    // passes through.
    while (!type.isNull()) {
        if (const auto* attributed = type->getAs<AttributedType>()) {
            type = attributed->getEquivalentType();
            continue;
        }
        if (const auto* paren = type->getAs<ParenType>()) {
            type = paren->getInnerType();
            continue;
        }
        if (const auto* decayed = type->getAs<DecayedType>()) {
            type = decayed->getOriginalType();
            continue;
        }
        break;
    }
    return type;
}

} // namespace

// Goes from cheap tests to the costly one. With "struct B { virtual void f(); }; struct D : B {
// void f(); };" D::f is not written virtual, but D is polymorphic, the name f is in the set, and
// the table lists one overridden method, so the answer is true. The set must hold the name of
// every method declared virtual, or overriders are missed; null just skips that test.
bool IsVirtualMethod(const ASTContext& context, const Decl* decl, const llvm::DenseSet<DeclarationName>* declaredVirtual)
{
    const CXXMethodDecl* method = MethodOf(decl);
    if (method == nullptr)
        return false;
    // As the method's own test, with the tree's context at hand: the method
    // would climb its scopes to find it.
    method = method->getCanonicalDecl();
    if (method->isVirtualAsWritten() || method->isPure())
        return true;
    // Otherwise only a method that overrides another is virtual: none in a
    // class that inherits no virtual method, nor a constructor or a static
    // method, nor one whose name no method is declared virtual with (a
    // destructor's name is its class's own). The table of overriding methods
    // holds a large unit's hundreds of thousands, and each look into it is a
    // wait on memory.
    if (isa<CXXConstructorDecl>(method) || method->isStatic())
        return false;
    // isPolymorphic reads the data of the definition, so hasDefinition has to be asked first.
    const CXXRecordDecl* parent = method->getParent();
    if (parent != nullptr && parent->hasDefinition() && !parent->isPolymorphic())
        return false;
    if (declaredVirtual != nullptr && !isa<CXXDestructorDecl>(method) &&
        !declaredVirtual->contains(method->getDeclName()))
        return false;
    return context.overridden_methods_size(method) != 0;
}

bool IsStaticMethod(const Decl* decl)
{
    const CXXMethodDecl* method = MethodOf(decl);
    return method != nullptr && method->isStatic();
}

bool IsConstMethod(const Decl* decl)
{
    const CXXMethodDecl* method = MethodOf(decl);
    return method != nullptr && method->getMethodQualifiers().hasConst();
}

// The type a declaration names or has: a class or typedef gives itself as a type, a variable or
// function its declared type. A declaration without one, such as a namespace, gives a null type,
// which the functions below accept.
QualType TypeOf(const Decl* decl)
{
    if (const auto* type = dyn_cast_or_null<TypeDecl>(decl))
        return Handed(decl->getASTContext().getTypeDeclType(type));
    if (const auto* declarator = dyn_cast_or_null<DeclaratorDecl>(decl))
        return Handed(declarator->getType());
    if (const auto* value = dyn_cast_or_null<ValueDecl>(decl))
        return Handed(value->getType());
    // A function template is no ValueDecl, so its type is taken from the function inside.
    if (const auto* temp = dyn_cast_or_null<FunctionTemplateDecl>(decl))
        return Handed(temp->getTemplatedDecl()->getType());
    return QualType();
}

// Null when the type is not a function's; a pointer to function counts as none.
QualType ResultTypeOf(const Decl* decl)
{
    const QualType type = TypeOf(decl);
    if (type.isNull())
        return type;
    if (const auto* function = type->getAs<FunctionType>())
        return Handed(function->getReturnType());
    return QualType();
}

// Goes one step only: with "typedef int A; typedef A B;" B gives A. CanonicalOf goes all the way
// to int.
QualType TypedefUnderlying(const Decl* decl)
{
    if (const auto* name = dyn_cast_or_null<TypedefNameDecl>(decl))
        return Handed(name->getUnderlyingType());
    return QualType();
}

QualType CanonicalOf(const ASTContext& context, QualType type)
{
    // Clang must not be asked for the canonical form of a null type, so null is returned as it
    // came.
    return type.isNull() ? type : Handed(context.getCanonicalType(type));
}

// Builds its printing policy from the language options alone, whereas DisplayName uses the policy
// set in the context. Null gives an empty string.
std::string TypeSpelling(const ASTContext& context, QualType type)
{
    if (type.isNull())
        return std::string();
    std::string out;
    llvm::raw_string_ostream os(out);
    type.print(os, PrintingPolicy(context.getLangOpts()));
    return os.str();
}

// Finds the declaration a type names, stopping at the first: a typedef gives the typedef, not its
// target. Written forms such as "struct S" and a deduced auto are looked through. Pointers,
// references and built-in types give null, so a caller has to take those apart itself.
const Decl* TypeDeclaration(QualType type)
{
    const Type* t = type.getTypePtrOrNull();
    while (t != nullptr) {
        switch (t->getTypeClass()) {
        case Type::Typedef: return cast<TypedefType>(t)->getDecl();
        case Type::Record:
        case Type::Enum: return cast<TagType>(t)->getDecl();
        case Type::TemplateSpecialization:
            // With known arguments there is a class to return; while they still depend on a
            // template parameter there is none, and the template stands in.
            if (const RecordType* record = t->getAs<RecordType>())
                return record->getDecl();
            return cast<TemplateSpecializationType>(t)->getTemplateName().getAsTemplateDecl();
        case Type::Auto:
        case Type::DeducedTemplateSpecialization:
            // An auto not deduced yet yields null here, which ends the loop.
            t = cast<DeducedType>(t)->getDeducedType().getTypePtrOrNull();
            continue;
        case Type::InjectedClassName: return cast<InjectedClassNameType>(t)->getDecl();
        case Type::Elaborated:
            t = cast<ElaboratedType>(t)->getNamedType().getTypePtrOrNull();
            continue;
        default: return nullptr;
        }
    }
    return nullptr;
}

// Tests the type as it stands, so a typedef of int is not basic; pass it through CanonicalOf to
// see behind the name. Null gives false.
bool IsBasicType(QualType type)
{
    const auto* builtin = dyn_cast_or_null<BuiltinType>(type.getTypePtrOrNull());
    if (builtin == nullptr)
        return false;
    switch (builtin->getKind()) {
    case BuiltinType::Void: case BuiltinType::Bool: case BuiltinType::Char_U: case BuiltinType::UChar:
    case BuiltinType::Char16: case BuiltinType::Char32: case BuiltinType::UShort: case BuiltinType::UInt:
    case BuiltinType::ULong: case BuiltinType::ULongLong: case BuiltinType::UInt128: case BuiltinType::Char_S:
    case BuiltinType::SChar: case BuiltinType::WChar_S: case BuiltinType::WChar_U: case BuiltinType::Short:
    case BuiltinType::Int: case BuiltinType::Long: case BuiltinType::LongLong: case BuiltinType::Int128:
    case BuiltinType::Half: case BuiltinType::Float: case BuiltinType::Double: case BuiltinType::LongDouble:
    case BuiltinType::ShortAccum: case BuiltinType::Accum: case BuiltinType::LongAccum:
    case BuiltinType::UShortAccum: case BuiltinType::UAccum: case BuiltinType::ULongAccum:
    case BuiltinType::Float16: case BuiltinType::Float128: case BuiltinType::Ibm128: case BuiltinType::BFloat16:
    // The last two are no types a program can name but clang's marks for an unresolved overload
    // and for an expression that depends on a template parameter.
    case BuiltinType::NullPtr: case BuiltinType::Overload: case BuiltinType::Dependent:
        return true;
    default:
        return false;
    }
}

// In declaration order. A function template is no FunctionDecl and gives an empty list, as does
// null.
std::vector<const Decl*> ParametersOf(const Decl* decl)
{
    std::vector<const Decl*> out;
    if (const auto* function = dyn_cast_or_null<FunctionDecl>(decl))
        for (const ParmVarDecl* param : function->parameters())
            out.push_back(param);
    return out;
}

} // namespace frontend
