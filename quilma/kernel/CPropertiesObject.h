#pragma once
// The properties controller: one per program (a member of the application
// object). It knows the shown object, owns its property set and holds the
// lock that freezes the properties window while commands run. It reaches
// the window through one process-wide pointer.

#include "framework/core/CObject.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/QLMProperties.h"

class CObjectWithProperties;
class IPropertiesApplication;
class IPropertiesWindow;
class IPropertyGrid;
class QLMProjectEntity;

class CPropertiesObject : public CObject
{
public:
    CPropertiesObject();
    ~CPropertiesObject() override;

    virtual void Unlock() { Lock(FALSE); }
    // +1 for TRUE, -1 for FALSE (no lower bound); while not 0 every request
    // below is ignored.
    virtual void Lock(BOOL lock);
    // Lets requests through until ResumeLock gives the count back.
    virtual void SuspendLock();
    // Shows the object 100 ms after the last request; the grid goes to page 0, item 0 at once.
    virtual void Refresh(CObjectWithProperties* object);
    virtual void ResumeLock();
    // Writes the set into the grid and shows or hides it; the keyboard focus stays where it was.
    virtual void UpdateNow();
    // Saves the grid position into the outgoing object and lets the new one
    // fill the set; the grid changes only on UpdateNow. Answers the previous
    // object (the argument while locked).
    virtual CObjectWithProperties* SetCurrentObject(CObjectWithProperties* object);
    virtual CObjectWithProperties* GetShownObject();

    int GetLockCount() const { return m_lockCount; }
    _QLMProperties& GetProperties() { return m_properties; }

    static void SetPropertiesWnd(IPropertiesWindow* window);
    static IPropertiesWindow* GetPropertiesWnd();
    // The window's grid, null without a window.
    static IPropertyGrid* GetGrid();
    static void SetApplication(IPropertiesApplication* application);
    // The application installed, or null (the symbols walk its open diagrams).
    static IPropertiesApplication* GetApplication();

    // Marks every diagram document that shows the entity modified and
    // updates the views of every diagram document.
    void UpdateEntityDocuments(QLMKERNELID id);
    // The entity becomes the selected one of the active diagram view's document.
    static void SelectEntityInActiveDiagram(QLMProjectEntity* entity);

    // An object with properties is being destroyed: no controller or window
    // keeps it, shown or pending. Answers whether one did.
    static bool ForgetObject(CObjectWithProperties* object);
    // An object left the model (deleted, its creation undone; a redo may
    // bring it back): forgotten as above, and the grid that showed it hides.
    static void LeaveObject(CObjectWithProperties* object);
    // An object came (back) into the model: the one shown (or about to be)
    // when it left is shown again, as it was before the undo that took it.
    static void ReturnObject(CObjectWithProperties* object);

private:
    _QLMProperties m_properties;
    CObjectWithProperties* m_shownObject = nullptr;
    int m_lockCount = 0;
    int m_savedLockCount = 0;
};
