/*
 * Lets a test write a diagram document to memory, read bytes back into one, and compare either
 * with bytes put together by hand. DiagramTest installs its own ArchiveShell for the time of each
 * test, so that work done on a document reaches a shell that notes commands and does not run them.
 * Store and Load both go through Serialize on a memory file, and Load turns a thrown CException
 * into text a test can compare. Bytes builds the expected or the broken input field by field, and
 * CheckSeed ties such bytes to a file in the source tree.
 */
#pragma once
// The fixture of the diagram document tests: the classes registered, a shell
// that hands symbols the document of their archive, byte builders for
// hand-written files and store/load helpers.

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ArchiveShell : public IDiagramShell
{
public:
    IGraficDoc* GetArchiveDocument(CArchive& ar) override { return CGraficDoc::FromArchive(ar); }
    void SelectPage(int) override {}
    BOOL IsLiveDrag() override { return liveDrag; }
    BOOL ChooseFont(LOGFONT&, COLORREF&) override { return FALSE; }
    void CmdDelRelatieGrafica(CRelatieGrafica*) override {}
    BOOL ExecuteCommand(CmdCommand* command) override
    {
        // The command is only noted, never run, yet the caller is told it succeeded; a test looks
        // in the list to see what was asked for.
        commands.push_back(command);
        return TRUE;
    }
    BOOL liveDrag = FALSE;
    // Taken commands stay the reclaimer's until the test ends.
    std::vector<CmdCommand*> commands;
};

class QuietView : public IGraficView
{
public:
    void InvalidateRect(const CRect& rect) override { invalidated.push_back(rect); }
    void UpdateWindow() override {}
    void ClientToScreen(CPoint&) override {}
    BOOL TrackPopupMenu(int, CPoint, const std::vector<UINT>&, const std::vector<UINT>&) override { return FALSE; }
    IInPlaceEditor* CreateEditor(const CRect&, DWORD, UINT) override { return nullptr; }
    std::vector<CRect> invalidated;
};

// Little-endian bytes as the archive writes them.
struct Bytes
{
    std::vector<BYTE> data;
    Bytes& Byte(BYTE b)
    {
        data.push_back(b);
        return *this;
    }
    // Low byte first, the casts cutting off the rest: 0x1234 becomes 34 12.
    Bytes& Word(WORD w) { return Byte(BYTE(w)).Byte(BYTE(w >> 8)); }
    Bytes& Long(DWORD l) { return Word(WORD(l)).Word(WORD(l >> 16)); }
    Bytes& Font(LONG height)
    {
        // The record is 60 bytes long: five longs, eight single bytes and the face. A negative
        // height keeps its two's complement form, so -10 becomes F6 FF FF FF.
        Long(DWORD(height)).Long(0).Long(0).Long(0).Long(400);
        Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(2).Byte(1).Byte(0x1A);
        // The array's initializer fills the places after the name with zeros, so the face takes 32
        // bytes whatever the name's length.
        const char face[32] = "Arial";
        for (char c : face)
            Byte(BYTE(c));
        return *this;
    }
    Bytes& Text(const std::string& text)
    {
        // The count is one byte, so this suits short texts only: "CD" becomes 02 43 44.
        Byte(BYTE(text.size()));
        for (char c : text)
            Byte(BYTE(c));
        return *this;
    }
    Bytes& Float(float f)
    {
        // The bits are copied, not converted: 1.0f gives 0x3F800000, written 00 00 80 3F.
        DWORD bits = 0;
        std::memcpy(&bits, &f, 4);
        return Long(bits);
    }
    // The settings record with its defaults; the version and the flag as given.
    Bytes& Settings(LONG version = 3, LONG flag = 1, LONG pageWidth = 8260)
    {
        Long(DWORD(version)).Font(-10).Long(0x0000FF).Long(0x00FFFF);
        Byte(192).Byte(192).Byte(192);
        Long(420).Long(420).Long(390).Long(440).Long(0).Long(0).Long(0).Long(0);
        Long(DWORD(pageWidth)).Long(11690).Word(1).Long(0);
        // The flag exists from version 3 on: the record has 125 bytes then and 121 for an older
        // version, where the flag argument is ignored.
        if (version >= 3)
            Long(DWORD(flag));
        return *this;
    }
    // The document tail: version 3, element and parent ids, kind code, zoom.
    Bytes& Tail(const std::string& kind, LONG version = 3, DWORD element = 0, DWORD parent = 0)
    {
        // Each version adds a field at the end. With the kind "CD", version 1 has 12 bytes,
        // version 2 has 15 and version 3 has 19.
        Long(DWORD(version)).Long(element).Long(parent);
        if (version > 1)
            Text(kind);
        if (version > 2)
            Float(1.0f);
        return *this;
    }
};

class DiagramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterDiagramClasses();
        GraphicsOptions::Reset();
        SetDiagramShell(&shell);
    }
    void TearDown() override
    {
        // The shell is a member of the fixture, so its pointer is withdrawn before the member
        // dies. Options go back to their defaults so that no test sees another's changes.
        SetDiagramShell(nullptr);
        GraphicsOptions::Reset();
        GarbageCollector::Destroy();
    }

    static std::vector<BYTE> Store(CGraficDoc& doc)
    {
        CMemFile file;
        {
            // The archive lives in its own block inside the file's life. It buffers, so it must be
            // closed before the file's bytes and length are read, or the end could be missing.
            CArchive ar(&file, CArchive::store);
            doc.Serialize(ar);
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    // Reads the bytes into the document; the exception's text, or "" when it read.
    static std::string Load(CGraficDoc& doc, std::vector<BYTE> bytes, bool* usedUp = nullptr)
    {
        // The bytes come by value because the memory file works directly on the vector's buffer,
        // which must outlive the archive. usedUp is set only when Serialize did not throw, and
        // before Close; otherwise it keeps the caller's value.
        try
        {
            CMemFile file(bytes.data(), UINT(bytes.size()));
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
            if (usedUp != nullptr)
                *usedUp = ar.IsBufferEmpty() != FALSE;
            ar.Close();
        }
        catch (CException& e)
        {
            const CString text = e.GetErrorMessage();
            // An exception without a message becomes "error", since an empty text means the load
            // went through.
            return text.IsEmpty() ? std::string("error") : std::string(static_cast<LPCTSTR>(text));
        }
        return "";
    }

    ArchiveShell shell;
};

// A fuzz seed holds the bytes (written anew when QLM_UPDATE_CORPUS is set).
inline void CheckSeed(const std::string& relative, const std::vector<BYTE>& bytes)
{
    const std::string path = QlmSourceDir() + "/tests/quilma/" + relative;
    if (std::getenv("QLM_UPDATE_CORPUS") != nullptr)
    {
        // The stream closes at the end of this block, so the read below sees the whole file. A
        // missing seed reads as empty and fails the comparison unless no bytes are expected.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes) << relative;
}
