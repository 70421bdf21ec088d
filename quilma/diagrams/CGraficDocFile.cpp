// The diagram file: the kind part (the kinds), then the objects, the display
// settings, the document version, the element and parent ids, the kind code
// and the zoom. A file read is checked whole before the document takes it
// over; a damaged one is refused with its reason and leaves nothing behind.

#include "quilma/diagrams/CGraficDoc.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaDubla.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/DeepArchive.h"
#include "quilma/kernel/GarbageCollector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr LONG kDocumentVersion = 3;
constexpr int kCoordinateLimit = 1000000;

bool WithinLimits(const CRect& rect)
{
    for (LONG value : {rect.left, rect.top, rect.right, rect.bottom})
        if (value < -kCoordinateLimit || value > kCoordinateLimit)
            return false;
    return true;
}

bool ListsLine(CNod* node, CRelatieGrafica* line)
{
    const auto& lines = node->GetLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The objects of a file read, checked together: each once, line ends that
// belong to the document and list their line, coordinates within limits.
void CheckObjects(const std::vector<CObiectGrafic*>& objects)
{
    std::unordered_set<const CObiectGrafic*> members;
    for (CObiectGrafic* object : objects)
    {
        if (object == nullptr)
            ThrowDamagedDiagram("it lists an empty object.");
        if (!members.insert(object).second)
            ThrowDamagedDiagram("it lists an object twice.");
        if (object->IsKindOf(RUNTIME_CLASS(CVarf)))
            ThrowDamagedDiagram("it lists a line's vertex as a diagram object.");
    }
    // The lines of combined lines are theirs alone, and are checked as lines.
    std::vector<CObiectGrafic*> checked = objects;
    std::unordered_set<const CObiectGrafic*> contained;
    for (CObiectGrafic* object : objects)
    {
        auto* combined = dynamic_cast<CRelatieGraficaDubla*>(object);
        if (combined == nullptr)
            continue;
        for (CObiectGrafic* line : {static_cast<CObiectGrafic*>(combined->GetStraightLine()),
                                    static_cast<CObiectGrafic*>(combined->GetPolyline())})
        {
            if (line == nullptr || members.count(line) != 0 || !contained.insert(line).second)
                ThrowDamagedDiagram("it lists a line that another line owns.");
            checked.push_back(line);
        }
    }
    // A dialog mock-up's controls name it as their parent and no other
    // dialog lists them.
    std::unordered_set<const CObiectGrafic*> controls;
    for (CObiectGrafic* object : objects)
    {
        auto* dialog = dynamic_cast<CDialogObject*>(object);
        if (dialog == nullptr)
            continue;
        for (CControlObject* control : dialog->GetControls())
            if (control->GetParent() != dialog || !controls.insert(control).second)
                ThrowDamagedDiagram("a dialog lists a control of another dialog.");
    }
    for (CObiectGrafic* object : checked)
    {
        if (!WithinLimits(object->GetRect()))
            ThrowDamagedDiagram("an object lies beyond the diagram's limits.");
        if (!object->IsKindOf(RUNTIME_CLASS(CRelatieGrafica)))
            continue;
        auto* line = static_cast<CRelatieGrafica*>(object);
        for (CNod* end : {line->GetSource(), line->GetTarget()})
        {
            if (end == nullptr)
                continue;
            bool known = members.count(end) != 0;
            if (!known && end->IsKindOf(RUNTIME_CLASS(CControlObject)))
                known = controls.count(end) != 0;
            else if (!known && end->IsKindOf(RUNTIME_CLASS(CVarf)))
                known = members.count(static_cast<CVarf*>(end)->GetParent()) != 0;
            if (!known)
                ThrowDamagedDiagram("a line ends on an object that is not in the diagram.");
            if (!ListsLine(end, line))
                ThrowDamagedDiagram("a line ends on an object that does not know it.");
            if (!WithinLimits(end->GetRect()))
                ThrowDamagedDiagram("a line end lies beyond the diagram's limits.");
        }
    }
}
// The kind a kind code stands for, as messages name it; empty for none of ours.
CString KindName(const CString& code)
{
    static const char* const kinds[][2] = {{"MD", "a module diagram"},
                                           {"CD", "a class diagram"},
                                           {"SD", "a state diagram"},
                                           {"OD", "an object diagram"},
                                           {"UCD", "a use-case diagram"}};
    for (const auto& kind : kinds)
        if (code == kind[0])
            return kind[1];
    return CString();
}

} // namespace

BOOL CGraficDoc::NamesAnotherKind(const CString& code) const
{
    return !KindName(code).IsEmpty() && KindName(code) != KindName(m_ownKindCode);
}

namespace
{

// The kind of diagram a file holds, told by the kind code its common part
// ends with (a string, then the four bytes of the zoom); empty when the end
// of the file names none of ours.
CString KindHeldByFile(CArchive& ar)
{
    CFile* file = ar.GetFile();
    if (file == nullptr)
        return CString();
    try
    {
        const ULONGLONG length = file->GetLength();
        char tail[16] = {};
        if (length < sizeof tail)
            return CString();
        file->Seek(LONGLONG(length - sizeof tail), CFile::begin);
        if (file->Read(tail, sizeof tail) != sizeof tail)
            return CString();
        for (const char* code : {"MD", "CD", "SD", "OD", "UCD"})
        {
            const std::size_t n = std::strlen(code);
            const std::size_t at = sizeof tail - 4 - n - 1;
            if (std::size_t(static_cast<unsigned char>(tail[at])) == n && std::memcmp(tail + at + 1, code, n) == 0)
                return KindName(code);
        }
    }
    catch (CException&)
    {
    }
    return CString();
}
} // namespace

float CGraficDoc::GetZoomForFile() const
{
    if (m_views.empty())
        return 1.0f;
    auto* view = dynamic_cast<IGraficView*>(m_views.back());
    return view != nullptr ? view->GetZoom() : 1.0f;
}

void CGraficDoc::StoreKindPart(CArchive&)
{
}

CDocGraphicalInfo* CGraficDoc::LoadKindPart(CArchive&)
{
    return MakeGraphicalInfo();
}

void CGraficDoc::Serialize(CArchive& ar)
{
    // Each symbol is written inside the first line that reaches it, and that
    // line inside the symbol at its other end: a chain of used modules or
    // associated classes nests two objects deep per symbol, past the plain
    // archive's bound at some five hundred. Diagram files are read and
    // written as project files are (see DeepArchive).
    DeepArchive::Run(ar, [&] { SerializeDeep(ar); });
}

void CGraficDoc::SerializeDeep(CArchive& ar)
{
    ar.m_pDocument = this;
    if (ar.IsStoring())
    {
        if (m_settings == nullptr)
            CreateGraphicalInfo();
        StoreKindPart(ar);
        ar.WriteCount(m_objects.size());
        for (CObiectGrafic* object : m_objects)
            ar.WriteObject(object);
        m_settings->Serialize(ar);
        ar << kDocumentVersion << DWORD(m_elementId) << DWORD(m_parentId);
        ar << m_kindCode;
        ar << GetZoomForFile();
        return;
    }

    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    const unsigned long long mark = reclaimer->Mark();
    std::vector<CObiectGrafic*> objects;
    CDocGraphicalInfo* settings = nullptr;
    QLMKERNELID elementId = 0;
    QLMKERNELID parentId = 0;
    CString kindCode = m_kindCode;
    float zoom = 0.0f;
    bool hasZoom = false;
    try
    {
        settings = LoadKindPart(ar);
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i)
            objects.push_back(static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic))));
        settings->Serialize(ar);
        LONG version = -1;
        DWORD element = 0;
        DWORD parent = 0;
        ar >> version >> element >> parent;
        CheckDiagramVersion(version, kDocumentVersion, "it was written by a newer version.");
        elementId = element;
        parentId = parent;
        if (version > 1)
        {
            ar >> kindCode;
            // A file of another kind that happened to read (the catch below says which).
            if (!KindName(kindCode).IsEmpty() && !KindName(m_kindCode).IsEmpty() &&
                KindName(kindCode) != KindName(m_kindCode))
                ThrowDamagedDiagram("it holds another kind of diagram.");
        }
        if (version > 2)
        {
            ar >> zoom;
            hasZoom = true;
        }
        if (settings->GetPageWidth() <= 0 || settings->GetPageHeight() <= 0)
            ThrowDamagedDiagram("its printable page is empty.");
        std::vector<CObiectGrafic*> all = objects;
        for (CObiectGrafic* other : GetLoadedKindObjects())
            all.push_back(other);
        CheckObjects(all);
    }
    catch (CArchiveException& e)
    {
        DiscardKindPart();
        reclaimer->FreeSince(mark);
        // A file of another kind fails where its kind part differs: say so.
        const CString held = KindHeldByFile(ar);
        if (!held.IsEmpty() && held != KindName(m_kindCode) && !KindName(m_kindCode).IsEmpty())
        {
            CDiagramFileException other("holds " + held + ", not " + KindName(m_kindCode) + ".", false);
            other.m_strFileName = ar.m_strFileName;
            throw other;
        }
        if (e.m_strFileName.IsEmpty())
            e.m_strFileName = ar.m_strFileName;
        throw;
    }
    catch (...)
    {
        DiscardKindPart();
        reclaimer->FreeSince(mark);
        throw;
    }

    // Everything read is sound: take it over.
    m_selection.clear();
    m_activeEditor = nullptr;
    FreeObjects(m_objects);
    m_objects = std::move(objects);
    ForgetSymbolIndex();
    // The settings first, so that an object that measures itself on joining
    // the document measures with the file's settings. Objects read through
    // this document's archive already belong to it and keep the places the
    // file gives them (a label would otherwise be placed again).
    ReplaceSettings(settings);
    for (CObiectGrafic* object : m_objects)
        if (object->GetDocument() != this)
            object->SetDocument(this);
    CommitKindPart();
    m_elementId = elementId;
    m_parentId = parentId;
    m_kindCode = kindCode;
    GraphicsOptions::SetGraphicAccessSpecificators(m_settings->GetReadAccessFlag());
    if (hasZoom && std::isfinite(zoom) && zoom >= 0.01f && zoom <= 100.0f && !m_views.empty())
        if (auto* view = dynamic_cast<IGraficView*>(m_views.back()))
            view->SetZoom(zoom);
}
