// The framework library "MFC.prj" the library tool ships: built twice from
// its class list it writes the same bytes, the build's file is those bytes,
// and it opens as a library whose classes derive from their bases; the list
// holds the controls of a dialog; a damaged list is refused by its line.

#include "tests/quilma/kernel/LibraryTestSupport.h"

#include "ClwTestSupport.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/FrameworkLibraryBuilder.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"

#include <fstream>
#include <iterator>
#include <map>
#include "tests/TestPaths.h"

namespace
{
// Builds the framework library in a test kernel from the shipped class list, writes it out, and
// compares the bytes or opens the result as a library. ShippedClasses supplies the list and
// BuildAndWrite turns it into a file; the tests of the list format give short texts straight to
// the reader instead. BuildAndWrite closes the project it built in, so a test that goes on needs a
// new project first. The last test works through the shared CLWManager instance and destroys it
// when done.
const std::string kShipped = QlmBinaryDir() + "/data/Libraries/MFC/MFC.prj";

// The class list the library is built from.
FrameworkLibraryBuilder::ClassList ShippedClasses()
{
    // Binary mode hands the line ends to the reader as they are stored, whatever the platform.
    std::ifstream in(QlmSourceDir() + "/data/Libraries/MFCClasses.txt", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FrameworkLibraryBuilder::ClassList classes;
    CString error;
    // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. A
    // refused list is reported with the reader's message, and the caller goes on with whatever the
    // list holds.
    EXPECT_TRUE(FrameworkLibraryBuilder::ReadClassList(CString(text), classes, error)) << error.str();
    return classes;
}

std::vector<char> ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error, so callers must check for
    // that where it matters.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FrameworkLibraryTest : public LibraryTest
{
protected:
    // Builds, writes and closes before reading the bytes back, so that a second call in one test
    // starts again from the class list. Its failed expectations do not stop the calling test.
    std::vector<char> BuildAndWrite(const std::string& name)
    {
        EXPECT_NE(FrameworkLibraryBuilder(*kernel).Build(ShippedClasses()), 0u);
        EXPECT_TRUE(PredefinedTypesBuilder(*kernel).Write(Path(name).c_str()));
        kernel->CloseProject();
        return ReadAll(Path(name));
    }
};

TEST_F(FrameworkLibraryTest, TwoBuildsWriteTheShippedBytes)
{
    const std::vector<char> first = BuildAndWrite("first.prj");
    // Without this, two builds that both wrote nothing would compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(BuildAndWrite("second.prj"), first);
    // The shipped file is itself a product of the build, so its absence skips this comparison
    // only.
    if (fs::exists(kShipped))
    {
        EXPECT_EQ(ReadAll(kShipped), first);
    }
}

TEST_F(FrameworkLibraryTest, TheLibraryHoldsTheClassesWithTheirBases)
{
    BuildAndWrite("MFC.prj");
    NewProject("P");
    Library* library = manager.OpenLibrary(Path("MFC.prj").c_str(), 0);
    ASSERT_NE(library, nullptr) << (shell.messages.empty() ? "" : shell.messages.front());
    std::map<std::string, std::string> bases;
    QLMComposedModule* root = library->GetProjectEntity()->GetRootModule();
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < root->GetSubModules().GetSize(); ++i)
    {
        // Submodules of another kind or another name are passed over; the classes are expected in
        // the basic module "MFC" alone.
        auto* module = dynamic_cast<QLMBasicModule*>(root->GetSubModules()[i]);
        if (module == nullptr || module->GetName() != CString("MFC"))
            continue;
        for (int j = 0; j < module->GetClasses().GetSize(); ++j)
        {
            auto* cls = dynamic_cast<QLMClass*>(module->GetClasses()[j]);
            ASSERT_NE(cls, nullptr);
            // The array starts with the class itself, so its direct base is at index 1: CFormView
            // is followed by CScrollView. A class without a base gives an array of size 1 and is
            // entered with "". The array belongs to the caller, hence the delete.
            QLMInheritableTypeArray* line = cls->GetSelfAndAncestors();
            bases[cls->GetName().str()] = line->GetSize() > 1 ? line->GetAt(1)->GetName().str() : "";
            delete line;
        }
    }
    std::map<std::string, std::string> expected;
    for (const auto& [name, base] : ShippedClasses())
        expected[name.str()] = base.str();
    // Comparing whole maps catches a missing class, an extra one and a wrong base alike. Order
    // plays no part here.
    EXPECT_EQ(bases, expected);
    // The comparison above holds for whatever the list says; these lines pin the list's own
    // content.
    EXPECT_EQ(expected.at("CFormView"), "CScrollView");
    EXPECT_EQ(expected.at("CPropertyPage"), "CDialog");
    // The controls of a dialog, each a window.
    for (const char* control :
         {"CButton", "CEdit", "CStatic", "CComboBox", "CListBox", "CScrollBar", "CSliderCtrl", "CSpinButtonCtrl",
          "CProgressCtrl", "CListCtrl", "CTreeCtrl", "CTabCtrl", "CDateTimeCtrl", "CMonthCalCtrl", "CIPAddressCtrl",
          "CHotKeyCtrl", "CAnimateCtrl", "CRichEditCtrl"})
        EXPECT_EQ(expected[control], "CWnd") << control;
}

// The classes shipped first keep their places, so that a project made with
// an earlier library finds its classes where they were.
TEST_F(FrameworkLibraryTest, TheFirstClassesKeepTheirOrder)
{
    const char* first[] = {"CObject",    "CCmdTarget",   "CWnd",          "CWinThread",   "CWinApp",
                           "CDocument",  "CView",        "CScrollView",   "CFormView",    "CFrameWnd",
                           "CMDIFrameWnd", "CMDIChildWnd", "CDialog",     "CPropertyPage", "CPropertySheet",
                           "CButton",    "CEdit",        "CStatic",       "CComboBox",    "CListBox",
                           "CScrollBar", "CListCtrl",    "CTreeCtrl",     "CString"};
    const FrameworkLibraryBuilder::ClassList classes = ShippedClasses();
    // The list may grow at its end, but a shorter one would make the loop below read past it.
    ASSERT_GE(classes.size(), std::size(first));
    for (std::size_t i = 0; i < std::size(first); ++i)
        EXPECT_EQ(classes[i].first, CString(first[i])) << i;
}

TEST_F(FrameworkLibraryTest, AClassListIsReadLineByLineAndADamagedOneIsRefusedByItsLine)
{
    struct Row
    {
        const char* text;
        const char* error; // "" when it reads
        std::size_t classes;
    };
    // The first row mixes a comment, a CRLF line end, a blank line, a tab and spaces round the
    // names, and still yields three classes: CObject, CCmdTarget and CString. The other rows show
    // that lines count from 1, and that a base must stand above the class that names it.
    const Row rows[] = {
        {"# the roots\nCObject\r\n\n  CCmdTarget\tCObject  \nCString\n", "", 3},
        {"CObject\nCWnd CObject extra\n", "line 2: more than a class and its base", 0},
        {"CObject\nCObject\n", "line 2: CObject is named twice", 0},
        {"CWnd CCmdTarget\nCCmdTarget\n", "line 1: the base CCmdTarget of CWnd is not named before it", 0},
    };
    for (const Row& row : rows)
    {
        FrameworkLibraryBuilder::ClassList classes;
        CString error;
        // An empty error text marks a row that must read, so the expected result is true exactly
        // when the first character is the terminator.
        EXPECT_EQ(FrameworkLibraryBuilder::ReadClassList(row.text, classes, error), *row.error == 0) << row.text;
        EXPECT_EQ(error.str(), row.error);
        if (*row.error == 0)
            EXPECT_EQ(classes.size(), row.classes);
    }
    FrameworkLibraryBuilder::ClassList classes;
    CString error;
    ASSERT_TRUE(FrameworkLibraryBuilder::ReadClassList("A\n B  A\n", classes, error));
    // A class without a base is paired with an empty string, and the spaces before and between the
    // names are dropped.
    EXPECT_EQ(classes, (FrameworkLibraryBuilder::ClassList{{"A", ""}, {"B", "A"}}));
}

TEST_F(FrameworkLibraryTest, ControlVariablesAreTypedWithTheLibrarysDelegates)
{
    // The engine looks for MFC/MFC.prj below a listed folder, so the library gets a folder of its
    // own under libs.
    fs::create_directories(Path("libs/MFC"));
    BuildAndWrite("libs/MFC/MFC.prj");
    NewProject("P");
    AddBasicTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    auto* cls = dynamic_cast<QLMAppFrameworkClass*>(kernel->GetEntity(kernel->AddAppFrameworkClass(module)));
    ASSERT_NE(cls, nullptr);
    RecordingMessages messages;
    CLWManager* engine = CLWManager::GetInstance();

    // Not in the library folders: the message, nothing opened.
    shell.libraryFiles = Path("elsewhere");
    EXPECT_EQ(engine->LocateFrameworkLibrary(), 0);
    // Asserted, since the next check reads the first message.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Cannot load MFC Library.\nPlease insert the project directory in "
                                    "Tools->Options->Directories->Library files.\nThen retry.");
    EXPECT_TRUE(engine->GetFrameworkLibraryPath().IsEmpty());

    // A listed folder holding it directly: the project's library links would
    // not find it again, so neither does the engine.
    shell.libraryFiles = Path("libs/MFC");
    EXPECT_EQ(engine->LocateFrameworkLibrary(), 0);
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(engine->GetFrameworkLibraryPath().IsEmpty());

    // The folders are separated by semicolons and searched past one that lacks the library:
    // "elsewhere" fails, "libs" holds it.
    shell.libraryFiles = Path("elsewhere") + ";" + Path("libs");
    EXPECT_EQ(engine->LocateFrameworkLibrary(), 1);
    EXPECT_EQ(engine->GetFrameworkLibraryPath(), CString(Path("libs/MFC/MFC.prj").c_str()));
    // Drops the two failure messages, so that the checks below see only what adding variables
    // reports.
    messages.messages.clear();

    QLMAttribute* button = cls->AddControlVariable("m_ok", "CButton");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetType(), nullptr);
    EXPECT_TRUE(IsClassDelegate(button->GetType()));
    EXPECT_EQ(button->GetType()->GetName(), "CButton");
    // The second variable of that class uses the same delegate.
    QLMAttribute* cancel = cls->AddControlVariable("m_cancel", "CButton");
    EXPECT_EQ(cancel->GetType(), button->GetType());
    EXPECT_TRUE(messages.messages.empty());

    QLMAttribute* other = cls->AddControlVariable("m_grid", "CGridCtrl");
    // An unknown class does not prevent the variable: it is created with the project's undefined
    // type, and one message names the class.
    EXPECT_EQ(other->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Quilma can't find CGridCtrl class in the specified library"}));
    // The instance is shared by the process, so the library path found here would otherwise carry
    // over to later tests.
    CLWManager::DestroyInstance();
}

} // namespace
