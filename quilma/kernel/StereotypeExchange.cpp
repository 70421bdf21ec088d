// The stereotype exchange file (".sei"): version, count, then one flat
// record per stereotype.

#include "quilma/kernel/StereotypeManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/ExchangeIO.h"
#include "quilma/kernel/Stereotype.h"

#include <memory>
#include <new>
#include <unistd.h>

namespace
{
// The smallest record: eight DWORD fields and no label, texts, icon or kind record.
constexpr ULONGLONG kMinRecord = 32;
} // namespace

void StereotypeManager::Export(const CString& path, CObList* stereotypes)
{
    ASSERT(stereotypes != nullptr);
    if (stereotypes == nullptr)
        return;
    // Written beside the file and renamed over it once complete.
    CString temporary;
    temporary.Format("%s.%ld.tmp", path.GetString(), long(getpid()));
    CFile file;
    CFileException error;
    if (!file.Open(temporary.GetString(), CFile::modeCreate | CFile::modeWrite, &error))
    {
        error.m_strFileName = path;
        error.ReportError();
        return;
    }
    try
    {
        ExchangeIO::WriteDword(&file, 1);
        ExchangeIO::WriteDword(&file, DWORD(stereotypes->GetCount()));
        for (POSITION pos = stereotypes->GetHeadPosition(); pos != nullptr;)
        {
            auto* stereotype = static_cast<Stereotype*>(stereotypes->GetNext(pos));
            ASSERT(stereotype != nullptr);
            if (stereotype != nullptr)
                stereotype->Transfer(&file, TRUE, 1);
        }
        file.Close();
        CFile::Rename(temporary.GetString(), path.GetString());
    }
    catch (...)
    {
        file.Abort();
        ::unlink(temporary.GetString());
        throw;
    }
}

CObList* StereotypeManager::Import(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead, &error))
    {
        error.ReportError();
        return nullptr;
    }
    std::unique_ptr<CObList> result;
    try
    {
        result = std::make_unique<CObList>(10);
        const DWORD version = ExchangeIO::ReadDword(&file);
        const LONG count = LONG(ExchangeIO::ReadDword(&file));
        if (count == 0)
            return nullptr;
        // A count the file cannot hold fails before any stereotype is made.
        const ULONGLONG left = file.GetLength() - file.GetPosition();
        if (count > 0 && ULONGLONG(count) > left / kMinRecord)
            return nullptr;
        for (LONG i = 0; i < count; ++i)
        {
            auto* stereotype = new Stereotype(nullptr);
            stereotype->Transfer(&file, FALSE, version);
            result->AddTail(stereotype);
        }
        file.Close();
    }
    catch (const CException&)
    {
        // Stereotypes made before the failure stay with the reclaimer.
        return nullptr;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return result.release();
}
