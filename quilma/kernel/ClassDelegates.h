#pragma once
// The three kinds of library delegates, as the collectors, the libraries and
// the library manager handle them alike.

class QLMInheritableType;
class QLMProjectEntity;

// A new delegate of the library class's kind (simple class, template class or
// instantiated class), bound to it; null for another kind.
QLMInheritableType* CreateClassDelegate(QLMInheritableType* libraryClass);
// Whether the entity is a delegate of one of the three kinds.
bool IsClassDelegate(QLMProjectEntity* entity);
// Whether the library entity is of the kind the delegate stands for.
bool DelegateAccepts(QLMProjectEntity* delegate, QLMProjectEntity* libraryEntity);
// Unbinds a delegate of any kind (its library closes); nothing for others.
void UnbindClassDelegate(QLMProjectEntity* entity);
