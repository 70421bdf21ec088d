/*
 * Keeps the shown object, its property set and the properties window in step. SetCurrentObject
 * changes the object and UpdateNow later writes the set into the grid, both only while the lock
 * count is 0. The window and application pointers are shared by all controllers. Objects that are
 * destroyed or leave the model are removed through ForgetObject and LeaveObject, and ReturnObject
 * shows again the one last remembered.
 */
#include "quilma/kernel/CPropertiesObject.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/PropertiesPorts.h"

#include <algorithm>
#include <vector>

namespace
{

IPropertiesWindow* g_window = nullptr;
IPropertiesApplication* g_application = nullptr;
// The object shown, or about to be, when it left the model (compared only:
// it may be gone by now).
const CObjectWithProperties* g_leftWhileShown = nullptr;

// The live controllers (one in the program; tests may make more). Never
// destroyed: objects freed by the reclaimer at exit still ask it.
std::vector<CPropertiesObject*>& Controllers()
{
    static auto* controllers = new std::vector<CPropertiesObject*>;
    return *controllers;
}

} // namespace

CPropertiesObject::CPropertiesObject()
{
    Controllers().push_back(this);
}

CPropertiesObject::~CPropertiesObject()
{
    auto& controllers = Controllers();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
}

void CPropertiesObject::Lock(BOOL lock)
{
    // The requests test for "not 0", so a surplus unlock, giving -1, blocks them just as a lock
    // does.
    m_lockCount += lock ? 1 : -1;
}

void CPropertiesObject::SuspendLock()
{
    // There is one slot for the saved count, so suspensions must not nest: with a count of 2, a
    // second suspend would save 0 over the 2. Locks taken in between are overwritten by
    // ResumeLock.
    m_savedLockCount = m_lockCount;
    m_lockCount = 0;
}

void CPropertiesObject::ResumeLock()
{
    m_lockCount = m_savedLockCount;
}

void CPropertiesObject::Refresh(CObjectWithProperties* object)
{
    if (m_lockCount != 0 || g_window == nullptr)
        return;
    g_window->RefreshLater(object);
    if (IPropertyGrid* grid = g_window->GetGrid())
        grid->SelectItem(0, 0);
}

CObjectWithProperties* CPropertiesObject::SetCurrentObject(CObjectWithProperties* object)
{
    if (m_lockCount != 0)
        return object;
    // With null the shown object is dropped before it is read below, so the answer is null and no
    // grid position is saved.
    if (object == nullptr)
        m_shownObject = nullptr;
    CObjectWithProperties* previous = m_shownObject;
    IPropertyGrid* grid = GetGrid();
    if (m_shownObject != nullptr && grid != nullptr && grid->IsWindow())
    {
        SHORT page = grid->GetCurrentPage();
        m_shownObject->SetGridPage(page);
        m_shownObject->SetGridItem(grid->GetCurrentItem(&page));
    }
    m_shownObject = object;
    if (g_window != nullptr)
        g_window->SetObject(object, &m_properties);
    else
    {
        // Without a window the set is filled here; it must be emptied first, because
        // FillProperties adds pages.
        m_properties.Clear();
        if (object != nullptr)
            object->FillProperties(&m_properties);
    }
    return previous;
}

void CPropertiesObject::UpdateNow()
{
    if (m_lockCount != 0)
        return;
    ASSERT(g_window != nullptr);
    if (g_window == nullptr)
        return;
    void* focus = g_window->GetFocusWindow();
    // The object's saved position has to be in the set before the set is written into the grid.
    if (m_shownObject != nullptr)
        m_properties.SetViewPosition(m_shownObject->GetGridPage(), m_shownObject->GetGridItem());
    if (IPropertyGrid* grid = g_window->GetGrid())
        m_properties.ShowInGrid(grid);
    g_window->ShowGrid(m_shownObject != nullptr);
    g_window->SetFocusWindow(focus);
}

CObjectWithProperties* CPropertiesObject::GetShownObject()
{
    // The window's answer takes precedence; the controller's own pointer counts only when there is
    // no window.
    return g_window != nullptr ? g_window->GetObject() : m_shownObject;
}

void CPropertiesObject::SetPropertiesWnd(IPropertiesWindow* window)
{
    g_window = window;
}

IPropertiesWindow* CPropertiesObject::GetPropertiesWnd()
{
    return g_window;
}

IPropertyGrid* CPropertiesObject::GetGrid()
{
    return g_window != nullptr ? g_window->GetGrid() : nullptr;
}

void CPropertiesObject::SetApplication(IPropertiesApplication* application)
{
    g_application = application;
}

IPropertiesApplication* CPropertiesObject::GetApplication()
{
    return g_application;
}

void CPropertiesObject::UpdateEntityDocuments(QLMKERNELID id)
{
    // Holds this controller's lock while the views update, so requests they make to it are
    // ignored.
    Lock(TRUE);
    if (g_application != nullptr)
    {
        for (IPropertiesDiagramDocument* document : g_application->GetDiagramDocuments())
        {
            if (document == nullptr)
                continue;
            if (document->FindSymbolOf(id))
                document->SetModifiedFlag(TRUE);
            document->UpdateAllViews(1);
        }
    }
    Unlock();
}

void CPropertiesObject::SelectEntityInActiveDiagram(QLMProjectEntity* entity)
{
    if (g_application != nullptr && entity != nullptr)
        g_application->SetSelectedEntityInActiveView(entity->GetId());
}

// Runs from the destructor of CObjectWithProperties, so the controllers only compare the pointer
// and never call through it. Clearing the remembered pointer keeps a new object at the same
// address from being taken for the old one.
bool CPropertiesObject::ForgetObject(CObjectWithProperties* object)
{
    if (object == nullptr)
        return false;
    if (g_leftWhileShown == object)
        g_leftWhileShown = nullptr;
    bool held = false;
    for (CPropertiesObject* controller : Controllers())
    {
        if (controller->m_shownObject == object)
        {
            held = true;
            controller->m_shownObject = nullptr;
            // The rows' callbacks would get the object: the set goes with it.
            controller->m_properties.Clear();
        }
    }
    // The window is asked even when a controller held the object, since it may have it pending.
    if (g_window != nullptr && g_window->ForgetObject(object))
        held = true;
    return held;
}

void CPropertiesObject::LeaveObject(CObjectWithProperties* object)
{
    if (object == nullptr)
        return;
    // Must be read before ForgetObject, which makes the window let go of the object.
    const bool shown = g_window != nullptr && g_window->GetObject() == object;
    const bool held = ForgetObject(object);
    if (shown && g_window != nullptr)
        g_window->ShowGrid(FALSE);
    // Set after ForgetObject, which would clear it again for this same object.
    if (shown || held)
        g_leftWhileShown = object;
}

// Only the latest object remembered by LeaveObject can return, and only once, as the pointer is
// cleared before the refresh. Any other object is ignored.
void CPropertiesObject::ReturnObject(CObjectWithProperties* object)
{
    if (object == nullptr || object != g_leftWhileShown)
        return;
    g_leftWhileShown = nullptr;
    if (g_window != nullptr)
        g_window->RefreshLater(object);
}
