// The method-body finder: its tables, its file list and the three analysis steps.
#include "vexalor/engine/MethodBodyFinder.h"

#include "browsefile/vxliterator.h"
#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/engine/TempFileName.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string Trim(const std::string& s, bool left = true, bool right = true)
{
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && IsBlankChar(s[b]))
            ++b;
    if (right)
        while (e > b && IsBlankChar(s[e - 1]))
            --e;
    return s.substr(b, e - b);
}

const char* const kMacroFileHeader[4] = {
    "/************************************************/",
    "/*This file is created by the Vexalor Reverse   */",
    "/*Engineering Tool.                             */",
    "/************************************************/",
};

} // namespace

MethodBodyFinder::MethodBodyFinder() = default;

MethodBodyFinder::~MethodBodyFinder()
{
    delete m_pBodyTree;
}

void MethodBodyFinder::SetHost(IAnalyserHost* host, bool libraryAnalysis,
                               const std::vector<std::string>& includeDirectories)
{
    m_pHost = host;
    m_libraryAnalysis = libraryAnalysis;
    m_includeDirectories = includeDirectories;
    // A stop request stays in force until this line; FindBodies does not clear it, so SetHost has
    // to come before the next run that follows a stop.
    m_stop = false;
}

// Returns a copy made under the lock, so the caller never holds a reference to text that SetStatus
// may be replacing.
std::string MethodBodyFinder::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_statusLock);
    return m_status;
}

void MethodBodyFinder::SetStatus(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_status = text;
}

// The work in FindBodies captures locals by reference and they are read straight after the call,
// so the host has to finish the work before it returns.
void MethodBodyFinder::RunOnUi(const std::function<void()>& work)
{
    if (m_pHost != nullptr)
        m_pHost->RunOnUiThread(work);
    else
        work();
}

void MethodBodyFinder::Trace(const std::string& text)
{
    if (m_pHost != nullptr)
        m_pHost->Trace(text.c_str());
}

// Takes ownership: Insert either links the record or, when the key is already present, copies its
// contents and deletes it. The caller must not use the pointer afterwards.
void MethodBodyFinder::InsertRecord(MethodBodyRecord* record)
{
    if (m_pBodyTree == nullptr)
        m_pBodyTree = record;
    else
        m_pBodyTree->Insert(record);
}

// A known path with another time is removed from both vectors, so that a following AddSourceFile
// leaves one entry for it. The vectors run in parallel and must change together.
bool MethodBodyFinder::IsSourceFileUnchanged(const std::string& path, time_t time)
{
    for (size_t i = 0; i < m_filePaths.size(); ++i) {
        if (m_filePaths[i] != path)
            continue;
        if (m_fileTimes[i] == time)
            return true;
        m_filePaths.erase(m_filePaths.begin() + long(i));
        m_fileTimes.erase(m_fileTimes.begin() + long(i));
        return false;
    }
    return false;
}

void MethodBodyFinder::AddSourceFile(const std::string& path, time_t time)
{
    m_filePaths.push_back(path);
    m_fileTimes.push_back(time);
}

void MethodBodyFinder::ClearSourceFiles()
{
    m_filePaths.clear();
    m_fileTimes.clear();
}

// Folders are tried in the order FindBodies collected them, from the analysed node upwards, so a
// nearer project wins. The empty string means that no folder has a file of that name that opens.
std::string MethodBodyFinder::FindIncludeFile(const std::string& name) const
{
    for (const std::string& dir : m_projectDirectories) {
        std::string path = dir + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (in.is_open())
            return path;
    }
    return "";
}

void MethodBodyFinder::LoadTypedefs(VxlNode* node)
{
    if (node == nullptr)
        return;
    for (VxlNode* n = node; n != nullptr; n = node->GetNextInTree(n)) {
        if ((n->GetKind() & VXL_K_ALIAS) != VXL_K_ALIAS)
            continue;
        // Replacements are keyed by bare name, so an alias declared directly in a class would
        // otherwise be applied outside that class too.
        if (n->GetParent() != nullptr && n->GetParent()->GetKind() == VXL_K_CLASS)
            continue;
        std::string name = n->GetName() ? n->GetName() : "";
        std::string text = Trim(n->GetFullName() ? n->GetFullName() : "");
        if (name.empty() || text.empty())
            continue;
        if (text.compare(0, 8, "typedef ") == 0) {
            // With these characters the name can sit inside the declarator, as in a function
            // pointer, and cutting it off the end would take the wrong text.
            if (text.find_first_of("([{") != std::string::npos)
                continue;
            text = Trim(text.substr(8), true, false);
            // 'typedef unsigned long DWORD' is by now 'unsigned long DWORD'; dropping the 5
            // characters of the name and then the blank leaves 'unsigned long' as the replacement
            // for DWORD.
            text.resize(text.size() >= name.size() ? text.size() - name.size() : 0);
            text = Trim(text, false, true);
            if (text.empty())
                continue;
        }
        m_replacements[name] = text;
    }
}

void MethodBodyFinder::LoadMacros(const char* path)
{
    if (path == nullptr)
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return;
    std::string raw;
    while (std::getline(in, raw)) {
        std::string line = Trim(raw);
        if (line.empty())
            continue;
        while (!line.empty() && line.back() == '\\') {
            std::string next;
            if (!std::getline(in, next))
                break;
            // The backslash becomes a line feed, and trimming the right end again exposes a
            // further continuation mark to the loop test.
            line.back() = '\n';
            line = Trim(line + next, false, true);
        }
        if (line.compare(0, 8, "#define ") == 0)
            line = Trim(line.substr(8), true, false);
        size_t n = 0;
        while (n < line.size() && IsIdentifierChar(line[n]))
            ++n;
        std::string name = line.substr(0, n);
        std::string rest = line.substr(n);
        // Only a parenthesis touching the name starts a parameter list: 'MAX(a,b) a' stores
        // '(a,b)' and 'a', whereas 'X (1)' has no parameters and the value '(1)'. Without a
        // matching close the whole rest becomes the parameters and the value is empty.
        if (!rest.empty() && rest[0] == '(') {
            int depth = 0;
            size_t i = 0;
            for (; i < rest.size(); ++i) {
                if (rest[i] == '(')
                    ++depth;
                else if (rest[i] == ')' && --depth == 0)
                    break;
            }
            if (i < rest.size()) {
                m_macroParameters[name] = rest.substr(0, i + 1);
                rest = rest.substr(i + 1);
            } else {
                m_macroParameters[name] = rest;
                rest.clear();
            }
        }
        m_replacements[name] = Trim(rest, true, false);
    }
}

void MethodBodyFinder::FindBodies(VxlNode* node)
{
    m_macroFilePath = MakeTempFileName("cpp");
    std::ofstream macroFile;
    if (!m_macroFilePath.empty())
        macroFile.open(m_macroFilePath, std::ios::binary | std::ios::trunc);
    if (!macroFile.is_open()) {
        if (m_pHost != nullptr)
            m_pHost->MessageBox("Could not open macro file for writing", ANALYSER_MB_ICONERROR);
        if (!m_macroFilePath.empty())
            std::remove(m_macroFilePath.c_str());
        m_macroFilePath.clear();
        return;
    }
    for (const char* line : kMacroFileHeader)
        macroFile << line << "\n";

    // What the scan reads of the tree, copied on the user-interface thread.
    uint32_t kind = 0;
    std::string name;
    RunOnUi([&] {
        kind = node->GetKind();
        name = node->GetName() ? node->GetName() : "";
        m_projectDirectories.clear();
        for (VxlNode* up = node; up != nullptr; up = up->GetParent()) {
            if (up->GetKind() != VXL_K_PROJECT)
                continue;
            auto* project = static_cast<VxlProject*>(up);
            for (int i = 0; i < project->GetDirectoryCount(); ++i)
                m_projectDirectories.emplace_back(project->GetDirectory(i));
        }
    });
    m_pCurrentNode = node;
    // The finder serves several runs, so the list of scanned files starts empty and files from an
    // earlier run are not taken as done.
    ClearSourceFiles();
    m_includeDepth = 0;
    bool attached = false;
    try {
        ParseFile(kind == VXL_K_PROJECT ? name + ".cpp" : name, &macroFile, true);
        if (m_libraryAnalysis) {
            for (const std::string& dir : m_includeDirectories) {
                for (const char* extension : {".cpp", ".inl"}) {
                    // With the error code, a folder that cannot be opened gives an empty range and
                    // is passed over.
                    std::error_code ec;
                    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                        if (m_stop)
                            break;
                        if (entry.path().extension() == extension)
                            ParseFile(dir + "/" + entry.path().filename().string(), &macroFile, true);
                    }
                }
            }
        }
        // Closing flushes the buffered macro text to disk before the next call reads it by path.
        // The null stream and the false there keep that scan from writing into its own input.
        macroFile.close();
        ParseFile(m_macroFilePath, nullptr, false);
        if (!m_stop) {
            RunOnUi([&] { AttachToTree(node); });
            // Set only after AttachToTree has returned, so a stop or an exception before that
            // leads to the removal of the macro file below.
            attached = true;
        }
    } catch (const std::exception& e) {
        if (m_pHost != nullptr)
            m_pHost->MessageBox(e.what(), ANALYSER_MB_ICONERROR);
    }
    m_pCurrentNode = nullptr;
    // The macro file stays only while a method's body lies in it.
    bool used = false;
    if (attached) {
        RunOnUi([&] {
            // A node without children skips the walk. The path comparison inside is by content,
            // since its left side is a std::string.
            for (VxlNode* n = node->GetFirstChild() ? node : nullptr; n != nullptr; n = node->GetNextInTree(n)) {
                auto* m = dynamic_cast<VxlPrivMethod*>(n);
                if (m != nullptr && m->GetBodyFile() != nullptr && m_macroFilePath == m->GetBodyFile())
                    used = true;
            }
        });
    }
    if (!used) {
        std::remove(m_macroFilePath.c_str());
        m_macroFilePath.clear();
    }
}
