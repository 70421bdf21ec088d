/*
 * Keeps one edited expression with its translation, valid flag and typed history, and stores all
 * but the flag in an archive. SetText feeds the history alone; the expression is set separately.
 * Reading depends on the schema, which decides how many fields the record holds. StripComments
 * works on a given text and touches no record.
 */
#include "quilma/kernel/QLMSemanticInfo.h"

#include "framework/core/CArchive.h"

#include <string>
#include <utility>

IMPLEMENT_SERIAL(QLMSemanticInfo, CObjectWithProperties, VERSIONABLE_SCHEMA | 37)

QLMSemanticInfo::QLMSemanticInfo() = default;

QLMSemanticInfo::~QLMSemanticInfo() = default;

void QLMSemanticInfo::AddToHistory(const CString& text)
{
    m_history.Add(text);
}

void QLMSemanticInfo::RemoveFromHistory(const CString& text)
{
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (int i = int(m_history.GetSize()) - 1; i >= 0; --i)
    {
        if (m_history[i] == text)
            m_history.RemoveAt(i);
    }
}

void QLMSemanticInfo::SetText(const CString& text)
{
    AddToHistory(text);
    RemoveDuplicates();
}

CString QLMSemanticInfo::GetLastLine()
{
    if (m_history.GetSize() == 0)
        return CString();
    return m_history[m_history.GetSize() - 1];
}

void QLMSemanticInfo::RemoveDuplicates()
{
    if (m_history.GetSize() <= 1)
        return;
    CStringArray copy;
    copy.Copy(m_history);
    m_history.RemoveAll();
    // Reading from the end and inserting at the front keeps the latest copy and the order: A, B, A
    // becomes B, A.
    for (int i = int(copy.GetSize()) - 1; i >= 0; --i)
    {
        bool present = false;
        for (int j = 0; j < int(m_history.GetSize()) && !present; ++j)
            present = m_history[j] == copy[i];
        if (!present)
            m_history.InsertAt(0, copy[i]);
    }
}

void QLMSemanticInfo::Clear()
{
    m_valid = 1;
    m_history.RemoveAll();
    m_expression.Empty();
    m_translation.Empty();
    ForgetSchema();
}

void QLMSemanticInfo::TakeContents(QLMSemanticInfo& other)
{
    if (this == &other)
        return;
    m_valid = other.m_valid;
    m_history.Copy(other.m_history);
    m_expression = std::move(other.m_expression);
    m_translation = std::move(other.m_translation);
    // Empties the history, which was copied rather than moved, and resets the other's flag and
    // schema.
    other.Clear();
}

QLMSemanticInfo& QLMSemanticInfo::operator=(const QLMSemanticInfo& other)
{
    if (this != &other)
        m_expression = other.m_expression;
    return *this;
}

void QLMSemanticInfo::Serialize(CArchive& ar)
{
    // The record writes no part of its base: its schema is the owner's, set
    // before this runs, or -1 (all fields) when read as an object of its own.
    if (ar.IsStoring())
    {
        ar << m_expression;
        m_history.Serialize(ar);
        ar << m_translation;
        return;
    }
    // Comes before the first field is read, so a refused record is not read in part.
    RefuseNewerSchema(ar, this, ar.GetObjectSchema());
    ar >> m_expression;
    if (SchemaAtLeast(GetSchema(), 30))
        m_history.Serialize(ar);
    if (SchemaAtLeast(GetSchema(), 33))
        ar >> m_translation;
    m_valid = m_translation == kRejectedTranslation ? 0 : 1;
}

QLMSemanticInfo* QLMSemanticInfo::ReadSemanticInfo(CArchive& ar)
{
    return static_cast<QLMSemanticInfo*>(ar.ReadObject(RUNTIME_CLASS(QLMSemanticInfo)));
}

CString QLMSemanticInfo::StripComments(const CString& text)
{
    const std::string in = text.GetString();
    std::string out;
    out.reserve(in.size());
    int slashes = 0;
    bool comment = false;
    for (char c : in)
    {
        if (comment)
        {
            if (c == '\r')
            {
                // The two slashes come back as blanks, so the line keeps its length.
                out += "  ";
                out += c;
                comment = false;
            }
            else
                out += ' ';
            continue;
        }
        // Only adjacent slashes add up, so "a/b/c" passes unchanged.
        slashes = c == '/' ? slashes + 1 : 0;
        if (slashes == 2)
        {
            // The first slash is already in the output and is taken out again. "a//b" followed by
            // a carriage return becomes "a", one blank for b, two for the slashes, then the
            // return: five characters as before.
            out.pop_back();
            comment = true;
            slashes = 0;
            continue;
        }
        out += c;
    }
    return CString(out);
}
