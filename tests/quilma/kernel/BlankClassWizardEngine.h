#pragma once
// The class-wizard engine as the kernel's tests need it: no Visual C++
// project is ever attached, so the record written is the blank one, and a
// record read, blank or not, is read past in full (three texts, three
// numbers, two text maps and the title lists of the control kinds).

#include "framework/core/CArchive.h"
#include "framework/core/Collections.h"
#include "quilma/kernel/KernelPorts.h"

class BlankClassWizardEngine : public IClassWizardEngine
{
public:
    void SerializeRecord(CArchive& ar) override
    {
        if (!ar.IsStoring())
        {
            SkipRecord(ar);
            return;
        }
        ar << CString() << CString() << CString() << LONG(0) << DWORD(0) << DWORD(0);
        CMapStringToString controlMessages, windowMessages;
        controlMessages.Serialize(ar);
        windowMessages.Serialize(ar);
        ar << DWORD(0);
    }
    void SkipRecord(CArchive& ar) override
    {
        CString text;
        LONG linked = 0;
        DWORD id = 0;
        ar >> text >> text >> text >> linked >> id >> id;
        CMapStringToString controlMessages, windowMessages;
        controlMessages.Serialize(ar);
        windowMessages.Serialize(ar);
        DWORD kinds = 0;
        ar >> kinds;
        for (DWORD i = 0; i < kinds; ++i)
        {
            CStringArray titles;
            titles.Serialize(ar);
            ar >> text;
        }
    }
    void Release() override {}
    BOOL IsProjectAttached() override { return FALSE; }
};
