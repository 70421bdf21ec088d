#pragma once
// The refreshes and look-ups the change commands share: the properties
// window, the diagrams that show an entity, the output window, the symbol of
// an entity in the open diagrams and a saved expression record. Each reaches
// the windows through the installed ports and does nothing without them.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

class CObiectGrafic;
class CObjectWithProperties;
class QLMProjectEntity;
class QLMSemanticInfo;

namespace ChangeSupport
{
// The properties window shows the object again (after its 100 ms delay).
void RefreshWindow(CObjectWithProperties* object);
// The same, also while an enclosing sequence holds the window's lock.
void RefreshWindowUnlocked(CObjectWithProperties* object);
// The properties window's lock (locks nest).
void LockWindow();
void UnlockWindow();
// Every open diagram document with a symbol of the entity is marked modified
// and its views are updated (hint 1).
void UpdateDiagramsShowing(QLMKERNELID id);
void RedrawDiagramsOf(QLMProjectEntity* entity);
// The entity's principal symbol over the open diagrams, or null.
CObiectGrafic* FindSymbol(QLMKERNELID id);
// A class box found for the entity fits itself to its contents.
void FitClassSymbolOf(QLMProjectEntity* entity);
// The output window's bar is shown and the line added.
void ShowError(const CString& text, int code, QLMKERNELID id);
void ShowInformation(const CString& text, int code, QLMKERNELID id);

// All of an expression record: text, translation, valid flag and history.
struct SemanticRecord
{
    CString expression;
    CString translation;
    int valid = 1;
    CStringArray history;

    void SaveFrom(QLMSemanticInfo* info);
    void RestoreTo(QLMSemanticInfo* info) const;
};
} // namespace ChangeSupport
