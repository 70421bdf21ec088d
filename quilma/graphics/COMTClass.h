#pragma once
// The box that shows a class on a class diagram: an optional stereotype line,
// the name, and the attribute and method compartments, each in a public, a
// protected and a private group. It is laid out from the model whenever it
// is placed, keeps the offsets of its two separators, and tells which
// compartment and member lie under a point. A reference (own 0) shows a
// class placed from elsewhere: its name is qualified with its module, its
// drawing attributes follow the class's first symbol, and a reference to a
// class of the diagram's own module is a name-only box.

#include "framework/core/Collections.h"
#include "quilma/graphics/CNod.h"

class CClassGraphicalInfo;
class QLMClass;

class COMTClass : public CNod
{
    DECLARE_SERIAL(COMTClass)
public:
    COMTClass();
    // Laid out at the point.
    COMTClass(int x, int y);
    // A reference clears its entity first, so nothing is looked up on the way.
    ~COMTClass() override;

    // The class fields first, then the node record; the object schema is taken
    // from the archive before the fields and handed on to the node record.
    void Serialize(CArchive& ar) override;

    void Place(int x, int y) override;
    void ResizeByHandle(int n, int dx, int dy) override;
    int HitTestSizeHandle(int x, int y) override;
    // 0 outside the bounds shrunk by 5, 1 name, 2 attributes, 3 methods.
    int HitTestPart(int x, int y) override;
    QLMKERNELID GetEntityAt(int x, int y) override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    CString GetToolTipText(CPoint point) override;
    // The entity itself and each of its attributes and methods.
    BOOL Shows(QLMKERNELID id) override;
    UINT GetCursorId() override { return 1299; }
    void Draw(CDC* dc, BOOL normal) override;
    // Border and separators (a name-only box has none).
    void DrawOutline(CDC* dc) override;

    virtual void GetShownGroups(BOOL attributes, BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown);
    virtual void GetAttributeLines(BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown, CStringArray* lines);
    virtual void GetMethodLines(BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown, CStringArray* lines);
    virtual CSize GetCompartmentsExtent();
    virtual CSize GetMembersExtent(BOOL attributes);
    virtual void DrawMemberGroup(CDC* dc, COLORREF color, UINT bitmapId, CString mark, CRect* rect,
                                 int lineHeight, CStringArray* lines);
    virtual void DrawMembers(CDC* dc);
    virtual void DrawMemberList(CDC* dc, BOOL attributes);
    // Only with "Redimension classes" on: laid out again at the centre from
    // a collapsed box, so it fits its contents.
    virtual void FitToContents();
    // Opens, shows or creates the class's state diagram.
    virtual void GoToStateDiagram();
    // Makes this box the principal symbol of its class (an undoable command);
    // the command manager's result.
    virtual BOOL SetPrincipal();
    // The class menu's "New attribute" and "New method": the commands go to
    // the command manager; FALSE when nothing was handed on or it refused.
    virtual BOOL NewAttribute();
    virtual BOOL NewMethod();
    // The class's state diagram view, when it is open.
    IGraficView* FindStateDiagramView();

    // An own box of a class with an open state diagram asks first; then the
    // node rule, the document's other boxes of the class, and the symbols of
    // the class in the other open documents.
    BOOL PrepareToDelete() override;
    // The base rule; an open state diagram of the class is redrawn.
    void ShowProperties() override;
    // The node rule; hiding an own box of an association class also hides
    // the association-class link line.
    void Show(BOOL visible, BOOL withLines) override;

    // The member the user picked in the box or that the hierarchy dialog
    // showed (kNoMember for none). The box keeps it only while it lives; it
    // is not part of the diagram file.
    static constexpr QLMKERNELID kNoMember = QLMKERNELID(-1);
    QLMKERNELID GetHighlightedMember() const { return m_highlightedMember; }
    void SetHighlightedMember(QLMKERNELID id) { m_highlightedMember = id; }

    BOOL IsOwn() const { return m_own; }
    void SetOwn(BOOL own) { m_own = own; }
    int GetNameOffset() const { return m_nameOffset; }
    int GetAttributesOffset() const { return m_attributesOffset; }
    int GetStereotypeHeight() const { return m_stereotypeHeight; }
    int GetAttributeLineHeight() const { return m_attributeLineHeight; }
    int GetMethodLineHeight() const { return m_methodLineHeight; }
    float GetLowerHeight() const { return m_lowerHeight; }
    float GetSeparatorCopy() const { return m_separatorCopy; }
    void SetAbstract(BOOL abstract) { m_abstract = abstract; }
    CClassGraphicalInfo* GetClassInfo();

    // A method line without its parameters: "op(int a) : int" is "op( ...) : int".
    static CString AbbreviateParameters(const CString& line);

protected:
    // A reference takes the drawing attributes of the class's first symbol.
    void RefreshReferenceInfo();
    QLMClass* GetClass();
    // The name and its italic flag: the entity's, else the box's own.
    CString GetShownName(BOOL* italic);
    // The module text of a reference and the identifier the document's
    // diagram entity is compared with.
    CString GetModuleText(QLMKERNELID* comparedId);
    // A reference to a class of the diagram's own module, drawn by its name.
    BOOL IsNameOnly();
    // The member lines of the three groups from the model.
    void GetGroupTexts(BOOL attributes, CStringArray* lists);
    BOOL ShowsParameters();

    float m_lowerHeight = 0;
    float m_separatorCopy = 0;
    WORD m_nameOffset = 0;
    WORD m_attributesOffset = 0;
    WORD m_stereotypeHeight = 0;
    // Of the last layout: the widest line over the compartments (stereotype
    // or name) and the room the stereotype's icon takes at their right.
    int m_titleWidth = 0;
    int m_titleIcon = 0;
    // The size the last layout gave the box by itself, per axis: a box still
    // of that size follows its contents when they shrink (an attribute's
    // creation undone); one the user made larger keeps its size.
    CSize m_fittedSize;
    BOOL m_own = TRUE;
    CStringArray m_fallbackAttributes;
    CStringArray m_fallbackMethods;
    BOOL m_abstract = FALSE;
    int m_attributeLineHeight = 1;
    int m_methodLineHeight = 1;
    QLMKERNELID m_highlightedMember = kNoMember;
};
