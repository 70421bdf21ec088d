// The method-body finder: scans the C++ sources of an analysed module, finds
// the bodies of functions and methods, and writes their place into the method
// nodes of the tree. One finder per open project; its tables and body tree
// grow over the project's analyses.
//
// It runs on the analysis worker. What it reads of the tree (aliases, the
// analysed node, the projects' include folders) is copied, and the attachment
// to the tree is made, through the host's user-interface calls; the status
// text and line are guarded for the status bar.
#pragma once

#include "vexalor/engine/MethodBodyRecord.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class IAnalyserHost;
class VxlNode;

// Character classes of declaration texts.
bool IsIdentifierChar(char c);
bool IsBlankChar(char c);
bool IsQuoteChar(char c);
// Replaces every whole-word occurrence of `word` in `text`.
void ReplaceWholeWord(std::string& text, const std::string& word, const std::string& replacement);

class MethodBodyFinder {
public:
    // Limits of the scanner: the declaration text gathered, nested includes, class scopes.
    static constexpr size_t MAX_ACCUMULATOR = 64 * 1024;
    static constexpr int MAX_INCLUDE_DEPTH = 64;
    static constexpr int MAX_CLASS_DEPTH = 9;
    // Longest text macro expansion may produce.
    static constexpr size_t MAX_EXPANSION = 1024 * 1024;
    // Larger files are not scanned (the front end refuses them too).
    static constexpr unsigned long long MAX_SOURCE_SIZE = 64ull << 20;

    MethodBodyFinder();
    ~MethodBodyFinder();
    MethodBodyFinder(const MethodBodyFinder&) = delete;
    MethodBodyFinder& operator=(const MethodBodyFinder&) = delete;

    // The analysis that uses the finder: its host (null: work inline, no
    // messages), the "Library analysis" option and the Include Directories list.
    void SetHost(IAnalyserHost* host, bool libraryAnalysis, const std::vector<std::string>& includeDirectories);
    // Stops a running FindBodies before its next file (from any thread).
    void RequestStop() { m_stop = true; }

    // The three steps of an analysis, in this order.
    void LoadTypedefs(VxlNode* node);
    void LoadMacros(const char* path);
    void FindBodies(VxlNode* node);

    // Read by the status bar on the user-interface thread.
    int GetLineNo() const { return m_line.load(); }
    std::string GetStatus() const;

    // Scanned files of the current run.
    bool IsSourceFileUnchanged(const std::string& path, time_t time);
    void AddSourceFile(const std::string& path, time_t time);
    void ClearSourceFiles();
    std::string FindIncludeFile(const std::string& name) const;

    // Scans one source file (see the scanner); `macroFile` receives the macro
    // items when `write` is set. 0 scanned, -1 not opened, -2 unresolved or
    // unreadable, -3 already scanned unchanged.
    int ParseFile(const std::string& name, std::ostream* macroFile, bool write);

    // Declaration keys and display forms; the two that can fail throw the int 1.
    void ExpandMacros(std::string& text) const;
    void NormalizeDeclaration(std::string& text) const;
    void NormalizeForDisplay(std::string& text) const;
    static void RemoveDefaultArguments(std::string& text);
    static void ClearVariableNames(std::string& text);
    // Writes the bodies found into the method nodes below `node`.
    void AttachToTree(VxlNode* node);

    MethodBodyRecord* GetBodyTree() const { return m_pBodyTree; }
    void InsertRecord(MethodBodyRecord* record);
    const std::unordered_map<std::string, std::string>& GetReplacements() const { return m_replacements; }
    const std::unordered_map<std::string, std::string>& GetMacroParameters() const { return m_macroParameters; }
    // The macro file of the last run; empty when it was removed as unused.
    const std::string& GetMacroFilePath() const { return m_macroFilePath; }

private:
    class Scanner;
    void SetStatus(const std::string& text);
    void RunOnUi(const std::function<void()>& work);
    void Trace(const std::string& text);
    void ApplyCanonicalWords(std::string& text, bool forDisplay) const;

    MethodBodyRecord* m_pBodyTree = nullptr;
    std::vector<std::string> m_filePaths;
    std::vector<time_t> m_fileTimes;
    std::unordered_map<std::string, std::string> m_macroParameters;
    std::unordered_map<std::string, std::string> m_replacements;
    VxlNode* m_pCurrentNode = nullptr;
    std::atomic<int> m_line{0};
    mutable std::mutex m_statusLock;
    std::string m_status;

    // What the run copied from the tree and the application.
    IAnalyserHost* m_pHost = nullptr;
    bool m_libraryAnalysis = false;
    std::vector<std::string> m_includeDirectories;
    std::vector<std::string> m_projectDirectories;
    std::string m_macroFilePath;
    std::atomic<bool> m_stop{false};
    int m_includeDepth = 0;
};
