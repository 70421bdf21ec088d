#pragma once
// Adds an instantiated class of a template class, with its generic
// derivation towards the template, to the module of a class diagram and,
// with add shape, its instance box at (x, y) and a derivation line from the
// template's box (which must be given) to it.

#include "quilma/commands/CmdNew.h"

class CNod;
class COMTDerivation;
class QLMGenericDerivation;
class QLMTemplateClass;

class CmdNewInstantiatedClass : public CmdNew
{
public:
    // With add shape the template is the symbol's entity; else the one given.
    CmdNewInstantiatedClass(IGraficDoc* document, CNod* templateSymbol, int x, int y, QLMTemplateClass* templateClass,
                            int addShape);
    // Not done: the derivation goes too (then the class, by the base).
    ~CmdNewInstantiatedClass() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add instantiated class"; }

    QLMGenericDerivation* GetDerivation() const { return m_derivation; }
    CNod* GetTemplateSymbol() const { return m_templateSymbol; }

private:
    QLMTemplateClass* m_template = nullptr;
    CNod* m_templateSymbol = nullptr;
    QLMGenericDerivation* m_derivation = nullptr;
    COMTDerivation* m_derivationLine = nullptr;
    int m_x = 0;
    int m_y = 0;
};
