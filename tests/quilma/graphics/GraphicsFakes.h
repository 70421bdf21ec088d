/*
 * Lets graphics code run without windows or dialogs: each fake answers from plain public fields
 * and notes what it was asked, so a test sets the fields first and reads the records afterwards.
 * The fixture holds one document, one view and one shell. It installs the shell globally and makes
 * its document the one the shell names for an archive, while the view is passed to the mouse
 * handlers by the tests themselves. Objects added to the document get a pointer back to it, but
 * the document merely borrows them.
 */
#pragma once
// Recording fakes of the document, the view, the in-place editor and the
// shell, and a fixture that installs them with a fresh reclaimer.

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/GraphicsRegistration.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/StereotypeManager.h"
#include "tests/quilma/kernel/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline LOGFONT ArialFont(LONG height)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    // Five bytes copy the name without its terminator; the zero-initialised struct supplies it.
    std::memcpy(font.lfFaceName, "Arial", 5);
    return font;
}

class FakeDoc : public IGraficDoc
{
public:
    void SetModifiedFlag(BOOL value) override
    {
        modified = value;
        calls.push_back("SetModifiedFlag " + std::to_string(value));
    }
    void UpdateAllViews(LPARAM hint) override { calls.push_back("UpdateAllViews " + std::to_string(hint)); }
    void AddObject(CObiectGrafic* object) override
    {
        objects.push_back(object);
        object->SetDocument(this);
    }
    // Objects are asked in the order they were added, so the first symbol showing the entity wins;
    // null when none does.
    CObiectGrafic* FindSymbolOf(QLMKERNELID id) override
    {
        for (CObiectGrafic* object : objects)
            if (object->Shows(id))
                return object;
        return nullptr;
    }
    std::vector<CObiectGrafic*> GetSelection() override { return selection; }
    void SetActiveEditor(CObiectGrafic* note) override { activeEditor = note; }
    LOGFONT GetTextBoxFont() override { return textBoxFont; }
    COLORREF GetTextBoxColor() override { return textBoxColor; }
    LOGFONT GetCommentFont() override { return commentFont; }
    COLORREF GetCommentTextColor() override { return commentTextColor; }
    COLORREF GetCommentFillColor() override { return commentFillColor; }
    QLMKERNELID GetDiagramEntity() override { return diagramEntity; }
    COLORREF GetFillColor() override { return fillColor; }

    LOGFONT textBoxFont = ArialFont(-10);
    COLORREF textBoxColor = 0;
    LOGFONT commentFont = ArialFont(-10);
    COLORREF commentTextColor = 0;
    COLORREF commentFillColor = RGB(255, 255, 204);
    QLMKERNELID diagramEntity = 0;
    COLORREF fillColor = RGB(255, 255, 255);
    BOOL modified = FALSE;
    std::vector<CObiectGrafic*> objects;
    std::vector<CObiectGrafic*> selection;
    CObiectGrafic* activeEditor = nullptr;
    std::vector<std::string> calls;
};

class FakeEditor : public IInPlaceEditor
{
public:
    void SetWindowText(const CString& value) override { text = value; }
    CString GetWindowText() override { return text; }
    void SetFont(CFont* value) override { font = value; }
    void SetFocus() override { focused = true; }
    void EnableWindow(BOOL value) override { enabled = value != FALSE; }
    void GetSel(int& start, int& end) override
    {
        start = selStart;
        end = selEnd;
    }
    void SetSel(int start, int end) override
    {
        selStart = start;
        selEnd = end;
    }
    // Cuts the selection out and leaves an empty one at its start. Ends past the text are pulled
    // back to its length: "abcdef" with 2 to 4 selected becomes "abef" with the caret at 2.
    void Clear() override
    {
        const int from = std::min(selStart, text.GetLength());
        const int to = std::min(selEnd, text.GetLength());
        text = text.Left(from) + text.Mid(to);
        selEnd = selStart = from;
    }
    // Sets a flag and frees nothing, so a test can still inspect the editor after it was closed.
    void DestroyWindow() override { destroyed = true; }

    CString text;
    CFont* font = nullptr;
    bool focused = false;
    bool enabled = false;
    bool destroyed = false;
    int selStart = 0;
    int selEnd = 0;
};

class FakeView : public IGraficView
{
public:
    void InvalidateRect(const CRect& rect) override { invalidated.push_back(rect); }
    void UpdateWindow() override { ++updates; }
    // The large offset makes a screen point impossible to confuse with a client point: (100, 50)
    // becomes (1100, 2050).
    void ClientToScreen(CPoint& point) override { point.Offset(1000, 2000); }
    BOOL TrackPopupMenu(int subMenu, CPoint point, const std::vector<UINT>&, const std::vector<UINT>&) override
    {
        menus.push_back({subMenu, point});
        return TRUE;
    }
    // The view keeps ownership and the caller borrows the pointer. Editors sit behind unique_ptr,
    // so earlier pointers stay valid when the vector grows. Every rectangle is kept, but style and
    // id are those of the latest call.
    IInPlaceEditor* CreateEditor(const CRect& rect, DWORD style, UINT id) override
    {
        editors.push_back(std::make_unique<FakeEditor>());
        editorRects.push_back(rect);
        editorStyle = style;
        editorId = id;
        return editors.back().get();
    }

    std::vector<CRect> invalidated;
    int updates = 0;
    std::vector<std::pair<int, CPoint>> menus;
    std::vector<std::unique_ptr<FakeEditor>> editors;
    std::vector<CRect> editorRects;
    DWORD editorStyle = 0;
    UINT editorId = 0;
};

class FakeShell : public IDiagramShell
{
public:
    IGraficDoc* GetArchiveDocument(CArchive&) override { return archiveDocument; }
    void SelectPage(int page) override { pages.push_back(page); }
    BOOL IsLiveDrag() override { return liveDrag; }
    BOOL ChooseFont(LOGFONT& font, COLORREF& color) override
    {
        // The offered height is recorded before the answer, so a cancelled dialog leaves a trace
        // too. On cancel, font and colour stay as the caller passed them.
        dialogHeights.push_back(font.lfHeight);
        if (!fontAnswer)
            return FALSE;
        font = chosenFont;
        color = chosenColor;
        return TRUE;
    }
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override;

    IGraficDoc* archiveDocument = nullptr;
    std::vector<int> pages;
    BOOL liveDrag = FALSE;
    bool fontAnswer = false;
    LOGFONT chosenFont = ArialFont(-16);
    COLORREF chosenColor = RGB(255, 0, 0);
    std::vector<LONG> dialogHeights;
    // Lines handed on; with detach, the command's work is done as the real
    // one does it (marked, detached from both nodes).
    std::vector<CRelatieGrafica*> deletedLines;
    bool detach = false;
};

// A context on the screen device without window, in the views' mapping
// (0.01 inch, y upward) or at one unit per pixel.
struct RecordingDC
{
    // Declared before the context that points to it, so it is built first and destroyed last.
    RecordingDevice device{CSize(1024, 768)};
    CDC dc;
    explicit RecordingDC(bool loEnglish = false)
    {
        dc.SetDevice(&device);
        if (loEnglish)
            dc.SetMapMode(MM_LOENGLISH);
        else
            dc.SetMapMode(MM_ANISOTROPIC);
    }
};

class GraphicsTest : public ::testing::Test
{
protected:
    // A derived fixture that needs its own shell must install it after this has run, since the
    // shell is replaced here.
    void SetUp() override
    {
        QLMRegisterGraphicsClasses();
        GraphicsOptions::Reset();
        SetDiagramShell(&shell);
        shell.archiveDocument = &doc;
    }
    void TearDown() override
    {
        // The global pointer is cleared while the shell still exists; the members are destroyed
        // after TearDown.
        SetDiagramShell(nullptr);
        GraphicsOptions::Reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }

    // The bytes an object writes as the first object of an archive.
    static std::vector<BYTE> Store(CObject* object)
    {
        return StoreWith([&](CArchive& ar) { ar.WriteObject(object); });
    }
    // Reads one graphic object from the bytes; null when the read throws or
    // the object is not a T.
    template <class T> static T* Load(const std::vector<BYTE>& bytes, bool* usedUp = nullptr)
    {
        T* object = nullptr;
        try
        {
            const bool empty = LoadFrom(bytes,
                                        [&](CArchive& ar) {
                                            // The archive is asked for the common base class and
                                            // the cast then narrows to T. An object of another
                                            // graphic class therefore gives null without an
                                            // exception, and usedUp is still written. After an
                                            // exception usedUp keeps the caller's value.
                                            object = dynamic_cast<T*>(
                                                ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
                                        });
            if (usedUp != nullptr)
                *usedUp = empty;
        }
        catch (CException&)
        {
            return nullptr;
        }
        return object;
    }

    FakeDoc doc;
    FakeView view;
    FakeShell shell;
};
