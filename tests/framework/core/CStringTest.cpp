/*
 * Pins down the string class through literal inputs and expected results: construction,
 * comparison, searching, editing, formatting, raw buffer access and loading from string tables.
 * Lengths and indexes count bytes, and case folding touches ASCII letters only. Out-of-range
 * positions are clamped by the extraction and editing calls, but single-character access reports
 * them through the assertion handler. Most tests use only local strings, while the last one
 * changes the registered string tables and resets them before and after.
 */
#include "framework/core/Assert.h"
#include "framework/core/CString.h"
#include "framework/core/StringTable.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(CString, ConstructionAndAccess)
{
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString('x', 0), "");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    CString s("h\xC3\xA9llo"); // UTF-8 bytes are counted as bytes
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s[0], 'h');
    EXPECT_EQ(s.GetAt(1), '\xC3');
    EXPECT_LT(s.GetAt(1), 0) << "characters are signed 8-bit";
    s.SetAt(0, 'H');
    EXPECT_STREQ(static_cast<LPCTSTR>(s), "H\xC3\xA9llo");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, OutOfRangeAccessIsReportedAndHarmless)
{
    CAssertCapture capture;
    CString s("ab");
    // An index equal to the length is already out of range. This read, the one at -1 and the write
    // at 5 give one report each, hence three.
    EXPECT_EQ(s.GetAt(2), 0);
    EXPECT_EQ(s[-1], 0);
    s.SetAt(5, 'z');
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(capture.Count(), 3u);
}

TEST(CString, ConcatenationAndComparison)
{
    CString a("abc");
    CString b = a + "def" + 'g';
    EXPECT_EQ(b, "abcdefg");
    EXPECT_EQ("x" + a, "xabc");
    EXPECT_EQ('x' + a, "xabc");
    // Source and destination are the same string, so the append must not lose its source text
    // while growing.
    a += a;
    EXPECT_EQ(a, "abcabc");
    a += static_cast<const char*>(nullptr);
    EXPECT_EQ(a, "abcabc");

    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("a" < CString("b"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_TRUE("abc" == CString("abc"));
    // Byte order: bytes above 127 sort after ASCII.
    EXPECT_TRUE(CString("z") < CString("\xC3\xA9"));
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("abd").Compare("abc"), 1);
    EXPECT_EQ(CString("").Compare(nullptr), 0);
    // Folded 'f' (0x66) sorts after '.' (0x2E), so the result is positive. Only the last four
    // characters match the extension, as the next check shows.
    EXPECT_EQ(CString("File.PRJ").CompareNoCase(".prj") > 0, true);
    EXPECT_EQ(CString("Project.PRJ").Right(4).CompareNoCase(".prj"), 0);
    EXPECT_EQ(CString("a_b").CompareNoCase("A_B"), 0);
    // Without folding, the second bytes decide: 0xA9 is greater than 0x89, giving 1.
    EXPECT_EQ(CString("\xC3\xA9").CompareNoCase("\xC3\x89"), 1) << "only ASCII letters fold";
    EXPECT_EQ(CString("abc").Collate("abc"), 0);
}

TEST(CString, Searching)
{
    const CString s("one.two.three");
    EXPECT_EQ(s.Find('.'), 3);
    // The search starts after the dot at 3, yet the result still counts from the start of the
    // string.
    EXPECT_EQ(s.Find('.', 4), 7);
    EXPECT_EQ(s.Find('.', 13), -1);
    EXPECT_EQ(s.Find('.', -1), -1);
    EXPECT_EQ(s.Find("two"), 4);
    EXPECT_EQ(s.Find("two", 5), -1);
    // A start equal to the length, 13, is valid for an empty pattern, though a character search
    // from there finds nothing.
    EXPECT_EQ(s.Find("", 13), 13);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('.'), 7);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // The earliest position of either character wins: 'w' is at 5, 'h' only at 9.
    EXPECT_EQ(s.FindOneOf("wh"), 5);
    EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CString, ExtractionClampsCounts)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(99), "abcdef");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 2), "cd");
    EXPECT_EQ(s.Mid(4, 99), "ef");
    EXPECT_EQ(s.Mid(9), "");
    // A negative start becomes 0 and the count stays 2, so the result is "ab" and not empty.
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(99), "abcdef");
    EXPECT_EQ(s.SpanIncluding("cba"), "abc");
    EXPECT_EQ(s.SpanExcluding("dx"), "abc");
    EXPECT_EQ(s.SpanExcluding("xyz"), "abcdef");
}

TEST(CString, EditingOperations)
{
    CString s("abc");
    EXPECT_EQ(s.Insert(1, "XY"), 5);
    EXPECT_EQ(s, "aXYbc");
    // Positions past the end append and negative ones prepend. The return value is the new length.
    EXPECT_EQ(s.Insert(99, '!'), 6);
    EXPECT_EQ(s, "aXYbc!");
    EXPECT_EQ(s.Insert(-5, '<'), 7);
    EXPECT_EQ(s, "<aXYbc!");
    EXPECT_EQ(s.Delete(1, 3), 4);
    EXPECT_EQ(s, "<bc!");
    EXPECT_EQ(s.Delete(2, 99), 2);
    EXPECT_EQ(s, "<b");
    EXPECT_EQ(s.Delete(5), 2);

    CString r("a\\b\\c");
    EXPECT_EQ(r.Replace('\\', '/'), 2);
    EXPECT_EQ(r, "a/b/c");
    CString t("aaa");
    // Each original 'a' is replaced once, so three become six.
    EXPECT_EQ(t.Replace("a", "aa"), 3) << "replacements are not rescanned";
    EXPECT_EQ(t, "aaaaaa");
    // A null replacement deletes the matches: six characters hold three non-overlapping pairs.
    EXPECT_EQ(t.Replace("aa", nullptr), 3);
    EXPECT_EQ(t, "");
    EXPECT_EQ(t.Replace("", "x"), 0);
    CString u("a,b,,c");
    EXPECT_EQ(u.Remove(','), 3);
    EXPECT_EQ(u, "abc");
}

TEST(CString, TrimAndCase)
{
    CString s(" \t\r\nname \n");
    EXPECT_EQ(s.TrimLeft(), "name \n");
    EXPECT_EQ(s.TrimRight(), "name");
    CString p("**a*b**");
    EXPECT_EQ(CString(p).TrimLeft('*'), "a*b**");
    EXPECT_EQ(CString(p).TrimRight('*'), "**a*b");
    EXPECT_EQ(CString(p).Trim('*'), "a*b");
    // The argument is a set of characters, so its order does not matter and trimming stops at 'a'.
    EXPECT_EQ(CString("xyaxy").Trim("yx"), "a");
    EXPECT_EQ(CString("xyxy").TrimLeft("yx"), "");
    EXPECT_EQ(CString("   ").Trim(), "");
    EXPECT_EQ(CString("Ab\xC3\xA9z").MakeUpper(), "AB\xC3\xA9Z");
    EXPECT_EQ(CString("Ab\xC3\x89Z").MakeLower(), "ab\xC3\x89z");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CString, FormatCanUseItsOwnText)
{
    CString s;
    s.Format("%s=%d (%u) %5.2f %c%%", "x", -3, 7u, 1.5, 'z');
    EXPECT_EQ(s, "x=-3 (7)  1.50 z%");
    // Both arguments point into the string being overwritten, so the result must be complete
    // before the old text is released.
    s.Format("[%s][%s]", static_cast<LPCTSTR>(s), s.GetString());
    EXPECT_EQ(s, "[x=-3 (7)  1.50 z%][x=-3 (7)  1.50 z%]");
    s = "a";
    s.AppendFormat("%s%03d", static_cast<LPCTSTR>(s), 5);
    EXPECT_EQ(s, "aa005");
    CString big;
    big.Format("%s", std::string(5000, 'q').c_str());
    EXPECT_EQ(big.GetLength(), 5000);
}

TEST(CString, BufferAccess)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Writing through the pointer bypasses the stored length, so this call measures the text up to
    // its terminator.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);
    // Asking for less than the current length keeps the text: "hello" becomes "hEllo", and the
    // explicit length 3 then cuts it to "hEl".
    p = s.GetBuffer(2);
    p[1] = 'E';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "hEl");
    p = s.GetBufferSetLength(2);
    EXPECT_EQ(std::string(p, 2), "hE");
    EXPECT_EQ(s, "hE");
}

TEST(CString, LoadStringFromTheTable)
{
    // Registered tables are shared state, so the test starts from a reset and ends with one.
    AfxResetStringTable();
    static const StringResource table[] = {{61225, "Class"}, {61226, "Object"}, {100, "%s has %d"}};
    AfxRegisterStringTable(table);
    CString s("old");
    EXPECT_TRUE(s.LoadString(61226));
    EXPECT_EQ(s, "Object");
    // A failed load clears the previous text instead of keeping it.
    EXPECT_FALSE(s.LoadString(4711));
    EXPECT_EQ(s, "");
    // A small integer passed as a pointer is taken as a string ID, not as an address to read.
    EXPECT_EQ(CString(reinterpret_cast<const char*>(61225)), "Class");
    // The unsigned argument selects the overload that takes its format from the table, here "%s
    // has %d".
    s.Format(100u, "A", 2);
    EXPECT_EQ(s, "A has 2");

    char buffer[4];
    // Four bytes hold three characters and the terminator, so "Object" is cut to "Obj" and 3 is
    // returned.
    EXPECT_EQ(AfxLoadString(61226, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Obj");
    EXPECT_EQ(AfxLoadString(1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    static const StringResource override[] = {{61225, "Klasse"}};
    // The table registered later wins for an ID present in both.
    AfxRegisterStringTable(override);
    EXPECT_TRUE(s.LoadString(61225));
    EXPECT_EQ(s, "Klasse");
    AfxResetStringTable();
    EXPECT_FALSE(s.LoadString(61225));
}
