/*
 * Reads a ClassWizard file into sections and tables, and reads the marked zones of C++ sources
 * into entries. The constructor loads the sections with the file line of each of their lines;
 * Analyse then fills the class and dialog tables, and CheckListedClasses compares the general
 * section with the class table, so it must come after Analyse. The zone readers are independent of
 * this state: each passes its markers to one line walker and splits the lines it gets back into
 * words.
 */
#include "quilma/codegen/CLWAnaliser.h"

#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CodeGenPorts.h"

#include <memory>
#include <string>

namespace
{
bool StartsWith(const CString& text, const char* prefix)
{
    return text.str().starts_with(prefix);
}

bool Contains(const CString& text, const CString& part)
{
    return text.str().find(part.str()) != std::string::npos;
}

CString LeftTrimmed(CString line)
{
    line.TrimLeft();
    return line;
}

// Calls read for each line of a zone: the lines after the one equal to start
// (leading white space removed) up to the end line, skipping empty lines and
// lines holding "//". exactEnd: the end line equals the end marker, else
// contains it.
// stop, when given: a line that ends the zone too (where its end line is missing).
template <typename Read>
void ForEachZoneLine(const CString& source, const CString& start, const CString& end, bool exactEnd, Read read,
                     const char* stop = nullptr)
{
    // Makes one pass from the top. Without a start line, read is not called at all; without an end
    // or stop line, the zone runs to the end of the source.
    int position = 0;
    const int length = source.GetLength();
    bool inside = false;
    while (position < length)
    {
        int next = 0;
        const CString line = LeftTrimmed(CAnaliser::ReadLine(source, position, next));
        position = next;
        if (!inside)
        {
            // Just the left side is trimmed, so a start marker with anything after it, even a
            // space, does not open the zone.
            inside = line == start;
            continue;
        }
        // This test must come before the "//" test below: end markers such as "//}}AFX_DATA" hold
        // "//" themselves and would be skipped as comments.
        if (exactEnd ? line == end : Contains(line, end))
            return;
        if (stop != nullptr && CString(line).TrimRight() == stop)
            return;
        if (line.IsEmpty() || Contains(line, "//"))
            continue;
        read(line);
    }
}
} // namespace

CLWAnaliser::CLWAnaliser(const CString& folder, const CString& fileName, DWORD owner)
    : CAnaliser(folder, fileName), m_owner(owner)
{
    // When the file cannot be read, the user gets a message and the list of sections stays empty;
    // Analyse then returns 0 with no classes, so its result does not show that the file was
    // missing.
    ReadSections();
}

CLWAnaliser::CLWAnaliser() : CAnaliser(CString(), CString()) {}

CLWAnaliser::~CLWAnaliser()
{
    // The sections are owned here: ReadSectionsFrom releases them from their unique_ptr into this
    // list.
    for (CLWZone* section : m_sections)
        delete section;
}

// Returns null for an index outside the list. The section stays owned by the analyser and must not
// be used after it is gone.
const CLWZone* CLWAnaliser::GetSection(int index) const
{
    if (index < 0 || index >= int(m_sections.size()))
        return nullptr;
    return m_sections[std::size_t(index)];
}

CString CLWAnaliser::StartMarker(const char* zone, const CString& className)
{
    // Zone AFX_DATA of class CMyDlg gives "//{{AFX_DATA(CMyDlg)"; its end marker is
    // "//}}AFX_DATA", without the class.
    return CString("//{{") + zone + "(" + className + ")";
}

CString CLWAnaliser::EndMarker(const char* zone)
{
    return CString("//}}") + zone;
}

void CLWAnaliser::ReadSections()
{
    CString path;
    CString bytes;
    if (!CLWProjectFiles::Resolve(m_folder, m_fileName, path) || !CLWProjectFiles::Read(path, bytes))
    {
        CodeGenMessage("Could not open ClassWizard file\n\n" + CLWProjectFiles::DescribeUnreadable(m_folder, m_fileName) +
                           ".",
                       CodeGenIcon::Stop);
        return;
    }
    ReadSectionsFrom(bytes);
}

// Collects lines into one section until the next bracketed line closes it. m_sections and
// m_lineNumbers grow together, so the same index in both means the same section, and the same
// inner index the same line.
void CLWAnaliser::ReadSectionsFrom(const CString& bytes)
{
    auto current = std::make_unique<CLWZone>();
    std::vector<int> numbers;
    // Lines before the first bracketed line belong to the first section.
    bool headerSeen = false;
    int position = 0;
    int lineNumber = 0;
    while (position < bytes.GetLength())
    {
        int next = 0;
        const CString line = ReadLine(bytes, position, next);
        position = next;
        ++lineNumber;
        if (line.IsEmpty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            // The first bracketed line closes nothing, so it joins the lines before it; from the
            // second on, each one starts a new section.
            if (headerSeen && current->GetLineCount() > 0)
            {
                m_sections.push_back(current.release());
                m_lineNumbers.push_back(std::move(numbers));
                current = std::make_unique<CLWZone>();
                // A moved-from vector has no promised content, so it is cleared before it is used
                // again.
                numbers.clear();
            }
            headerSeen = true;
        }
        current->AddLine(line);
        numbers.push_back(lineNumber);
    }
    // The last section has no header after it to close it. An empty file adds no section.
    if (current->GetLineCount() > 0)
    {
        m_sections.push_back(current.release());
        m_lineNumbers.push_back(std::move(numbers));
    }
    m_lineCount = lineNumber;
}

int CLWAnaliser::CheckListedClasses()
{
    const CLWZone* general = GetSection(0);
    if (general == nullptr)
        return 0;
    for (int i = 0; i < general->GetLineCount(); ++i)
    {
        const std::vector<CString> words = SplitWords(general->GetLine(i), "=");
        const CString& key = words.empty() ? CString() : words[0];
        // "Class12=CFoo" passes: the key is longer than 5 and "12" is all digits. "ClassCount=3"
        // fails, as "Count" holds no digits.
        const bool listed = words.size() == 2 && key.GetLength() > 5 && StartsWith(key, "Class") &&
                            key.Mid(5).SpanIncluding("0123456789") == key.Mid(5);
        CString description;
        if (!listed || m_classes.Lookup(words[1], description))
            continue;
        // The error is placed at the file's last line, where the section is found to be missing,
        // and the text names the line that lists the class. If Analyse already recorded an error,
        // SetError keeps that one.
        SetError(m_lineCount, "the section [CLS:" + words[1] + "] that line " +
                                  CString(std::to_string(m_lineNumbers[0][std::size_t(i)])) +
                                  " lists; the file ends without it");
        return 1;
    }
    return 0;
}

int CLWAnaliser::Analyse()
{
    m_classes.RemoveAll();
    bool error = false;
    // Starts at 1 because section 0 is the general one, which has no "kind:name" header. The first
    // error ends the loop, and sections after it are left out of the tables.
    for (std::size_t s = 1; s < m_sections.size() && !error; ++s)
    {
        const CLWZone& section = *m_sections[s];
        const std::vector<int>& numbers = m_lineNumbers[s];
        auto keyLineError = [&](int i) {
            error = true;
            SetError(numbers[std::size_t(i)], "\"key=value\" in section " + section.GetLine(0));
        };
        // "[CLS:CFoo]" splits into CLS and CFoo. Kinds other than CLS and DLG must have this form
        // too, but their lines are not read.
        TokenizeWith(section.GetLine(0), "[:]");
        if (GetWordCount() != 2)
        {
            error = true;
            SetError(numbers[0], "a section header such as [CLS:name]");
            break;
        }
        const CString kind = GetWord(0);
        const CString name = GetWord(1);
        if (kind == "CLS")
        {
            // The defaults are a space, not an empty text, because Tokenize drops empty words:
            // with no HeaderFile, "CDialog| |Foo.cpp" split at "|" alone still gives three words
            // in their places.
            CString base = " ";
            CString header = " ";
            CString implementation = " ";
            for (int i = 1; i < section.GetLineCount() && !error; ++i)
            {
                TokenizeWith(section.GetLine(i), "=");
                // A line with nothing after "=" gives one word and a value holding "=" gives three
                // or more when text stands on both sides; both count as format errors.
                if (GetWordCount() != 2)
                {
                    keyLineError(i);
                    break;
                }
                const CString key = GetWord(0);
                if (key == "BaseClass")
                    base = GetWord(1);
                else if (key == "HeaderFile")
                    header = GetWord(1);
                else if (key == "ImplementationFile")
                    implementation = GetWord(1);
            }
            // Reached after a bad key line too, so the class is entered with the values read up to
            // there. A later section of the same name replaces this entry.
            m_classes.SetAt(name, base + "|" + header + "|" + implementation);
        }
        else if (kind == "DLG")
        {
            CString cls;
            for (int i = 1; i < section.GetLineCount() && !error; ++i)
            {
                TokenizeWith(section.GetLine(i), "=");
                if (GetWordCount() != 2)
                {
                    keyLineError(i);
                    break;
                }
                if (GetWord(0) == "Class")
                    cls = GetWord(1);
            }
            // The key is the class, not the dialog: of two dialogs naming one class, the later one
            // stays.
            m_dialogs.SetAt(cls, name);
        }
    }
    return error ? 1 : 0;
}

std::vector<CLWMessageMapEntry> CLWAnaliser::ReadMessageMapEntries(const CString& source, const CString& className)
{
    std::vector<CLWMessageMapEntry> entries;
    // The end marker is the shorter "//}}AFX_MSG"; as the end line need just contain it,
    // "//}}AFX_MSG_MAP" ends the zone as well.
    ForEachZoneLine(source, StartMarker("AFX_MSG_MAP", className), EndMarker("AFX_MSG"), false,
                    [&entries](const CString& line) {
                        const std::vector<CString> words = SplitWords(line, "(,) ");
                        if (int(words.size()) == 0)
                            return;
                        CLWMessageMapEntry entry;
                        // "ON_WM_PAINT()" is a single word, and dropping "ON_" leaves the message
                        // WM_PAINT.
                        if (int(words.size()) == 1)
                            entry.message = words[0].Mid(3);
                        else if (words[0] == "ON_NOTIFY")
                        {
                            // ON_NOTIFY names the code before the control: "ON_NOTIFY(NM_CLICK,
                            // IDC_LIST, OnClickList, pResult)" gives code NM_CLICK, control
                            // IDC_LIST and function OnClickList.
                            entry.code = words[1];
                            entry.controlId = int(words.size()) > 2 ? words[2] : CString();
                            entry.function = int(words.size()) > 3 ? words[3] : CString();
                        }
                        else
                        {
                            // Here the macro's name holds the code: "ON_BN_CLICKED(IDC_GO, OnGo)"
                            // gives control IDC_GO, code BN_CLICKED and function OnGo.
                            entry.controlId = words[1];
                            entry.code = words[0].Mid(3);
                            entry.function = int(words.size()) > 2 ? words[2] : CString();
                        }
                        // A control entry needs both its code and its control, so a cut-off
                        // "ON_NOTIFY(NM_CLICK)" is dropped. A missing function is accepted and
                        // stays empty.
                        if (entry.message.IsEmpty() && (entry.code.IsEmpty() || entry.controlId.IsEmpty()))
                            return;
                        entries.push_back(entry);
                    },
                    "END_MESSAGE_MAP()");
    return entries;
}

std::vector<CLWDataMember> CLWAnaliser::ReadDataMemberEntries(const CString& header, const CString& className)
{
    std::vector<CLWDataMember> members;
    ForEachZoneLine(header, StartMarker("AFX_DATA", className), EndMarker("AFX_DATA"), false,
                    [&members](const CString& line) {
                        const std::vector<CString> words = SplitWords(line, "\t ;");
                        // The dialog's identifier (an enum) and short lines are no members;
                        // nor a function declaration, which a zone never holds but a file
                        // whose end line was lost runs into.
                        if (int(words.size()) < 2 || StartsWith(words[0], "enum"))
                            return;
                        for (const char* keyword : {"virtual", "afx_msg"})
                            if (words[0] == keyword || words[1] == keyword)
                                return;
                        // The ";" is a separator, so "CString m_name;" gives type CString and name
                        // m_name without it.
                        members.push_back({words[0], words[1]});
                    });
    return members;
}

std::vector<std::pair<CString, CString>> CLWAnaliser::ReadDataMapEntries(const CString& implementation,
                                                                        const CString& className)
{
    std::vector<std::pair<CString, CString>> entries;
    // The end line must equal the marker here, where the other two readers accept a line that
    // contains it.
    ForEachZoneLine(implementation, StartMarker("AFX_DATA_MAP", className), EndMarker("AFX_DATA_MAP"), true,
                    [&entries](const CString& line) {
                        const std::vector<CString> words = SplitWords(line, " (,)");
                        if (int(words.size()) >= 4)
                            entries.emplace_back(words[3], words[2]);
                    });
    return entries;
}
