// The resolution of the type texts of declarations to model types: known
// types by name, placeholder classes and templates in "ReferredClasses",
// instantiations with their actual arguments.

#include "quilma/import/CMapCppToUml.h"
#include "quilma/import/ImportModel.h"
#include "quilma/import/TypeWord.h"
#include "quilma/import/VxlImport.h"
#include "quilma/import/vxlimp.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMType.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Takes out every occurrence and not just those at the ends: "Key, Entry *" without " *&" is
// "Key,Entry". The argument is a copy, so the caller's text is unchanged.
CString Without(CString text, const char* characters)
{
    for (const char* c = characters; *c; ++c)
        text.Remove(*c);
    return text;
}

// A qualified name without its qualifiers: every run of identifier
// characters followed by "::" goes with the "::".
CString WithoutQualifiers(const CString& name)
{
    std::string s(name.GetString(), size_t(name.GetLength()));
    std::string out;
    size_t i = 0;
    while (i < s.size())
    {
        size_t j = i;
        while (j < s.size() && (IsIdentifierStart(s[j]) || (s[j] >= '0' && s[j] <= '9')))
            ++j;
        // The run before the "::" may be empty, so a leading "::" is dropped as well.
        // "ns::List[ns::Entry]" becomes "List[Entry]": each "ns" goes with its "::", and the
        // brackets are copied one by one.
        if (j + 1 < s.size() && s[j] == ':' && s[j + 1] == ':')
        {
            i = j + 2;
            continue;
        }
        if (j == i)
        {
            out += s[i];
            ++i;
        }
        else
        {
            out += s.substr(i, j - i);
            i = j;
        }
    }
    return CString(out);
}

// Answers null for a null entity and for one that is no type.
QLMType* AsType(QLMProjectEntity* entity)
{
    return dynamic_cast<QLMType*>(entity);
}
} // namespace

namespace
{
// The text without the qualifier and keyword words before its type's name:
// "const FunctionType" names a FunctionType.
CString WithoutLeadingQualifiers(const CString& text)
{
    static const char* const kWords[] = {"const ", "volatile ", "typename ", "struct ", "class ", "union ", "enum "};
    std::string s(text.GetString(), size_t(text.GetLength()));
    // Passes are repeated until one removes nothing, because the words may come in another order
    // than the table: in "struct const Entry" the first pass removes "struct " and only the second
    // finds "const ".
    for (bool again = true; again;)
    {
        again = false;
        for (const char* word : kWords)
        {
            const size_t n = std::strlen(word);
            // Each word carries its blank, so "constant" is not cut. The test of the size leaves a
            // text alone that consists of nothing but the word.
            if (s.size() > n && s.compare(0, n, word) == 0)
            {
                s.erase(0, n);
                again = true;
            }
        }
    }
    return CString(s);
}
} // namespace

// Every type name ends up here: it is cleaned, classified, looked up in the index, and if it is
// unknown a placeholder of the given `kind` is made in the module of referred classes. A name that
// is known answers its entity whatever `kind` says, so a caller that needs a template has to test
// the result.
QLMKERNELID FindOrCreateType(ImportContext& context, const CString& text, int kind)
{
    CString word = WithoutLeadingQualifiers(text);
    // A function type stays whole: no class stands for it, and the line
    // below names it as written.
    const int blank = IsFunctionTypeText(word) ? -1 : word.Find(' ');
    if (blank >= 0)
        word = word.Left(blank);
    const TypeWord type = IsFunctionTypeText(word) ? TypeWord{} : ClassifyTypeWord(word);
    if (type.kind == TypeWord::Untypable)
    {
        // No class stands for such a word: the member stays "Undefined".
        if (!word.IsEmpty() && context.windows != nullptr)
            context.windows->AddOutputInformation(
                (context.member.IsEmpty() ? CString() : context.member + ": ") + "the C++ type " + word +
                " has no counterpart in the model; Undefined is used instead.");
        QLMType* undefined = GetKernelInterface()->GetProject()->GetUndefinedType();
        return undefined != nullptr ? undefined->GetId() : 0;
    }
    const CString name = type.name;
    if (QLMProjectEntity* known = context.index.FindByName(name))
        return known->GetId();
    const QLMKERNELID id = ImportModel::AddClass(context.referred, kind, name);
    if (QLMProjectEntity* made = ImportModel::Entity(id))
    {
        ++context.placeholders;
        // The new class goes into the index at once, so the next mention of the name finds it
        // instead of making a second placeholder. The call after it keeps the set of used
        // "Unknown" numbers up to date.
        context.index.Insert(made);
        NoteReferredName(context, CString(), made->GetName());
    }
    return id;
}

// Resolves a type as seen from inside the class `cls`. The formal arguments of a template class
// come before the classes of the project, so its "T" does not turn into a placeholder class. An
// empty text gives the owner's undefined type.
QLMProjectEntity* ResolveMemberType(ImportContext& context, const CString& text, QLMKERNELID cls)
{
    QLMProjectEntity* owner = ImportModel::Entity(cls);
    if (text.IsEmpty())
        return owner != nullptr ? owner->GetUndefinedType() : nullptr;
    if (ImportModel::IsTemplateClass(owner))
    {
        if (QLMType* argument = ImportModel::FindFormalArgument(owner, text))
            return argument;
    }
    const QLMKERNELID id = FindOrCreateType(context, text, 0);
    // Marks the module of placeholders as touched whenever a member's type lies in it, for a
    // placeholder made earlier as well as for a new one.
    if (id != 0 && context.referred != 0 && ImportModel::OwnerOf(id) == context.referred)
        context.touched.insert(context.referred);
    return ImportModel::Entity(id);
}

// The next argument's place is the number of formal arguments the template already has, so the
// caller must add each one before asking again. With the source names "K" and "V", the first call
// gives "K" and, after that was added, the second gives "V". An empty answer sends the caller to a
// made-up name.
CString SourceArgumentName(ImportContext& context, const CString& templateName, QLMProjectEntity* templateClass,
                           size_t argumentCount)
{
    const auto found = context.sourceArguments.find(templateName);
    if (found == context.sourceArguments.end() || found->second.size() != argumentCount)
        return CString();
    const int next = ImportModel::GetFormalArgumentCount(templateClass);
    if (next < 0 || size_t(next) >= found->second.size())
        return CString();
    const CString& name = found->second[size_t(next)];
    // A name that the template already uses is not offered again, so two of its arguments do not
    // share one.
    return ImportModel::FindFormalArgument(templateClass, name) == nullptr ? name : CString();
}

namespace
{
// n for the name "Unknown<n>" as NewUnknownArgumentName writes it; 0 for any other name.
int UnknownNumber(const CString& name)
{
    // The 7 is the length of "Unknown". "Unknown12" has two digits and gives 12; "Unknown07" gives
    // 0, since no number is written with a leading zero. Nine digits at most keep the sum below
    // within an int.
    const int digits = name.GetLength() - 7;
    if (name.Left(7) != "Unknown" || digits < 1 || digits > 9 || name[7] == '0')
        return 0;
    int n = 0;
    for (int i = 7; i < name.GetLength(); ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}
} // namespace

// Keeps two things true once the names are indexed: the set holds the numbers in use, and none
// below `unknownFrom` is free. Before that it does nothing, since the indexing reads the names
// itself.
void NoteReferredName(ImportContext& context, const CString& removed, const CString& added)
{
    if (!context.unknownIndexed)
        return;
    if (const int n = UnknownNumber(removed))
    {
        context.unknownTaken.erase(n);
        // A freed number below the start moves the start back. If 1 to 3 are taken and the start
        // is 4, removing "Unknown2" sets it to 2, and 2 is the next number given out.
        context.unknownFrom = std::min(context.unknownFrom, n);
    }
    if (const int n = UnknownNumber(added))
        context.unknownTaken.insert(n);
}

CString NewUnknownArgumentName(ImportContext& context)
{
    // The names the module's types carry are read once per import, not
    // searched for name by name: a large import makes thousands of them.
    auto* module = dynamic_cast<QLMBasicModule*>(ImportModel::Entity(context.referred));
    if (!context.unknownIndexed)
    {
        // Must be set before the names are read: NoteReferredName returns at once while it is
        // false, and the set would stay empty.
        context.unknownIndexed = true;
        context.unknownTaken.clear();
        context.unknownFrom = 1;
        auto note = [&](QLMProjectEntity* type)
        {
            if (type != nullptr)
                NoteReferredName(context, CString(), type->GetName());
        };
        if (module != nullptr)
        {
            for (int i = 0; i < int(module->GetClasses().GetSize()); ++i)
                note(module->GetClasses()[i]);
            for (int i = 0; i < int(module->GetDummyTypes()->GetSize()); ++i)
                note((*module->GetDummyTypes())[i]);
            for (int i = 0; i < int(module->GetStandardTypes().GetSize()); ++i)
                note(module->GetStandardTypes()[i]);
        }
    }
    // The number is not marked as taken here. The caller does that through NoteReferredName once
    // the argument has been added; until then a further call gives the same name.
    int n = context.unknownFrom;
    while (context.unknownTaken.count(n) != 0)
        ++n;
    context.unknownFrom = n;
    CString name;
    name.Format("Unknown%d", n);
    return name;
}

// Resolves "Name<arguments>" in two steps: it finds or makes the template and, for a placeholder,
// gives it formal arguments and rewrites the list; ResolveClassType then finds or makes the
// instantiation. With `ask` at 1 the user may be asked. `depth` grows with each nested list.
QLMKERNELID ParseTemplateArguments(ImportContext& context, const CString& text, QLMKERNELID cls,
                                   QLMKERNELID module, int ask, int depth)
{
    const int open = text.Find('<');
    // Past the greatest depth the text is treated as one plain name, which ends the recursion.
    if (depth > kMaxTemplateDepth || open < 0)
        return FindOrCreateType(context, LastNameComponent(TrimTypeText(text)), 0);
    const CString name = LastNameComponent(TrimTypeText(text.Left(open)));
    const QLMKERNELID templateId = FindOrCreateType(context, name, 1);
    QLMProjectEntity* templateClass = ImportModel::Entity(templateId);
    if (templateClass == nullptr)
        return FindOrCreateType(context, name, 0);
    if (!ImportModel::IsTemplateClass(templateClass))
        return templateId; // a name of another kind answers that entity
    QLMProjectEntity* owner = ImportModel::Entity(cls);
    const bool placeholder = context.referred != 0 && ImportModel::OwnerOf(templateId) == context.referred;
    const bool shaped = ImportModel::GetFormalArgumentCount(templateClass) >= 1;
    CString list = GetTemplateArguments(text);
    // Only placeholders are reshaped here; other templates keep their own formal arguments. A
    // placeholder that already has arguments is passed by as well, unless `ask` is set.
    if (placeholder && !(shaped && ask == 0))
    {
        QLMProject* project = GetKernelInterface()->GetProject();
        bool recognised = false;
        CString built;
        for (const CString& raw : SplitTypeList(list))
        {
            CString argument = LastNameComponent(TrimTypeText(raw));
            MapStandardTypeWord(argument);
            // An argument counts as known if the project has such a type or if it is a formal
            // argument of the class that uses it.
            bool known = project->FindRegisteredType(argument) != nullptr ||
                         (ImportModel::IsTemplateClass(owner) &&
                          ImportModel::FindFormalArgument(owner, argument) != nullptr);
            if (argument.Find('<') >= 0)
            {
                // Called for its effect: the nested template and its instantiation then exist when
                // the outer list is resolved. The argument stays in the list as text.
                ParseTemplateArguments(context, argument, cls, module, 0, depth + 1);
                known = true;
            }
            CString formalName;
            if (!shaped)
            {
                formalName = SourceArgumentName(context, name, templateClass, SplitTypeList(list).size());
                if (formalName.IsEmpty())
                    formalName = NewUnknownArgumentName(context);
                if (ImportModel::AddFormalArgument(templateClass, formalName) == nullptr)
                    formalName.Empty();
                else
                    NoteReferredName(context, CString(), formalName);
            }
            // Unknown arguments are replaced by the formal argument at their place. For
            // "Pair<Entry, Foo>" with only Entry known, no source names and no "Unknown" number in
            // use, the formal arguments are "Unknown1" and "Unknown2" and the list becomes
            // "Entry,Unknown2".
            built += (known ? argument : formalName) + ",";
            recognised = recognised || known;
        }
        if (!built.IsEmpty())
            built = built.Left(built.GetLength() - 1);
        list = built;
        if (!recognised && ask == 1)
        {
            CString question = "More information needed about class " + name + "!\n Is this class defined as " +
                               text + "?" +
                               "\nYou can get this information by looking at the node details of this class or "
                               "you can avoid \n" +
                               "this message by exporting class " + name +
                               " toghether with the classes exported now.";
            if (context.windows != nullptr && context.windows->AskYesNo(question))
            {
                const std::vector<CString> names = SplitTypeList(GetTemplateArguments(text));
                const int count = ImportModel::GetFormalArgumentCount(templateClass);
                for (int k = 0; k < count && k < int(names.size()); ++k)
                {
                    QLMType* formal = ImportModel::GetFormalArgumentAt(templateClass, k);
                    if (formal == nullptr || !IsCppIdentifier(names[size_t(k)])) // else the old name stays
                        continue;
                    const CString old = formal->GetName();
                    ImportModel::SetFormalArgumentName(formal, names[size_t(k)]);
                    // Passing the old name along frees its number if it was an "Unknown" one.
                    NoteReferredName(context, old, names[size_t(k)]);
                }
            }
            // The list goes back to the text as written, whatever the answer. After a Yes for
            // "Base<T>" the template's formal argument is called "T", so ResolveClassType sees a
            // generic list and answers the template itself.
            list = GetTemplateArguments(text);
        }
    }
    return ResolveClassType(context, cls, module, templateId, list, depth);
}

// Looks for an existing instantiation by a key made of the template's name and arguments, and
// makes one if there is none. Templates within the arguments are resolved by calling this function
// or ParseTemplateArguments again with a greater depth.
QLMKERNELID ResolveClassType(ImportContext& context, QLMKERNELID cls, QLMKERNELID module, QLMKERNELID templateId,
                             const CString& arguments, int depth)
{
    QLMProjectEntity* templateClass = ImportModel::Entity(templateId);
    QLMProjectEntity* owner = ImportModel::Entity(cls);
    if (templateClass == nullptr)
        return 0;
    // The key, and whether every argument is a formal argument of the template.
    CString key = templateClass->GetName() + "[";
    bool generic = true;
    bool first = true;
    for (const CString& raw : SplitTypeList(Without(arguments, " *&")))
    {
        CString argument = LastNameComponent(raw);
        MapStandardTypeWord(argument);
        const bool own = ImportModel::FindFormalArgument(templateClass, argument) != nullptr;
        generic = generic && own;
        // Formal arguments, whether of the template or of the class that uses it, are all written
        // as "*". "Entry,Unknown2" for the template Pair thus gives the key "Pair[Entry,*]". Only
        // the template's own arguments count for `generic`.
        if (own || (ImportModel::IsTemplateClass(owner) && ImportModel::FindFormalArgument(owner, argument)))
            argument = "*";
        key += (first ? "" : ",") + argument;
        first = false;
    }
    key += "]";
    // A list made up of the template's own formal arguments describes the template itself, so no
    // instantiation is made.
    if (generic)
        return templateId;
    // The project's instantiations are read once per context; those made later are entered at the
    // end of this function. Their full names lose the qualifiers, since the key is built from
    // unqualified names.
    if (!context.instantiationsIndexed)
    {
        QLMProject* project = GetKernelInterface()->GetProject();
        QLMIdArray& ids = project->GetIdList();
        for (int i = 0; i < int(ids.GetSize()); ++i)
        {
            QLMProjectEntity* entity = project->GetEntity(ids[i]);
            if (entity != nullptr && entity->IsA("QLMInstantiatedClass"))
                context.instantiations.emplace(WithoutQualifiers(ImportModel::GetFullName(entity)), ids[i]);
        }
        context.instantiationsIndexed = true;
    }
    const auto known = context.instantiations.find(key);
    if (known != context.instantiations.end() && ImportModel::Entity(known->second) != nullptr)
        return known->second;
    if (ImportModel::OwnerOf(templateId) != module &&
        (context.windows == nullptr || context.windows->FindModuleView(module) == nullptr))
        context.ClearDiagramFlag(module);
    const QLMKERNELID instantiation = ImportModel::InstantiateTemplate(module, templateId);
    if (instantiation == 0)
        return templateId; // nothing to instantiate: the entity itself
    int k = 0;
    for (const CString& raw : SplitTypeList(arguments))
    {
        CString argument = raw;
        argument.TrimLeft(' ');
        QLMType* actual = nullptr;
        // Three cases follow: a plain name, a name with a template list of its own, and anything
        // that cannot start a name, such as the 16 in "Buffer<Entry, 16>", which becomes a
        // constant argument.
        if (!argument.IsEmpty() && IsIdentifierStart(argument[0]) && argument.Find('<') < 0)
        {
            CString name = LastNameComponent(TrimTypeText(argument));
            MapCppToUml(name);
            actual = ImportModel::FindFormalArgument(templateClass, name);
            if (actual == nullptr)
                actual = AsType(ResolveMemberType(context, name, cls));
        }
        else if (!argument.IsEmpty() && IsIdentifierStart(argument[0]))
        {
            const CString nestedName = LastNameComponent(TrimTypeText(argument.Left(argument.Find('<'))));
            QLMProjectEntity* nested = context.index.FindByName(nestedName);
            // An unknown nested template goes to ParseTemplateArguments, which can make a
            // placeholder for it. So does one that lies too deep, because that function then stops
            // at its depth test.
            if (nested == nullptr || depth + 1 > kMaxTemplateDepth)
                actual = AsType(ImportModel::Entity(
                    ParseTemplateArguments(context, TrimTypeText(argument), cls, module, 0, depth + 1)));
            else
                actual = AsType(ImportModel::Entity(ResolveClassType(context, nested->GetId(), module,
                                                                     nested->GetId(),
                                                                     GetTemplateArguments(argument), depth + 1)));
        }
        else
            actual = ImportModel::NewConstantArgument(TrimTypeText(argument));
        // Set even when the argument has no type, and counted each time, so that later arguments
        // keep their places.
        ImportModel::SetActualArgument(instantiation, k, actual);
        ++k;
    }
    // Entered only after the arguments are set, because the full name that serves as the key
    // contains them.
    context.instantiations.emplace(WithoutQualifiers(ImportModel::GetFullName(ImportModel::Entity(instantiation))),
                                   instantiation);
    return instantiation;
}
