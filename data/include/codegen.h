// The association macros of generated code. Each navigable end of an
// association (a role) is one DECLARE_ line in the class that holds it and
// one IMPLEMENT_ line in that class's source.
//
// DECLARE_ declares, for a role r:
//   the member r, read as a pointer (one link), as a collection (several
//   links) or, for a composition with one part, as the part itself;
//   set_r (one link), add_r and remove_r (several links), under the
//   Set-methods access, and get_r under the Get-methods access; qualified
//   roles take the qualifier value first and are public;
//   the static Navig_r(), which navigate() applies to a collection of holders.
// IMPLEMENT_ defines the link function through which a role keeps the
// opposite role in step (BIDIRECTIONAL) and destroys the parts of a
// composition; a qualified role needs none.
//
// "static" or "const" written before a DECLARE_ line make the role
// class-scope or immutable (see "oclsupport/Roles.h").
#ifndef CODEGEN_H
#define CODEGEN_H

#include "ocl"
#include "oclsupport/Roles.h"

// The first declaration of every role receives the "static" or "const" written
// before the macro; the role reads it back from there.
#define OCL_ROLE_SCOPE_MEMBER(name)                                                                             \
    struct name##_Scope                                                                                          \
    {                                                                                                            \
        name##_Scope() {}                                                                                        \
    } name##_scope [[maybe_unused]];
#define OCL_ROLE_SCOPE(name)                                                                                     \
    ocl::detail::MakeScope<name##_Scope>(                                                                        \
        !std::is_member_object_pointer<decltype(&std::remove_pointer_t<decltype(this)>::name##_scope)>::value, \
        std::is_const<decltype(std::remove_pointer_t<decltype(this)>::name##_scope)>::value)

#define OCL_ROLE_NAVIGATION(name)                                                                               \
    static auto Navig_##name()                                                                                   \
    {                                                                                                            \
        return [](const auto* holder) -> const auto& { return holder->name; };                                   \
    }

#define OCL_DECLARE_UNARY(name, T, S, G)                                                                        \
    OCL_ROLE_SCOPE_MEMBER(name)                                                                                  \
public:                                                                                                          \
    static void name##_Link(void* holder, T* target, int action);                                                \
    ocl::Unary<T> name{#name, this, &name##_Link, OCL_ROLE_SCOPE(name)};                                         \
    OCL_ROLE_NAVIGATION(name)                                                                                    \
S:                                                                                                               \
    void set_##name(T* target) { ocl::detail::RoleAccess::Set(name, target); }                                   \
G:                                                                                                               \
    T* get_##name() const { return name; }

#define OCL_DECLARE_MULTIPLE(name, T, K, CAPACITY, OWNER, S, G)                                                 \
    OCL_ROLE_SCOPE_MEMBER(name)                                                                                  \
public:                                                                                                          \
    static void name##_Link(void* holder, T* target, int action);                                                \
    ocl::Multiple<ocl::K<T*>> name{#name, this, &name##_Link, OCL_ROLE_SCOPE(name), CAPACITY, OWNER};            \
    OCL_ROLE_NAVIGATION(name)                                                                                    \
S:                                                                                                               \
    void add_##name(T* target) { ocl::detail::RoleAccess::Add(name, target); }                                   \
    void remove_##name(T* target) { ocl::detail::RoleAccess::Remove(name, target); }                             \
G:                                                                                                               \
    const ocl::K<T*>& get_##name() const { return name; }

// One link: a pointer to the target. A composition holds its part by value,
// so the part's class comes first in the module.
#define DECLARE_UNARY_ASSOCIATION(name, T, OT, S, G) OCL_DECLARE_UNARY(name, T, S, G)
#define DECLARE_UNARY_COMPOSITION(name, T, OT, S, G)                                                            \
    OCL_ROLE_SCOPE_MEMBER(name)                                                                                  \
public:                                                                                                          \
    static void name##_Link(void* holder, T* target, int action);                                                \
    T name;                                                                                                      \
    ocl::detail::PartLink<T> name##_part{this, &name, &name##_Link, OCL_ROLE_SCOPE(name)};                       \
    OCL_ROLE_NAVIGATION(name)                                                                                    \
S:                                                                                                               \
    template <class Part> void set_##name(const Part& part) { name = part; }                                     \
G:                                                                                                               \
    T& get_##name() { return name; }                                                                             \
    const T& get_##name() const { return name; }

// Several links, in the collection K (Set, Bag or Sequence) of pointers; a
// composition owns its parts, given to add_ as objects made with new.
#define DECLARE_MULTIPLE_ASSOCIATION(name, T, K, OT, S, G) OCL_DECLARE_MULTIPLE(name, T, K, 0, false, S, G)
#define DECLARE_MULTIPLE_COMPOSITION(name, T, K, OT, S, G) OCL_DECLARE_MULTIPLE(name, T, K, 0, true, S, G)

// At most N links, as a Set.
#define DECLARE_FIXED_ASSOCIATION(name, T, N, OT, S, G) OCL_DECLARE_MULTIPLE(name, T, Set, N, false, S, G)
#define DECLARE_FIXED_COMPOSITION(name, T, N, OT, S, G) OCL_DECLARE_MULTIPLE(name, T, Set, N, true, S, G)

// One link per value of the qualifier Q.
#define OCL_DECLARE_UNARY_QUALIFIED(name, T, Q, OWNER)                                                          \
    OCL_ROLE_SCOPE_MEMBER(name)                                                                                  \
public:                                                                                                          \
    ocl::QualifiedUnary<Q, T> name{#name, this, nullptr, OCL_ROLE_SCOPE(name), OWNER};                           \
    OCL_ROLE_NAVIGATION(name)                                                                                    \
    template <class Key, class Target> void set_##name(const Key& key, Target* target)                          \
    {                                                                                                            \
        ocl::detail::RoleAccess::Set(name, key, target);                                                         \
    }                                                                                                            \
    template <class Key> T* get_##name(const Key& key) const { return ocl::detail::RoleAccess::Get(name, key); }
#define DECLARE_UNARY_ASSOCIATION_QUALIFIED(name, T, Q) OCL_DECLARE_UNARY_QUALIFIED(name, T, Q, false)
#define DECLARE_UNARY_COMPOSITION_QUALIFIED(name, T, Q) OCL_DECLARE_UNARY_QUALIFIED(name, T, Q, true)

// A collection K of links per value of the qualifier Q.
#define OCL_DECLARE_MULTIPLE_QUALIFIED(name, T, Q, K, OWNER)                                                    \
    OCL_ROLE_SCOPE_MEMBER(name)                                                                                  \
public:                                                                                                          \
    ocl::QualifiedMultiple<Q, ocl::K<T*>> name{#name, this, nullptr, OCL_ROLE_SCOPE(name), OWNER};               \
    OCL_ROLE_NAVIGATION(name)                                                                                    \
    template <class Key, class Target> void add_##name(const Key& key, Target* target)                          \
    {                                                                                                            \
        ocl::detail::RoleAccess::Add(name, key, target);                                                         \
    }                                                                                                            \
    template <class Key, class Target> void remove_##name(const Key& key, Target* target)                       \
    {                                                                                                            \
        ocl::detail::RoleAccess::Remove(name, key, target);                                                      \
    }                                                                                                            \
    template <class Key> const ocl::K<T*>& get_##name(const Key& key) const                                      \
    {                                                                                                            \
        return ocl::detail::RoleAccess::Get(name, key);                                                          \
    }
#define DECLARE_MULTIPLE_ASSOCIATION_QUALIFIED(name, T, Q, K) OCL_DECLARE_MULTIPLE_QUALIFIED(name, T, Q, K, false)
#define DECLARE_MULTIPLE_COMPOSITION_QUALIFIED(name, T, Q, K) OCL_DECLARE_MULTIPLE_QUALIFIED(name, T, Q, K, true)

// The link function of role member of H, whose targets are E objects; for a
// bidirectional role OPPOSITE is the role of E that reaches back.
#define OCL_IMPLEMENT_ONE_WAY(member, E, H)                                                                     \
    void H::member##_Link(void*, E*, int) {}
#define OCL_IMPLEMENT_ONE_WAY_PARTS(member, E, H)                                                               \
    void H::member##_Link(void*, E* target, int action)                                                          \
    {                                                                                                            \
        if (action == ocl::detail::kDestroy)                                                                     \
            delete target;                                                                                       \
    }
#define OCL_IMPLEMENT_BOTH_WAYS(member, E, H, OPPOSITE)                                                         \
    void H::member##_Link(void* holder, E* target, int action)                                                   \
    {                                                                                                            \
        ocl::detail::RoleAccess::Opposite(target->OPPOSITE, static_cast<H*>(holder), action);                    \
    }
#define OCL_IMPLEMENT_BOTH_WAYS_PARTS(member, E, H, OPPOSITE)                                                   \
    void H::member##_Link(void* holder, E* target, int action)                                                   \
    {                                                                                                            \
        if (action == ocl::detail::kDestroy)                                                                     \
            delete target;                                                                                       \
        else                                                                                                     \
            ocl::detail::RoleAccess::Opposite(target->OPPOSITE, static_cast<H*>(holder), action);                \
    }

#define IMPLEMENT_UNARY_ASSOCIATION(member, E, H) OCL_IMPLEMENT_ONE_WAY(member, E, H)
#define IMPLEMENT_UNARY_COMPOSITION(member, E, H) OCL_IMPLEMENT_ONE_WAY(member, E, H)
#define IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(member, E, H, OPPOSITE) OCL_IMPLEMENT_BOTH_WAYS(member, E, H, OPPOSITE)
#define IMPLEMENT_UNARY_BIDIRECTIONAL_COMPOSITION(member, E, H, OPPOSITE) OCL_IMPLEMENT_BOTH_WAYS(member, E, H, OPPOSITE)

#define IMPLEMENT_MULTIPLE_ASSOCIATION(member, E, H, COLLECTION) OCL_IMPLEMENT_ONE_WAY(member, E, H)
#define IMPLEMENT_MULTIPLE_COMPOSITION(member, E, H, COLLECTION) OCL_IMPLEMENT_ONE_WAY_PARTS(member, E, H)
#define IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION(member, E, H, COLLECTION, OPPOSITE)                         \
    OCL_IMPLEMENT_BOTH_WAYS(member, E, H, OPPOSITE)
#define IMPLEMENT_MULTIPLE_BIDIRECTIONAL_COMPOSITION(member, E, H, COLLECTION, OPPOSITE)                         \
    OCL_IMPLEMENT_BOTH_WAYS_PARTS(member, E, H, OPPOSITE)

#define IMPLEMENT_FIXED_ASSOCIATION(member, E, H, N) OCL_IMPLEMENT_ONE_WAY(member, E, H)
#define IMPLEMENT_FIXED_COMPOSITION(member, E, H, N) OCL_IMPLEMENT_ONE_WAY_PARTS(member, E, H)
#define IMPLEMENT_FIXED_BIDIRECTIONAL_ASSOCIATION(member, E, H, N, OPPOSITE) OCL_IMPLEMENT_BOTH_WAYS(member, E, H, OPPOSITE)
#define IMPLEMENT_FIXED_BIDIRECTIONAL_COMPOSITION(member, E, H, N, OPPOSITE)                                     \
    OCL_IMPLEMENT_BOTH_WAYS_PARTS(member, E, H, OPPOSITE)

// Qualified roles keep no opposite role and define their members where they
// are declared.
#define IMPLEMENT_UNARY_QUALIFIED_ASSOCIATION(member, E, QUALIFIER)
#define IMPLEMENT_UNARY_QUALIFIED_COMPOSITION(member, E, QUALIFIER)
#define IMPLEMENT_MULTIPLE_QUALIFIED_ASSOCIATION(member, E, QUALIFIER, COLLECTION)
#define IMPLEMENT_MULTIPLE_QUALIFIED_COMPOSITION(member, E, QUALIFIER, COLLECTION)
#define IMPLEMENT_FIXED_QUALIFIED_ASSOCIATION(member, E, H, N)
#define IMPLEMENT_FIXED_QUALIFIED_COMPOSITION(member, E, H, N)

#endif
