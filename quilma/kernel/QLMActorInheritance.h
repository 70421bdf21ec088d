#pragma once
// A relation of a use-case model between two different actors.

#include "quilma/kernel/QLMUseCaseRelation.h"

class QLMActorInheritance : public QLMRelation
{
    DECLARE_SERIAL(QLMActorInheritance)
public:
    explicit QLMActorInheritance(const CString& name = CString(), const CString& description = CString(),
                                 QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    CString GetPropertiesTitle() override { return "Inheritance properties"; }
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void SetName(const CString& name) override;
    int GetImage() override { return 25; }
    int GetSelectedImage() override { return 25; }
    // Hands the undoable deletion to the command manager; without one it
    // leaves its model and both ends and is freed: TRUE.
    BOOL Delete() override;
};
