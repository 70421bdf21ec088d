// The class-wizard engine's record inside the project file, written and read
// through the kernel's port: it travels with the open project, and a library
// read beside it leaves it as it was.

#include "tests/quilma/kernel/LibraryTestSupport.h"

#include "quilma/codegen/CLWManager.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

namespace
{

class ClassWizardRecordTest : public LibraryTest
{
protected:
    // The engine is a single shared instance that outlives the fixture. Destroying it keeps the
    // path and file name set by one test out of the next.
    void TearDown() override
    {
        LibraryTest::TearDown();
        CLWManager::DestroyInstance();
    }
    // The open project with its own stereotype and class-wizard record.
    Stereotype* NewMainWithState()
    {
        // The project comes first, because the stereotype is built on it. The returned pointer
        // lets a test check by address that this very object survived.
        NewProject("Main");
        auto* own = new Stereotype(Project());
        own->SetName("Own");
        StereotypeManager::GetInstance()->Add(own);
        CLWManager::GetInstance()->SetClwPath("/work/main");
        CLWManager::GetInstance()->SetClwFileName("main.clw");
        return own;
    }
};

TEST_F(ClassWizardRecordTest, TheClassWizardRecordTravelsWithTheProject)
{
    NewProject("NewProject");
    CLWManager* engine = CLWManager::GetInstance();
    engine->SetClwPath("/vc/app/");
    engine->SetClwFileName("app.clw");
    engine->GetWindowMessageMap()->SetAt("WM_PAINT", "Paint|void OnPaint()|");
    engine->AddControlKindMessage("PUSHBUTTON", "BN_CLICKED");
    // Stored before the project closes, since closing destroys the engine whose record these bytes
    // hold.
    const std::vector<BYTE> bytes = Store();
    kernel->CloseProject(); // the project takes the engine with it
    EXPECT_FALSE(CLWManager::HasInstance());
    ASSERT_TRUE(Load(bytes));
    // The earlier pointer died with the closed project, so the engine has to be fetched again.
    engine = CLWManager::GetInstance();
    EXPECT_TRUE(engine->IsProjectAttached());
    EXPECT_EQ(engine->GetClwPath(), CString("/vc/app/"));
    ASSERT_NE(engine->GetMessagesOfControlKind("PUSHBUTTON"), nullptr);
    // Storing once more and comparing the bytes also covers what is not read back singly, such as
    // the file name and the WM_PAINT entry.
    EXPECT_EQ(Store(), bytes);
}

TEST_F(ClassWizardRecordTest, OpeningAndClosingALibraryKeepsTheProjectsStereotypesAndRecord)
{
    // The library gets a stereotype and a record of its own, with values unlike the main
    // project's, so a mix-up would be visible. It is written before the main project is set up,
    // because both use the same shared managers.
    WriteLibrary(Path("libs/L/Lib.prj"), "Lib", {"Point"},
                 [&]
                 {
                     auto* theirs = new Stereotype(Project());
                     theirs->SetName("Theirs");
                     StereotypeManager::GetInstance()->Add(theirs);
                     CLWManager::GetInstance()->SetClwPath("/work/library");
                     CLWManager::GetInstance()->SetClwFileName("library.clw");
                 });
    Stereotype* own = NewMainWithState();
    const QLMKERNELID pointHolder = kernel->AddClass(kernel->AddTopModule(0), 0, "Holder");
    Library* library = manager.OpenLibrary(Path("libs/L/Lib.prj").c_str(), 0);
    ASSERT_NE(library, nullptr);
    // "Own" and the library's "Theirs", which is appended and therefore found at the tail.
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), 2);
    auto* theirs = static_cast<Stereotype*>(StereotypeManager::GetInstance()->GetStereotypes().GetTail());
    EXPECT_TRUE(theirs->IsFromLibrary());
    // An entity of the project that took the library's stereotype drops it.
    kernel->GetEntity(pointHolder)->SetStereotype(theirs);
    EXPECT_EQ(CLWManager::GetInstance()->GetClwPath(), CString("/work/main"));

    ASSERT_TRUE(manager.CloseLibrary(library->GetLibraryNumber()));
    // Closing a project takes the engine with it; closing a library must not. Checked before the
    // GetInstance calls below rely on both managers.
    ASSERT_TRUE(StereotypeManager::HasInstance() && CLWManager::HasInstance());
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), 1);
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetHead(), own);
    EXPECT_EQ(kernel->GetEntity(pointHolder)->GetStereotype(), nullptr);
    // The pointer serves only as a key here: the stereotype has left the manager's list, but the
    // collector still knows it.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(theirs), GarbageCollector::kindObject);
    EXPECT_EQ(CLWManager::GetInstance()->GetClwPath(), CString("/work/main"));
    EXPECT_EQ(CLWManager::GetInstance()->GetClwFileName(), CString("main.clw"));
}

} // namespace
