// Orders the sources of a Visual C++ dependency file (".dep") so that few of
// them cover every header: greedily the source including the most headers not
// yet covered, then every source that no chosen one covers.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Collections.h"

#include <iosfwd>

class DepFileAnalyzer {
public:
    // Reads the file and computes the list; the integer is not used. Throws
    // CFileException when the file cannot be opened or read.
    DepFileAnalyzer(LPCTSTR lpszDepFile, int nUnused);
    virtual ~DepFileAnalyzer();
    DepFileAnalyzer(const DepFileAnalyzer&) = delete;
    DepFileAnalyzer& operator=(const DepFileAnalyzer&) = delete;

    // The list is never stored: both read and write nothing.
    virtual void Read(std::istream& in);
    virtual void Write(std::ostream& out);

    // The sources, in order.
    const CStringArray& GetSources() const { return m_sources; }

private:
    CStringArray m_sources;
};
