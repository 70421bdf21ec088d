#pragma once
// A project's bytes written to a file as a save writes them (the model, then
// an empty list of diagram files), read back beside the open project as a
// library is read, and written again from what was read: what the read said
// or did, empty when it read the very model it was given.

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/ScenarioWholeness.h"
#include "quilma/kernel/SideProjectRead.h"

#include <filesystem>
#include <string>
#include <vector>

inline std::vector<BYTE> StoreProjectOf(QLMKernelInterface& kernel)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kernel.StoreProject(ar);
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + file.GetLength());
}

// The read's own words about a file it refuses.
inline std::string WhyReadRefuses(const std::filesystem::path& path)
{
    try
    {
        CFile file(path.string().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = path.string().c_str();
        SideProjectRead read;
        read.ReadVersion(ar);
        read.ReadProject(ar);
    }
    catch (CException& error)
    {
        return error.GetErrorMessage().GetString();
    }
    return "it reads the second time";
}

// "" when the file of the model's bytes reads back as the same model.
inline std::string ReadBack(QLMKernelInterface& kernel, const std::vector<BYTE>& model,
                            const std::filesystem::path& path)
{
    {
        CFile file(path.string().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.Write(model.data(), UINT(model.size()));
        ar.WriteCount(0);
        ar.Close();
        file.Close();
    }
    ::Project read(path.string().c_str());
    if (!read.ReadFile())
        return "the read refuses the file: " + WhyReadRefuses(path);
    std::string said;
    QLMProject* again = read.GetProjectEntity();
    for (const ScenarioFault& left : again->GetLeftOut())
        said += "the read left out: " + std::string(left.text.GetString()) + "; ";
    QLMProject* open = kernel.GetProject();
    kernel.SetCurrentProject(again);
    const std::vector<BYTE> rewritten = StoreProjectOf(kernel);
    kernel.SetCurrentProject(open);
    if (rewritten != model)
        said += "the model read differs";
    return said;
}
