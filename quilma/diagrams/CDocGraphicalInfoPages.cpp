// What the display settings show in the properties window, the callbacks
// of their rows, and the updates that carry a changed setting into the
// diagram's symbols. The callbacks accept every change and build no
// command: settings changes never reach the undo list.

#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/QLMProperties.h"

#include <cstring>

namespace
{

using Kind = int;
// Short names for the editor kinds used below; the rows that get choices through AddComboItem or
// ShareChoices are the ones created as kCombo.
constexpr Kind kEdit = PropertyEditorKind::Edit;
constexpr Kind kCombo = PropertyEditorKind::ComboBox;
constexpr Kind kColor = PropertyEditorKind::ColorComboBox;
constexpr Kind kFont = PropertyEditorKind::Font;

// Null comes back both for a missing property set and for a set without a current row, so callers
// need one test before touching the row.
_QLMPropertyStruct* Current(_QLMProperties* properties)
{
    return properties != nullptr ? properties->GetCurrentProperty() : nullptr;
}

// A spacer between groups of rows: no caption, no value, grayed, and a null callback because there
// is nothing to change.
void AddBlank(_QLMPropertiesPage* page)
{
    page->AddProperty("", "", 0, nullptr, kEdit, PropertyState::Grayed);
}

// AddProperty has no colour parameter, so the row is created with an empty text and a zero number
// and the colour is put on it afterwards.
_QLMPropertyStruct* AddColor(_QLMPropertiesPage* page, const char* name, COLORREF color, PropertyChangeCallback change)
{
    _QLMPropertyStruct* row = page->AddProperty(name, "", 0, change, kColor);
    row->SetColor(color);
    return row;
}

// A Font row carries the typeface and the text colour together. A callback given here therefore
// has to take both back, which ReadFont does in one call.
_QLMPropertyStruct* AddFont(_QLMPropertiesPage* page, const char* name, const LOGFONT& font, COLORREF color,
                            PropertyChangeCallback change)
{
    _QLMPropertyStruct* row = page->AddProperty(name, "", 0, change, kFont);
    row->SetFont(font);
    row->SetFontColor(color);
    return row;
}

// The font and colour of a Font row being changed; FALSE without one.
bool ReadFont(_QLMProperties* properties, LOGFONT& font, COLORREF& color)
{
    _QLMPropertyStruct* row = Current(properties);
    if (row == nullptr)
        return false;
    // Both outputs are written only once a row is known to exist. Callers that pass settings
    // fields directly rely on this: without a row the stored font and colour stay as they were.
    font = row->GetLogFont();
    color = row->GetFontColor();
    return true;
}

// Same contract as ReadFont: on false the caller's colour is untouched. Callbacks that pass a
// settings field may ignore the result, while those that read into a local must test it, or they
// would store the local's initial 0, which is black.
bool ReadColor(_QLMProperties* properties, COLORREF& color)
{
    _QLMPropertyStruct* row = Current(properties);
    if (row == nullptr)
        return false;
    color = row->GetColor();
    return true;
}

// Gives null for a null object as well as for one that is not diagram settings, so one check in
// the caller covers both.
CDocGraphicalInfo* Settings(CObjectWithProperties* object)
{
    return dynamic_cast<CDocGraphicalInfo*>(object);
}

// Settings are stored with the diagram: a change makes it modified.
void Touch(CDocGraphicalInfo* settings)
{
    // Settings can exist without a document, since the pointer starts as null and SetDocument can
    // set it later; then there is nothing to mark.
    if (CGraficDoc* document = settings->GetDocument())
        document->SetModifiedFlag(TRUE);
}

// The common frame of the settings callbacks: cast to the settings type the row belongs to, run
// the change, mark the document modified, answer 1. An object of another type is also answered
// with 1 but nothing is changed. Touch runs whatever the functor did, so a functor that returns
// early because no row is current still leads to a modified document.
template <class Settings, class Apply>
int Change(CObjectWithProperties* object, Apply apply)
{
    auto* settings = dynamic_cast<Settings*>(object);
    if (settings == nullptr)
        return 1;
    apply(*settings);
    Touch(settings);
    return 1;
}

// ---- the first page ------------------------------------------------------------------------

// The diagram's kind code text: the frame title follows it and the file keeps it.
int OnName(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    // This callback does not go through Change because it edits the document rather than the
    // settings, and because it has outcomes in which the document must not be marked modified.
    CDocGraphicalInfo* settings = Settings(object);
    CGraficDoc* document = settings != nullptr ? settings->GetDocument() : nullptr;
    if (document == nullptr)
        return 1;
    // A null text is turned into an empty string first, so the comparisons below work on a real
    // string.
    const CString name = text != nullptr ? text : "";
    // Another kind's code would make the file read as that kind's.
    if (document->NamesAnotherKind(name))
        return 0;
    // Entering the same code again ends here, before the modified flag is set, so confirming an
    // unchanged name does not ask for a save.
    if (name == document->GetKindCode())
        return 1;
    // The code is stored before the title is refreshed, because the frame title follows the stored
    // code; the other way round the title would show the previous one.
    document->SetKindCode(name);
    document->SetModifiedFlag(TRUE);
    document->UpdateFrameTitle();
    return 1;
}

// A background colour moves no symbol, so a repaint is enough. It has to be the erasing repaint of
// RedrawView, as the other updates invalidate the view without erasing.
int OnBackground(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        ReadColor(properties, s.m_background);
        s.RedrawView();
    });
}

// Notes are laid out again instead of merely repainted, because another font changes the room
// their text takes. The font and its colour are written straight into the settings.
int OnCommentFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        ReadFont(properties, s.m_commentFont, s.m_commentTextColor);
        s.RelayoutComments();
    });
}

int OnCommentColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        ReadColor(properties, s.m_commentColor);
        s.RedrawView();
    });
}

// The number is the value of the chosen combo item, 1 for Portrait or 2 for Landscape, and fits
// the WORD it is stored in. The stored page width and height are not swapped here; GetPageWidth
// and GetPageHeight account for landscape when they are asked.
int OnOrientation(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        s.m_orientation = WORD(number);
        s.RedrawView();
    });
}

int OnPaperSize(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        s.m_paperSize = WORD(number);
        s.RedrawView();
    });
}

int OnShowTooltips(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return Change<CDocGraphicalInfo>(object, [&](CDocGraphicalInfo& s) {
        s.m_showTooltips = int(number);
        s.RedrawView();
    });
}

// ---- module diagrams -----------------------------------------------------------------------

// Sets the record's attribute, then applies it once per change code in order.
template <class Set>
int ChangeModule(CObjectWithProperties* object, std::initializer_list<int> codes, Set set)
{
    // The functor edits the diagram's own module record, and ApplyModuleSettings then copies that
    // record into the module symbols. A diagram without a record skips both steps.
    return Change<CModuleDiagGraphicalInfo>(object, [&](CModuleDiagGraphicalInfo& s) {
        CModuleGraphicalInfo* record = s.GetModuleGraphicalInfo();
        if (record == nullptr)
            return;
        set(*record);
        for (int code : codes)
        {
            // The record carries one change code at a time, so a change of two attributes takes
            // two complete passes. For codes {2, 1} the modules first receive the record marked 2,
            // then the same values marked 1. Setting both codes before a single pass would lose
            // the first.
            record->SetChangeCode(code);
            s.ApplyModuleSettings();
        }
    });
}

int OnModuleStereotypeFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // Code 2 goes out before code 1. The font and colour are read into locals because the record
    // takes them through setters, and the colour setter wants an int instead of a COLORREF.
    return ChangeModule(object, {2, 1}, [&](CModuleGraphicalInfo& r) {
        LOGFONT font{};
        COLORREF color = 0;
        if (!ReadFont(properties, font, color))
            return;
        r.SetStereotypeFont(font);
        r.SetStereotypeColor(int(color));
    });
}

int OnModuleFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // Works like the stereotype font with the codes of the module text, 13 and then 12.
    return ChangeModule(object, {13, 12}, [&](CModuleGraphicalInfo& r) {
        LOGFONT font{};
        COLORREF color = 0;
        if (!ReadFont(properties, font, color))
            return;
        r.SetTextFont(font);
        r.SetTextColor(int(color));
    });
}

// One instance is made for each module colour row, with the setter and its change code fixed at
// compile time. The Fill Color row, for example, uses SetFillColor with 11, so picking a colour
// stores it in the record, marks the record 11 and runs one pass over the modules.
template <void (CModuleGraphicalInfo::*Setter)(int), int Code>
int OnModuleColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return ChangeModule(object, {Code}, [&](CModuleGraphicalInfo& r) {
        COLORREF color = 0;
        if (ReadColor(properties, color))
            (r.*Setter)(int(color));
    });
}

// ---- class diagrams ------------------------------------------------------------------------

using ClassSettings = CClassDiagGraphicalInfo;
using ClassFontSetter = void (CClassGraphicalInfo::*)(LOGFONT);
using ClassColorSetter = void (CClassGraphicalInfo::*)(int);

int OnClassStereotypeFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // No change code: the class record passes on its last one again.
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        // The stereotype font and colour are fields of the diagram settings and not of
        // m_classInfo, which is why they are read directly into s. The update is still needed so
        // that the class boxes are laid out again.
        ReadFont(properties, s.m_stereotypeFont, s.m_stereotypeColor);
        s.ApplyClassSettings();
    });
}

// Value first, code second, update last: ApplyClassSettings copies the record as it stands at that
// moment, so a code set after it would reach the symbols only with the next change. Without a
// current row the record is neither changed nor passed on.
template <ClassColorSetter Setter, int Code>
int OnClassColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        COLORREF color = 0;
        if (!ReadColor(properties, color))
            return;
        (s.m_classInfo.*Setter)(int(color));
        s.m_classInfo.SetChangeCode(Code);
        s.ApplyClassSettings();
    });
}

// Both values are in the record before the first pass, so the two passes differ only in the change
// code. For the Class Font row these are 13 and then 12. Each pass also places the boxes again,
// updates the lines and settles the drawing, so one font change does that work twice.
template <ClassFontSetter SetFont, ClassColorSetter SetColor, int FontCode, int ColorCode>
int OnClassFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        LOGFONT font{};
        COLORREF color = 0;
        if (!ReadFont(properties, font, color))
            return;
        (s.m_classInfo.*SetFont)(font);
        (s.m_classInfo.*SetColor)(int(color));
        // The code has to be replaced between the two updates and not before them, because the
        // symbols copy the record during ApplyClassSettings.
        s.m_classInfo.SetChangeCode(FontCode);
        s.ApplyClassSettings();
        s.m_classInfo.SetChangeCode(ColorCode);
        s.ApplyClassSettings();
    });
}

using AssociationFontSetter = void (CAssociationGraphicalInfo::*)(LOGFONT);
using AssociationColorSetter = void (CAssociationGraphicalInfo::*)(int);

// The counterpart of OnClassFont for texts on association lines. It changes m_associationInfo and
// runs the association update twice, so class boxes are not placed again. The Role Font row uses
// codes 29 and then 28, the Qualifier Font row 31 and then 30.
template <AssociationFontSetter SetFont, AssociationColorSetter SetColor, int FontCode, int ColorCode>
int OnAssociationFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        LOGFONT font{};
        COLORREF color = 0;
        if (!ReadFont(properties, font, color))
            return;
        (s.m_associationInfo.*SetFont)(font);
        (s.m_associationInfo.*SetColor)(int(color));
        s.m_associationInfo.SetChangeCode(FontCode);
        s.ApplyAssociationSettings();
        s.m_associationInfo.SetChangeCode(ColorCode);
        s.ApplyAssociationSettings();
    });
}

// Which relation record a row changes and the update that copies from it.
enum class Relation
{
    Association,
    Inheritance,
    Derivation
};

// Returns a reference to the record inside the settings, not a copy, so what the caller sets is
// what ApplyRelation copies from afterwards. The default branch serves Derivation, and a new
// Relation value would land there too unless it gets its own case.
CRelationGraphicalInfo& RecordOf(ClassSettings& s, Relation relation)
{
    switch (relation)
    {
    case Relation::Association: return s.m_associationInfo;
    case Relation::Inheritance: return s.m_inheritanceInfo;
    default: return s.m_derivationInfo;
    }
}

// Must pair the values with the same records as RecordOf. If the two switches disagreed, a row
// would change one record and copy out another.
void ApplyRelation(ClassSettings& s, Relation relation)
{
    switch (relation)
    {
    case Relation::Association: s.ApplyAssociationSettings(); break;
    case Relation::Inheritance: s.ApplyInheritanceSettings(); break;
    default: s.ApplyDerivationSettings(); break;
    }
}

template <Relation Which>
int OnRelationColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        COLORREF color = 0;
        if (!ReadColor(properties, color))
            return;
        CRelationGraphicalInfo& record = RecordOf(s, Which);
        record.SetLineColor(int(color));
        // Code 21 marks a line colour change, as 20 marks a visibility change in
        // OnRelationVisibility; both are the same for the three kinds of relation.
        record.SetChangeCode(21);
        ApplyRelation(s, Which);
    });
}

template <Relation Which>
int OnRelationVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        CRelationGraphicalInfo& record = RecordOf(s, Which);
        // The number is the value of the chosen item, 0 for Hide and 1 for Show. ApplyToLines
        // later sets this flag on the line itself as well as copying the record.
        record.SetVisible(int(number));
        record.SetChangeCode(20);
        ApplyRelation(s, Which);
    });
}

// One row of a visibility group: its caption, the setter of the flag in the class record and the
// change code that goes with it.
struct Visibility
{
    // Compared with the caption of the changed row, so it must be spelled exactly as in
    // CClassDiagGraphicalInfo::FillProperties. Renaming a row in one place only would leave its
    // flag unchanged.
    const char* name;
    ClassColorSetter set;
    int code;
};

// One callback serves a group of rows: the row being changed names the flag.
int ChangeVisibility(CObjectWithProperties* object, INT_PTR number, _QLMProperties* properties,
                     const Visibility (&rows)[3])
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        // The callback is told the new number but not which row it belongs to, so the row is found
        // through the property set. The captions within a group differ, so at most one entry
        // matches. If none does, the flags and the change code stay as they are, but the class
        // update still runs.
        _QLMPropertyStruct* row = Current(properties);
        const CString name = row != nullptr ? row->GetName() : CString();
        for (const Visibility& each : rows)
            if (name == each.name)
            {
                (s.m_classInfo.*each.set)(int(number));
                s.m_classInfo.SetChangeCode(each.code);
            }
        s.ApplyClassSettings();
    });
}

int OnAttributeVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // Choosing Hide for "Protected attributes" arrives with number 0: the second entry matches,
    // SetProtectedAttributes(0) is called, the record is marked 5 and the class symbols are
    // updated once.
    static const Visibility rows[3] = {{"Public attributes", &CClassGraphicalInfo::SetPublicAttributes, 4},
                                       {"Protected attributes", &CClassGraphicalInfo::SetProtectedAttributes, 5},
                                       {"Private attributes", &CClassGraphicalInfo::SetPrivateAttributes, 6}};
    return ChangeVisibility(object, number, properties, rows);
}

int OnMethodVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // Same scheme as the attributes, with codes 7 to 9 for the method groups.
    static const Visibility rows[3] = {{"Public methods", &CClassGraphicalInfo::SetPublicMethods, 7},
                                       {"Protected methods", &CClassGraphicalInfo::SetProtectedMethods, 8},
                                       {"Private methods", &CClassGraphicalInfo::SetPrivateMethods, 9}};
    return ChangeVisibility(object, number, properties, rows);
}

int OnMethodParameters(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return Change<ClassSettings>(object, [&](ClassSettings& s) {
        s.m_classInfo.SetMethodParameters(int(number));
        s.m_classInfo.SetChangeCode(33);
        s.ApplyClassSettings();
    });
}

// ---- state diagrams ------------------------------------------------------------------------

template <LOGFONT CStateDiagGraphicalInfo::*Font, COLORREF CStateDiagGraphicalInfo::*Color, bool States>
int OnStateFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // The template arguments name the font and colour fields to change, so one body serves three
    // rows of the state page.
    return Change<CStateDiagGraphicalInfo>(object, [&](CStateDiagGraphicalInfo& s) {
        ReadFont(properties, s.*Font, s.*Color);
        // Fonts drawn in state boxes affect the box layout and therefore the lines attached to it,
        // so the states are placed again too. The transition font is used with States false and
        // only needs the lines laid out.
        if (States)
            s.ApplyStateSettings();
        else
            s.RelayoutLines();
    });
}

int OnStateColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<CStateDiagGraphicalInfo>(object, [&](CStateDiagGraphicalInfo& s) {
        ReadColor(properties, s.m_stateColor);
        s.RedrawView();
    });
}

// ---- object diagrams -----------------------------------------------------------------------

using ObjectSettings = CObjectDiagGraphicalInfo;

int OnObjectFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // An interaction diagram keeps its own object font beside the one for other object diagrams.
    // The test here must agree with the one in FillProperties, or the row would show one font and
    // change the other.
    return Change<ObjectSettings>(object, [&](ObjectSettings& s) {
        if (s.IsInteraction())
            ReadFont(properties, s.m_interactionObjectFont, s.m_interactionObjectTextColor);
        else
            ReadFont(properties, s.m_objectFont, s.m_objectTextColor);
        s.RelayoutSymbols();
    });
}

int OnObjectClassFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ObjectSettings>(object, [&](ObjectSettings& s) {
        // The page of an interaction diagram has no Class Font row, so there is no matching field
        // to write; the layout is refreshed in both cases.
        if (!s.IsInteraction())
            ReadFont(properties, s.m_classFont, s.m_classTextColor);
        s.RelayoutSymbols();
    });
}

int OnObjectColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    return Change<ObjectSettings>(object, [&](ObjectSettings& s) {
        // Both operands are fields of the same type, so the conditional yields the field itself
        // and ReadColor writes directly into the chosen one.
        ReadColor(properties, s.IsInteraction() ? s.m_interactionObjectColor : s.m_objectColor);
        s.RedrawView();
    });
}

int OnMessageFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // Message texts belong to the lines, so the nodes stay where they are and RelayoutLines is
    // enough.
    return Change<ObjectSettings>(object, [&](ObjectSettings& s) {
        if (s.IsInteraction())
            ReadFont(properties, s.m_interactionMessageFont, s.m_interactionMessageColor);
        else
            ReadFont(properties, s.m_messageFont, s.m_messageColor);
        s.RelayoutLines();
    });
}

// ---- walking the symbols -------------------------------------------------------------------

const std::vector<CObiectGrafic*>& ObjectsOf(CGraficDoc* document)
{
    // A static empty list lets the function return a reference even without a document. Loops over
    // it then simply run zero times, and callers need no null check of their own for the walk.
    static const std::vector<CObiectGrafic*> none;
    return document != nullptr ? document->GetObjectArray() : none;
}

// Places the symbol on the centre it already has. The point is not meant to move; the call is
// there to make the symbol work out its layout again with the current settings. The centre is kept
// in a local, so both coordinates come from the same reading.
void PlaceAtCentre(CObiectGrafic* object)
{
    const CPoint centre = object->GetCenter();
    object->Place(centre.x, centre.y);
}

// Every relation line, from the last to the first, laid out again.
void RelayoutEveryLine(CGraficDoc* document)
{
    // This takes a copy of the pointer list, so the reverse walk does not depend on the document's
    // own array staying unchanged while lines update their ends. The symbols themselves are not
    // copied.
    const std::vector<CObiectGrafic*> objects = ObjectsOf(document);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(*it))
            line->UpdateEnds();
}

// Brings the lines of one kind in step with a record of the settings: visibility first, then the
// attributes, then the ends. Symbols of other kinds are skipped, so the caller chooses the lines
// affected through the template argument.
template <class Line>
void ApplyToLines(CGraficDoc* document, CRelationGraphicalInfo& record)
{
    for (CObiectGrafic* object : ObjectsOf(document))
    {
        auto* line = dynamic_cast<Line*>(object);
        if (line == nullptr)
            continue;
        line->SetVisible(record.GetVisible());
        // The association record is tested first because it is also a relation record and would
        // match the second cast as well. Its full copy needs an association record on both sides;
        // with a plain source record, such a line gets the visibility and new ends but no copied
        // attributes.
        if (auto* own = dynamic_cast<CAssociationGraphicalInfo*>(line->GetGraphicalInfo()))
        {
            if (auto* source = dynamic_cast<CAssociationGraphicalInfo*>(&record))
                own->CopyFrom(source);
        }
        else if (auto* relation = dynamic_cast<CRelationGraphicalInfo*>(line->GetGraphicalInfo()))
            relation->CopyFrom(&record);
        line->UpdateEnds();
    }
}

} // namespace

// ---- the first page and the updates of every kind --------------------------------------------

_QLMPropertiesPage* CDocGraphicalInfo::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
    CGraficDoc* document = GetDocument();
    // The Name row shows the document's kind code, the text that OnName changes, and stays empty
    // for settings without a document.
    page->AddProperty("Name", document != nullptr ? document->GetKindCode().GetString() : "", 0, OnName);
    AddColor(page, "Background", m_background, OnBackground);
    AddFont(page, "Comment Font", m_commentFont, m_commentTextColor, OnCommentFont);
    AddColor(page, "Comment Color", m_commentColor, OnCommentColor);
    // The item values are the numbers kept in m_orientation and handed back to OnOrientation, so
    // they must not be renumbered: they are stored as they are and match the Windows orientation
    // codes.
    _QLMPropertyStruct* orientation = page->AddProperty("Orientation", "", m_orientation, OnOrientation, kCombo);
    orientation->AddComboItem("Portrait", 1);
    orientation->AddComboItem("Landscape", 2);
    // The item values are the Windows paper codes kept in m_paperSize. The member's initial 10
    // therefore shows as A4 Small.
    _QLMPropertyStruct* paper = page->AddProperty("Paper size", "", m_paperSize, OnPaperSize, kCombo);
    paper->AddComboItem("A4", 9);
    paper->AddComboItem("A4 Small", 10);
    paper->AddComboItem("B5", 13);
    _QLMPropertyStruct* tooltips = page->AddProperty("Show tooltips", "", m_showTooltips, OnShowTooltips, kCombo);
    tooltips->AddComboItem("Yes", 1);
    tooltips->AddComboItem("No", 0);
    return page;
}

void CDocGraphicalInfo::RedrawView()
{
    // TRUE asks for the background to be erased, without which a new background colour would not
    // fill the free area of the view.
    if (m_document != nullptr)
        m_document->InvalidateFirstView(TRUE);
}

void CDocGraphicalInfo::RelayoutComments()
{
    for (CObiectGrafic* object : ObjectsOf(m_document))
        if (dynamic_cast<CComentariu*>(object) != nullptr)
            PlaceAtCentre(object);
    if (m_document != nullptr)
        m_document->InvalidateFirstView(FALSE);
}

void CDocGraphicalInfo::RelayoutSymbols()
{
    // The nodes come before the lines, because the ends of a line are worked out from the symbols
    // it joins. Updating the lines first would leave them fitted to the old boxes.
    for (CObiectGrafic* object : ObjectsOf(m_document))
        if (dynamic_cast<CNod*>(object) != nullptr)
            PlaceAtCentre(object);
    RelayoutEveryLine(m_document);
    if (m_document != nullptr)
        m_document->InvalidateFirstView(FALSE);
}

void CDocGraphicalInfo::RelayoutLines()
{
    // No node has changed when this runs, so the order of the lines follows the document's list
    // and nothing else is placed.
    for (CObiectGrafic* object : ObjectsOf(m_document))
        if (auto* line = dynamic_cast<CRelatieGrafica*>(object))
            line->UpdateEnds();
    if (m_document != nullptr)
        m_document->InvalidateFirstView(FALSE);
}

// ---- module diagrams -----------------------------------------------------------------------

_QLMPropertiesPage* CModuleDiagGraphicalInfo::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* first = CDocGraphicalInfo::FillProperties(properties);
    CModuleGraphicalInfo* record = GetModuleGraphicalInfo();
    // Without a module record there are no values to show, so the window gets just the general
    // page and no empty module page is added.
    if (record == nullptr)
        return first;
    _QLMPropertiesPage* page = properties->AddPage("Module diagram");
    // One scratch buffer serves both font getters. Each result is used for its own row before the
    // next getter is handed the same buffer, so the pointers must not be kept for later.
    LOGFONT font{};
    AddFont(page, "Stereotype Font", *record->GetStereotypeFont(&font), COLORREF(record->GetStereotypeColor()),
            OnModuleStereotypeFont);
    AddFont(page, "Module Font", *record->GetTextFont(&font), COLORREF(record->GetTextColor()), OnModuleFont);
    // Getter and setter have to name the same attribute: the getter fills the row when the page
    // opens, and the setter bound into the callback stores the new choice.
    AddColor(page, "Fill Color", COLORREF(record->GetFillColor()),
             OnModuleColor<&CModuleGraphicalInfo::SetFillColor, 11>);
    AddColor(page, "Border Color", COLORREF(record->GetBorderColor()),
             OnModuleColor<&CModuleGraphicalInfo::SetBorderColor, 10>);
    AddColor(page, "Use Color", COLORREF(record->GetUseColor()), OnModuleColor<&CModuleGraphicalInfo::SetUseColor, 3>);
    return page;
}

void CModuleDiagGraphicalInfo::ApplyModuleSettings()
{
    CGraficDoc* document = GetDocument();
    CModuleGraphicalInfo* record = GetModuleGraphicalInfo();
    for (CObiectGrafic* object : ObjectsOf(document))
        if (auto* module = dynamic_cast<COMTModule*>(object))
        {
            PlaceAtCentre(module);
            // The record is optional here as well; without one the modules and lines are still
            // laid out again, but keep their own attributes.
            if (record != nullptr)
                module->GetModuleInfo()->CopyFrom(record);
        }
    RelayoutEveryLine(document);
    if (document != nullptr)
        document->InvalidateFirstView(FALSE);
}

// ---- class diagrams ------------------------------------------------------------------------

_QLMPropertiesPage* CClassDiagGraphicalInfo::FillProperties(_QLMProperties* properties)
{
    // The general page is added for its effect on the property set. Its return value is not
    // needed, because this function returns its own last page.
    CDocGraphicalInfo::FillProperties(properties);
    _QLMPropertiesPage* page = properties->AddPage("Class diagram");
    CClassGraphicalInfo& c = m_classInfo;
    LOGFONT font{};
    AddFont(page, "Stereotype Font", m_stereotypeFont, m_stereotypeColor, OnClassStereotypeFont);
    AddBlank(page);
    AddColor(page, "Class Border Color", COLORREF(c.GetBorderColor()),
             OnClassColor<&CClassGraphicalInfo::SetBorderColor, 10>);
    AddColor(page, "Class Fill Color", COLORREF(c.GetFillColor()), OnClassColor<&CClassGraphicalInfo::SetFillColor, 11>);
    AddBlank(page);
    // The last two template arguments are the font code and the colour code, in the order in which
    // OnClassFont sends them.
    AddFont(page, "Class Font", *c.GetTextFont(&font), COLORREF(c.GetTextColor()),
            OnClassFont<&CClassGraphicalInfo::SetTextFont, &CClassGraphicalInfo::SetTextColor, 13, 12>);
    AddFont(page, "Templ. Argument Font", *c.GetFormalParametersFont(&font), COLORREF(c.GetFormalParametersColor()),
            OnClassFont<&CClassGraphicalInfo::SetFormalParametersFont, &CClassGraphicalInfo::SetFormalParametersColor,
                        15, 14>);
    AddFont(page, "Attribute Font", *c.GetAttributesFont(&font), COLORREF(c.GetAttributesColor()),
            OnClassFont<&CClassGraphicalInfo::SetAttributesFont, &CClassGraphicalInfo::SetAttributesColor, 17, 16>);
    AddFont(page, "Method Font", *c.GetMethodsFont(&font), COLORREF(c.GetMethodsColor()),
            OnClassFont<&CClassGraphicalInfo::SetMethodsFont, &CClassGraphicalInfo::SetMethodsColor, 19, 18>);
    AddBlank(page);
    CAssociationGraphicalInfo& a = m_associationInfo;
    // The caption says role, but the row reads and writes the multiplicity font and colour of the
    // association record.
    AddFont(page, "Role Font", *a.GetMultiplicityFont(&font), COLORREF(a.GetMultiplicityColor()),
            OnAssociationFont<&CAssociationGraphicalInfo::SetMultiplicityFont,
                              &CAssociationGraphicalInfo::SetMultiplicityColor, 29, 28>);
    AddFont(page, "Qualifier Font", *a.GetQualifierFont(&font), COLORREF(a.GetQualifierColor()),
            OnAssociationFont<&CAssociationGraphicalInfo::SetQualifierFont,
                              &CAssociationGraphicalInfo::SetQualifierColor, 31, 30>);
    AddBlank(page);
    AddColor(page, "Association Color", COLORREF(a.GetLineColor()), OnRelationColor<Relation::Association>);
    AddColor(page, "Inheritance Color", COLORREF(m_inheritanceInfo.GetLineColor()),
             OnRelationColor<Relation::Inheritance>);
    AddColor(page, "Derivation Color", COLORREF(m_derivationInfo.GetLineColor()),
             OnRelationColor<Relation::Derivation>);

    _QLMPropertiesPage* shown = properties->AddPage("Visibility settings");
    // This row is kept in a variable because its Hide and Show items serve as the common list of
    // the rows added through shared below. It has to exist and be filled before they refer to it.
    _QLMPropertyStruct* first =
        shown->AddProperty("Public attributes", "", c.GetPublicAttributes(), OnAttributeVisibility, kCombo);
    first->AddComboItem("Hide", 0);
    first->AddComboItem("Show", 1);
    auto shared = [&](const char* name, int value, PropertyChangeCallback change) {
        shown->AddProperty(name, "", value, change, kCombo)->ShareChoices(first);
    };
    // The relation rows get a list of their own with the same two values, so they do not depend on
    // the first row.
    auto own = [&](const char* name, int value, PropertyChangeCallback change) {
        _QLMPropertyStruct* row = shown->AddProperty(name, "", value, change, kCombo);
        row->AddComboItem("Hide", 0);
        row->AddComboItem("Show", 1);
    };
    // The captions of the attribute and method rows double as lookup keys in ChangeVisibility and
    // must match its tables letter for letter.
    shared("Protected attributes", c.GetProtectedAttributes(), OnAttributeVisibility);
    shared("Private attributes", c.GetPrivateAttributes(), OnAttributeVisibility);
    AddBlank(shown);
    shared("Public methods", c.GetPublicMethods(), OnMethodVisibility);
    shared("Protected methods", c.GetProtectedMethods(), OnMethodVisibility);
    shared("Private methods", c.GetPrivateMethods(), OnMethodVisibility);
    AddBlank(shown);
    // Shares the choices but not the callback of the method rows: it has its own setter and change
    // code 33, so no lookup by caption is needed.
    shared("Method parameters", c.GetMethodParameters(), OnMethodParameters);
    own("Inheritance Visibility", m_inheritanceInfo.GetVisible(), OnRelationVisibility<Relation::Inheritance>);
    own("Association Visibility", a.GetVisible(), OnRelationVisibility<Relation::Association>);
    own("Derivation Visibility", m_derivationInfo.GetVisible(), OnRelationVisibility<Relation::Derivation>);
    return shown;
}

void CClassDiagGraphicalInfo::ApplyClassSettings()
{
    CGraficDoc* document = GetDocument();
    for (CObiectGrafic* object : ObjectsOf(document))
        if (auto* instantiated = dynamic_cast<COMTInstantiatedClass*>(object))
        {
            // The record is copied before the box is placed, so the new layout already uses the
            // new fonts and the new choice of visible members. In the opposite order the box would
            // keep the size of the old settings until the next update.
            instantiated->GetClassInfo()->CopyFrom(&m_classInfo);
            PlaceAtCentre(instantiated);
        }
    for (CObiectGrafic* object : ObjectsOf(document))
        if (auto* symbol = dynamic_cast<COMTClass*>(object))
        {
            symbol->GetClassInfo()->CopyFrom(&m_classInfo);
            PlaceAtCentre(symbol);
        }
    // Lines follow after both passes over the boxes, when the class symbols have their new
    // extents.
    RelayoutEveryLine(document);
    // A box that grew pushes those it now covers aside and the drawing
    // stays on the sheet.
    if (document != nullptr)
        document->SettlePlacement();
    if (document != nullptr)
        document->InvalidateFirstView(FALSE);
}

void CClassDiagGraphicalInfo::ApplyAssociationSettings()
{
    // Restricts the copy to association lines. The source is an association record, so lines
    // holding such a record receive the multiplicity and qualifier attributes along with the
    // colour.
    ApplyToLines<COMTAssociation>(GetDocument(), m_associationInfo);
    if (GetDocument() != nullptr)
        GetDocument()->InvalidateFirstView(FALSE);
}

void CClassDiagGraphicalInfo::ApplyInheritanceSettings()
{
    ApplyToLines<COMTGeneralization>(GetDocument(), m_inheritanceInfo);
    if (GetDocument() != nullptr)
        GetDocument()->InvalidateFirstView(FALSE);
}

void CClassDiagGraphicalInfo::ApplyDerivationSettings()
{
    ApplyToLines<COMTDerivation>(GetDocument(), m_derivationInfo);
    if (GetDocument() != nullptr)
        GetDocument()->InvalidateFirstView(FALSE);
}

// ---- state diagrams ------------------------------------------------------------------------

_QLMPropertiesPage* CStateDiagGraphicalInfo::FillProperties(_QLMProperties* properties)
{
    CDocGraphicalInfo::FillProperties(properties);
    _QLMPropertiesPage* page = properties->AddPage("State diagram");
    using S = CStateDiagGraphicalInfo;
    // The same two fields are named twice, once as the values shown and once as template arguments
    // for writing them back. The final true makes a change place the states again.
    AddFont(page, "State Font", m_stateFont, m_stateTextColor, OnStateFont<&S::m_stateFont, &S::m_stateTextColor, true>);
    AddColor(page, "State Color", m_stateColor, OnStateColor);
    // The final false limits the update to the lines, since this font is not used for laying out
    // the state boxes.
    AddFont(page, "Transition Font", m_transitionFont, m_transitionColor,
            OnStateFont<&S::m_transitionFont, &S::m_transitionColor, false>);
    AddFont(page, "State Info Font", m_stateInfoFont, m_stateInfoColor,
            OnStateFont<&S::m_stateInfoFont, &S::m_stateInfoColor, true>);
    return page;
}

void CStateDiagGraphicalInfo::ApplyStateSettings()
{
    CGraficDoc* document = GetDocument();
    // Only the states are placed, but after that the relation lines are updated whatever they
    // join, because a state box may have taken another size.
    for (CObiectGrafic* object : ObjectsOf(document))
        if (dynamic_cast<COMTState*>(object) != nullptr)
            PlaceAtCentre(object);
    RelayoutEveryLine(document);
    if (document != nullptr)
        document->InvalidateFirstView(FALSE);
}

// ---- object diagrams -----------------------------------------------------------------------

BOOL CObjectDiagGraphicalInfo::IsInteraction() const
{
    // GetDocument returns the general document type, so the cast is needed to ask for the
    // interaction flag. Without a document, or with one of another kind, the answer is FALSE and
    // the plain object settings are used.
    auto* document = dynamic_cast<CObjectDiagDoc*>(GetDocument());
    return document != nullptr && document->IsInteraction();
}

_QLMPropertiesPage* CObjectDiagGraphicalInfo::FillProperties(_QLMProperties* properties)
{
    CDocGraphicalInfo::FillProperties(properties);
    _QLMPropertiesPage* page = properties->AddPage("Object diagram");
    // The two variants show different fields through the same callbacks, which ask IsInteraction
    // again when a value changes. An interaction diagram gets three rows and returns here; the
    // plain object page has a Class Font row in addition.
    if (IsInteraction())
    {
        AddFont(page, "Object Font", m_interactionObjectFont, m_interactionObjectTextColor, OnObjectFont);
        AddColor(page, "Object Color", m_interactionObjectColor, OnObjectColor);
        AddFont(page, "Message Font", m_interactionMessageFont, m_interactionMessageColor, OnMessageFont);
        return page;
    }
    AddFont(page, "Object Font", m_objectFont, m_objectTextColor, OnObjectFont);
    AddFont(page, "Class Font", m_classFont, m_classTextColor, OnObjectClassFont);
    AddColor(page, "Object Color", m_objectColor, OnObjectColor);
    AddFont(page, "Message Font", m_messageFont, m_messageColor, OnMessageFont);
    return page;
}
