// The application's document services: the diagram-file list, opening a
// diagram file twice, project paths, temporary files.

#include "AppTestSupport.h"

#include "framework/system/RecentFileList.h"
#include "quilma/kernel/CDiskFile.h"

namespace
{

using AppDocuments = AppTest;

// The application is built by the fixture but not started here, so the list has to work before
// InitInstance has run.
TEST_F(AppDocuments, TheDiagramFileListKeepsOneEntryPerKeyInItsOrder)
{
    app->SetDiskFile(7, "A.der");
    app->SetDiskFile(8, "B.dmo");
    app->SetDiskFile(7, "C.der"); // replaces, keeps the place
    EXPECT_STREQ(app->GetDiskFileName(7).GetString(), "C.der");
    EXPECT_TRUE(app->GetDiskFileName(9).IsEmpty());
    ASSERT_EQ(app->GetDiskFiles().GetCount(), 2);
    // Key 7 still at the head shows that the second SetDiskFile(7) changed the entry in place: the
    // order stays 7, 8, where removing and appending would give 8, 7.
    EXPECT_EQ(static_cast<CDiskFile*>(app->GetDiskFiles().GetHead())->GetKey(), 7u);
    app->RemoveDiskFile(9); // nothing
    app->RemoveDiskFile(7);
    EXPECT_TRUE(app->GetDiskFileName(7).IsEmpty());
    EXPECT_EQ(app->GetDiskFiles().GetCount(), 1);
}

TEST_F(AppDocuments, ADiagramOpenedTwiceGetsASecondDocumentAndProjectPathsNone)
{
    ASSERT_TRUE(Start());
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
    CGraficDoc* diagram = app->OpenClassDiagramOf(module);
    ASSERT_NE(diagram, nullptr);
    // The scripted new-project dialog takes this path apart: its parent becomes the folder and "P"
    // the project name, so the save writes P/P.prj and P/A.der.
    chosenPaths = {(dir / "P").string()};
    ASSERT_TRUE(app->OnSaveProject());
    const std::string path = (dir / "P" / "A.der").string();
    CDocument* second = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(second, nullptr);
    // OpenDocumentFile may return a value that only means "handled, no document". It is not null
    // either, so this check must come before the result is used as a document.
    EXPECT_FALSE(CQuilmaApp::IsHandledWithoutDocument(second));
    EXPECT_NE(second, diagram);
    EXPECT_EQ(dynamic_cast<CGraficDoc*>(second)->GetElementId(), module);
    // A file that is not there: handled, no document, no message.
    hook.messageBoxes.clear();
    EXPECT_TRUE(CQuilmaApp::IsHandledWithoutDocument(app->OpenDocumentFile((dir / "P" / "gone.der").string().c_str())));
    EXPECT_TRUE(hook.messageBoxes.empty());
    // A project path in capitals opens the project and enters no recent-file entry.
    fs::copy_file(dir / "P" / "P.prj", dir / "P" / "X.PRJ");
    // One No is ready for a message box raised while the projects change; with no answer queued
    // the hook would reply IDOK.
    answers = {IDNO};
    EXPECT_TRUE(CQuilmaApp::IsHandledWithoutDocument(app->OpenDocumentFile((dir / "P" / "X.PRJ").string().c_str())));
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "X");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_STREQ((*app->m_pRecentFileList)[0].GetString(), (dir / "P" / "P.prj").string().c_str());
}

TEST_F(AppDocuments, ClosingTheProjectDeletesTheTemporaryFiles)
{
    ASSERT_TRUE(Start());
    // Real files are written first, so their absence after the close shows a deletion.
    WriteBytes(dir / "t1.tmp", "x");
    WriteBytes(dir / "t2.tmp", "x");
    app->AddTemporaryFile((dir / "t1.tmp").string().c_str());
    app->AddTemporaryFile((dir / "t2.tmp").string().c_str());
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    EXPECT_FALSE(fs::exists(dir / "t1.tmp"));
    EXPECT_FALSE(fs::exists(dir / "t2.tmp"));
    EXPECT_TRUE(Kernel().GetProjectDir().IsEmpty());
    EXPECT_TRUE(Kernel().GetProjectName().IsEmpty());
}

} // namespace
