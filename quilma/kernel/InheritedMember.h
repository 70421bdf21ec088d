#pragma once
// How a class holds a member it inherits: roles as they are; other members as
// a copy whose types are rebound from the base's formal template arguments to
// what the inheritance binds them to.

#include "quilma/kernel/QLMDummyType.h"

class QLMInheritance;
class QLMMember;

// The entry for the member (null when it cannot be copied); copies are the
// caller's. rebind: the class and its base both have unbound formal arguments.
QLMMember* InheritedEntry(QLMMember* member, QLMInheritance* relation, const QLMDummyTypeArray& baseFormals,
                          bool rebind);
