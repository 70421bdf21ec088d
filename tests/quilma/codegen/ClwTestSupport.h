/*
 * Both classes work by scope: the folder exists, and the recorder stays registered through
 * SetCodeGenWindows, from construction to destruction. A test therefore declares them before the
 * code under test runs. Reads and writes are binary, so line ends can be compared byte for byte,
 * with WithEnds building the expected text.
 */
#pragma once
// Small helpers of the Visual C++ file tests: a temporary project folder,
// whole-file reads and writes, and a message box that records its texts.

#include "quilma/codegen/CodeGenPorts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class ProjectFolder
{
public:
    ProjectFolder()
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/qlm_vcproject_XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_path = pattern;
    }
    ~ProjectFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ProjectFolder(const ProjectFolder&) = delete;
    ProjectFolder& operator=(const ProjectFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(*this / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

class RecordingMessages : public ICodeGenWindows
{
public:
    RecordingMessages() { SetCodeGenWindows(this); }
    ~RecordingMessages() override { SetCodeGenWindows(nullptr); }
    void GetOpenDocuments(const CString&, CodeDocumentArray&) override {}
    void MessageBox(const CString& text) override { messages.push_back(text.str()); }
    // Only this call fills icons too, so after a MessageBox the two lists no longer match by
    // index.
    void ShowMessage(const CString& text, CodeGenIcon icon) override
    {
        messages.push_back(text.str());
        icons.push_back(icon);
    }
    void ReportLine(const CString& text, CodeGenIcon) override { reports.push_back(text.str()); }
    std::vector<std::string> messages;
    std::vector<CodeGenIcon> icons;
    std::vector<std::string> reports;
};

// "\n" as the given line end.
inline std::string WithEnds(const std::string& text, const std::string& lineEnd)
{
    // With "\r\n" as the line end, "a\nb" becomes "a\r\nb".
    std::string out;
    for (char c : text)
        out += c == '\n' ? lineEnd : std::string(1, c);
    return out;
}
