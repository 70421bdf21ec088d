/*
 * Finds out whether a class of the model bears the name of a class of namespace std, and which
 * standard header goes with that name. A constant table pairs names with headers, and Find
 * searches it for the three public functions' needs. HeaderStoodFor also asks for the same
 * template kind and an untouched placeholder, while HeaderOfName and ClashText go by the name
 * alone. So a filled class named "vector" gets a header from HeaderOfName but an empty string from
 * HeaderStoodFor. Nothing is remembered between calls, so their order is free.
 */
#include "quilma/codegen/StandardClasses.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"

#include <cstring>

namespace
{
struct StandardClass
{
    const char* name;
    // Without angle brackets, which ClashText adds. Several names may share one header: "multimap"
    // has "map", "unique_lock" has "mutex".
    const char* header;
    bool isTemplate;
};

// The classes of namespace std itself (not of its nested namespaces, which
// "using namespace std;" does not open), with the header that declares each.
const StandardClass kClasses[] = {
    {"array", "array", true},
    {"vector", "vector", true},
    {"deque", "deque", true},
    {"list", "list", true},
    {"forward_list", "forward_list", true},
    {"map", "map", true},
    {"multimap", "map", true},
    {"set", "set", true},
    {"multiset", "set", true},
    {"unordered_map", "unordered_map", true},
    {"unordered_multimap", "unordered_map", true},
    {"unordered_set", "unordered_set", true},
    {"unordered_multiset", "unordered_set", true},
    {"stack", "stack", true},
    {"queue", "queue", true},
    {"priority_queue", "queue", true},
    {"bitset", "bitset", true},
    {"valarray", "valarray", true},
    {"initializer_list", "initializer_list", true},
    {"basic_string", "string", true},
    {"string", "string", false},
    {"wstring", "string", false},
    {"u16string", "string", false},
    {"u32string", "string", false},
    {"basic_string_view", "string_view", true},
    {"string_view", "string_view", false},
    {"char_traits", "string", true},
    {"allocator", "memory", true},
    {"shared_ptr", "memory", true},
    {"unique_ptr", "memory", true},
    {"weak_ptr", "memory", true},
    {"default_delete", "memory", true},
    {"enable_shared_from_this", "memory", true},
    {"pair", "utility", true},
    {"tuple", "tuple", true},
    {"optional", "optional", true},
    {"variant", "variant", true},
    {"any", "any", false},
    {"function", "functional", true},
    {"reference_wrapper", "functional", true},
    {"hash", "functional", true},
    {"less", "functional", true},
    {"greater", "functional", true},
    {"equal_to", "functional", true},
    {"iterator", "iterator", true},
    {"reverse_iterator", "iterator", true},
    {"back_insert_iterator", "iterator", true},
    {"istream_iterator", "iterator", true},
    {"ostream_iterator", "iterator", true},
    {"ios_base", "ios", false},
    {"ios", "ios", false},
    {"basic_ios", "ios", true},
    {"streambuf", "streambuf", false},
    {"basic_streambuf", "streambuf", true},
    {"istream", "istream", false},
    {"basic_istream", "istream", true},
    {"iostream", "istream", false},
    {"basic_iostream", "istream", true},
    {"ostream", "ostream", false},
    {"basic_ostream", "ostream", true},
    {"wostream", "ostream", false},
    {"wistream", "istream", false},
    {"istringstream", "sstream", false},
    {"ostringstream", "sstream", false},
    {"stringstream", "sstream", false},
    {"basic_stringstream", "sstream", true},
    {"basic_ostringstream", "sstream", true},
    {"basic_istringstream", "sstream", true},
    {"ifstream", "fstream", false},
    {"ofstream", "fstream", false},
    {"fstream", "fstream", false},
    {"basic_ifstream", "fstream", true},
    {"basic_ofstream", "fstream", true},
    {"basic_fstream", "fstream", true},
    {"locale", "locale", false},
    {"atomic", "atomic", true},
    {"atomic_flag", "atomic", false},
    {"thread", "thread", false},
    {"mutex", "mutex", false},
    {"recursive_mutex", "mutex", false},
    {"timed_mutex", "mutex", false},
    {"once_flag", "mutex", false},
    {"lock_guard", "mutex", true},
    {"unique_lock", "mutex", true},
    {"scoped_lock", "mutex", true},
    {"shared_mutex", "shared_mutex", false},
    {"shared_lock", "shared_mutex", true},
    {"condition_variable", "condition_variable", false},
    {"future", "future", true},
    {"shared_future", "future", true},
    {"promise", "future", true},
    {"packaged_task", "future", true},
    {"exception", "exception", false},
    {"exception_ptr", "exception", false},
    {"bad_alloc", "new", false},
    {"bad_cast", "typeinfo", false},
    {"type_info", "typeinfo", false},
    {"type_index", "typeindex", false},
    {"logic_error", "stdexcept", false},
    {"runtime_error", "stdexcept", false},
    {"invalid_argument", "stdexcept", false},
    {"out_of_range", "stdexcept", false},
    {"length_error", "stdexcept", false},
    {"domain_error", "stdexcept", false},
    {"range_error", "stdexcept", false},
    {"overflow_error", "stdexcept", false},
    {"underflow_error", "stdexcept", false},
    {"system_error", "system_error", false},
    {"error_code", "system_error", false},
    {"error_category", "system_error", false},
    {"complex", "complex", true},
    {"regex", "regex", false},
    {"basic_regex", "regex", true},
    {"smatch", "regex", false},
    {"numeric_limits", "limits", true},
    {"integral_constant", "type_traits", true},
    {"ratio", "ratio", true},
    {"random_device", "random", false},
    {"mt19937", "random", false},
};

// Returns the first row whose name equals the given one, case and qualification included, so
// neither "Vector" nor "std::vector" finds anything. The pointer leads into kClasses and is not to
// be freed; null means that the table has no such name.
const StandardClass* Find(const CString& name)
{
    for (const StandardClass& entry : kClasses)
        if (std::strcmp(entry.name, name.GetString()) == 0)
            return &entry;
    return nullptr;
}

// A class the import made for a type it did not find: nothing of its own
// beyond what every class has (a constructor without parameters), no base
// and no association; a template only its instantiations.
bool IsBarePlaceholder(QLMClass* cls)
{
    // The cast also gives null when the class has no owner or lies directly in something other
    // than a module.
    auto* module = dynamic_cast<QLMModule*>(cls->GetOwner());
    if (module == nullptr || module->GetName() != "ReferredClasses")
        return false;
    if (cls->GetAttributes().GetSize() != 0 || cls->GetMethods().GetSize() != 0)
        return false;
    const QLMDiagramEntity* self = cls;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // The class has to be the target, that is the template being instantiated. With "vector"
        // instantiated twice, both relations point at it and it stays a placeholder; another type
        // of relation, or a derivation aimed elsewhere, rules it out.
        auto* instantiation = dynamic_cast<QLMGenericDerivation*>(relations[i]);
        if (instantiation == nullptr || instantiation->GetTarget() != self)
            return false;
    }
    // Constructors are counted apart from the methods above. One without parameters is accepted
    // and a null entry is skipped; a single parameter already makes the class more than a
    // placeholder.
    QLMMethodArray& constructors = cls->GetConstructors();
    for (int i = 0; i < int(constructors.GetSize()); ++i)
        if (constructors[i] != nullptr && constructors[i]->GetParameters().GetSize() != 0)
            return false;
    return true;
}
} // namespace

namespace StandardClasses
{
// The table is asked first, so relations and constructors are walked just for a class whose name
// and template kind match a row. A bare template "map" in "ReferredClasses" gives "map"; a "map"
// that is no template, or one with an attribute, gives an empty string.
CString HeaderStoodFor(QLMClass* cls)
{
    if (cls == nullptr)
        return CString();
    const StandardClass* entry = Find(cls->GetName());
    // IsA's result is reduced to true or false before the comparison: isTemplate counts as 1
    // there, and another nonzero value would not equal it.
    if (entry == nullptr || entry->isTemplate != (cls->IsA("QLMTemplateClass") != FALSE) || !IsBarePlaceholder(cls))
        return CString();
    return entry->header;
}

// Takes no account of template or placeholder, because a name clashes whatever kind of class bears
// it: "multimap" gives "map" for a plain class too.
CString HeaderOfName(const CString& name)
{
    const StandardClass* entry = Find(name);
    return entry != nullptr ? CString(entry->header) : CString();
}

// Needs a class that is not null and whose name HeaderOfName knows, or the angle brackets in the
// text stay empty. A class not held directly by a module is reported with an empty module name.
CString ClashText(QLMClass* cls)
{
    auto* module = dynamic_cast<QLMModule*>(cls->GetOwner());
    return "Class " + cls->GetName() + " of module " + (module != nullptr ? module->GetName() : CString()) +
           ": the generated headers say \"using namespace std;\", so where <" + HeaderOfName(cls->GetName()) +
           "> is included its name is ambiguous with std::" + cls->GetName() +
           " and the code that names it does not compile; rename the class.";
}
} // namespace StandardClasses
