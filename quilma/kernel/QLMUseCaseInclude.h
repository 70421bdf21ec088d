#pragma once
// A relation of a use-case model from a use case to the use case it includes.

#include "quilma/kernel/QLMUseCaseRelation.h"

class QLMUseCaseInclude : public QLMRelation
{
    DECLARE_SERIAL(QLMUseCaseInclude)
public:
    explicit QLMUseCaseInclude(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void SetName(const CString& name) override;
    int GetImage() override { return 28; }
    int GetSelectedImage() override { return 28; }
    // Hands the undoable deletion to the command manager; without one it
    // leaves its model and both ends and is freed: TRUE.
    BOOL Delete() override;
};
