#pragma once
// The process-wide registry of stereotypes: the open project's, the
// predefined ones and those of loaded libraries. It owns them.

#include "framework/core/Collections.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <utility>
#include <vector>

class QLMProject;
class QLMProjectEntity;
class Stereotype;

// What RemoveStereotypesOf changed, for undo to give back: the local
// stereotypes taken out of the list (with their places) and the others
// given to the current project (with their former owners).
struct StereotypeRemoval
{
    std::vector<std::pair<Stereotype*, int>> taken;
    std::vector<std::pair<Stereotype*, QLMProjectEntity*>> reowned;
};

class StereotypeManager : public CObject
{
    DECLARE_SERIAL(StereotypeManager)
public:
    ~StereotypeManager() override;

    // The manager, created on first use.
    static StereotypeManager* GetInstance();
    static BOOL HasInstance();
    // Deletes the manager and every stereotype it holds.
    static void ReleaseInstance();
    // The project whose stereotypes are the own ones: the one whose file is
    // being read, else the facade's current project.
    static QLMProject* GetHomeProject();

    // 1 after appending the stereotype, 0 when it is listed already.
    int Add(Stereotype* stereotype);
    // Takes the stereotype out of the list and off every entity of the
    // current project; FALSE for a library stereotype. It is not freed:
    // commands may still hold it (the reclaimer frees it at exit).
    BOOL Remove(Stereotype* stereotype);
    // Every entity carrying the stereotype gets the other one (when inside
    // its domain; none otherwise); the diagrams are redrawn.
    void Replace(Stereotype* stereotype, Stereotype* by);
    // Local stereotypes of the entity are taken out; the others move to the
    // current project. Nothing is freed; the report lets undo give all back.
    StereotypeRemoval RemoveStereotypesOf(QLMProjectEntity* owner);
    // Gives back what RemoveStereotypesOf changed.
    void RestoreStereotypes(const StereotypeRemoval& removal);
    // A new list (the caller deletes the list only) of the entities that carry
    // the stereotype outside its domain.
    CObList* GetUsers(Stereotype* stereotype);
    // The element kind of an entity (13 for one that takes no stereotype, 0 for null).
    int GetKindOf(QLMProjectEntity* entity);
    // A new list of the stereotypes that fit the entity (its kind and
    // domain), or with a null entity those of the kind (0: all).
    CObList* GetStereotypesFor(QLMProjectEntity* entity, int kind);
    CObList& GetStereotypes() { return m_stereotypes; }
    // "Stereotype" and the name counter, which then goes up; not compared
    // with the names there are.
    CString GetNewName();
    // Adds each listed stereotype whose name is free; FALSE when one was left
    // out. Those left out are not freed: entities read may point at them.
    BOOL AddStereotypes(CObList* list);
    // Whether the stereotype may carry the name (names clash within one kind
    // and related domains).
    BOOL IsNameAvailable(const CString& name, Stereotype* stereotype);
    BOOL HasReadOnlyStereotypes();
    // A new list of the stereotypes that are neither predefined nor from a library.
    CObList* GetEditableStereotypes();
    // The 23 stereotypes every project starts with.
    void CreatePredefinedStereotypes();

    // Stores the stereotypes that are not from a library; reading adds the
    // stored ones whose names are free.
    void Serialize(CArchive& ar) override;

    // The exchange file: written beside the path and renamed over it; a file
    // that cannot be opened is reported and nothing changes.
    void Export(const CString& path, CObList* stereotypes);
    // A new list of new stereotypes (added nowhere), or null for a file that
    // cannot be opened or read, that holds none or that is damaged anywhere
    // (nothing of it is kept then). Why, naming the file, goes to failure;
    // without one, a file that cannot be opened is reported here.
    CObList* Import(const CString& path, CString* failure = nullptr);

protected:
    StereotypeManager();

private:
    int m_nameCounter = 0;
    CObList m_stereotypes{10};
};
