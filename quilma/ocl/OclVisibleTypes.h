#pragma once
// The types a constraint may name: those the module of the constraint's
// context class offers to that class (its own module's types and those of
// every module it or an enclosing module can see, in the order of the type
// list a class is offered), the first of a name winning; then any other type
// of its own module. Whatever the environment of the name, the context class
// decides what is visible.

#include "framework/core/CString.h"

class QLMType;

class OclVisibleTypes
{
public:
    // While a scope lives (one check, during which the model does not
    // change) the list of a context class is gathered once.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The first visible type of that name, or null. A context class outside
    // a basic module sees the project's types, first registered first.
    static QLMType* Find(QLMType* pContextClass, const CString& name);
};
