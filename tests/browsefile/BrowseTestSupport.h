// Shared fixture of the browse-file tests: a clean registry, option word and temp folder.
#pragma once

#include "BrowseBytes.h"

#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"
#include "browsefile/vxlseams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        VxlFailAllocationAfter(-1);
        m_dir = std::filesystem::temp_directory_path() /
                ("browsefile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override
    {
        VxlFailAllocationAfter(-1);
        ResetNodeRegistry();
        std::filesystem::remove_all(m_dir);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // A file that exists, for the rules that keep relative paths only beside real files.
    std::string ExistingFile(const std::string& name) const
    {
        std::string path = PathOf(name);
        bytes::WriteAll(path, "x");
        return path;
    }

    // Writes the node with WriteFile and returns the file's bytes.
    bytes::Bytes Written(VxlNode& node)
    {
        std::string path = PathOf("out.vxl");
        node.WriteFile(path.c_str());
        return bytes::ReadAll(path);
    }

    // Reads the bytes as a file into a fresh root; throws what ReadFile throws.
    void ReadInto(VxlNode& root, const bytes::Bytes& data)
    {
        std::string path = PathOf("in.vxl");
        bytes::WriteAll(path, data);
        root.ReadFile(path.c_str());
    }

    std::filesystem::path m_dir;
};

inline std::string Text(const char* s)
{
    return s ? "\"" + std::string(s) + "\"" : "null";
}

// A readable dump of a subtree: what a file round trip must keep.
inline std::string Dump(const VxlNode* node, int depth = 0)
{
    std::ostringstream out;
    out << std::string(depth * 2, ' ') << node->GetTag() << " flags=" << (node->GetFlags() & 0xFF)
        << " name=" << Text(node->GetName()) << " second=" << Text(node->GetSecondName())
        << " comment=" << Text(node->GetComment()) << " line=" << node->GetLine()
        << " file=" << Text(node->GetFile()) << " rel=" << Text(node->GetRelativePath())
        << " t1=" << Text(node->GetFirstText()) << " t2=" << Text(node->GetSecondText())
        << " inproj=" << node->m_inProject;
    if (auto* a = dynamic_cast<const VxlAttribute*>(node))
        out << " attr=" << int(a->GetAttribute());
    if (auto* p = dynamic_cast<const VxlProject*>(node)) {
        out << " dirs=[";
        for (int i = 0; i < p->GetDirectoryCount(); ++i)
            out << p->GetDirectory(i) << ";";
        out << "]";
    }
    if (auto* t = dynamic_cast<const VxlText*>(node))
        out << " text=" << Text(t->GetText());
    if (auto* c = dynamic_cast<const VxlPrivClass*>(node))
        out << " export=" << Text(c->GetExportModule());
    if (auto* m = dynamic_cast<const VxlPrivMethod*>(node))
        out << " body=" << m->GetBodyStart() << "-" << m->GetBodyEnd() << "@" << m->GetBodyLine()
            << " " << Text(m->GetBodyFile()) << " relbody=" << Text(m->GetRelativeBodyPath());
    out << "\n";
    for (const VxlNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
        out << Dump(c, depth + 1);
    return out.str();
}
