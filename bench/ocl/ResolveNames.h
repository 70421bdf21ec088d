#pragma once
// The floor's half that reaches the model: every name of an invariant looked
// up once in the model as a plain reader of the text would, through the
// model's own look-ups and without checking or translating anything. The
// class of self comes from the kernel by its identifier; a name after '.' is
// looked up among the members of the type reached so far (an attribute or a
// method moves on to its type, a role to its class); a name after "->" is a
// collection operation, whose iterator (the name before '|') stands for the
// type reached; a name declared by let, or an iterator, is found in a table
// of declared names; a type name after ':' among the predefined types; any
// other name among the members of self's class.

#include "quilma/kernel/NamedMembers.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"

#include <cctype>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace bench
{

// The type a member leads to: an attribute's or a method's type, a role's class.
inline QLMInheritableType* TypeReached(QLMMember* member)
{
    if (auto* role = dynamic_cast<QLMRole*>(member))
        return role->GetRoleClass();
    return dynamic_cast<QLMInheritableType*>(member->GetType());
}

// The first member of that name of type, or null.
inline QLMMember* MemberNamed(QLMInheritableType* type, const CString& name)
{
    if (type == nullptr)
        return nullptr;
    std::unique_ptr<QLMMemberArray> named(NamedMembers::Of(type, name));
    return named->GetSize() > 0 ? (*named)[0] : nullptr;
}

// Looks every name of text up as above, in the model of kernel with self the
// entity selfId; answers how many names were found.
inline std::size_t ResolveNames(QLMKernelInterface& kernel, QLMKERNELID selfId, const std::string& text)
{
    static const char* const keywords[] = {"let", "if", "then", "else", "endif", "and", "or", "not", "implies", "in"};
    auto* self = dynamic_cast<QLMInheritableType*>(kernel.GetEntity(selfId));
    QLMBasicModule* predefined = kernel.GetProject()->GetPredefinedTypesModule();
    std::map<std::string, QLMInheritableType*> declared;
    std::string declaring;
    QLMInheritableType* reached = self;
    char before = ' ';
    std::size_t found = 0;
    for (std::size_t at = 0; at < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isdigit(c))
        {
            while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
                ++at;
            before = '0';
            continue;
        }
        if (c == '-' && at + 1 < text.size() && text[at + 1] == '>')
        {
            before = '>';
            at += 2;
            continue;
        }
        if (!std::isalpha(c) && c != '_')
        {
            if (!std::isspace(c))
                before = c == '>' ? '<' : char(c);
            if (c == '|')
                declaring.clear();
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            ++at;
        const std::string name = text.substr(start, at - start);
        bool keyword = false;
        for (const char* word : keywords)
            keyword = keyword || name == word;
        if (keyword)
        {
            declaring = name == "let" ? "let" : std::string();
            before = ' ';
            continue;
        }
        QLMMember* member = nullptr;
        QLMInheritableType* type = nullptr;
        if (name == "self")
            type = self;
        else if (before == '.')
            member = MemberNamed(reached, CString(name.c_str()));
        else if (before == '>')
        {
            // After "->", a collection operation: its iterator follows.
            before = ' ';
            declaring = "->";
            continue;
        }
        else if (before == ':')
            type = predefined != nullptr ? predefined->FindClassByName(CString(name.c_str())) : nullptr;
        else if (auto known = declared.find(name); known != declared.end())
            type = known->second;
        else if (declaring == "let" || declaring == "->")
        {
            // The declared name: a let's takes the type named after ':', an
            // iterator the type reached before "->".
            declaring = name;
            declared[name] = reached;
            before = ' ';
            continue;
        }
        else
            member = MemberNamed(self, CString(name.c_str()));
        if (member != nullptr)
            type = TypeReached(member);
        if (type != nullptr || member != nullptr)
            ++found;
        if (before == ':' && !declaring.empty())
            declared[declaring] = type;
        reached = type;
        before = ' ';
    }
    return found;
}

} // namespace bench
