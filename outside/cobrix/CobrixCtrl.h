#pragma once
// The stand-in source editor control: loads a file by path, answers its text
// line by line with each line's own end, and edits as its host asks by
// dispatch id (undo, clipboard, find, replace, print, one editable range).
// A file it cannot read leaves it empty and read-only, with a notice above
// the text saying why: typing there could never be saved.

#include "framework/com/ComModule.h"
#include "framework/core/CString.h"
#include "framework/ui/OleControl.h"

#include <memory>
#include <string>

class CComServerModule;
class CobrixEditor;
class QLabel;

CComServerModule& CobrixModule();

extern const GUID LIBID_COBRIXLib;
extern const IID IID_DCobrix;
extern const IID IID_DCobrixEvents;
extern const CLSID CLSID_Cobrix;

class CCobrixCtrl : public COleControl
{
    DECLARE_DYNAMIC(CCobrixCtrl)
public:
    CCobrixCtrl();
    ~CCobrixCtrl() override;

    // Properties 1-5, 7, 8 and methods 10, 11, 14: kept for the host, no effect.
    BOOL GetFlag1() { return m_flags[1]; }
    void SetFlag1(BOOL b) { m_flags[1] = b; }
    BOOL GetFlag2() { return m_flags[2]; }
    void SetFlag2(BOOL b) { m_flags[2] = b; }
    BOOL GetFlag3() { return m_flags[3]; }
    void SetFlag3(BOOL b) { m_flags[3] = b; }
    BOOL GetFlag4() { return m_flags[4]; }
    void SetFlag4(BOOL b) { m_flags[4] = b; }
    BOOL GetFlag5() { return m_flags[5]; }
    void SetFlag5(BOOL b) { m_flags[5] = b; }
    BOOL GetFlag8() { return m_flags[8]; }
    void SetFlag8(BOOL b) { m_flags[8] = b; }
    CString GetText7() { return CString(m_text7); }
    void SetText7(const std::string& s) { m_text7 = s; }
    void Method10(long, long) {}
    void Method11(long, long) {}
    BOOL Method14() { return FALSE; }

    // 6: the text is read-only (also, whatever the host set, after a failed load).
    BOOL GetReadOnly();
    void SetReadOnly(BOOL b);
    // 9: setting a path loads that file; a file that cannot be read leaves no
    // lines and shows the notice.
    CString GetFileName() { return CString(m_path); }
    void SetFileName(const std::string& path);
    // 12, 13: the element's range, in bytes; its end as edits moved it.
    void SetRange(long start, long end);
    long GetRangeEnd();
    void Undo();
    void Redo();
    void Copy();
    void Cut();
    void Paste();
    void Find();
    BOOL CanRedo();
    void GoToLine(long line);
    // 23, 24: line n with its own line end; whether line n exists.
    std::string GetLine(long line);
    BOOL HasLine(long line);
    void FindNext();
    void Replace();
    void Print();
    BOOL CanUndo();

    static const AFX_DISPMAP& DispatchMapTable();
    static const TypeLibInfo& TypeLibrary();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }
    REFIID GetEventInterfaceId() const override;
    CResourceModule* GetResourceModule() const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;

    // The editing widget (tests type into it).
    CobrixEditor* GetEditor() const { return m_editor; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The notice of a failed load on top, the text below it.
    void Arrange(int cx, int cy);
    void ApplyReadOnly();

    CobrixEditor* m_editor = nullptr;
    QLabel* m_notice = nullptr;
    std::string m_path;
    std::string m_loadFailure; // empty after a load that worked
    bool m_readOnlyAsked = false;
    std::string m_lastFind;
    BOOL m_flags[9] = {};
    std::string m_text7;
    std::unique_ptr<CComModuleLock> m_lock;
};
