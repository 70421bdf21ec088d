#pragma once
// A C++ source file in a text window. The text lives in the view's editor
// control; the document only hands the archive to its first view.

#include "framework/ui/CDocument.h"

class CTextEditDoc : public CDocument
{
    DECLARE_DYNCREATE(CTextEditDoc)
public:
    CTextEditDoc() = default;
    void Serialize(CArchive& ar) override;
};
