// The names and texts of message handlers as ClassWizard writes them.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWManager.h"

namespace
{
// The first character kept, the rest in lower case.
CString Capitalise(const CString& word)
{
    if (word.IsEmpty())
        return word;
    return word.Left(1) + CString(word.Mid(1)).MakeLower();
}

CString WordAt(const std::vector<CString>& words, std::size_t index)
{
    // A missing word becomes "", which spares callers from checking the number of words first.
    return index < words.size() ? words[index] : CString();
}

// Every occurrence of what replaced in one pass: a replacement holding the
// marker is not read again.
CString ReplaceAll(const CString& text, char marker, const CString& replacement)
{
    std::string out;
    for (const char c : text.str())
    {
        if (c == marker)
            out += replacement.str();
        else
            out += c;
    }
    return CString(out);
}
} // namespace

// BN_CLICKED of IDC_SAVE_FILE gives OnSaveFile, and EN_CHANGE of IDC_EDIT1 gives OnChangeEdit1.
// The name is not unique: the first word of the id is dropped, so IDC_SAVE and IDM_SAVE both give
// OnSave for a click.
CString CLWAnaliser::MakeHandlerName(const CString& notificationCode, const CString& controlId)
{
    CString tail = WordAt(SplitWords(notificationCode, "_"), 1);
    if (tail == "CLICKED")
        tail.Empty();
    const std::vector<CString> idWords = SplitWords(controlId, "_");
    CString body;
    // An id without an underscore loses its first two characters instead: IDOK leaves "OK", which
    // becomes OnOk. That is not the framework's OnOK.
    if (idWords.size() <= 1)
        body = Capitalise(controlId.Mid(2));
    else
        for (std::size_t i = 1; i < idWords.size(); ++i)
            body += Capitalise(idWords[i]);
    return "On" + Capitalise(tail) + body;
}

CString CLWAnaliser::GetMessageHandlerName(const CString& message)
{
    CString text;
    if (!CLWManager::GetInstance()->GetWindowMessageMap()->Lookup(message, text))
        return CString();
    // Word 0 is the return type, so a text starting with "void OnSize(" gives OnSize.
    return WordAt(SplitWords(text, " (,)"), 1);
}

// Expects a return type, a name, then type and name of each parameter in turn: "void OnSize(UINT
// nType, int cx, int cy)" gives "OnSize( nType, cx, cy)".
CString CLWAnaliser::MakeCallDefault(const CString& prototype)
{
    const std::vector<CString> words = SplitWords(prototype, " (,)");
    if (words.size() < 2)
        return CString();
    CString call = words[1] + "(";
    for (std::size_t i = 3; i < words.size(); i += 2)
        call += " " + words[i] + ",";
    // The comma after the last argument is turned into the closing bracket; a call without
    // arguments still ends in "(" and just gets one.
    if (call[call.GetLength() - 1] == ',')
        call = call.Left(call.GetLength() - 1) + ")";
    else
        call += ")";
    // An odd count leaves a last word with no partner, as "const" after the parameter list would
    // be; it follows the call.
    if (words.size() % 2 == 1 && words.size() >= 3)
        call += " " + words.back();
    return call;
}

CString CLWAnaliser::MakeMessageHandlerBody(const CString& tableText, const CLWClassFiles& cls)
{
    // Split at the first bar alone: the word splitter would drop every "&" of the code.
    const int bar = tableText.Find('|');
    const CString prototype = bar < 0 ? tableText : tableText.Left(bar);
    CString body = bar < 0 ? CString() : tableText.Mid(bar + 1);
    const int space = prototype.Find(' ');
    // The class name goes in after the first space: "void OnClose()" becomes "void
    // CFoo::OnClose()". A prototype without a space is put whole behind the class name.
    CString result = "\n" + prototype.Left(space + 1) + cls.name + "::" + prototype.Mid(space + 1) + "\n{\n";
    std::string expanded;
    const std::string& text = body.str();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '#')
        {
            expanded += text[i];
            continue;
        }
        // The character after "#" is used up whatever it is: "1" picks the shorter note, and any
        // other one, or the end of the text, picks the note that mentions the default.
        const char kind = i + 1 < text.size() ? text[++i] : '\0';
        expanded += kind == '1' ? "\n\t// TODO: Add your message handler code here\n\n"
                                : "\n\t// TODO: Add your message handler code here and/or call default\n\n";
    }
    // Each "@" stands for the call of the base class: for "void OnClose()" and the base CDialog it
    // becomes "CDialog::OnClose()".
    body = ReplaceAll(CString(expanded), '@', cls.baseClass + "::" + MakeCallDefault(prototype));
    return result + body + "\n}\n";
}

CString CLWAnaliser::MakeControlHandlerBody(const CString& handlerName, const CLWClassFiles& cls,
                                            const CString& bodyText, BOOL notify)
{
    // These parameter lists must agree with the declarations that InsertNewHandlers writes for the
    // same handler, or the generated class will not compile.
    CString result = "void " + cls.name + "::" + handlerName +
                     (notify ? "(NMHDR* pNMHDR, LRESULT* pResult)\n{\n\n" : "()\n{\n\n");
    result += bodyText.IsEmpty() ? CString("\t// TODO: Add your control notification handler code here\n")
                                 : bodyText + "\n";
    // Follows the body text, so a value the body stored in *pResult is overwritten unless the body
    // returns first.
    if (notify)
        result += "\t*pResult = 0;\n";
    return result + "}\n";
}
