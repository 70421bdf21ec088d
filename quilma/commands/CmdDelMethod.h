#pragma once
// Deletes a method, constructor or destructor of a class; undo puts it back
// into the list it came from, at its old place. The messages that call it
// lose it and their arguments, and get both back on undo.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/commands/ScenarioClassState.h"

#include <vector>

class QLMMethod;

class CmdDelMethod : public CmdDelete
{
public:
    explicit CmdDelMethod(QLMMethod* method);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete method"; }

    // The positions, in the class's transition list, of the transitions
    // whose trigger the last Execute cleared.
    const std::vector<int>& GetClearedTransitions() const { return m_transitions; }

private:
    DeletionSupport::SavedUseCounts m_useCounts;
    int m_methodIndex = -1;
    int m_constructorIndex = -1;
    int m_wasDestructor = 0;
    std::vector<int> m_transitions;
    ScenarioClassState m_callers;
};
