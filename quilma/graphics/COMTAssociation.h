#pragma once
// An association on a class diagram: a polyline between two class boxes with
// the adornments of each end (role name, multiplicity, qualifier box,
// aggregation or composition diamond, navigability arrow) computed from the
// association's two roles each time it is drawn. The rectangles the texts
// and qualifier boxes occupy are kept (and archived) for hit testing.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <vector>

class CAssociationGraphicalInfo;

// A role name or multiplicity as the line draws it at one of its ends.
struct AssociationEndText
{
    CString text;
    CRect rect;
    BOOL first = FALSE; // at the first point (the source), else at the last
    BOOL roleName = FALSE;
};

// One end of an association as the line draws it.
struct AssociationEnd
{
    CString roleName;
    CString multiplicity;
    int aggregation = 0; // 0 none, 1 aggregation, 2 composition
    BOOL navigable = FALSE;
    CString qualifier;
    BOOL IsQualified() const { return !qualifier.IsEmpty(); }
};

class COMTAssociation : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTAssociation)
public:
    COMTAssociation();
    COMTAssociation(CNod* source, CNod* target);

    // The polyline record, then 31 values: the eight rectangles and sizes,
    // show names and the two vertical flags.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* dc, BOOL normal) override;
    void MoveBy(int dx, int dy) override;
    BOOL HitTest(int x, int y) override;
    // 1 on a multiplicity or role name, 2 on a qualifier box, else 0.
    int HitTestPart(int x, int y) override;
    CRect GetRect() override;
    CRect GetBoundingRect() override;
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    // The base decorations, the name label (shown as show names says) and
    // the qualifier sizes.
    void CreateDecorations() override;
    void UpdateSourceEnd() override;
    void UpdateTargetEnd() override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    CString GetToolTipText(CPoint point) override;
    void GetLabelFont(LOGFONT& font) override;
    COLORREF GetLabelColor() override;
    UINT GetCursorId() override { return 1305; }
    // The association's id; on an end segment (or third) that end's role
    // goes to the properties window.
    QLMKERNELID GetEntityAt(int x, int y) override;
    // The association-class link line follows, when hiding and showing.
    void Show(BOOL visible, BOOL withLines) override;

    // end 1: the first point; any other: the last point.
    BOOL IsRoleNameVertical(int end) { return end == 1 ? m_firstVertical : m_lastVertical; }
    void SetRoleNameVertical(int end, BOOL value) { (end == 1 ? m_firstVertical : m_lastVertical) = value; }
    int GetMenuEnd() const { return m_menuEnd; }

    // The program-wide show-names value: written with every association,
    // and the last one read from a file of schema 2 on sets it.
    static int GetShowNames();
    static void SetShowNames(int value);

    // The roles of the association (server, client); FALSE without one.
    BOOL GetRoles(AssociationEnd& server, AssociationEnd& client);
    // 1 first end segment (or third), 2 last, 0 elsewhere.
    int EndAt(int x, int y);
    // The role names and multiplicities a drawing would show now, where it
    // would put them (measured on a screen context; the rectangles kept for
    // hit testing are left as they are).
    std::vector<AssociationEndText> MeasureEndTexts();

    CRect GetServerMultiplicityRect() const { return m_serverMultiplicity; }
    CRect GetClientMultiplicityRect() const { return m_clientMultiplicity; }
    CRect GetServerRoleRect() const { return m_serverRoleRect; }
    CRect GetClientRoleRect() const { return m_clientRoleRect; }
    CRect GetFirstQualifierBox() const { return m_firstQualifierBox; }
    CRect GetLastQualifierBox() const { return m_lastQualifierBox; }
    CSize GetServerQualifierSize() const { return m_serverQualifierSize; }
    CSize GetClientQualifierSize() const { return m_clientQualifierSize; }
    void SetQualifierSizes(CSize server, CSize client)
    {
        m_serverQualifierSize = server;
        m_clientQualifierSize = client;
    }

private:
    CAssociationGraphicalInfo* GetAssociationInfo();
    // The end point and the next point inward; FALSE with fewer than two points.
    BOOL EndPoints(BOOL first, CPoint& p1, CPoint& p2);
    CRect QualifierBox(BOOL first);
    int EndOffset(BOOL first, BOOL asked);
    void DrawDiamond(CDC* dc, BOOL first, int e);
    void DrawArrow(CDC* dc, BOOL first);
    // Where the end's texts go for a text extent, e units out along the line.
    CRect MultiplicityRect(BOOL first, CSize extent, int e);
    CRect RoleNameRect(BOOL first, CSize extent, int e, BOOL turned);
    // The role name's font and colour at the end; FALSE when it is not shown.
    BOOL RoleNameFont(BOOL first, LOGFONT& font, COLORREF& color);
    // Written turned on a vertical end segment ("Vertical role name").
    BOOL IsRoleNameTurned(BOOL first);
    void DrawMultiplicity(CDC* dc, BOOL first, const CString& text, int e);
    void DrawRoleName(CDC* dc, BOOL first, const CString& text, int e);
    void DrawQualifier(CDC* dc, BOOL first, const CString& text);
    void DrawNavigableEnd(CDC* dc, const AssociationEnd& role, const AssociationEnd& other, BOOL nameFirst,
                          BOOL sourceVertex, BOOL targetVertex);
    std::vector<CRect*> Rectangles();

    CRect m_serverMultiplicity;
    CSize m_serverQualifierSize;
    CRect m_firstQualifierBox;
    CRect m_serverRoleRect;
    CRect m_clientMultiplicity;
    CSize m_clientQualifierSize;
    CRect m_lastQualifierBox;
    CRect m_clientRoleRect;
    BOOL m_firstVertical = FALSE;
    BOOL m_lastVertical = FALSE;
    int m_menuEnd = 0;
};
