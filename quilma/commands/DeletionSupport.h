#pragma once
// What the deletion commands share: putting an element back at the place it
// was taken from, the registry of the entity's project, and the few window
// effects a deletion has (redrawing the diagrams that show an entity,
// refitting a class box, the wait cursor, message boxes). A window effect
// whose port is not installed is skipped.

#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/commands/ModuleUseState.h"
#include "quilma/kernel/QLMKernelId.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

class CDocument;
class IGraficView;
class QLMModule;
class QLMProject;
class QLMProjectEntity;

namespace DeletionSupport
{

// While a ListEdits lives, TakeOut and PutBack ask a file of a long list's
// elements whether and how often the list holds the element instead of
// walking it: the undo of a deletion step puts back thousands of elements,
// each absent, and an element listed once may be searched from both ends.
// The file is made at the list's first question and kept by them; a
// list whose size or storage is not the filed one (another edit) is filed
// afresh. Only lists that outlive the scope may be asked (the file is
// keyed by the list's address). Scopes nest.
class ListEdits
{
public:
    ListEdits();
    ~ListEdits();
    ListEdits(const ListEdits&) = delete;
    ListEdits& operator=(const ListEdits&) = delete;
};

// A list's elements and how often each is listed, for the open ListEdits.
struct ListFile
{
    std::size_t size = 0;
    const void* data = nullptr;
    bool filled = false;
    std::unordered_map<const void*, int> counts;
    void Filed(const void* element, int step);
};
// The list's file while a ListEdits is open and the list is long enough to
// be worth one; null otherwise (walk the list), and null for a list not
// filed yet unless make. Unfilled when new or stale.
ListFile* FileOf(const void* list, std::size_t size, const void* data, bool make);

template <class T> ListFile* FiledList(CArray<T*, T*>& list, bool make)
{
    ListFile* file = FileOf(&list, std::size_t(list.GetSize()), list.GetData(), make);
    if (file != nullptr && !file->filled)
    {
        for (int i = 0; i < int(list.GetSize()); ++i)
            ++file->counts[list[i]];
        file->filled = true;
    }
    return file;
}

// After an edit of the list by TakeOut or PutBack: the file follows it.
template <class T> void Refile(CArray<T*, T*>& list, ListFile* file, const void* element, int step)
{
    if (file == nullptr)
        return;
    file->Filed(element, step);
    file->size = std::size_t(list.GetSize());
    file->data = list.GetData();
}

// The index of the element in the list, or -1.
template <class T, class U> int IndexIn(CArray<T*, T*>& list, U* element)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] == element)
            return i;
    }
    return -1;
}

// The index of an element the list holds once: walked in from both ends
// (a step that takes the newest elements first finds each at the back).
template <class T, class U> int IndexOfSingle(CArray<T*, T*>& list, U* element)
{
    for (int front = 0, back = int(list.GetSize()) - 1; front <= back; ++front, --back)
    {
        if (list[back] == element)
            return back;
        if (list[front] == element)
            return front;
    }
    return -1;
}

// Takes the element out of the list and answers where it was (-1: absent).
template <class T, class U> int TakeOut(CArray<T*, T*>& list, U* element)
{
    ListFile* file = FiledList(list, true);
    int index = -1;
    if (file == nullptr)
        index = IndexIn(list, element);
    else if (auto filed = file->counts.find(static_cast<const T*>(element)); filed != file->counts.end())
        index = filed->second == 1 ? IndexOfSingle(list, element) : IndexIn(list, element);
    if (index >= 0)
    {
        list.RemoveAt(index);
        Refile(list, file, static_cast<const T*>(element), -1);
    }
    return index;
}

// Puts the element back at its old index; an index outside the list (the
// list changed meanwhile) or -1 appends it. Nothing when it is listed.
template <class T, class U> void PutBack(CArray<T*, T*>& list, int index, U* element)
{
    ListFile* file = FiledList(list, true);
    const T* wanted = element;
    if (file != nullptr ? file->counts.count(wanted) != 0 : IndexIn(list, element) >= 0)
        return;
    if (index < 0 || index > int(list.GetSize()))
        list.Add(element);
    else
        list.InsertAt(index, element);
    Refile(list, file, wanted, 1);
}

// The use counts of the modules above an entity (the modules its type
// uses are counted in), as they were before a deletion let go of them, and
// those modules' uses of others (a release to 0 deletes a use for good).
struct SavedUseCounts
{
    std::vector<std::pair<QLMModule*, std::vector<std::pair<DWORD, DWORD>>>> modules;
    ModuleUseState uses;
};
SavedUseCounts SaveUseCounts(QLMProjectEntity* user);
// Gives back the uses the release deleted (the same objects and identifiers,
// at their places) and the modules their counts (the exact reverse of the release).
void RestoreUseCounts(const SavedUseCounts& saved);

// The project of the facade (the one being edited); null without one.
QLMProject* CurrentProject();
// Unregisters the entity's identifier (its map entry, list entry and browser item).
void Unregister(QLMProjectEntity* entity);
// Registers the entity again under its own identifier.
void Register(QLMProjectEntity* entity);

// The open diagrams that show the entity are marked modified and redrawn.
void RedrawDiagramsShowing(QLMKERNELID id);
// The properties window's update of the diagrams that show the entity.
void UpdateEntityDocuments(QLMKERNELID id);
// The class's own box in an open diagram fits itself to its members.
void FitClassSymbol(QLMKERNELID classId);
// Every open diagram's box of each class fits its texts again (a member's
// type text changed), and each diagram so changed is redrawn once.
void FitClassBoxes(const std::vector<QLMKERNELID>& classIds);
// The properties window shows the entity again (its lists changed).
void RefreshWindowFor(QLMProjectEntity* entity);
// The entity becomes the selected one of the active diagram.
void SelectInActiveDiagram(QLMProjectEntity* entity);
// A message box with the text (MB_OK and the icon given).
void ShowMessageBox(const CString& text, UINT type);
void BeginWaitCursor();
void EndWaitCursor();
// The clients dialog for the entity: TRUE when the user leaves it with OK.
// Without a dialog to show, TRUE.
BOOL ShowClients(QLMKERNELID id);
// Hides (FALSE) or shows (TRUE) the frame window of the document's first
// view; FALSE when the document has no view.
BOOL ShowDocumentFrame(CDocument* document, BOOL show);
// The main frame activates its next child window.
void ActivateNextWindow();
// The view's whole client area is painted again, background erased.
void InvalidateView(IGraficView* view);

} // namespace DeletionSupport
