/*
 * Fills the "View settings" page for a diagram symbol and carries edits of its rows back to that
 * symbol. The fill function at the end picks the page by the symbol's class, puts the values of
 * its graphical record into rows and gives the editable ones a callback. A callback holds no
 * symbol pointer: it finds the symbol again from the shown object, writes the record and asks the
 * application to update the entity's documents. Some rows share a callback and are told apart by
 * their displayed name, so those texts must agree between the fill functions and the callbacks.
 */
#include "quilma/graphics/SymbolViewSettings.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/QLMProperties.h"

namespace
{

constexpr int kCombo = PropertyEditorKind::ComboBox;
constexpr int kColor = PropertyEditorKind::ColorComboBox;
constexpr int kFont = PropertyEditorKind::Font;

// Null when there is no kernel interface or it has no application, so callers test the result
// before using it.
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

QLMKERNELID IdOf(CObjectWithProperties* object)
{
    // A null object and one that is not a project entity both give id 0.
    auto* entity = dynamic_cast<QLMProjectEntity*>(object);
    return entity != nullptr ? entity->GetId() : 0;
}

// The symbol drawing the shown entity, found again; it must be of the kind
// the page was made for.
template <class Symbol>
Symbol* SymbolOf(CObjectWithProperties* object)
{
    IKernelApplication* application = Application();
    CObiectGrafic* found = application != nullptr ? application->FindSymbol(IdOf(object)) : nullptr;
    auto* symbol = dynamic_cast<Symbol*>(found);
    // A missing symbol and one of the wrong class both end up null here. The callers still test
    // for null after the assertion and then leave everything unchanged.
    ASSERT(symbol != nullptr);
    return symbol;
}

void Done(CObjectWithProperties* object)
{
    // Runs after the record has been written, so that the documents are updated with the new
    // values.
    if (IKernelApplication* application = Application())
        application->UpdateEntityDocuments(IdOf(object));
}

_QLMPropertyStruct* Current(_QLMProperties* properties)
{
    // The callbacks that need to know which row was edited, or its colour or font, get it from
    // here; null without properties or a current row.
    return properties != nullptr ? properties->GetCurrentProperty() : nullptr;
}

CString CurrentName(_QLMProperties* properties)
{
    // Without a current row the name is empty and matches none of the names the callbacks compare,
    // so no setter is called.
    _QLMPropertyStruct* row = Current(properties);
    return row != nullptr ? row->GetName() : CString();
}

void AddBlank(_QLMPropertiesPage* page)
{
    // A grayed row without name or callback, used as a gap between groups of rows.
    page->AddProperty("", "", 0, nullptr, PropertyEditorKind::Edit, PropertyState::Grayed);
}

void AddColor(_QLMPropertiesPage* page, const char* name, int color, PropertyChangeCallback change)
{
    // The records keep colours as int while the rows take COLORREF; the callbacks cast back the
    // other way.
    page->AddProperty(name, "", 0, change, kColor)->SetColor(COLORREF(color));
}

void AddFont(_QLMPropertiesPage* page, const char* name, const LOGFONT& font, int color, PropertyChangeCallback change)
{
    // One row carries both the font and its colour, which is why the font callbacks write two
    // settings.
    _QLMPropertyStruct* row = page->AddProperty(name, "", 0, change, kFont);
    row->SetFont(font);
    row->SetFontColor(COLORREF(color));
}

// Returns the row so that later rows on the same page can share its two choices through AddShared.
// The values 0 and 1 are also what the record stores.
_QLMPropertyStruct* AddHideShow(_QLMPropertiesPage* page, const char* name, int value, PropertyChangeCallback change)
{
    _QLMPropertyStruct* row = page->AddProperty(name, "", value, change, kCombo);
    row->AddComboItem("Hide", 0);
    row->AddComboItem("Show", 1);
    return row;
}

void AddShared(_QLMPropertiesPage* page, const _QLMPropertyStruct* first, const char* name, int value,
               PropertyChangeCallback change)
{
    // The row passed as first must already have its choices, so a page creates its Hide/Show row
    // before calling this.
    page->AddProperty(name, "", value, change, kCombo)->ShareChoices(first);
}

// ---- class symbols -------------------------------------------------------------------------

template <class Write>
int ChangeClass(CObjectWithProperties* object, Write write)
{
    // The common path of the class callbacks: find the symbol, let write change its record, refit
    // the box, make room if it grew, then update the documents. It returns 1 on every path, also
    // when no symbol was found.
    COMTClass* symbol = SymbolOf<COMTClass>(object);
    if (symbol == nullptr)
        return 1;
    // The old box has to be taken before the write and the refit. Both boxes are normalised
    // because the test below compares edge by edge.
    CRect before = symbol->GetRect();
    before.NormalizeRect();
    write(*symbol->GetClassInfo());
    // The refit comes after the write because shown or hidden rows and new fonts can change the
    // size the contents need.
    symbol->FitToContents();
    // Grown about its centre, the box may now cover or crowd the boxes
    // above, below or beside it, or stand off the sheet; a box that only
    // changed colour or shrank leaves its neighbours be.
    CRect after = symbol->GetRect();
    after.NormalizeRect();
    // One edge further out is enough, even if another moved in. A box from 100 to 200 wide that
    // becomes 90 to 210 has grown; one that becomes 110 to 190 has not, unless its top or bottom
    // moved outward.
    const bool grew = after.left < before.left || after.right > before.right || after.top < before.top ||
                      after.bottom > before.bottom;
    // A symbol without a document skips this step but is still updated below.
    if (IGraficDoc* document = symbol->GetDocument(); document != nullptr && grew)
        document->MakeRoomFor(symbol);
    Done(object);
    return 1;
}

int OnClassAttributes(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // Serves three rows. Choosing Hide on "Private attributes" arrives as number 0 with that row
    // current, so SetPrivateAttributes(0) is called and the box is then refitted.
    const CString name = CurrentName(properties);
    return ChangeClass(object, [&](CClassGraphicalInfo& g) {
        if (name == "Public attributes")
            g.SetPublicAttributes(int(number));
        else if (name == "Protected attributes")
            g.SetProtectedAttributes(int(number));
        else if (name == "Private attributes")
            g.SetPrivateAttributes(int(number));
    });
}

int OnClassMethods(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // Works like OnClassAttributes, for the three method rows. A renamed row in FillClass must be
    // renamed here too, or its edits no longer reach the record.
    const CString name = CurrentName(properties);
    return ChangeClass(object, [&](CClassGraphicalInfo& g) {
        if (name == "Public methods")
            g.SetPublicMethods(int(number));
        else if (name == "Protected methods")
            g.SetProtectedMethods(int(number));
        else if (name == "Private methods")
            g.SetPrivateMethods(int(number));
    });
}

int OnClassParameters(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    // Only one row uses this callback, so it needs no name to choose the setter.
    return ChangeClass(object, [&](CClassGraphicalInfo& g) { g.SetMethodParameters(int(number)); });
}

// The setter is a template argument because the callback signature has no place for extra data;
// each colour row thus gets a plain function of its own.
template <void (CClassGraphicalInfo::*Set)(int)>
int OnClassColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // The new colour is read from the row itself; the number argument is not used.
    _QLMPropertyStruct* row = Current(properties);
    return ChangeClass(object, [&](CClassGraphicalInfo& g) {
        if (row != nullptr)
            (g.*Set)(int(row->GetColor()));
    });
}

// Takes a pair of setters so that a font and its colour are written together, before the single
// refit in ChangeClass.
template <void (CClassGraphicalInfo::*SetFont)(LOGFONT), void (CClassGraphicalInfo::*SetColor)(int)>
int OnClassFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    _QLMPropertyStruct* row = Current(properties);
    return ChangeClass(object, [&](CClassGraphicalInfo& g) {
        if (row == nullptr)
            return;
        (g.*SetFont)(row->GetLogFont());
        (g.*SetColor)(int(row->GetFontColor()));
    });
}

_QLMPropertiesPage* FillClass(COMTClass* symbol, _QLMProperties* properties)
{
    CClassGraphicalInfo& g = *symbol->GetClassInfo();
    _QLMPropertiesPage* page = properties->AddPage("View settings");
    // This row is created first because the other Hide/Show rows on the page, down to "Method
    // parameters", borrow its choices.
    _QLMPropertyStruct* first = AddHideShow(page, "Public attributes", g.GetPublicAttributes(), OnClassAttributes);
    AddShared(page, first, "Protected attributes", g.GetProtectedAttributes(), OnClassAttributes);
    AddShared(page, first, "Private attributes", g.GetPrivateAttributes(), OnClassAttributes);
    AddBlank(page);
    AddShared(page, first, "Public methods", g.GetPublicMethods(), OnClassMethods);
    AddShared(page, first, "Protected methods", g.GetProtectedMethods(), OnClassMethods);
    AddShared(page, first, "Private methods", g.GetPrivateMethods(), OnClassMethods);
    AddBlank(page);
    AddColor(page, "Fill Color", g.GetFillColor(), OnClassColor<&CClassGraphicalInfo::SetFillColor>);
    AddColor(page, "Border Color", g.GetBorderColor(), OnClassColor<&CClassGraphicalInfo::SetBorderColor>);
    // One buffer serves the four font getters in turn; each font is read through the pointer the
    // getter returns, within its own AddFont call.
    LOGFONT font{};
    AddFont(page, "Text Font", *g.GetTextFont(&font), g.GetTextColor(),
            OnClassFont<&CClassGraphicalInfo::SetTextFont, &CClassGraphicalInfo::SetTextColor>);
    AddFont(page, "Attributes Font", *g.GetAttributesFont(&font), g.GetAttributesColor(),
            OnClassFont<&CClassGraphicalInfo::SetAttributesFont, &CClassGraphicalInfo::SetAttributesColor>);
    AddFont(page, "Methods Font", *g.GetMethodsFont(&font), g.GetMethodsColor(),
            OnClassFont<&CClassGraphicalInfo::SetMethodsFont, &CClassGraphicalInfo::SetMethodsColor>);
    AddFont(page, "Template Formals Font", *g.GetFormalParametersFont(&font), g.GetFormalParametersColor(),
            OnClassFont<&CClassGraphicalInfo::SetFormalParametersFont,
                        &CClassGraphicalInfo::SetFormalParametersColor>);
    AddShared(page, first, "Method parameters", g.GetMethodParameters(), OnClassParameters);
    return page;
}

// ---- module symbols ------------------------------------------------------------------------

template <class Write>
int ChangeModule(CObjectWithProperties* object, Write write)
{
    // Unlike ChangeClass, this neither refits the box nor makes room around it, so a module keeps
    // its size here even when its font changes.
    COMTModule* symbol = SymbolOf<COMTModule>(object);
    if (symbol == nullptr)
        return 1;
    write(*symbol->GetModuleInfo());
    Done(object);
    return 1;
}

// The same scheme as OnClassColor, with one instance for the fill colour and one for the border.
template <void (CModuleGraphicalInfo::*Set)(int)>
int OnModuleColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    _QLMPropertyStruct* row = Current(properties);
    return ChangeModule(object, [&](CModuleGraphicalInfo& g) {
        if (row != nullptr)
            (g.*Set)(int(row->GetColor()));
    });
}

int OnModuleFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    _QLMPropertyStruct* row = Current(properties);
    return ChangeModule(object, [&](CModuleGraphicalInfo& g) {
        // Without a current row the record stays as it is, though ChangeModule still updates the
        // documents.
        if (row == nullptr)
            return;
        g.SetTextFont(row->GetLogFont());
        g.SetTextColor(int(row->GetFontColor()));
    });
}

_QLMPropertiesPage* FillModule(COMTModule* symbol, _QLMProperties* properties)
{
    CModuleGraphicalInfo& g = *symbol->GetModuleInfo();
    _QLMPropertiesPage* page = properties->AddPage("View settings");
    AddColor(page, "Fill Color", g.GetFillColor(), OnModuleColor<&CModuleGraphicalInfo::SetFillColor>);
    AddColor(page, "Border Color", g.GetBorderColor(), OnModuleColor<&CModuleGraphicalInfo::SetBorderColor>);
    LOGFONT font{};
    // A module has a single font row, so its callback names the setters directly and is no
    // template.
    AddFont(page, "Text font", *g.GetTextFont(&font), g.GetTextColor(), OnModuleFont);
    return page;
}

// ---- association and polyline relation lines -----------------------------------------------

CAssociationGraphicalInfo* AssociationInfo(CObiectGrafic* symbol)
{
    // Gives null for a missing symbol, a missing record and a record of another kind alike, so one
    // test by the caller covers all three.
    return symbol != nullptr ? dynamic_cast<CAssociationGraphicalInfo*>(symbol->GetGraphicalInfo()) : nullptr;
}

CRelationGraphicalInfo* RelationInfo(CObiectGrafic* symbol)
{
    return symbol != nullptr ? dynamic_cast<CRelationGraphicalInfo*>(symbol->GetGraphicalInfo()) : nullptr;
}

// Line is named by the caller, while Info and Write are deduced from the arguments. The info
// function decides which kind of record the edit needs.
template <class Line, class Info, class Write>
int ChangeLine(CObjectWithProperties* object, Info* (*infoOf)(CObiectGrafic*), Write write)
{
    Line* symbol = SymbolOf<Line>(object);
    // A symbol that was not found passes through infoOf as null, so the test below also guards the
    // use of symbol.
    Info* info = infoOf(symbol);
    if (info == nullptr)
        return 1;
    write(*symbol, *info);
    Done(object);
    return 1;
}

int OnAssociationVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    return ChangeLine<COMTAssociation>(object, AssociationInfo,
                                       [&](COMTAssociation& line, CAssociationGraphicalInfo& g) {
                                           g.SetVisible(int(number));
                                           // Visibility is kept in the record and on the line, and
                                           // both must change together. The line takes the value
                                           // read back from the record, not the raw number.
                                           line.SetVisible(g.GetVisible());
                                       });
}

int OnAssociationRole(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // The two role rows share this callback; only the record is written, and the line object
    // itself is not touched.
    const CString name = CurrentName(properties);
    return ChangeLine<COMTAssociation>(object, AssociationInfo, [&](COMTAssociation&, CAssociationGraphicalInfo& g) {
        if (name == "Server role")
            g.SetServerRole(int(number));
        else if (name == "Client role")
            g.SetClientRole(int(number));
    });
}

int OnAssociationColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    // The row is fetched before the lambda runs; the lambda captures by reference, which works
    // because ChangeLine calls it before returning.
    _QLMPropertyStruct* row = Current(properties);
    return ChangeLine<COMTAssociation>(object, AssociationInfo, [&](COMTAssociation&, CAssociationGraphicalInfo& g) {
        if (row != nullptr)
            g.SetLineColor(int(row->GetColor()));
    });
}

template <void (CAssociationGraphicalInfo::*SetFont)(LOGFONT), void (CAssociationGraphicalInfo::*SetColor)(int)>
int OnAssociationFont(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    _QLMPropertyStruct* row = Current(properties);
    return ChangeLine<COMTAssociation>(object, AssociationInfo, [&](COMTAssociation&, CAssociationGraphicalInfo& g) {
        if (row == nullptr)
            return;
        (g.*SetFont)(row->GetLogFont());
        (g.*SetColor)(int(row->GetFontColor()));
    });
}

// Takes the record rather than the line, because the caller has already checked that the
// association has one of the right kind.
_QLMPropertiesPage* FillAssociation(CAssociationGraphicalInfo& g, _QLMProperties* properties)
{
    _QLMPropertiesPage* page = properties->AddPage("View settings");
    _QLMPropertyStruct* first = AddHideShow(page, "Visibility", g.GetVisible(), OnAssociationVisibility);
    AddShared(page, first, "Server role", g.GetServerRole(), OnAssociationRole);
    AddShared(page, first, "Client role", g.GetClientRole(), OnAssociationRole);
    AddBlank(page);
    AddColor(page, "Color", g.GetLineColor(), OnAssociationColor);
    LOGFONT font{};
    // The row shown as "Role Font" reads and writes the multiplicity font and colour.
    AddFont(page, "Role Font", *g.GetMultiplicityFont(&font), g.GetMultiplicityColor(),
            OnAssociationFont<&CAssociationGraphicalInfo::SetMultiplicityFont,
                              &CAssociationGraphicalInfo::SetMultiplicityColor>);
    AddFont(page, "Qualifier Font", *g.GetQualifierFont(&font), g.GetQualifierColor(),
            OnAssociationFont<&CAssociationGraphicalInfo::SetQualifierFont,
                              &CAssociationGraphicalInfo::SetQualifierColor>);
    return page;
}

int OnRelationVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    // Follows OnAssociationVisibility, but for polyline relations and their own kind of record;
    // record and line are again set together.
    return ChangeLine<CRelatieGraficaCompusa>(object, RelationInfo,
                                              [&](CRelatieGraficaCompusa& line, CRelationGraphicalInfo& g) {
                                                  g.SetVisible(int(number));
                                                  line.SetVisible(g.GetVisible());
                                              });
}

int OnRelationColor(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties* properties)
{
    _QLMPropertyStruct* row = Current(properties);
    return ChangeLine<CRelatieGraficaCompusa>(object, RelationInfo,
                                              [&](CRelatieGraficaCompusa&, CRelationGraphicalInfo& g) {
                                                  if (row != nullptr)
                                                      g.SetLineColor(int(row->GetColor()));
                                              });
}

_QLMPropertiesPage* FillRelation(CRelationGraphicalInfo& g, _QLMProperties* properties)
{
    _QLMPropertiesPage* page = properties->AddPage("View settings");
    // The returned row is dropped, since no other row on this page shares its choices.
    AddHideShow(page, "Visibility", g.GetVisible(), OnRelationVisibility);
    AddColor(page, "Color", g.GetLineColor(), OnRelationColor);
    return page;
}

} // namespace

_QLMPropertiesPage* FillSymbolViewSettings(QLMKERNELID entity, _QLMProperties* properties)
{
    IKernelApplication* application = Application();
    // Null properties are treated like an unknown entity, so the fill functions can add their page
    // without a check.
    CObiectGrafic* symbol = application != nullptr && properties != nullptr ? application->FindSymbol(entity) : nullptr;
    if (symbol == nullptr)
        return nullptr;
    if (auto* cls = dynamic_cast<COMTClass*>(symbol))
        return FillClass(cls, properties);
    if (auto* module = dynamic_cast<COMTModule*>(symbol))
        return FillModule(module, properties);
    // Associations are tested before polyline relations in general, so they get the page with
    // roles and qualifier whatever their base class.
    if (auto* association = dynamic_cast<COMTAssociation*>(symbol))
    {
        CAssociationGraphicalInfo* g = AssociationInfo(association);
        // A line whose record is missing or of another kind gets no page, and none is added to the
        // properties.
        return g != nullptr ? FillAssociation(*g, properties) : nullptr;
    }
    if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(symbol))
    {
        CRelationGraphicalInfo* g = RelationInfo(line);
        return g != nullptr ? FillRelation(*g, properties) : nullptr;
    }
    // Symbols of other classes have no view settings, and the caller gets null as for an entity
    // without a symbol.
    return nullptr;
}
