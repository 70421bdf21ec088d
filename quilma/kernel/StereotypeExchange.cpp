// The stereotype exchange file (".sei"): version, count, then one flat
// record per stereotype.

#include "quilma/kernel/StereotypeManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/FileReplace.h"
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
    // Written beside the file (the one a path ending in links leads to) and
    // renamed over it once complete.
    CFileReplacement replacement(path);
    CString why;
    const auto report = [&path, &replacement]()
    {
        const int cause = replacement.GetError() != 0 ? replacement.GetError() : EACCES;
        CFileException(CFileException::OsErrorToException(cause), cause, path).ReportError();
    };
    if (!replacement.Create(why))
    {
        report();
        return;
    }
    CFile file(replacement.GetHandle());
    file.SetFilePath(path);
    ExchangeIO::WriteDword(&file, 1);
    ExchangeIO::WriteDword(&file, DWORD(stereotypes->GetCount()));
    for (POSITION pos = stereotypes->GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(stereotypes->GetNext(pos));
        ASSERT(stereotype != nullptr);
        if (stereotype != nullptr)
            stereotype->Transfer(&file, TRUE, 1);
    }
    if (!replacement.Commit(why))
        report();
}

CObList* StereotypeManager::Import(const CString& path, CString* failure)
{
    // A failure is handed back, naming the file, or reported here when no one asks.
    auto refuse = [&](const CString& reason) -> CObList*
    {
        const CString text = "Could not import stereotypes from " + path + ": " + reason + ". Nothing was imported.";
        if (failure != nullptr)
            *failure = text;
        return nullptr;
    };
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead, &error))
    {
        if (failure == nullptr)
            error.ReportError();
        else
            *failure = error.GetErrorMessage();
        return nullptr;
    }
    std::unique_ptr<CObList> result;
    LONG count = 0;
    LONG done = 0;
    try
    {
        result = std::make_unique<CObList>(10);
        const ULONGLONG length = file.GetLength();
        if (length == 0)
            return refuse("the file is empty");
        if (length < 8)
            return refuse("the file is too short to hold a stereotype exchange file");
        const DWORD version = ExchangeIO::ReadDword(&file);
        count = LONG(ExchangeIO::ReadDword(&file));
        if (count == 0)
            return refuse("the file holds no stereotypes");
        // A count the file cannot hold fails before any stereotype is made.
        const ULONGLONG left = length - file.GetPosition();
        if (count < 0 || ULONGLONG(count) > left / kMinRecord)
        {
            CString reason;
            reason.Format("the file claims %lu stereotypes, more than its %llu bytes can hold",
                          (unsigned long)DWORD(count),
                          (unsigned long long)length);
            return refuse(reason);
        }
        for (; done < count; ++done)
        {
            auto* stereotype = new Stereotype(nullptr);
            stereotype->Transfer(&file, FALSE, version);
            result->AddTail(stereotype);
        }
        file.Close();
    }
    catch (const ExchangeIO::FormatError& e)
    {
        // Stereotypes made before the failure stay with the reclaimer.
        CString reason;
        reason.Format("stereotype %ld of %ld is damaged: %s", long(done + 1), long(count), e.GetReason().GetString());
        return refuse(reason);
    }
    catch (const CFileException& e)
    {
        if (e.m_cause != CFileException::endOfFile)
            return refuse(e.GetErrorMessage());
        CString reason;
        reason.Format("the file ends inside stereotype %ld of %ld", long(done + 1), long(count));
        return refuse(reason);
    }
    catch (const CException& e)
    {
        return refuse(e.GetErrorMessage());
    }
    catch (const std::bad_alloc&)
    {
        return refuse("there is not enough memory");
    }
    return result.release();
}
