/*
 * Builds a class diagram document in memory, without a view, and serializes it to disk. The
 * document is filled from the model first, since the boxes to be moved exist only then; the lines
 * are settled last.
 */
#include "quilma/diagrams/LibraryDiagramWriter.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/graphics/CNod.h"

#include <cstdio>

bool LibraryDiagramWriter::WriteClassDiagram(QLMKERNELID module, const CString& path)
{
    return WriteClassDiagram(module, path, {});
}

bool LibraryDiagramWriter::WriteClassDiagram(QLMKERNELID module, const CString& path,
                                             const std::map<QLMKERNELID, CPoint>& places)
{
    if (module == 0)
        return false;
    CClassDiagDoc document;
    document.CreateGraphicalInfo();
    document.SetElementId(module);
    document.UpdateFromModel();
    // Goes by the boxes, so a place listed for a class without a box is ignored.
    for (CObiectGrafic* object : document.GetObjectArray())
        if (auto* box = dynamic_cast<CNod*>(object))
            if (auto place = places.find(box->GetEntityId()); place != places.end())
                box->Place(place->second.x, place->second.y);
    // The lines find their way round the boxes put where the pattern wants them.
    document.SettlePlacement();
    // In the same folder as the target, so the rename stays within one file system.
    const CString temporary = path + ".tmp";
    try
    {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
        // Closing the archive flushes its buffer into the file, so it comes before the file is
        // closed, and a failed write still reaches the catch.
        ar.Close();
        file.Close();
    }
    catch (CException&)
    {
        std::remove(temporary.GetString());
        return false;
    }
    return std::rename(temporary.GetString(), path.GetString()) == 0;
}
