#pragma once
// What the property sets and the properties controller call of the windows
// above them. The properties window (CQLMPraxtel), its grid (CPraxtel) and the
// application install the implementations; tests install recording fakes.

#include "framework/com/ComTypes.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <vector>

class CObjectWithProperties;
class CPropertiesObject;
class _QLMProperties;

// The property grid control, by the members the sets and the controller use.
class IPropertyGrid
{
public:
    virtual ~IPropertyGrid() = default;
    // Whether the grid window exists.
    virtual BOOL IsWindow() = 0;
    // Hides the grid window without redrawing anything.
    virtual void HideWithoutRedraw() = 0;
    // Shows it again without redrawing, dropping its scroll-bar styles.
    virtual void ShowWithoutRedraw() = 0;
    // Repaints the grid window at once from an image rendered off screen.
    virtual void RepaintFromImage() = 0;
    // Property 1: the page text.
    virtual void SetText(const CString& text) = 0;
    // Method 27.
    virtual SHORT GetCurrentPage() = 0;
    // Method 36: the current item of the page.
    virtual SHORT GetCurrentItem(SHORT* page) = 0;
    // Method 37.
    virtual void SelectItem(SHORT page, SHORT item) = 0;
    // The number of items of the current page.
    virtual int GetItemCount() const { return 0; }
    // Methods 29 and 30: an item's text.
    virtual CString GetItemValue(SHORT page, SHORT item) = 0;
    virtual void SetItemValue(SHORT page, SHORT item, const CString& text) = 0;
    // Methods 43 and 45: an item's variant; which 0 is the value, 1 the
    // colour of a Font item.
    virtual VARIANT GetItemVariant(SHORT page, SHORT item, LONG which) = 0;
    virtual void SetItemVariant(SHORT page, SHORT item, const VARIANT& value, SHORT which) = 0;
};

// The properties window (CQLMPraxtel).
class IPropertiesWindow
{
public:
    virtual ~IPropertiesWindow() = default;
    // Remembers the object and (re)starts the 100 ms refresh timer.
    virtual void RefreshLater(CObjectWithProperties* object) = 0;
    // Takes the object and the set, empties the set and lets a non-null
    // object fill it.
    virtual void SetObject(CObjectWithProperties* object, _QLMProperties* properties) = 0;
    virtual void ShowGrid(BOOL show) = 0;
    virtual IPropertyGrid* GetGrid() = 0;
    // The object whose pages the grid holds.
    virtual CObjectWithProperties* GetObject() = 0;
    // The window with the keyboard focus (opaque), and giving it back.
    virtual void* GetFocusWindow() = 0;
    virtual void SetFocusWindow(void* window) = 0;
    // The object is being destroyed or left the model: neither shown nor
    // pending any more. Answers whether it was either.
    virtual bool ForgetObject(CObjectWithProperties* object) = 0;
};

// An open diagram document, by what the property callbacks ask of it.
class IPropertiesDiagramDocument
{
public:
    virtual ~IPropertiesDiagramDocument() = default;
    // Whether the document has a symbol of the entity.
    virtual BOOL FindSymbolOf(QLMKERNELID id) = 0;
    virtual void SetModifiedFlag(BOOL modified) = 0;
    virtual void UpdateAllViews(LPARAM hint) = 0;
};

// The application, by what the property callbacks ask of it.
class IPropertiesApplication
{
public:
    virtual ~IPropertiesApplication() = default;
    // The open diagram documents, template by template in the application's order.
    virtual std::vector<IPropertiesDiagramDocument*> GetDiagramDocuments() = 0;
    // When the main frame's active view is a diagram view: its document's
    // selected entity becomes the identifier.
    virtual void SetSelectedEntityInActiveView(QLMKERNELID id) = 0;
    // The program's one properties controller, or null where none runs.
    virtual CPropertiesObject* GetPropertiesObject() { return nullptr; }
    // The open project holds a change to save: closing it asks first.
    virtual void SetProjectModified() {}
};
