/*
 * Holds a parsed Petal file as a tree of typed nodes. A file node holds objects, an object holds a
 * kind, positional values and named attributes, and values, lists and sequences nest further data
 * nodes. ReadNode makes the node that the current token starts, and the caller then runs that
 * node's virtual Read on the same stream, so the tree grows by recursion. Code that walks the tree
 * can ask IsA for a node's class by name before it casts.
 */
#pragma once
// The parse nodes of a Petal file. Every node owns the nodes in its fields;
// destroying the file node frees the whole tree.

#include "framework/core/CString.h"
#include "quilma/import/ImportExport.h"
#include "quilma/kernel/QLMKernelId.h"

#include <memory>
#include <vector>

// Only declares PtlData at this point, so the bodies of ReadNode and MakeNode have to stand where
// PtlData is complete: the unique_ptr they return needs its destructor.
class ImportExport::Ptl
{
public:
    explicit Ptl(Ptl* owner) : m_owner(owner) {}
    // True for the node's own class name and its bases' (case-sensitive).
    virtual bool IsA(const CString& className) const { return className == "Ptl"; }
    // Virtual because the containers below hold nodes through unique_ptr to a base such as
    // PtlData; deleting a PtlObject that way must still free its values and attributes.
    virtual ~Ptl() = default;
    // Reads the node's text; the base takes nothing.
    virtual Stream& Read(Stream& stream) { return stream; }

    // The node the current token starts, owned by this node and not yet
    // read; null once the read has ended.
    std::unique_ptr<PtlData> ReadNode(Stream& stream);

    Ptl* GetOwner() const { return m_owner; }
    QLMKERNELID GetEntityId() const { return m_entityId; }
    void SetEntityId(QLMKERNELID id) { m_entityId = id; }
    // The line of the file on which the node begins (from 1; 0 unknown):
    // what the import leaves out is named with it.
    int GetLine() const { return m_line; }
    void SetLine(int line) { m_line = line; }

private:
    std::unique_ptr<PtlData> MakeNode(Stream& stream);

    // A plain back pointer that the destructor leaves alone. The unique_ptr fields own downwards,
    // so owning upwards as well would free nodes twice. Null for the file node.
    Ptl* m_owner;
    // Stays 0 until SetEntityId links the node to a model entity; ImportModel::Entity answers null
    // for 0.
    QLMKERNELID m_entityId = 0;
    int m_line = 0;
};

class ImportExport::PtlData : public Ptl
{
public:
    using Ptl::Ptl;
    bool IsA(const CString& className) const override { return className == "PtlData" || Ptl::IsA(className); }
};

// Adds no state; it lets IsA("PtlNumeric") accept both number classes. GetValue is not virtual and
// returns long in one and double in the other, so the concrete class must be known before the
// number is taken.
class ImportExport::PtlNumeric : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override
    {
        return className == "PtlNumeric" || PtlData::IsA(className);
    }
};

class ImportExport::PtlInt : public PtlNumeric
{
public:
    using PtlNumeric::PtlNumeric;
    // Each override compares its own name and then asks its direct base. A PtlInt therefore
    // answers to "PtlInt", "PtlNumeric", "PtlData" and "Ptl"; a new class that skips its base
    // breaks this chain.
    bool IsA(const CString& className) const override { return className == "PtlInt" || PtlNumeric::IsA(className); }
    Stream& Read(Stream& stream) override;
    long GetValue() const { return m_value; }
    void SetValue(long value) { m_value = value; }
    // As the C library reads a long, saturating beyond 32 bits.
    static long Parse(const CString& text);

private:
    // Is 0 before anything is stored, so a 0 alone does not tell a number that was read from a
    // node that was not.
    long m_value = 0;
};

class ImportExport::PtlReal : public PtlNumeric
{
public:
    using PtlNumeric::PtlNumeric;
    bool IsA(const CString& className) const override { return className == "PtlReal" || PtlNumeric::IsA(className); }
    Stream& Read(Stream& stream) override;
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value = 0;
};

class ImportExport::PtlString : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override { return className == "PtlString" || PtlData::IsA(className); }
    Stream& Read(Stream& stream) override;
    // Refers into the node: the reference ends with the node, and a later SetText changes the text
    // behind it.
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

private:
    CString m_text;
};

// A sibling of PtlString with the same shape, not derived from it: IsA("PtlString") is false here,
// so code that wants either text must ask for both names.
class ImportExport::PtlReference : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override
    {
        return className == "PtlReference" || PtlData::IsA(className);
    }
    Stream& Read(Stream& stream) override;
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

private:
    CString m_text;
};

class ImportExport::PtlBool : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override { return className == "PtlBool" || PtlData::IsA(className); }
    Stream& Read(Stream& stream) override;
    int GetValue() const { return m_value; }
    // Stores the int as given, without reducing it to 0 or 1.
    void SetValue(int value) { m_value = value; }

private:
    int m_value = 0;
};

class ImportExport::PtlIdentifier : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override
    {
        return className == "PtlIdentifier" || PtlData::IsA(className);
    }
    Stream& Read(Stream& stream) override;
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

private:
    CString m_text;
};

// Derives from Ptl and not from PtlData, so IsA("PtlData") is false and an attribute cannot be put
// among an object's values or be returned by ReadNode.
class ImportExport::PtlAttribute : public Ptl
{
public:
    using Ptl::Ptl;
    bool IsA(const CString& className) const override { return className == "PtlAttribute" || Ptl::IsA(className); }
    Stream& Read(Stream& stream) override;
    CString GetName() const;
    // The attribute keeps ownership; null as long as no value has been stored.
    PtlData* GetValue() const { return m_value.get(); }

private:
    std::unique_ptr<PtlIdentifier> m_name;
    std::unique_ptr<PtlData> m_value;
};

class ImportExport::PtlObject : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override { return className == "PtlObject" || PtlData::IsA(className); }
    Stream& Read(Stream& stream) override;
    CString GetKind() const;
    PtlData* GetValue(int index) const;
    bool HasValue(int index) const { return GetValue(index) != nullptr; }
    int GetValueCount() const { return int(m_values.size()); }
    PtlData* GetAttribute(const CString& name) const;
    // The first attribute of that name itself (its line), or null.
    PtlAttribute* FindAttribute(const CString& name) const;
    // Tests the data node that GetAttribute gives, while FindAttribute gives the attribute node
    // itself.
    bool HasAttribute(const CString& name) const { return GetAttribute(name) != nullptr; }
    int GetAttributeCount() const { return int(m_attributes.size()); }
    // The index goes straight into the vector, so it must lie between 0 and GetAttributeCount() -
    // 1.
    PtlAttribute* GetAttributeAt(int index) const { return m_attributes[std::size_t(index)].get(); }

private:
    std::unique_ptr<PtlIdentifier> m_kind;
    std::vector<std::unique_ptr<PtlData>> m_values;
    // A vector and not a map, so attributes keep their order and a name may occur twice.
    std::vector<std::unique_ptr<PtlAttribute>> m_attributes;
};

class ImportExport::PtlValue : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override { return className == "PtlValue" || PtlData::IsA(className); }
    Stream& Read(Stream& stream) override;
    CString GetType() const;
    PtlData* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<PtlIdentifier> m_type;
    std::unique_ptr<PtlData> m_data;
};

class ImportExport::PtlList : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override { return className == "PtlList" || PtlData::IsA(className); }
    Stream& Read(Stream& stream) override;
    CString GetType() const;
    int GetCount() const { return int(m_items.size()); }
    PtlData* GetAt(int index) const;

private:
    std::unique_ptr<PtlIdentifier> m_type;
    std::vector<std::unique_ptr<PtlData>> m_items;
};

class ImportExport::PtlSequence : public PtlData
{
public:
    using PtlData::PtlData;
    bool IsA(const CString& className) const override
    {
        return className == "PtlSequence" || PtlData::IsA(className);
    }
    Stream& Read(Stream& stream) override;
    int GetCount() const { return int(m_items.size()); }
    PtlData* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<PtlData>> m_items;
};

class ImportExport::PtlFile : public Ptl
{
public:
    // The root has no owner, which ends any walk up through GetOwner.
    PtlFile() : Ptl(nullptr) {}
    bool IsA(const CString& className) const override { return className == "PtlFile" || Ptl::IsA(className); }
    Stream& Read(Stream& stream) override;
    int GetCount() const { return int(m_objects.size()); }
    PtlObject* GetAt(int index) const;

private:
    // Typed as PtlObject, so no other kind of node can stand at the top level of a file.
    std::vector<std::unique_ptr<PtlObject>> m_objects;
};
