// Links like a program: nothing here names a class of the library, so the only
// thing that keeps the library's creatable classes is its registration call.
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/CObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class Registration : public ::testing::Environment
{
public:
    void SetUp() override { AfxRegisterCoreClasses(); }
};

const auto* const g_registration = ::testing::AddGlobalTestEnvironment(new Registration);

} // namespace

TEST(LinkLikeProgram, CoreClassesAreCreatedByName)
{
    for (const char* name : {"CObArray", "CStringArray", "CDWordArray", "CWordArray", "CByteArray", "CObList",
                             "CStringList", "CMapStringToOb", "CMapStringToString", "CMapWordToOb"}) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(pClass, nullptr) << name;
        std::unique_ptr<CObject> p(pClass->CreateObject());
        ASSERT_NE(p, nullptr) << name;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(p->IsSerializable()) << name;
    }
}

TEST(LinkLikeProgram, AnArchiveNamingACoreClassReadsAndWritesBack)
{
    // A string array of "a" and "bc", as a file names it: new class, schema 0,
    // name; then the count and the strings.
    const char name[] = "CStringArray";
    std::vector<BYTE> bytes = {0xFF, 0xFF, 0x00, 0x00, BYTE(std::strlen(name)), 0x00};
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    for (int b : {0x02, 0x00, 0x01, int('a'), 0x02, int('b'), int('c')})
        bytes.push_back(BYTE(b));

    std::vector<BYTE> copy = bytes;
    CMemFile in(copy.data(), UINT(copy.size()));
    CArchive load(&in, CArchive::load);
    std::unique_ptr<CObject> p(load.ReadObject(nullptr));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, name);

    CMemFile out;
    CArchive store(&out, CArchive::store);
    store.WriteObject(p.get());
    store.Close();
    EXPECT_EQ(std::vector<BYTE>(out.GetBufferPtr(), out.GetBufferPtr() + out.GetLength()), bytes);
}
