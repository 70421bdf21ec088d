// The members of an imported class: attributes (or associations on the
// user's choice), constructors, the destructor, methods with their
// parameters and bodies, and the generalisations of the base list.

#include "quilma/import/CTemplateText.h"
#include "quilma/import/ImportNames.h"
#include "quilma/import/ImportModel.h"
#include "quilma/import/VxlImport.h"
#include "quilma/import/vxlimp.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

#include "browsefile/vxliterator.h"

#include <functional>
#include <string>

namespace
{
// The export control of an access byte: 1 private (2), 2 protected (1), else public (0).
int ExportOf(uint8_t access)
{
    // Any byte other than 1 and 2 counts as public, so a node without a usable access byte can
    // pass 0 here and its member still gets a valid export control.
    return access == 1 ? 2 : (access == 2 ? 1 : 0);
}

// Lowers a first letter "A" to "Z" of the node's name, in the node itself.
CString LowerFirstLetter(VxlNode* node)
{
    // A std::string must not be built from a null pointer, so a missing name becomes the empty
    // string, which the next test leaves alone.
    std::string name = node->GetName() != nullptr ? node->GetName() : "";
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
    {
        // "Count" becomes "count"; a name that starts with "_", "~" or a small letter stays as it
        // is. Since the node is changed too, whoever reads its name after this call sees the
        // lowered form.
        name[0] = char(name[0] - 'A' + 'a');
        node->SetString(node->m_name, name.c_str()); // declared nodes refuse Rename
    }
    return CString(name);
}

// The type text as the resolution takes it: no "*", "&" or blanks at the
// ends, of a qualified name the last component, spelt in ASCII as the
// classes made of such names are.
CString CleanTypeText(const CString& text)
{
    // The trimming comes first, so that "ns::Entry *" loses its "*" before its last component,
    // "Entry", is taken. A text with nothing left comes out empty, and the callers drop the member
    // or parameter in that case.
    return AsciiSpelling(LastNameComponent(TrimTypeText(text)));
}

// The word stands in the text outside template lists, not as part of a longer name.
bool HoldsWord(const CString& text, const char* word)
{
    const std::string s = text.str();
    const std::string w = word;
    // Counts the open "<" at the current position. In "std::vector<const Entry*>" the "const" is
    // met at depth 1 and is passed over.
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '<')
            ++depth;
        else if (s[i] == '>' && depth > 0)
            --depth;
        else if (depth == 0 && s.compare(i, w.size(), w) == 0)
        {
            // Digits count as part of a name as well as the characters that can start one.
            // "constexpr" therefore does not hold "const": the "e" after the fifth character
            // continues the name.
            const bool startsWord = i == 0 || !(IsIdentifierStart(s[i - 1]) || (s[i - 1] >= '0' && s[i - 1] <= '9'));
            const std::size_t end = i + w.size();
            const bool endsWord = end >= s.size() || !(IsIdentifierStart(s[end]) || (s[end] >= '0' && s[end] <= '9'));
            if (startsWord && endsWord)
                return true;
        }
    }
    return false;
}

// Notes a type whose template arguments hold "*" or "&" (std::vector<Entry *>):
// the model's instantiation holds the arguments' types without them.
void NoteArgumentPointers(ImportContext& context, const CString& className, const CString& what, const CString& text,
                          QLMType* type)
{
    // The trimming takes off the outer "*" and "&" only. "std::vector<Entry>*" is left as
    // "std::vector<Entry>" and needs no note, while "std::vector<Entry *>" keeps its inner "*" and
    // is noted. Callers must therefore pass the text as written, before they remove those
    // characters for the resolution.
    const CString trimmed = TrimTypeText(text);
    const int open = trimmed.Find('<');
    const int close = trimmed.ReverseFind('>');
    // Only an instantiation itself: a type nested in one ("map<...>::iterator") is named by its last name.
    if (type == nullptr || open < 0 || close != trimmed.GetLength() - 1)
        return;
    const CString inner = trimmed.Mid(open + 1, close - open - 1);
    if (inner.Find('*') < 0 && inner.Find('&') < 0)
        return;
    context.noted.push_back("Class " + className + ": " + what + " is of type " + trimmed +
                            "; the model's " + type->GetLabel() +
                            " holds its arguments without their \"*\" and \"&\".");
}

// A parameter text up to its default value ("= ...", outside template lists).
CString DeclaratorHead(const CString& text)
{
    // "int size = 5" gives "int size ". Without the cut, a "*", "&" or "(" in the default value
    // would be read as part of the parameter's type.
    CTemplateText search = text;
    const int equals = search.Find('=');
    return equals >= 0 ? text.Left(equals) : text;
}

// How the output window names a method: its name, or its class's for a constructor.
CString MethodLabel(QLMMethod* method, const CString& className)
{
    return method->GetName().IsEmpty() ? className : method->GetName();
}

// The first name for the identifier that the model's rule accepts and the
// owner takes (`take` stores it and answers whether it was taken), noted
// for the output window when it is not the identifier as written; empty
// when none was taken.
CString NameMember(ImportContext& context, const CString& className, const char* what, const CString& identifier,
                   const std::function<bool(const CString&)>& take)
{
    // The spelling is settled once and the loop then varies only its number. As soon as `take`
    // accepts a name the loop ends, so a `take` that stores the name stores just one.
    const CString spelt = ModelNameOf(identifier);
    // The limit ends the search when the model refuses each of the hundred candidates. An empty
    // identifier skips the loop and goes straight to the note that the member is left out.
    for (int k = 1; k <= 100 && !identifier.IsEmpty(); ++k)
    {
        const CString name = NumberedName(spelt, k);
        if (!take(name))
            continue;
        if (name != identifier)
        {
            // When the spelling had to change, that reason is given, even if the name also had to
            // be numbered. The name is reported as taken only if the identifier was acceptable as
            // spelt.
            const CString why = spelt != identifier ? WhyNotCppIdentifier(identifier)
                                                    : CString("The name \"" + identifier + "\" is taken.");
            context.noted.push_back("Class " + className + ": the " + what + " \"" + identifier + "\" is named \"" +
                                    name + "\" in the model. " + why);
        }
        return name;
    }
    // The omission is noted here, so a caller that gets the empty name back just stops and needs
    // no message of its own.
    context.noted.push_back("Class " + className + ": the " + what + " \"" + identifier + "\" is left out: " +
                            (identifier.IsEmpty() ? CString("it has no name.")
                                                  : CString("the model takes none of its names.")));
    return CString();
}

// The class name of a class node: its name up to its template list.
CString ClassNameOf(VxlNode* classNode)
{
    // A null node and a node without a name both give the empty string. "Stack<T>" gives "Stack",
    // the form in which the output window names the class.
    CString name = classNode != nullptr && classNode->GetName() != nullptr ? classNode->GetName() : "";
    const int open = name.Find('<');
    return open >= 0 ? name.Left(open) : name;
}

// A text with a template list goes to the argument parser and any other text to the lookup by
// name. The last argument 0 means that the user is not asked about an unknown template; only the
// base list passes 1.
QLMKERNELID ResolveTypeText(ImportContext& context, const CString& text, QLMKERNELID cls, QLMKERNELID module)
{
    CTemplateText search = text;
    if (search.Find('<') >= 0)
        return ParseTemplateArguments(context, text, cls, module, 0);
    return FindOrCreateType(context, text, 0);
}

// The cast answers null for an entity that is no type, and the callers here pass that null on or
// test for it, so the result must not be dereferenced unchecked.
QLMType* TypeOf(QLMKERNELID id)
{
    return dynamic_cast<QLMType*>(ImportModel::Entity(id));
}

// Enters an entity in the project. In this code it is called after the attribute, method or
// parameter has been added to its class or method.
void Register(QLMProjectEntity* entity)
{
    GetKernelInterface()->GetProject()->RegisterEntity(entity);
}

// The Yes / Yes To All / No question, asked again while it answers 0.
int AskTranslation(ImportContext& context, const CString& question)
{
    // Without windows there is nobody to ask, and 2, the No of the question, keeps the member a
    // plain attribute.
    if (context.windows == nullptr)
        return 2;
    // The bound ends the loop if the question goes on answering 0; the result is then No, as when
    // no window exists.
    for (int tries = 0; tries < 100; ++tries)
    {
        const int answer = context.windows->AskYesNoYesToAll(question);
        if (answer != 0)
            return answer;
    }
    return 2;
}

// Reads the body's text from its source file and stores what stands after the first "{". The
// method must exist already: constructors and the destructor of the class are passed in as well as
// new methods. A node without private method data, or a null method, changes nothing.
void ImportBody(ImportContext& context, VxlNode* node, QLMMethod* method)
{
    auto* priv = dynamic_cast<VxlPrivMethod*>(node);
    if (priv == nullptr || method == nullptr)
        return;
    const uint32_t start = priv->GetBodyStart();
    const uint32_t end = priv->GetBodyEnd();
    // An end of 0 or an empty range means that the node has no body, and the method's present body
    // is left untouched.
    if (end == 0 || start >= end)
        return;
    std::string body;
    CString path;
    const CString bodyFile = priv->GetBodyFile() != nullptr ? priv->GetBodyFile() : "";
    // The name is tested without its directories, so a folder such as "lib.core" does not count.
    // ".cpp", ".cc" and ".cxx" all hold ".c". For any other file the path stays empty, the reader
    // is not called and the body text ends up empty.
    if (FileNameOf(NormalizeImportPath(bodyFile)).Find(".c") >= 0)
    {
        path = NormalizeImportPath(bodyFile);
        if (context.files != nullptr)
            context.files->AddSourceFile(path, method);
    }
    std::string bytes;
    const int read = path.IsEmpty() ? 0 : GetBodyReader()(path, start, end, bytes);
    if (read != 0)
    {
        method->SetBodyTextState(2);
        method->SetPreconditionStart(0);
        method->SetPreconditionEnd(0);
        method->SetPostconditionStart(0);
        method->SetPostconditionEnd(0);
        method->SetBodyFile(path);
    }
    // The text is used only if the reader answered 2 and delivered the full range. Both ends are
    // included, hence the extra byte: start 100 and end 110 need 11 bytes. A shorter text would
    // not match the offsets stored below.
    if (read == 2 && bytes.size() == size_t(end - start) + 1)
    {
        const size_t span = end - start;
        size_t brace = bytes.find('{');
        // A "{" at the last byte or none at all sets the position to the end of the range, so the
        // loop below copies nothing.
        if (brace == std::string::npos || brace >= span)
            brace = span;
        // Copies from behind the "{" up to, but not including, the byte at `end`. With start 100,
        // end 110 and the "{" at index 2, it copies the indexes 3 to 9 and the body starts at
        // offset 103. Zero bytes are dropped, since the text goes on as a string.
        for (size_t i = brace + 1; i < span; ++i)
        {
            if (bytes[i] != '\0')
                body += bytes[i];
        }
        method->SetBodyStart(int(start + brace + 1));
        method->SetBodyEnd(int(end));
    }
    // Runs for each body range, read or not, so a text that the method held before is replaced, by
    // the empty string if nothing was read.
    method->GetBody()->SetExpression(CString(body));
}

// Resolves a type for each parameter text, settles a name and only then creates the parameter, so
// one that is skipped on the way leaves no half-made object in the method. `className` serves the
// messages only; the types are resolved against `cls`.
void ImportParameters(ImportContext& context, const CString& declaration, QLMMethod* method, QLMKERNELID cls,
                      QLMKERNELID module, const CString& className)
{
    int count = 0;
    for (const CString& text : ParameterTexts(declaration))
    {
        // Counted before anything can be skipped, so the number in a made-up name is the place in
        // the declaration: in "void f(int a, char)" the second parameter becomes "Param2".
        ++count;
        // A pointer to a function or to a member function ("void (*f)(int)",
        // "void (T::*m)()"): no type of the model holds it; it stands as a
        // pointer to void, and the output window says so.
        const CString head = DeclaratorHead(text);
        const bool function = IsFunctionTypeText(head);
        // For "void (*f)(int)" this gives "void *": the part before the first "(" and a "*" of its
        // own. The parameter is thus marked as a pointer, and characters in the inner parameter
        // list have no say.
        CTemplateText search = function ? head.Left(head.Find('(')) + "*" : head;
        const bool pointer = search.Find('*') >= 0;
        const bool reference = search.Find('&') >= 0;
        const bool constant = text.Find("const ") >= 0;
        CString word = StripTypePrefix(text + " ");
        if (word.IsEmpty())
            continue;
        // Kept before the "*" and "&" go, because NoteArgumentPointers can only report them from
        // the text as written.
        const CString written = word;
        // Removes each "*" in the word, inside template lists too, so "vector<Entry *>" is
        // resolved as "vector<Entry >". The parameter's own "*" and "&" were read into the flags
        // above.
        word.Remove('*');
        word.Remove('&');
        word = CleanTypeText(word);
        if (word.IsEmpty())
            continue;
        QLMType* type = nullptr;
        // Nested types need the template list parsed. A plain word goes through ResolveMemberType,
        // which tries the formal arguments of the class first, so a "T" of a class template is
        // found as its argument.
        if (word.Find('<') >= 0)
            type = TypeOf(ParseTemplateArguments(context, word, cls, module, 0));
        else
            type = dynamic_cast<QLMType*>(ResolveMemberType(context, word, cls));
        CString normalized = text;
        NormalizeTypeName(normalized);
        CString name = ExtractParameterName(normalized);
        if (name.IsEmpty())
            name.Format("Param%d", count);
        // A reference to the method's own list, so the check below sees the parameters that
        // earlier rounds added. Each one must be added before the next is named, or two could get
        // the same name.
        QLMParameterArray& others = method->GetParameters();
        name = NameMember(context, className, "parameter", name,
                          [&](const CString& candidate)
                          {
                              for (int i = 0; i < int(others.GetSize()); ++i)
                                  if (others[i]->GetName() == candidate)
                                      return false;
                              return bool(IsCppIdentifier(candidate));
                          });
        if (name.IsEmpty())
            continue;
        if (function)
        {
            // Replaces the type resolved above. Together with the pointer flag, which the "*"
            // added for function types has set, the parameter reads as a pointer to void.
            type = dynamic_cast<QLMType*>(ResolveMemberType(context, "void", cls));
            context.noted.push_back("Class " + className + ": the parameter \"" + name + "\" of the method \"" +
                                    MethodLabel(method, className) + "\" is a pointer to a function, " + text +
                                    ", which no type of the model holds; it is imported as Void*.");
        }
        if (!function)
            NoteArgumentPointers(context, className,
                                 "the parameter \"" + name + "\" of the method \"" + MethodLabel(method, className) + "\"",
                                 written, type);
        auto* parameter = new QLMParameter(name, CString(), method);
        parameter->SetType(type);
        method->AddParameter(parameter);
        Register(parameter);
        parameter->SetTypeModifiers(pointer, reference, constant);
    }
}
} // namespace

CString NormalizeImportPath(const CString& path)
{
    CString out = path;
    out.Replace('\\', '/');
    // One pass is not enough: in "a/././b" the first replacement uses up the slash that the second
    // "/./" needs and leaves "a/./b". The loop goes on until "a/b" is reached.
    while (out.Find("/./") >= 0)
        out.Replace("/./", "/");
    return out;
}

// Walks the children of the class node in declaration order and hands each attribute and method to
// its importer. Children of other kinds are passed over. The class `cls` must already be in the
// model.
void ImportClassMembers(ImportContext& context, VxlNode* classNode, QLMKERNELID cls, QLMKERNELID module)
{
    const CString className = ClassNameOf(classNode);
    for (VxlNode* child = classNode->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->GetName() == nullptr || child->GetFullName() == nullptr)
            continue;
        // FindOrCreateType puts this in front of its messages about types without a counterpart,
        // so it must be set before the child is imported. It is emptied after the loop, so that
        // later messages do not name the last member.
        context.member = className + "::" + child->GetName();
        if (child->GetKind() == VXL_K_ATTRIBUTE)
            ImportAttributes(context, child, cls, module);
        else if (child->GetKind() == VXL_K_METHOD)
            ImportMethods(context, child, cls, module);
        // Called after each child, so that refusals are reported under the member that caused
        // them. The name may have its first letter lowered by now, since the importers change the
        // node.
        NoteRefusals(context, "Class " + className + ", member " + child->GetName());
    }
    context.member.Empty();
}

// Reads one declaration into flags, a multiplicity, the declared type and the type of its
// elements. The declared type goes to the attribute; the element type decides whether an
// association is offered instead. Until a name has been found, nothing is added to the class,
// apart from an attribute typed by a formal argument.
void ImportAttributes(ImportContext& context, VxlNode* node, QLMKERNELID cls, QLMKERNELID module)
{
    auto* owner = dynamic_cast<QLMClass*>(ImportModel::Entity(cls));
    if (owner == nullptr)
        return;
    const CString declaration = node->GetFullName();
    const CString scanned = CollapseComputedTypes(declaration);
    CTemplateText search = scanned;
    if (search.Find("enum") == 0)
        return;
    const bool pointer = search.Find('*') >= 0;
    const bool array = search.Find('[') >= 0;
    const bool reference = search.Find('&') >= 0;
    const bool isStatic = search.Find("static") >= 0;
    const bool constant = search.Find("const") >= 0;
    CString multiplicity;
    const int open = scanned.Find('[');
    const int close = scanned.Find(']');
    // "int a[10]" gives "10". "int a[]" gives an empty text, which becomes "0..n" below because an
    // array counts as a collection.
    if (array && open >= 0 && close > open)
        multiplicity = scanned.Mid(open + 1, close - open - 1);
    CString type = StripTypePrefix(scanned);
    if (type.IsEmpty())
        return;
    // From here `type` is narrowed down to the element, while `declared` keeps the full text for
    // the attribute's own type and for the messages.
    const CString declared = type;

    // The container and the element type it holds.
    int ordering = 0;
    bool collection = false;
    CTemplateText declaredSearch = declared;
    const int first = declaredSearch.Find('<');
    const int last = declared.ReverseFind('>');
    if (first >= 0 && last > first)
    {
        // Reaches from the first "<" to the last ">", so nested lists stay whole: "Set<Pair<A,
        // B>>" has the inner text "Pair<A, B>".
        const CString inner = declared.Mid(first + 1, last - first - 1);
        struct Container
        {
            const char* word;
            int ordering;
        };
        for (const Container& c : {Container{"Set", 1}, Container{"Bag", 2}, Container{"Sequence", 3}})
        {
            CTemplateText t = type;
            if (t.Find(c.word) >= 0)
            {
                type = inner;
                ordering = c.ordering;
                collection = true;
            }
        }
        CTemplateText t = type;
        if (t.Find("CArray") >= 0 || t.Find("CList") >= 0 || t.Find("CMap") >= 0)
        {
            type = inner;
            CTemplateText cut = type;
            // The search skips commas in nested lists, so only the first argument is kept:
            // "CArray<Entry, Entry&>" has the element "Entry".
            const int comma = cut.Find(',');
            if (comma >= 0)
                type = type.Left(comma);
            ordering = 3;
            collection = true;
        }
    }
    // These two MFC collections have no template argument to name their element. They hold
    // pointers to CObject, so that class stands as the element type.
    if (type.Find("CObArray") >= 0 || type.Find("CObList") >= 0)
    {
        type = "CObject";
        ordering = 3;
        collection = true;
    }
    if (array)
    {
        ordering = 3;
        collection = true;
    }
    // A bound read from "[...]" is kept; only a collection without one gets the open multiplicity.
    if (collection && multiplicity.IsEmpty())
        multiplicity = "0..n";

    // The element type, and the declared type.
    type = CleanTypeText(type);
    if (type.IsEmpty() || CleanTypeText(declared).IsEmpty())
        return;
    QLMKERNELID element = 0;
    CTemplateText typeSearch = type;
    if (typeSearch.Find('<') >= 0)
        element = ParseTemplateArguments(context, type, cls, module, 0);
    else
    {
        if (ImportModel::IsTemplateClass(owner))
        {
            // A member of type "T" in a class template is typed by the formal argument itself.
            // This has to come before FindOrCreateType, which does not know the formal arguments
            // of a class and would look for, or make, a class called "T".
            if (QLMType* formal = ImportModel::FindFormalArgument(owner, type))
            {
                if (QLMAttribute* attribute = owner->CreateAttribute(node->GetName()))
                {
                    attribute->SetType(formal); // CreateAttribute listed it in the class
                    Register(attribute);
                }
                return;
            }
        }
        element = FindOrCreateType(context, type, 0);
    }
    // "Outside" means that the element does not belong to the module of placeholder classes.
    // Placeholders stand for types the import has not met, and no association to them is offered.
    const bool outside = element != 0 && ImportModel::OwnerOf(element) != context.referred;
    const QLMKERNELID declaredType = ResolveTypeText(context, CleanTypeText(declared), cls, module);
    NoteArgumentPointers(context, ClassNameOf(node->GetParent()), "the attribute \"" + CString(node->GetName()) + "\"",
                         declared, TypeOf(declaredType));
    // The test for 0 keeps a type without an owner from counting as predefined if the module of
    // predefined types were 0 as well.
    const bool predefined = declaredType != 0 && ImportModel::OwnerOf(declaredType) != 0 &&
                            ImportModel::OwnerOf(declaredType) == ImportModel::GetPredefinedTypesModule();
    const bool classLike =
        ImportModel::IsA(element, "QLMClass") || ImportModel::IsA(element, "QLMInstantiatedClass");

    bool translated = true;
    // The question is put only where an association is possible and no earlier answer covers it.
    // With `yesToAll` set, `translated` keeps its true and the association is made without asking.
    if (classLike && outside && !context.yesToAll && !predefined)
    {
        const CString className = node->GetParent() != nullptr && node->GetParent()->GetName() != nullptr
                                      ? node->GetParent()->GetName()
                                      : "";
        const int answer = AskTranslation(context, "Would you like the attribute " + declaration + " in the class " +
                                                       className + " to be translated as association/aggregation?");
        // Answer 2 is No and keeps the attribute. Answer 3 is Yes To All and is remembered in the
        // context, so it holds for the attributes of later classes in this import too.
        translated = answer != 2;
        if (answer == 3)
            context.yesToAll = true;
    }

    // What the model's types cannot hold, said with the declaration.
    const CString className = ClassNameOf(node->GetParent());
    const CString head = DeclaratorHead(scanned);
    if (IsFunctionTypeText(head))
        context.noted.push_back("Class " + className + ": the attribute \"" + node->GetName() +
                                "\" is a pointer to a function, " + declaration +
                                ", which no type of the model holds; it is imported as Void*.");
    else if (array && scanned.Find('[', close + 1) >= 0)
        context.noted.push_back("Class " + className + ": the attribute \"" + node->GetName() + "\" (" +
                                declaration + ") is an array of arrays; the model holds its first bound, " +
                                multiplicity + ".");

    auto* attribute = new QLMAttribute(CString(), CString(), nullptr);
    // Renamed while it has no owner, so the class's own names are checked here.
    const CString name = NameMember(context, ClassNameOf(node->GetParent()), "attribute", LowerFirstLetter(node),
                                    [&](const CString& candidate)
                                    {
                                        QLMProject* project = GetKernelInterface()->GetProject();
                                        // The order matters: Rename stores the name, so it comes
                                        // last and runs only when neither an attribute of the
                                        // class nor a type of the project has the name already.
                                        return owner->FindAttributeByName(candidate) == nullptr &&
                                               (project == nullptr || project->FindType(candidate) == nullptr) &&
                                               attribute->Rename(candidate);
                                    });
    if (name.IsEmpty())
    {
        // The attribute has not been given to the class yet, so it still belongs to this function
        // and must be deleted here. The same holds below when the association is refused.
        delete attribute;
        return;
    }
    attribute->SetType(TypeOf(declaredType));
    attribute->SetDescription(node->GetComment() != nullptr ? node->GetComment() : "");
    attribute->GetInitialValue()->SetExpression(CString());
    attribute->SetStatic(isStatic);
    attribute->SetTypeModifiers(pointer, reference, constant);
    auto* member = dynamic_cast<VxlAttribute*>(node);
    // A node that is not a VxlAttribute passes 0, which ExportOf turns into public.
    attribute->SetAccess(ExportOf(member != nullptr ? member->GetAttribute() : 0));

    if (classLike && outside && translated && !predefined)
    {
        // From here the member is an association: its name, container kind and multiplicity go to
        // the server end, and the attribute object goes to the association with its declaration,
        // instead of into the list of the class.
        const QLMKERNELID association = ImportModel::AddAssociation(cls, element);
        if (association == 0)
        {
            NoteRefusals(context, "Class " + ClassNameOf(node->GetParent()) + ": the association of its attribute " +
                                      name + " to " + ImportModel::Entity(element)->GetName() + " is left out");
            delete attribute;
            return;
        }
        ImportModel::SetDescription(association, node->GetComment() != nullptr ? node->GetComment() : "");
        ImportModel::SetServerEnd(association, name, pointer ? 0 : 1, ordering, multiplicity, collection);
        ImportModel::KeepAttribute(association, attribute, declaration);
        return;
    }
    owner->AddAttribute(attribute);
    attribute->SetOwner(owner);
    Register(attribute);
}

// Tells constructors, the destructor and ordinary methods apart by comparing the node's name with
// the class name. The first two return early; the rest of the function builds an ordinary method,
// with its result type, flags, body and parameters.
void ImportMethods(ImportContext& context, VxlNode* node, QLMKERNELID cls, QLMKERNELID module)
{
    auto* owner = dynamic_cast<QLMClass*>(ImportModel::Entity(cls));
    if (owner == nullptr)
        return;
    CString className = node->GetParent() != nullptr && node->GetParent()->GetName() != nullptr
                            ? node->GetParent()->GetName()
                            : "";
    // The class name is cut at its template list, since the member names are compared with the
    // bare name: for "Stack<T>" the constructor is "Stack".
    if (className.Find('<') >= 0)
        className = className.Left(className.Find('<'));
    const CString declaration = CollapseComputedTypes(node->GetFullName());
    // A class template's constructor and destructor may carry its argument
    // list ("StringSwitch<T, R>"), as clang names them.
    CString nodeName = node->GetName();
    // Only a name whose part before the "<" is the class name is shortened. "operator<" stays
    // whole, since "operator" is not the class name.
    if (nodeName.Find('<') > 0 && nodeName.Left(nodeName.Find('<')) == className)
        nodeName = className;
    else if (nodeName.Find('<') > 0 && nodeName.Left(nodeName.Find('<')) == "~" + className)
        nodeName = "~" + className;

    if (nodeName == className)
    {
        CString arguments;
        const int open = declaration.Find('(');
        if (open >= 0)
        {
            // The first ")" is enough, because only the question whether there are arguments
            // matters here. "Entry(void (*f)())" gives "void (*f", which is not empty;
            // ImportParameters later splits the full declaration itself.
            const int close = declaration.Find(')', open + 1);
            arguments = close >= 0 ? declaration.Mid(open + 1, close - open - 1) : declaration.Mid(open + 1);
            arguments.TrimLeft();
        }
        // A constructor without arguments is not created. The body goes to the one without
        // parameters that the class already holds, and if there is none the declaration adds
        // nothing.
        if (arguments.IsEmpty())
        {
            QLMMethodArray& constructors = owner->GetConstructors();
            for (int i = 0; i < int(constructors.GetSize()); ++i)
            {
                if (constructors[i] != nullptr && constructors[i]->GetParameters().GetSize() == 0)
                {
                    ImportBody(context, node, constructors[i]);
                    break;
                }
            }
            return;
        }
        // The name is left empty, which is how MethodLabel recognises a constructor and names it
        // after its class in the messages.
        auto* constructor = new QLMMethod(CString(), CString(), owner);
        constructor->SetType(owner->GetUndefinedType());
        owner->AddConstructor(constructor);
        Register(constructor);
        ImportParameters(context, declaration, constructor, cls, module, className);
        ImportBody(context, node, constructor);
        return;
    }
    if (nodeName == "~" + className)
    {
        // The class supplies its own destructor object, so only the body is filled in. ImportBody
        // does nothing if that object is null.
        ImportBody(context, node, owner->GetDestructor());
        return;
    }

    // The rule looks only at the form of the name and not at the other methods of the class, so
    // overloads keep a common name. Attributes and parameters, in contrast, must differ from their
    // neighbours.
    const CString name = NameMember(context, className, "method", LowerFirstLetter(node),
                                    [](const CString& candidate)
                                    { return IsCppIdentifier(candidate) || IsOperatorName(candidate) ||
                                             candidate.Find("operator") == 0; });
    if (name.IsEmpty())
        return;
    // The words before the parameter list and after its own ")".
    int open = -1;
    int close = -1;
    const bool listed = ParameterListBounds(declaration, open, close);
    // "static int Get(int virtualId) const" gives "static int Get const", so a parameter whose
    // name holds "virtual" does not make the method virtual.
    const CString qualifiers = listed ? declaration.Left(open) + declaration.Mid(close + 1) : declaration;
    if (declaration.Find("operator") == 0)
        return;
    CString returnText = StripTypePrefix(declaration);
    if (returnText.IsEmpty())
        return;
    const CString writtenReturn = returnText;
    returnText = CleanTypeText(returnText);
    if (returnText.IsEmpty())
        return;
    QLMType* returnType = nullptr;
    if (returnText.Find('<') >= 0)
        returnType = TypeOf(ParseTemplateArguments(context, returnText, cls, module, 0));
    else
        returnType = dynamic_cast<QLMType*>(ResolveMemberType(context, returnText, cls));

    NoteArgumentPointers(context, className, "the method \"" + name + "\"", writtenReturn, returnType);
    auto* method = new QLMMethod(name, CString(), owner);
    method->SetType(returnType);
    owner->AddMethod(method);
    Register(method);
    method->SetDescription(node->GetComment() != nullptr ? node->GetComment() : "");
    auto* priv = dynamic_cast<VxlPrivMethod*>(node);
    if (priv != nullptr && priv->GetBodyFile() != nullptr && priv->GetBodyFile()[0] != '\0' &&
        context.files != nullptr)
    {
        const CString path = NormalizeImportPath(priv->GetBodyFile());
        // The last letter of the path alone decides: "Entry.h" goes to the header files and
        // "Entry.cpp" to the source files. The test of the length guards the index against an
        // empty path.
        if (path.GetLength() > 0 && path[path.GetLength() - 1] == 'h')
            context.files->AddHeaderFile(path, method);
        else
            context.files->AddSourceFile(path, method);
    }
    auto* member = dynamic_cast<VxlAttribute*>(node);
    method->SetAccess(ExportOf(member != nullptr ? member->GetAttribute() : 0));
    ImportBody(context, node, method);
    method->SetStatic(qualifiers.Find("static") >= 0);
    method->SetVirtual(qualifiers.Find("virtual") >= 0);
    // The result's "*" and "&" stand outside its template lists
    // ("std::vector<Entry*>" is no pointer); "const" after the parameter list
    // makes the method const, which the model's flag holds. A const result
    // ("const Entry& At() const") has no flag of its own: the output window
    // says so.
    CString before = listed ? declaration.Left(open) : declaration;
    // An operator's own symbol ("operator *", "operator &") is no modifier of its result.
    if (nodeName.Find("operator") == 0)
    {
        const std::size_t word = before.str().rfind("operator");
        // "Entry operator *(const Entry& e)" is cut to "Entry ", so the operator's symbol does not
        // mark the result as a pointer.
        if (word != std::string::npos)
            before = before.Left(int(word));
    }
    const CString after = listed ? declaration.Mid(close + 1) : CString();
    CTemplateText result = before;
    // Searched as a whole word, because a plain search would also find "const" in "constexpr int
    // Size()" or in "std::vector<const Entry*> All()", neither of which has a const result.
    const bool constResult = HoldsWord(before, "const");
    method->SetTypeModifiers(result.Find('*') >= 0, result.Find('&') >= 0, HoldsWord(after, "const"));
    if (constResult)
    {
        CString written = declaration;
        written.Trim();
        context.noted.push_back("Class " + className + ": the method \"" + name + "\" (" + written +
                                ") returns a const result; the model holds no const of a result, so the result is "
                                "imported without it.");
    }
    ImportParameters(context, declaration, method, cls, module, className);
}

// Adds a generalisation for each base in the class node's text. NextBaseClassText moves the cursor
// and sets the length for each round, so the loop must not change them. `context.member` holds
// just the class name here, for the messages of the type lookup.
void ImportBaseClasses(ImportContext& context, VxlNode* classNode, QLMKERNELID cls, QLMKERNELID module)
{
    const char* cursor = classNode->GetFullName();
    int length = 0;
    context.member = ClassNameOf(classNode);
    while (NextBaseClassText(cursor, length))
    {
        const CString base = CleanTypeText(CString(cursor, length));
        QLMKERNELID baseId = 0;
        // The 1 allows ParseTemplateArguments to ask the user about the base template when it
        // recognises none of the arguments.
        if (base.Find('<') >= 0)
            baseId = ParseTemplateArguments(context, base, cls, module, 1);
        else if (!base.IsEmpty())
            baseId = FindOrCreateType(context, base, 0);
        // Bases are looked up without their qualifiers, so "class Entry : public other::Entry" can
        // find Entry itself. The comparison keeps a class from becoming its own base.
        if (baseId != 0 && baseId != cls)
        {
            ImportModel::AddInheritance(cls, baseId);
            NoteRefusals(context, "Class " + context.member + ": its base " + base + " is left out");
        }
    }
    context.member.Empty();
}
