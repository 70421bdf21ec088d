#pragma once
// Draws a use of a sibling interface module (the supplier) by a module (the
// client), counting one reference of the client to the supplier. A use that
// is already there makes a command that does nothing and succeeds. Refused
// for an implementation supplier and for modules of different owners; the
// refusal also shows its text in a message box when it is run. With add
// shape, a use line joins the client and supplier module symbols.

#include "quilma/commands/CmdNew.h"

#include <functional>

class CObiectGrafic;
class CRelatieGraficaCompusa;
class QLMModule;

class CmdNewUseRelation : public CmdNew
{
public:
    // With add shape the modules are those of the symbols.
    CmdNewUseRelation(IGraficDoc* document, CObiectGrafic* clientSymbol, CObiectGrafic* supplierSymbol,
                      QLMModule* client, QLMModule* supplier, int addShape);
    // Frees the route it keeps.
    ~CmdNewUseRelation() override;
    // How the diagram lays out the new line's route once the line is in it
    // (the module diagram keeps it apart from the others): part of this
    // step, so undo takes it with the line and redo puts it back.
    using Layout = std::function<void(CRelatieGraficaCompusa& line)>;
    void SetLayout(Layout layout) { m_layout = std::move(layout); }
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add use relation"; }

    int IsAlreadyPresent() const { return m_alreadyPresent; }
    CObiectGrafic* GetClientSymbol() const { return m_clientSymbol; }
    CObiectGrafic* GetSupplierSymbol() const { return m_supplierSymbol; }

private:
    void RedrawViews();

    int m_alreadyPresent = 0;
    CObiectGrafic* m_supplierSymbol = nullptr;
    CObiectGrafic* m_clientSymbol = nullptr;
    QLMModule* m_supplier = nullptr;
    QLMModule* m_client = nullptr;
    Layout m_layout;
    // The route the layout gave, put back by a redo.
    CRelatieGraficaCompusa* m_route = nullptr;
};
