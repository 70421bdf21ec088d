#pragma once
// The reader of the attached project's resource script (".rc"): every dialog
// template becomes a description of its mock-up (caption, identifier, size,
// place) with one control per recognised control statement. The engine makes
// the mock-up symbols and the model's dialog and control objects from them.

#include "quilma/codegen/CAnaliser.h"

#include <vector>

struct RCControlTemplate
{
    CString identifier;
    CString kind; // the statement keyword, "RADIO", "CHECK", "VSCROLLBAR" or a window class
    CString text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct RCDialogTemplate
{
    CString caption; // the identifier when the template has no caption
    CString identifier;
    int width = 0;
    int height = 0;
    // Where the mock-up's centre goes: the dialogs stacked downwards, 15 apart.
    int centreX = 0;
    int centreY = 0;
    std::vector<RCControlTemplate> controls;
};

class RCAnaliser : public CAnaliser
{
public:
    RCAnaliser(const CString& folder, const CString& rcFileName, DWORD owner);
    ~RCAnaliser() override;

    // 0 when the file cannot be opened (no message), 1 otherwise.
    int Analyse() override;
    // Splits like the base and then pads the words to 20 with empty ones.
    void Tokenize(const CString& line) override;

    // The dialogs read, in script order; the engine takes them over.
    std::vector<RCDialogTemplate>& GetDialogs() { return m_dialogs; }
    DWORD GetOwner() const { return m_owner; }

    // Optional white space and sign, then the leading digits; 0 without any.
    // Values beyond the resource format's 16-bit range are held at its ends.
    static int ReadNumber(const CString& word);

    // Reads the dialog templates of a script's bytes.
    void AnalyseText(const CString& script);

private:
    DWORD m_owner = 0;
    std::vector<RCDialogTemplate> m_dialogs;
};
