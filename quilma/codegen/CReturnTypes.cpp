#include "quilma/codegen/CReturnTypes.h"

#include "quilma/codegen/CodeGenPorts.h"

#include <fstream>

namespace
{
// A line longer than this is read in parts of this many characters, each
// part taken as a line of its own.
constexpr std::size_t kPart = 254;
} // namespace

CReturnTypes::CReturnTypes(const CString& path)
{
    // Tables come from the data folder, never from wherever the program started.
    std::ifstream in;
    if (path.GetLength() > 0 && path[0] == '/')
        in.open(path.str(), std::ios::binary);
    if (!in.is_open())
    {
        if (ICodeGenWindows* windows = GetCodeGenWindows())
            windows->MessageBox("The file: " + path + " could not be opened");
        return;
    }
    std::string line;
    while (std::getline(in, line))
    {
        // The line end belongs to the line's last part.
        line += '\n';
        for (std::size_t at = 0; at < line.size(); at += kPart)
            Append(CString(line.substr(at, kPart).c_str()));
    }
}

CReturnTypes::~CReturnTypes()
{
    while (m_head != nullptr)
    {
        Node* next = m_head->next;
        delete m_head;
        m_head = next;
    }
}

void CReturnTypes::Append(const CString& line)
{
    const int space = line.Find(' ');
    // A line without a space (an empty one too) holds no entry.
    if (space < 0)
        return;
    auto* node = new Node;
    node->key = line.Left(space);
    node->value = line.Mid(space + 1);
    node->value.TrimRight();
    if (m_tail == nullptr)
        m_head = node;
    else
        m_tail->next = node;
    m_tail = node;
}

CString CReturnTypes::Lookup(const CString& name) const
{
    for (const Node* node = m_head; node != nullptr; node = node->next)
        if (node->value.CompareNoCase(name) == 0)
            return node->key;
    return "VT_EMPTY";
}

int CReturnTypes::GetCount() const
{
    int count = 0;
    for (const Node* node = m_head; node != nullptr; node = node->next)
        ++count;
    return count;
}
