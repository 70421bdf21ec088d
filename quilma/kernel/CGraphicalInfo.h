#pragma once
// Drawing attributes of one symbol kind: the base of the record family.
// Symbols, each diagram's display settings and stereotypes hold records;
// attributes move between records with CopyFrom, guided by a change code
// (0: every attribute; otherwise the one attribute a copy passes on).

#include "framework/core/CObject.h"
#include "framework/core/WinTypes.h"

#include <cstddef>

class CArchive;
class CFile;
class CObiectGrafic;

// The font every record starts from: "Arial", weight 400, the given height.
LOGFONT MakeRecordFont(LONG height);

class CGraphicalInfo : public CObject
{
    DECLARE_SERIAL(CGraphicalInfo)
public:
    CGraphicalInfo();
    ~CGraphicalInfo() override;

    // Records made with new are the reclaimer's until someone deletes them;
    // a record on the stack or embedded is never deleted by it.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    virtual void SetChangeCode(int code) { m_changeCode = code; }
    // The low 16 bits of the code.
    virtual WORD GetChangeCode() { return WORD(m_changeCode); }
    // The record's fields in the exchange file's layout; reading clears the
    // graphic object. The version is not used.
    virtual void Transfer(CFile* file, BOOL storing, DWORD version);

    CObiectGrafic* GetGraphicObject() const { return m_graphicObject; }

    // Version 1, then the graphic object as a reference. A version above the
    // one written, or a reference to anything but a graphic object, is refused.
    void Serialize(CArchive& ar) override;

protected:
    // Reads a record part's version and refuses one above the version written.
    static LONG ReadVersion(CArchive& ar, LONG written);
    static void WriteFont(CArchive& ar, const LOGFONT& font);
    static void ReadFont(CArchive& ar, LOGFONT& font);
    // Whether a copy from the source passes on the attribute of the code.
    static bool Passes(CGraphicalInfo* source, int code)
    {
        const WORD sourceCode = source->GetChangeCode();
        return sourceCode == 0 || sourceCode == code;
    }

private:
    int m_changeCode = 0;
    CObiectGrafic* m_graphicObject = nullptr;
};
