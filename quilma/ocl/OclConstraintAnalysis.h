#pragma once
// The OCL analysis of the model elements' constraint texts, as the kernel
// reaches it: each text runs through OclAnalysis in its element's context,
// and what is accepted is stored with its translation.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/ocl/OclMark.h"

class OclConstraintAnalysis : public IConstraintAnalysis
{
public:
    BOOL Parse(const CString& text, CString& error) override;
    int TranslateInvariant(QLMClass* cls, const CString& text, CString& message, CString& declarations,
                           QLMType** type) override;
    BOOL TranslateCondition(QLMMethod* method, BOOL postcondition, const CString& text, CString& error,
                            CString& code, QLMType** type) override;
    // Places are added to the latest analysis's own reports only; any other
    // report comes back as it is.
    CString ShownReport(const CString& report) override;
    BOOL CheckStateConstraint(int kind, QLMClass* cls, QLMProjectEntity* entity, const CString& text,
                              CString& error, QLMType** type, CString* translated = nullptr) override;
    BOOL CheckValue(const CString& text, QLMType* expected, QLMClass* cls, QLMProjectEntity* entity,
                    CString& error, CString* declarations = nullptr) override;
    int CheckAlternativePath(QLMAssociation* association, const CString& path, CString& message) override;
    BOOL CheckLinkPath(QLMProjectEntity* link, QLMInheritableType* start, QLMInheritableType* end,
                       const CString& text, CString& error) override;

    // The check of the constraint editor, by constraint kind (0 class
    // invariant, 1 method precondition, 2 postcondition, 3 state invariant,
    // 4 and 5 a transition's pre- and postcondition), through the element's
    // own analysis: an empty result when the text is accepted (an empty text
    // clears the record), else the analysis's report, each finding followed
    // by its line and column; the warnings (with their places too); the translation to show (the
    // record's, or for states and transitions the analysis's text); the marks
    // of what was found wrong, and the expression's type (null when none was
    // found). FALSE for a kind or element it does not know.
    static BOOL CheckConstraint(int kind, QLMProjectEntity* element, const CString& text, CString& result,
                                CString& warnings, CString& translation, OclMarkList& marks, QLMType*& type);

private:
    // The same, with the reports as the messages word them.
    static BOOL CheckElementConstraint(int kind, QLMProjectEntity* element, const CString& text, CString& result,
                                       CString& warnings, CString& translation, OclMarkList& marks,
                                       QLMType*& type);
};

// The one call a program or test makes at start-up so that the model
// elements analyse their constraints through the kernel's port.
void QLMRegisterOclAnalysis();
