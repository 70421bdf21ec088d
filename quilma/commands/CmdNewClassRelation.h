#pragma once
// What the inheritance and association creations share: the two class
// symbols and entities (with add shape the entities are the symbols'), the
// module use between the classes' modules counted on each Execute and given
// back on each Unexecute, and attaching and detaching the line.

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/ModuleUseState.h"

class CNod;
class CRelatieGrafica;
class QLMInheritableType;

class CmdNewClassRelation : public CmdNew
{
protected:
    CmdNewClassRelation(IGraficDoc* document, CNod* clientSymbol, CNod* supplierSymbol, QLMInheritableType* client,
                        QLMInheritableType* supplier, int addShape);
    // The current project's entity of the symbol, as an inheritable type.
    static QLMInheritableType* EntityOf(CNod* symbol);
    // Finds or creates the use between the two modules and counts one
    // reference; a new use is registered and shown on the module diagram.
    void AcquireModuleUse();
    // Gives the reference back (the model may hand over the use's end); a
    // use the count made leaves the lists again. Redo gives back the same
    // use object, so no second identifier is issued.
    void ReleaseModuleUse();
    // Attaches the line to the supplier symbol and, when different, to the
    // client symbol, and adds it to the document; Detach the reverse, and
    // takes the line's label out of the document with it.
    void AttachLine(CRelatieGrafica* line);
    void DetachLine(CRelatieGrafica* line);
    // Adds the label the line's decorations made (or kept from the first
    // run) to the document, beside its line. Call once per Execute, after
    // the decorations.
    void AttachLabel(CRelatieGrafica* line);

    CNod* m_supplierSymbol = nullptr;
    CNod* m_clientSymbol = nullptr;
    QLMInheritableType* m_supplier = nullptr;
    QLMInheritableType* m_client = nullptr;

private:
    // The project's module uses before and after the first count.
    ModuleUseState m_usesBefore;
    ModuleUseState m_usesAfter;
    bool m_usesCounted = false;
};
