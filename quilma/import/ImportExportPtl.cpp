/*
 * Builds a tree of nodes from the tokens of a Petal file by recursive descent. PtlFile reads the
 * top-level objects, and each node's Read takes its own tokens from the one shared stream, asking
 * ReadNode for nested nodes. ReadNode only picks the node type from the current token; the caller
 * must then call Read on the result. An opening parenthesis is already consumed when the Read of a
 * form begins, and each successful Enter is matched by a Leave. Parents own their children, so
 * pointers handed out by the getters live as long as the tree.
 */
#include "quilma/import/ImportExportPtl.h"

#include "framework/core/Assert.h"
#include "quilma/import/ImportExportStream.h"
#include "quilma/import/PetalText.h"

#include <climits>
#include <cstdlib>

using IE = ImportExport;

namespace
{
// Reads the nodes of a form into the list while the stream holds tokens and
// the form does not close.
template <class T>
void ReadItems(IE::Ptl* owner, IE::Stream& stream, std::vector<std::unique_ptr<T>>& items)
{
    // Takes one node per call; the repetition is in the callers. A stopped stream gives no node
    // and adds nothing.
    std::unique_ptr<IE::PtlData> node = owner->ReadNode(stream);
    if (node == nullptr)
        return;
    node->Read(stream);
    items.push_back(std::move(node));
}

std::unique_ptr<IE::PtlIdentifier> ReadIdentifier(IE::Ptl* owner, IE::Stream& stream)
{
    auto identifier = std::make_unique<IE::PtlIdentifier>(owner);
    identifier->Read(stream);
    return identifier;
}

bool Open(IE::Stream& stream)
{
    return !stream.AtClose();
}
} // namespace

std::unique_ptr<IE::PtlData> IE::Ptl::ReadNode(Stream& stream)
{
    if (stream.Stopped())
        return nullptr;
    // The line is noted first, because MakeNode may consume a parenthesis and move the stream on.
    const int line = stream.GetLine();
    std::unique_ptr<IE::PtlData> node = MakeNode(stream);
    node->SetLine(line);
    return node;
}

std::unique_ptr<IE::PtlData> IE::Ptl::MakeNode(Stream& stream)
{
    const CString token = stream.Current();
    if (token.Left(1) == "\"")
        return std::make_unique<PtlString>(this);
    if (token == "TRUE" || token == "FALSE")
        return std::make_unique<PtlBool>(this);
    if (token.Left(1) == "@")
        return std::make_unique<PtlReference>(this);
    if (token == "(")
    {
        // The parenthesis is consumed to see the keyword, which stays current for the form's Read.
        // For the other node types no token is taken here.
        stream.Get();
        const CString keyword = stream.Current();
        if (keyword == "object")
            return std::make_unique<PtlObject>(this);
        if (keyword == "value")
            return std::make_unique<PtlValue>(this);
        if (keyword == "list")
            return std::make_unique<PtlList>(this);
        // No keyword follows, as in (12, 34), so the current token is already the first item.
        return std::make_unique<PtlSequence>(this);
    }
    if (token == "|")
        return std::make_unique<PtlString>(this);
    // What remains counts as a number, and a dot decides: "42" is an integer, "4.2" a real.
    if (token.Find('.') < 0)
        return std::make_unique<PtlInt>(this);
    return std::make_unique<PtlReal>(this);
}

long IE::PtlInt::Parse(const CString& text)
{
    const char* p = text.GetString();
    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        // Holding the value one past INT_MAX prevents overflow on long digit runs and still leaves
        // room for INT_MIN: "-2147483648" is kept exactly, while "2147483648" gives 2147483647.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        return long(-value < INT_MIN ? INT_MIN : -value);
    return long(value > INT_MAX ? INT_MAX : value);
}

IE::Stream& IE::PtlInt::Read(Stream& stream)
{
    m_value = Parse(stream.Get());
    return stream;
}

IE::Stream& IE::PtlReal::Read(Stream& stream)
{
    m_value = std::strtod(stream.Get().GetString(), nullptr);
    return stream;
}

IE::Stream& IE::PtlString::Read(Stream& stream)
{
    const CString token = stream.Current();
    if (!token.IsEmpty() && token.Left(1) == "\"")
    {
        stream.Get();
        // Drops the two quotes: a token of five characters, "abc" with its quotes, yields the
        // three from position 1.
        m_text = PetalText::ToUtf8(token.Mid(1, token.GetLength() - 2));
        return stream;
    }
    // A run of bar lines.
    m_text = CString();
    // Each line loses its first character, the bar, and gains a line end, the last one too: bar
    // lines "one" and "two" become "one\r\ntwo\r\n". The conversion to UTF-8 follows once, on the
    // joined text.
    do
    {
        const CString line = stream.ReadLine();
        m_text += line.Mid(1) + "\r\n";
    } while (stream.Current() == "|" && !stream.Stopped());
    m_text = PetalText::ToUtf8(m_text);
    return stream;
}

IE::Stream& IE::PtlReference::Read(Stream& stream)
{
    m_text = stream.Get();
    return stream;
}

IE::Stream& IE::PtlBool::Read(Stream& stream)
{
    CString token = stream.Get();
    token.MakeUpper();
    m_value = token == "TRUE" ? 1 : 0;
    return stream;
}

IE::Stream& IE::PtlIdentifier::Read(Stream& stream)
{
    m_text = stream.Get();
    return stream;
}

IE::Stream& IE::PtlAttribute::Read(Stream& stream)
{
    // Attributes do not come through ReadNode, so they note their line themselves.
    SetLine(stream.GetLine());
    m_name = ReadIdentifier(this, stream);
    m_value = ReadNode(stream);
    if (m_value != nullptr)
        m_value->Read(stream);
    return stream;
}

CString IE::PtlAttribute::GetName() const
{
    return m_name != nullptr ? m_name->GetText() : CString();
}

IE::Stream& IE::PtlObject::Read(Stream& stream)
{
    if (!stream.Enter("object"))
        return stream;
    stream.Get(); // "object"
    m_kind = ReadIdentifier(this, stream);
    // The head values stand on the kind's line.
    while (!stream.NewlineSeen() && Open(stream))
        ReadItems(this, stream, m_values);
    while (Open(stream))
    {
        if (stream.Current() == "(")
            stream.FormInsteadOfName();
        auto attribute = std::make_unique<PtlAttribute>(this);
        attribute->Read(stream);
        m_attributes.push_back(std::move(attribute));
    }
    stream.TakeClose(); // ")"
    stream.Leave();
    return stream;
}

CString IE::PtlObject::GetKind() const
{
    return m_kind != nullptr ? m_kind->GetText() : CString();
}

IE::PtlData* IE::PtlObject::GetValue(int index) const
{
    if (index < 0 || index >= int(m_values.size()))
        return nullptr;
    return m_values[std::size_t(index)].get();
}

IE::PtlData* IE::PtlObject::GetAttribute(const CString& name) const
{
    PtlAttribute* attribute = FindAttribute(name);
    return attribute != nullptr ? attribute->GetValue() : nullptr;
}

IE::PtlAttribute* IE::PtlObject::FindAttribute(const CString& name) const
{
    // The first attribute of a name wins if the name occurs twice.
    for (const auto& attribute : m_attributes)
        if (attribute->GetName() == name)
            return attribute.get();
    return nullptr;
}

IE::Stream& IE::PtlValue::Read(Stream& stream)
{
    if (!stream.Enter("value"))
        return stream;
    stream.Get(); // "value"
    m_type = ReadIdentifier(this, stream);
    m_data = ReadNode(stream);
    if (m_data != nullptr)
        m_data->Read(stream);
    stream.TakeClose(); // the closing token
    stream.Leave();
    return stream;
}

CString IE::PtlValue::GetType() const
{
    return m_type != nullptr ? m_type->GetText() : CString();
}

IE::Stream& IE::PtlList::Read(Stream& stream)
{
    if (!stream.Enter("list"))
        return stream;
    stream.Get(); // "list"
    // The type is optional and counts only on the line of the keyword. The identifier is made in
    // either case, so an untyped list has an empty one.
    m_type = std::make_unique<PtlIdentifier>(this);
    if (!stream.NewlineSeen() && Open(stream))
        m_type->Read(stream);
    while (Open(stream))
        ReadItems(this, stream, m_items);
    stream.TakeClose(); // ")"
    stream.Leave();
    return stream;
}

CString IE::PtlList::GetType() const
{
    return m_type != nullptr ? m_type->GetText() : CString();
}

IE::PtlData* IE::PtlList::GetAt(int index) const
{
    ASSERT(index >= 0 && index < int(m_items.size()));
    if (index < 0 || index >= int(m_items.size()))
        return nullptr;
    return m_items[std::size_t(index)].get();
}

IE::Stream& IE::PtlSequence::Read(Stream& stream)
{
    if (!stream.Enter("sequence"))
        return stream;
    // There is no keyword to skip, so reading starts with an item; a comma after an item is
    // dropped.
    do
    {
        ReadItems(this, stream, m_items);
        if (stream.Current() == ",")
            stream.Get();
    } while (Open(stream));
    stream.TakeClose(); // ")"
    stream.Leave();
    return stream;
}

IE::PtlData* IE::PtlSequence::GetAt(int index) const
{
    ASSERT(index >= 0 && index < int(m_items.size()));
    if (index < 0 || index >= int(m_items.size()))
        return nullptr;
    return m_items[std::size_t(index)].get();
}

IE::Stream& IE::PtlFile::Read(Stream& stream)
{
    // Brings up the first token before the loop looks at the stream.
    stream.Get();
    while (!stream.IsEof())
    {
        const int line = stream.GetLine();
        stream.Get(); // the "(" of a top-level form
        if (stream.Stopped())
            break;
        // Top-level forms bypass MakeNode, so the parenthesis and the line number are handled
        // here, and each form is read as an object.
        auto object = std::make_unique<PtlObject>(this);
        object->SetLine(line);
        object->Read(stream);
        m_objects.push_back(std::move(object));
    }
    return stream;
}

IE::PtlObject* IE::PtlFile::GetAt(int index) const
{
    if (index < 0 || index >= int(m_objects.size()))
        return nullptr;
    return m_objects[std::size_t(index)].get();
}
