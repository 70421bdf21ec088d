#pragma once
// A module on a module diagram: a box with the module's name, its stereotype
// caption and icon, drawn as a folder with a tab in UML style and with a
// double border in the program's own style; dotted for a composed module.
// It lays itself out again whenever it is drawn, so its size follows the
// name, the stereotype, the fonts and the diagram style.

#include "quilma/graphics/CNod.h"

class CModuleGraphicalInfo;

class COMTModule : public CNod
{
    DECLARE_SERIAL(COMTModule)
public:
    // The archive's: a simple module.
    COMTModule();
    explicit COMTModule(BOOL composed);

    // The node record, then composed (nonzero reads as TRUE, written as 1).
    void Serialize(CArchive& ar) override;
    // The folder (UML style) or the double rectangle (own style) on the
    // bounds with the current pen and brush; another style is reported and
    // draws nothing.
    virtual void DrawShape(CDC* dc);
    void DrawOutline(CDC* dc) override { DrawShape(dc); }
    void Draw(CDC* dc, BOOL normal) override;
    void Place(int x, int y) override;
    // 1 inside the bounds shrunk by 5, else 0.
    int HitTestPart(int x, int y) override;
    UINT GetCursorId() override { return m_composed ? 1337 : 1331; }
    // Hiding hides every use line of the module; showing shows the uses the
    // module is the client of.
    void Show(BOOL visible, BOOL withLines) override;
    // Popup 16 ("Composed module") or 14 ("Module") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // A module whose own diagram is open asks first; Yes empties and closes
    // that diagram (and a simple module's open object diagrams).
    BOOL PrepareToDelete() override;
    // The module's own diagram: its open view activated, its recorded file
    // opened, or a new one made and recorded.
    void OpenClassDiagram();
    void OpenModuleDiagram();

    BOOL IsComposed() const { return m_composed; }
    void SetComposed(BOOL composed) { m_composed = composed; }
    int GetStereotypeHeight() const { return m_stereotypeHeight; }
    // The drawing attributes, made when the symbol has none of this kind.
    CModuleGraphicalInfo* GetModuleInfo();

    // The height of the folder's tab in UML style.
    static constexpr int kTabHeight = 7;

private:
    // The entity's name; the symbol's own without an entity.
    CString GetShownName();

    WORD m_stereotypeHeight = 0;
    BOOL m_composed = FALSE;
};
