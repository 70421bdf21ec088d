#pragma once
// The fixture of the entity-page tests: the change fixture's project and
// command manager, a recording grid and properties window, a properties
// controller reached through the application, and a kernel application
// whose symbol search answers from a map.

#include "ChangeTestSupport.h"

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProperties.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Keeps item texts by (page, item); counts the current page's items.
class PageGrid : public IPropertyGrid
{
public:
    BOOL IsWindow() override { return TRUE; }
    void HideWithoutRedraw() override {}
    void ShowWithoutRedraw() override {}
    void RepaintFromImage() override {}
    void SetText(const CString& value) override { text = value.GetString(); }
    SHORT GetCurrentPage() override { return currentPage; }
    SHORT GetCurrentItem(SHORT*) override { return currentItem; }
    void SelectItem(SHORT page, SHORT item) override
    {
        currentPage = page;
        currentItem = item;
        selections.emplace_back(page, item);
    }
    int GetItemCount() const override { return itemCount; }
    CString GetItemValue(SHORT page, SHORT item) override { return values[{page, item}].c_str(); }
    void SetItemValue(SHORT page, SHORT item, const CString& value) override
    {
        values[{page, item}] = value.GetString();
    }
    VARIANT GetItemVariant(SHORT, SHORT, LONG) override { return VARIANT{}; }
    void SetItemVariant(SHORT, SHORT, const VARIANT&, SHORT) override {}

    std::string text;
    SHORT currentPage = 0;
    SHORT currentItem = 0;
    int itemCount = 0;
    std::map<std::pair<int, int>, std::string> values;
    std::vector<std::pair<int, int>> selections;
};

class PageWindow : public IPropertiesWindow
{
public:
    void RefreshLater(CObjectWithProperties* object) override { refreshed.push_back(object); }
    void SetObject(CObjectWithProperties* object, _QLMProperties* properties) override
    {
        shown = object;
        properties->Clear();
        if (object != nullptr)
            object->FillProperties(properties);
    }
    void ShowGrid(BOOL) override {}
    IPropertyGrid* GetGrid() override { return &grid; }
    CObjectWithProperties* GetObject() override { return shown; }
    void* GetFocusWindow() override { return nullptr; }
    void SetFocusWindow(void*) override {}
    bool ForgetObject(CObjectWithProperties* object) override
    {
        const bool held = shown == object;
        if (held)
            shown = nullptr;
        return held;
    }

    PageGrid grid;
    CObjectWithProperties* shown = nullptr;
    std::vector<CObjectWithProperties*> refreshed;
};

class PageApplication : public IPropertiesApplication
{
public:
    std::vector<IPropertiesDiagramDocument*> GetDiagramDocuments() override { return {}; }
    void SetSelectedEntityInActiveView(QLMKERNELID id) override { selected.push_back(id); }
    CPropertiesObject* GetPropertiesObject() override { return &controller; }

    CPropertiesObject controller;
    std::vector<QLMKERNELID> selected;
};

// The symbol search answers from `symbols`; a drawn entity's settings page
// is a page "View settings" with one row, recorded.
class PageKernelApplication : public IKernelApplication
{
public:
    CObiectGrafic* FindSymbol(QLMKERNELID id) override
    {
        auto found = symbols.find(id);
        return found != symbols.end() ? found->second : nullptr;
    }
    void CopyStereotypeSettings(CObiectGrafic*, Stereotype*) override {}
    void UpdateEntityDocuments(QLMKERNELID) override {}
    void SetProgress(int) override {}
    BOOL PassesBrowserFilter(QLMProjectEntity*) override { return TRUE; }
    void ReportHeaderFile(const CString&, QLMProjectEntity*) override {}
    void ShowMessage(const CString& text) override { messages.push_back(text.GetString()); }
    _QLMPropertiesPage* AddViewSettingsPage(CObiectGrafic* symbol, QLMProjectEntity* entity,
                                            _QLMProperties* properties) override
    {
        asked.emplace_back(symbol, entity);
        _QLMPropertiesPage* page = properties->AddPage("View settings");
        page->AddProperty("Fill Color", "", 0);
        return page;
    }

    std::map<QLMKERNELID, CObiectGrafic*> symbols;
    std::vector<std::pair<CObiectGrafic*, QLMProjectEntity*>> asked;
    std::vector<std::string> messages;
};

class PageTest : public ChangeTest
{
protected:
    void SetUp() override
    {
        ChangeTest::SetUp();
        QLMClass::SetInheritedVisibility(0);
        CPropertiesObject::SetPropertiesWnd(&window);
        CPropertiesObject::SetApplication(&application);
        kernel->SetApplication(&kernelApplication);
    }
    void TearDown() override
    {
        properties().Clear();
        CPropertiesObject::SetPropertiesWnd(nullptr);
        CPropertiesObject::SetApplication(nullptr);
        kernel->SetApplication(nullptr);
        QLMClass::SetInheritedVisibility(0);
        ChangeTest::TearDown();
    }

    _QLMProperties& properties() { return application.controller.GetProperties(); }

    // Fills the set with the entity's pages and writes them into the grid.
    void Show(CObjectWithProperties* object)
    {
        window.SetObject(object, &properties());
        properties().ShowInGrid(&window.grid);
    }

    // "label|kind|state" per row of the page, in order.
    std::vector<std::string> Rows(int page)
    {
        std::vector<std::string> rows;
        _QLMPropertiesPage* p = properties().GetPage(page);
        for (int i = 0; p != nullptr && i < p->GetPropertyCount(); ++i)
        {
            _QLMPropertyStruct* row = p->GetProperty(i);
            rows.push_back(std::string(row->GetName().GetString()) + "|" + GetEditorKindName(row->GetEditorKind()) +
                           "|" + GetPropertyStateName(row->GetState()));
        }
        return rows;
    }
    // The page's rows on one line, for failure messages.
    std::string Dump(int page)
    {
        std::string text;
        for (const std::string& row : Rows(page))
            text += row + "; ";
        return text;
    }
    std::vector<std::string> PageNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < properties().GetPageCount(); ++i)
            names.push_back(properties().GetPage(i)->GetName().GetString());
        return names;
    }
    // The item of the labelled row on the page; -1 when there is none.
    int ItemOf(int page, const std::string& label)
    {
        _QLMPropertiesPage* p = properties().GetPage(page);
        for (int i = 0; p != nullptr && i < p->GetPropertyCount(); ++i)
        {
            if (label == p->GetProperty(i)->GetName().GetString())
                return i;
        }
        return -1;
    }
    _QLMPropertyStruct* Row(int page, const std::string& label)
    {
        const int item = ItemOf(page, label);
        return item >= 0 ? properties().GetProperty(page, item) : nullptr;
    }
    // Types the text into the row as the grid would report it; answers the
    // grid's text afterwards (the old text when the edit was refused).
    std::string Edit(int page, const std::string& label, const std::string& text)
    {
        const int item = ItemOf(page, label);
        EXPECT_GE(item, 0) << label;
        if (item < 0)
            return {};
        window.grid.values[{page, item}] = text;
        properties().OnItemChanged(&window, page, item);
        return window.grid.values[{page, item}];
    }
    // The row's second action, as the Delete key on a Link row gives it.
    void Act(int page, const std::string& label)
    {
        const int item = ItemOf(page, label);
        ASSERT_GE(item, 0) << label;
        window.grid.currentPage = SHORT(page);
        window.grid.currentItem = SHORT(item);
        window.grid.itemCount = properties().GetPage(page)->GetPropertyCount();
        properties().OnItemAction(&window, page, item);
    }
    std::string UndoText()
    {
        return manager->GetUndoCount() > 0 ? std::string(manager->GetUndoList().GetTail()->GetDescription().GetString())
                                           : std::string();
    }

    PageWindow window;
    PageApplication application;
    PageKernelApplication kernelApplication;
};
