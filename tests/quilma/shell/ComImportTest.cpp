// File > "Import Project..." with a component file laid out by hand: its
// classes come in as a project library, and the project saved with it
// reopens with the component library loaded again.

#include "AppTestSupport.h"
#include "tests/outside/typelib/TypeLibBuilder.h"

#include "quilma/codegen/QLMComClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectLib.h"

#include <QMenu>
#include <QMenuBar>

namespace
{

// Imports a component file built in memory and checks that the same library is found right after
// the import and after a save, close and reopen. SetUp registers the type library module and
// starts the application. Two readers then look at the open project from both sides: ComClasses
// lists the component entities in the project itself, and LibraryClasses lists the classes inside
// the first library project attached to it. The test compares both lists before and after the
// reload.
class ComImport : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(ComRegisterServer(TYPELIB_MODULE), S_OK);
        ASSERT_TRUE(Start());
    }
    // The component classes of the open project, by name.
    std::vector<std::string> ComClasses()
    {
        std::vector<std::string> names;
        QLMProject* project = Kernel().GetProject();
        QLMIdArray& ids = project->GetIdList();
        // The id list mixes entities of many kinds, so the cast keeps the component classes. A
        // name may be a whole path, of which the last part is kept: "/tmp/a/Widgets.ocx" gives
        // "Widgets.ocx".
        for (int i = 0; i < int(ids.GetSize()); ++i)
            if (auto* cls = dynamic_cast<QLMComClass*>(project->GetEntity(ids[i])))
                names.push_back(fs::path(cls->GetName().GetString()).filename().string());
        return names;
    }
    // The classes of the component's library project.
    std::vector<std::string> LibraryClasses()
    {
        std::vector<std::string> names;
        QLMProjectLibArray& libs = Kernel().GetProject()->GetProjectLibs();
        QLMProject* library = libs.GetSize() > 0 ? libs[0]->GetProject() : nullptr;
        if (library == nullptr)
            return names;
        // Looks one level below the root module; classes in deeper modules are not listed.
        QLMModuleArray& modules = library->GetRootModule()->GetSubModules();
        for (int m = 0; m < int(modules.GetSize()); ++m)
            if (auto* basic = dynamic_cast<QLMBasicModule*>(modules[m]))
                for (int c = 0; c < int(basic->GetClasses().GetSize()); ++c)
                    names.push_back(basic->GetClasses()[c]->GetName().GetString());
        return names;
    }
};

TEST_F(ComImport, AComponentFileComesInUnderLibrariesAndReopensWithTheProject)
{
    tlbtest::TypeLibBuilder builder;
    const fs::path component = dir / "Widgets.ocx";
    const tlbtest::Bytes bytes = tlbtest::WrapInPe(tlbtest::SampleLibrary(builder), true);
    // Built from the iterator pair, the string keeps the zero bytes of the binary; a C string
    // would end at the first one.
    WriteBytes(component, std::string(bytes.begin(), bytes.end()));

    chosenPaths = {component.string()};
    ChooseFileItem("&Import Project...");
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(Kernel().GetProject()->GetProjectLibs().GetSize(), 1);
    EXPECT_EQ(Kernel().GetProject()->GetProjectLibs()[0]->GetName(), CString("Widgets"));
    EXPECT_EQ(ComClasses(), std::vector<std::string>{"Widgets.ocx"});
    EXPECT_EQ(LibraryClasses(), (std::vector<std::string>{"_DWidget"}));

    // Saved and opened again, the project loads the component's library anew.
    chosenPaths = {(dir / "Shop").string()};
    app->OnSaveProjectAs();
    const fs::path saved = dir / "Shop" / "Shop.prj";
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(app->CloseProject());
    // With the project gone here, what the checks below find can come only from the reopened file.
    ASSERT_EQ(Kernel().GetProject(), nullptr);
    ASSERT_TRUE(app->OpenProjectFile(saved.string().c_str()));
    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_EQ(Kernel().GetProject()->GetProjectLibs().GetSize(), 1);
    EXPECT_EQ(Kernel().GetProject()->GetProjectLibs()[0]->GetName(), CString("Widgets"));
    EXPECT_EQ(ComClasses(), std::vector<std::string>{"Widgets.ocx"});
    EXPECT_EQ(LibraryClasses(), (std::vector<std::string>{"_DWidget"}));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace
