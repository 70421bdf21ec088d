/*
 * Lets the property sets and the properties controller run without a real grid or window. The grid
 * keeps texts, variants, selection and visibility in memory and logs the calls that change or draw
 * it, in order. A test can therefore seed a cell as if the user had typed it, report the edit and
 * compare the log. The window owns one such grid, fills the set from the object it is given, and
 * counts fills and timer starts instead of running a timer.
 */
#pragma once
// Recording fakes of the property grid, the properties window and the
// application, for the property sets and the properties controller.

#include "framework/com/ComTypes.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/QLMProperties.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeGrid : public IPropertyGrid
{
public:
    using Key = std::pair<int, int>;

    BOOL IsWindow() override { return TRUE; }
    void HideWithoutRedraw() override
    {
        visible = false;
        calls.push_back("Hide");
    }
    void ShowWithoutRedraw() override
    {
        visible = true;
        calls.push_back("Show");
    }
    void RepaintFromImage() override { calls.push_back("Repaint"); }
    void SetText(const CString& value) override
    {
        text = value.GetString();
        // The suffix marks a write made while the grid is shown, so an expected plain "SetText"
        // fails if the caller forgot to hide it.
        calls.push_back(std::string("SetText") + (visible ? " visible" : ""));
    }
    SHORT GetCurrentPage() override { return currentPage; }
    // The page is an input here: null or a page other than the current one answers 0, which is
    // also the index of the first item.
    SHORT GetCurrentItem(SHORT* page) override { return page != nullptr && *page == currentPage ? currentItem : 0; }
    void SelectItem(SHORT page, SHORT item) override
    {
        currentPage = page;
        currentItem = item;
        calls.push_back("Select " + std::to_string(page) + "," + std::to_string(item));
    }
    CString GetItemValue(SHORT page, SHORT item) override { return values[{page, item}].c_str(); }
    void SetItemValue(SHORT page, SHORT item, const CString& value) override
    {
        values[{page, item}] = value.GetString();
        calls.push_back("SetItemValue " + std::to_string(page) + "," + std::to_string(item) + " " +
                        value.GetString() + (visible ? " visible" : ""));
    }
    VARIANT GetItemVariant(SHORT page, SHORT item, LONG which) override
    {
        // Page and item share one number, so page 1 item 2 becomes 102; keys stay distinct while
        // items are below 100.
        return variants[{page * 100 + item, int(which)}];
    }
    void SetItemVariant(SHORT page, SHORT item, const VARIANT& value, SHORT which) override
    {
        variants[{page * 100 + item, int(which)}] = value;
        calls.push_back("SetItemVariant " + std::to_string(page) + "," + std::to_string(item) + " " +
                        std::to_string(which) + " vt " + std::to_string(value.vt) + (visible ? " visible" : ""));
    }

    bool visible = false;
    std::string text;
    SHORT currentPage = 0;
    SHORT currentItem = 0;
    std::map<Key, std::string> values;
    std::map<Key, VARIANT> variants;
    std::vector<std::string> calls;
};

class FakeWindow : public IPropertiesWindow
{
public:
    void RefreshLater(CObjectWithProperties* object) override
    {
        pending = object;
        ++timerStarts;
    }
    void SetObject(CObjectWithProperties* object, _QLMProperties* properties) override
    {
        shown = object;
        // Cleared before the null test, so a null object leaves an empty set.
        properties->Clear();
        if (object != nullptr)
            object->FillProperties(properties);
        ++fills;
    }
    // Showing the grid takes the keyboard focus, as a shown control may.
    void ShowGrid(BOOL show) override
    {
        gridShown = show != 0;
        // Hiding leaves the focus alone, so only showing makes a caller restore it.
        if (gridShown)
            focus = &grid;
    }
    IPropertyGrid* GetGrid() override { return &grid; }
    CObjectWithProperties* GetObject() override { return shown; }
    void* GetFocusWindow() override { return focus; }
    void SetFocusWindow(void* window) override { focus = window; }
    bool ForgetObject(CObjectWithProperties* object) override
    {
        // Taken before the resets below, which would make both comparisons fail.
        const bool held = shown == object || pending == object;
        if (shown == object)
            shown = nullptr;
        if (pending == object)
            pending = nullptr;
        return held;
    }

    FakeGrid grid;
    CObjectWithProperties* shown = nullptr;
    CObjectWithProperties* pending = nullptr;
    int timerStarts = 0;
    int fills = 0;
    bool gridShown = false;
    void* focus = nullptr;
};
