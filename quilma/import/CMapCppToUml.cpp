/*
 * Holds the fixed table of names and the tree that searches it. The constructor inserts pointers
 * to the table's own records, and Lookup compares a plain name with them through FindNode.
 * MapCppToUml applies the shared instance to a string in place.
 */
#include "quilma/import/CMapCppToUml.h"

#include <cstring>

namespace NSVexalor
{
namespace
{
const CCpp2Uml kTable[] = {
    {"void", "Void"},       {"bool", "Boolean"},     {"BOOL", "Boolean"},   {"int", "Integer"},
    {"signed", "Integer"},  {"unsigned", "Integer"}, {"short", "Integer"},  {"long", "Integer"},
    {"BYTE", "Integer"},    {"WORD", "Integer"},     {"DWORD", "Integer"},  {"UINT", "Integer"},
    {"float", "Real"},      {"double", "Real"},      {"char", "Char"},      {"wchar_t", "Char"},
    {"__wchar_t", "Char"},  {"string", "String"},    {"CString", "String"}, {"String", "String"},
};

int CompareRecords(const CCpp2Uml* a, const CCpp2Uml* b)
{
    return std::strcmp(a->cppName, b->cppName);
}

// The name comes first, as FindNode passes it, and the order must match that of CompareRecords.
int CompareNameWithRecord(const char* const& name, const CCpp2Uml* record)
{
    return std::strcmp(name, record->cppName);
}
} // namespace

CMapCppToUml::CMapCppToUml() : CAVLTree(&CompareRecords)
{
    for (const CCpp2Uml& record : kTable)
        Insert(&record);
}

const CCpp2Uml* CMapCppToUml::Lookup(const char* cppName) const
{
    CAVLNode* node = FindNode(cppName, &CompareNameWithRecord);
    return node == nullptr ? nullptr : node->element;
}

const CMapCppToUml& CMapCppToUml::Instance()
{
    static const CMapCppToUml map;
    return map;
}

const CCpp2Uml* CMapCppToUml::Table()
{
    return kTable;
}

int CMapCppToUml::TableSize()
{
    return int(sizeof(kTable) / sizeof(kTable[0]));
}
} // namespace NSVexalor

bool MapCppToUml(CString& name)
{
    // Only whole names match: "BOOL" becomes "Boolean", while "unsigned int" has no record and is
    // left as it was.
    const NSVexalor::CCpp2Uml* record = NSVexalor::CMapCppToUml::Instance().Lookup(name.GetString());
    if (record == nullptr)
        return false;
    name = record->umlName;
    return true;
}
