#pragma once
// What the entity pages share: the row states, the callbacks that navigate
// (Link, identifier link), the cursor rule of the removal rows, the
// "View settings" hand-off, and the reach of the properties controller and
// the command port.

#include "framework/core/CString.h"
#include "framework/core/Collections.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/QLMProperties.h"
#include "quilma/kernel/QLMPropertiesPage.h"
#include "quilma/kernel/QLMPropertyStruct.h"

class CObjectWithProperties;
class CPropertiesObject;
class IKernelCommands;
class QLMClass;
class QLMMember;
class QLMParameter;
class QLMProjectEntity;
class QLMProperty;
class QLMType;
class Stereotype;

namespace PropertyPages
{
// Grayed for an entity of a loaded library, else the given state.
int LibState(QLMProjectEntity* entity, int otherwise = PropertyState::Enable);
// The command port, or null where none is installed.
IKernelCommands* Commands();
// The program's properties controller, or null.
CPropertiesObject* Controller();
// Shows the object's pages 100 ms later.
void Refresh(CObjectWithProperties* object);
// Shows the shown object's pages again 100 ms later, after a change made
// elsewhere than in the grid; nothing when no object is shown.
void RefreshShown();
// Marks the diagrams showing the entity modified and redraws them.
void UpdateEntityDocuments(QLMKERNELID id);
// After a change a page makes to the model without a command: the project
// holds a change to save, whether a diagram shows it or not.
void ProjectChanged();
// A separator row.
void AddBlankRow(_QLMPropertiesPage* page);
// Appends the "View settings" page when an open diagram draws the entity.
void AddViewSettings(QLMProjectEntity* entity, _QLMProperties* properties);
// The entity a row's number stands for.
inline QLMProjectEntity* EntityOf(INT_PTR number) { return reinterpret_cast<QLMProjectEntity*>(number); }
inline INT_PTR NumberOf(QLMProjectEntity* entity) { return reinterpret_cast<INT_PTR>(entity); }
inline INT_PTR NumberOf(Stereotype* stereotype) { return reinterpret_cast<INT_PTR>(stereotype); }
// The member's name and its parameter names: name(a,b).
CString SignatureLabel(QLMMember* member);
// The name of the property's type, empty without one.
CString TypeName(QLMProperty* property);
// The "Type" choices: one per type the property's owner offers.
void AddTypeChoices(_QLMPropertyStruct* row, QLMProperty* property);
// The types offered for the members of the class (a new list the caller
// deletes), and for its qualifiers.
CArray<QLMType*, QLMType*>* MemberTypeChoices(QLMClass* cls);
CArray<QLMType*, QLMType*>* QualifierTypeChoices(QLMClass* cls);

// The Link callback: shows the entity the row's number names.
int LinkCallback(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties);
// The identifier-link callback: the number is an entity identifier.
int IdLinkCallback(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties);
// After a removal: moves the grid cursor off the vanished row; left is what
// the owner has left of the removed kind.
void MoveCursorAfterRemoval(int left);

// Builds the change command of the code through the command port; 0 without one.
int ChangeValue(CObjectWithProperties* object, int code, INT_PTR value);
int ChangeText(CObjectWithProperties* object, int code, const char* text);

// A new parameter of the member named by its next default name, typed
// "Undefined", registered, listed, and counted as a type use of the
// member's class, as the parameter deletion gives it back. Not undoable.
QLMParameter* MakePageParameter(QLMMember* member);
// The removal action of a member's parameter row: an undoable deletion.
CPropertiesObject* RemoveParameterRow(CObjectWithProperties* object, const char* text, INT_PTR number,
                                      _QLMProperties* properties);
} // namespace PropertyPages
