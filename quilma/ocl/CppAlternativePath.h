#pragma once
// The translation of an association's alternative path: besides the texts,
// what the path's last role says of the ends it stands for.

#include "quilma/ocl/CppTranslation.h"

class CppAlternativePath : public CppTranslation
{
public:
    CppAlternativePath() = default;

    virtual void SetMultiplicity(const CString& text) { m_strMultiplicity = text; }
    virtual CString GetMultiplicity() const { return m_strMultiplicity; }
    virtual void SetOrderingType(int nType) { m_nOrdering = nType; }
    virtual int GetOrderingType() const { return m_nOrdering; }
    virtual void SetAggregation(int nKind) { m_nAggregation = nKind; }
    virtual int GetAggregation() const { return m_nAggregation; }
    virtual void SetEndFlag(int nFlag) { m_nEndFlag = nFlag; }
    virtual int GetEndFlag() const { return m_nEndFlag; }
    virtual void SetReserved(int nValue) { m_nReserved = nValue; }
    virtual int GetReserved() const { return m_nReserved; }

private:
    CString m_strMultiplicity;
    int m_nOrdering = 0;
    int m_nAggregation = 0;
    int m_nEndFlag = 0;
    int m_nReserved = 0;
};
