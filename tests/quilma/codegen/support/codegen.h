// A minimal stand-in of the association macros of generated code: each
// DECLARE_ form declares the role's member under its access words, each
// IMPLEMENT_ form expands to nothing.
#pragma once

// Declares association roles as plain members, so that classes using these macros compile without
// the real association code. S is the access word and becomes a label, which stays in force for
// the members after the macro; OT and G are accepted but not used. Associations and compositions
// expand alike, so ownership is not expressed here.
#define DECLARE_UNARY_ASSOCIATION(name, T, OT, S, G) \
S:                                                   \
    T* name;
#define DECLARE_UNARY_COMPOSITION(name, T, OT, S, G) \
S:                                                   \
    T* name;
// The qualified forms take no access word and are public; the qualifier type Q is dropped, leaving
// one plain pointer.
#define DECLARE_UNARY_ASSOCIATION_QUALIFIED(name, T, Q) \
public:                                                 \
    T* name;
#define DECLARE_UNARY_COMPOSITION_QUALIFIED(name, T, Q) \
public:                                                 \
    T* name;
// K names a container template inside ocl, so a K of Bag would give ocl::Bag<T*>.
#define DECLARE_MULTIPLE_ASSOCIATION(name, T, K, OT, S, G) \
S:                                                         \
    ocl::K<T*> name;
#define DECLARE_MULTIPLE_COMPOSITION(name, T, K, OT, S, G) \
S:                                                         \
    ocl::K<T*> name;
// K comes last here, after the unused Q, unlike in the unqualified form.
#define DECLARE_MULTIPLE_ASSOCIATION_QUALIFIED(name, T, Q, K) \
public:                                                       \
    ocl::K<T*> name;
#define DECLARE_MULTIPLE_COMPOSITION_QUALIFIED(name, T, Q, K) \
public:                                                       \
    ocl::K<T*> name;
// N sets the array's length and must be a constant expression.
#define DECLARE_FIXED_ASSOCIATION(name, T, N, OT, S, G) \
S:                                                      \
    T* name[N];
#define DECLARE_FIXED_COMPOSITION(name, T, N, OT, S, G) \
S:                                                      \
    T* name[N];

// Variadic, so that each form takes whatever argument list the generated source passes.
#define IMPLEMENT_UNARY_ASSOCIATION(...)
#define IMPLEMENT_UNARY_COMPOSITION(...)
#define IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(...)
#define IMPLEMENT_UNARY_BIDIRECTIONAL_COMPOSITION(...)
#define IMPLEMENT_UNARY_QUALIFIED_ASSOCIATION(...)
#define IMPLEMENT_UNARY_QUALIFIED_COMPOSITION(...)
#define IMPLEMENT_MULTIPLE_ASSOCIATION(...)
#define IMPLEMENT_MULTIPLE_COMPOSITION(...)
#define IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION(...)
#define IMPLEMENT_MULTIPLE_BIDIRECTIONAL_COMPOSITION(...)
#define IMPLEMENT_MULTIPLE_QUALIFIED_ASSOCIATION(...)
#define IMPLEMENT_MULTIPLE_QUALIFIED_COMPOSITION(...)
#define IMPLEMENT_FIXED_ASSOCIATION(...)
#define IMPLEMENT_FIXED_COMPOSITION(...)
#define IMPLEMENT_FIXED_BIDIRECTIONAL_ASSOCIATION(...)
#define IMPLEMENT_FIXED_BIDIRECTIONAL_COMPOSITION(...)
