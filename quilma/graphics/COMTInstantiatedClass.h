#pragma once
// The box of a class obtained by binding a template's parameters: an
// optional stereotype line and the instantiated name; a box that is not the
// principal symbol of its class also names the module the class comes from.

#include "quilma/graphics/CNod.h"

class CClassGraphicalInfo;

class COMTInstantiatedClass : public CNod
{
    DECLARE_SERIAL(COMTInstantiatedClass)
public:
    COMTInstantiatedClass();
    // Laid out at the point.
    COMTInstantiatedClass(int x, int y);
    // A box that is not principal clears its entity first.
    ~COMTInstantiatedClass() override;

    // The principal flag (a WORD), then the node record.
    void Serialize(CArchive& ar) override;

    void Place(int x, int y) override;
    void Draw(CDC* dc, BOOL normal) override;
    void DrawOutline(CDC* dc) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // The entity; a principal box also stands for the generic derivations
    // at either end of which its class lies.
    BOOL Shows(QLMKERNELID id) override;
    // A principal box deletes the class's other symbols of its document and
    // has the other open documents remove theirs.
    BOOL PrepareToDelete() override;
    // The derivation lines follow; showing shows the template again.
    void Show(BOOL visible, BOOL withLines) override;
    UINT GetCursorId() override { return 1333; }

    // This box becomes the principal one of its class, in every open
    // document; the class moves into the module this box's diagram shows.
    virtual void MakePrincipal();
    // The class has direct supertypes.
    virtual BOOL HasBaseTypes();

    BOOL IsPrincipal() const { return m_principal; }
    void SetPrincipal(BOOL principal) { m_principal = principal; }
    CClassGraphicalInfo* GetClassInfo();

private:
    // A box that is not principal takes the drawing attributes of the
    // class's first symbol.
    void RefreshInfo();
    CString GetShownName();
    // "(from Module)" for a box that is not principal and lies on another
    // module's diagram; empty otherwise.
    CString GetFromText();

    BOOL m_principal = TRUE;
};
