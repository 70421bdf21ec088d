// A hand-written doc/view project "Atlas" (a document, a dialog with an
// edit and two list boxes, a compass window; CR LF line ends), written by
// the test into its own folder with a small framework stand-in of its own,
// taken through the windows: the members the user adds to the model are
// written as the project's C++ and compile, each in the section of its
// access; what the Class Wizard made survives reloads until an update
// writes it, also when the .clw named a file wrongly and is corrected; an
// attach on a folder without its .clw attaches nothing and the project path
// can be changed to a folder whose .clw has another name; a line an update
// takes out of a file is named.

#include "VcProjectRoadSupport.h"

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <QLineEdit>

namespace
{

// Just enough of the application framework for the project's sources to be
// checked: the classes they derive from and use, the data exchange and the
// message map. A map entry takes its handler's address, so a handler missing
// from its class, or of another kind, does not compile.
const char* const kStdAfx = R"(// stdafx.h : the framework, as far as Atlas uses it
#pragma once
typedef int BOOL;
typedef unsigned int UINT;
#define TRUE 1
#define FALSE 0
#define NULL 0
#define _T(text) text
#define afx_msg
class CString
{
public:
    CString() {}
    CString(const char*) {}
};
class CObject
{
public:
    virtual ~CObject() {}
};
class CCmdTarget : public CObject
{
};
class CWnd : public CCmdTarget
{
public:
    afx_msg void OnSize(UINT, int, int) {}
};
class CDocument : public CCmdTarget
{
};
class CDataExchange
{
};
class CDialog : public CWnd
{
public:
    explicit CDialog(UINT, CWnd* = NULL) {}
    virtual void DoDataExchange(CDataExchange*) {}
};
class CListBox : public CWnd
{
};
class CEdit : public CWnd
{
};
void DDX_Control(CDataExchange*, int, CWnd&);
void DDX_Text(CDataExchange*, int, CString&);
void DDX_Text(CDataExchange*, int, int&);
typedef void (CCmdTarget::*AFX_PMSG)();
struct AFX_MSGMAP_ENTRY
{
    UINT message;
    AFX_PMSG handler;
};
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP_ENTRY* GetMessageEntries();
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP_ENTRY* theClass::GetMessageEntries() \
    { \
        typedef theClass ThisClass; \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP() \
    {0, nullptr}}; \
    return entries; \
    }
#define ON_WM_SIZE() \
    {5, reinterpret_cast<AFX_PMSG>(static_cast<void (ThisClass::*)(UINT, int, int)>(&ThisClass::OnSize))},
)";

// The script, the IDD enum of AtlasDlg.h and the DDX lines of AtlasDlg.cpp all use these ids.
// IDC_OLD stays defined here even after the last test takes its control out of the script.
const char* const kResource = R"(// resource.h
#define IDD_ATLAS_DIALOG                100
#define IDC_NAME                        1000
#define IDC_PLACES                      1001
#define IDC_OLD                         1002
)";

// The three controls match Control1 to Control3 of the .clw. The last test deletes the IDC_OLD
// line by its exact text, so a change of its spacing here has to be made there too.
const char* const kScript = R"(//Microsoft Developer Studio generated resource script.
//
#include "resource.h"

IDD_ATLAS_DIALOG DIALOG DISCARDABLE  0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Atlas"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        IDC_NAME,7,7,100,14,ES_AUTOHSCROLL
    LISTBOX         IDC_PLACES,7,28,100,40,LBS_SORT
    LISTBOX         IDC_OLD,7,72,100,40,LBS_SORT
END
)";

// Each CLS section gives the class's two files and its base. The tests replace the compass's
// HeaderFile line, ControlCount=3 and the Control3 line word for word, so these must keep their
// spelling.
const char* const kClw = R"(; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CAtlasDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "AtlasDoc.h"

ClassCount=3
Class1=CAtlasDoc
Class2=CAtlasDlg
Class3=CCompass

ResourceCount=1
Resource1=IDD_ATLAS_DIALOG

[CLS:CAtlasDoc]
Type=0
HeaderFile=AtlasDoc.h
ImplementationFile=AtlasDoc.cpp
BaseClass=CDocument
Filter=N

[CLS:CAtlasDlg]
Type=0
HeaderFile=AtlasDlg.h
ImplementationFile=AtlasDlg.cpp
BaseClass=CDialog
Filter=D

[CLS:CCompass]
Type=0
HeaderFile=Compass.h
ImplementationFile=Compass.cpp
BaseClass=CWnd
Filter=W

[DLG:IDD_ATLAS_DIALOG]
Type=1
Class=CAtlasDlg
ControlCount=3
Control1=IDC_NAME,edit,1350631552
Control2=IDC_PLACES,listbox,1352728835
Control3=IDC_OLD,listbox,1352728835
)";

// There is no private section here, so the access test can find a private member in its place just
// when the update has written that heading itself. The header includes nothing and relies on its
// source including stdafx.h first.
const char* const kDocHeader = R"(// AtlasDoc.h : interface of the CAtlasDoc class
#pragma once

class CAtlasDoc : public CDocument
{
public:
	CAtlasDoc();

protected:
	//{{AFX_MSG(CAtlasDoc)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};
)";

// The message map is empty and the constructor is the one function, so any other function found
// here after an update was put there by that update or by a test's edit.
const char* const kDocSource = R"(// AtlasDoc.cpp : implementation of the CAtlasDoc class
#include "stdafx.h"
#include "AtlasDoc.h"

BEGIN_MESSAGE_MAP(CAtlasDoc, CDocument)
	//{{AFX_MSG_MAP(CAtlasDoc)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

CAtlasDoc::CAtlasDoc()
{
}
)";

// Both list boxes already have a member between the AFX_DATA markers while IDC_NAME has none,
// which leaves the edit free for the variable the wizard test adds. resource.h is included because
// the enum needs IDD_ATLAS_DIALOG.
const char* const kDlgHeader = R"(// AtlasDlg.h : header file
#pragma once
#include "resource.h"

class CAtlasDlg : public CDialog
{
public:
	CAtlasDlg(CWnd* pParent = NULL);

	//{{AFX_DATA(CAtlasDlg)
	enum { IDD = IDD_ATLAS_DIALOG };
	CListBox	m_places;
	CListBox	m_oldList;
	//}}AFX_DATA

	//{{AFX_VIRTUAL(CAtlasDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);
	//}}AFX_VIRTUAL

protected:
	//{{AFX_MSG(CAtlasDlg)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};
)";

// The two DDX_Control lines pair the ids with the members of the header. The second one is the
// line the last test expects an update to take out and to name in the log.
const char* const kDlgSource = R"(// AtlasDlg.cpp : implementation file
#include "stdafx.h"
#include "AtlasDlg.h"

CAtlasDlg::CAtlasDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CAtlasDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CAtlasDlg)
	//}}AFX_DATA_INIT
}

void CAtlasDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CAtlasDlg)
	DDX_Control(pDX, IDC_PLACES, m_places);
	DDX_Control(pDX, IDC_OLD, m_oldList);
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CAtlasDlg, CDialog)
	//{{AFX_MSG_MAP(CAtlasDlg)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()
)";

const char* const kCompassHeader = R"(// Compass.h : header file
#pragma once

class CCompass : public CWnd
{
public:
	CCompass();

protected:
	//{{AFX_MSG(CCompass)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};
)";

// After the failed update the file on disk is compared with this whole text in its CR LF form, so
// even a changed blank line would show.
const char* const kCompassSource = R"(// Compass.cpp : implementation file
#include "stdafx.h"
#include "Compass.h"

CCompass::CCompass()
{
}

BEGIN_MESSAGE_MAP(CCompass, CWnd)
	//{{AFX_MSG_MAP(CCompass)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()
)";

// Puts a carriage return before every line feed: "a\nb" becomes "a\r\nb". The text passed in must
// have bare line feeds, since one that already ends its lines with CR LF would get a second
// carriage return.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The helpers take a class by name and look it up at each call, so a test keeps no class pointer
// across a reload or a reopened project.
class VcAtlasRoad : public VcRoadTest
{
protected:
    // The inherited path is extended first, because File, Edit's targets and the compiler's
    // include folder are all meant to lie in the folder written here.
    void PrepareProject() override
    {
        project /= "Atlas";
        WriteProject(project);
    }
    // Static and given its folder, so that the test of the moved project can write a second full
    // copy somewhere else.
    static void WriteProject(const fs::path& folder)
    {
        // Creates missing parent folders as well, which the nested "Moved/World" needs, and
        // accepts a folder that already exists.
        fs::create_directories(folder);
        const std::pair<const char*, const char*> files[] = {
            {"stdafx.h", kStdAfx},         {"resource.h", kResource},     {"Atlas.rc", kScript},
            {"Atlas.clw", kClw},           {"AtlasDoc.h", kDocHeader},    {"AtlasDoc.cpp", kDocSource},
            {"AtlasDlg.h", kDlgHeader},    {"AtlasDlg.cpp", kDlgSource},  {"Compass.h", kCompassHeader},
            {"Compass.cpp", kCompassSource}};
        for (const auto& [name, text] : files)
            WriteBytes(folder / name, WithCrLf(text));
    }
    // The units compile with the project's own stand-in (when the machine
    // has a compiler).
    void ExpectCompiles(std::initializer_list<const char*> units)
    {
        // On a machine without a compiler the check ends here without a failure; the test's checks
        // of the written text still count.
        const std::string compiler = SystemCompiler();
        if (compiler.empty())
            return;
        for (const char* unit : units)
        {
            const CommandResult compiled = RunCommand(compiler + " -fsyntax-only -Wall -I'" + project.string() +
                                                      "' '" + (project / unit).string() + "' 2>&1");
            // An EXPECT, so the remaining units are still tried after one fails; the failure shows
            // the unit's text next to the compiler's words.
            EXPECT_EQ(compiled.status, 0) << unit << "\n" << compiled.output << "\n" << ReadBytes(project / unit);
        }
    }
    // Gives 0 for a class the model does not have, so a misspelt name does not crash here. The
    // tests notice it by checking what the Add helpers return.
    QLMKERNELID Id(const char* cls)
    {
        QLMAppFrameworkClass* found = Class(cls);
        return found != nullptr ? found->GetId() : 0;
    }
    // The kernel answers with an id, which is turned back into the object. The cast gives null
    // when there is no such entity or it is of another kind, so callers check the result before
    // using it.
    QLMAttribute* AddAttribute(const char* cls, const char* name, const char* type)
    {
        return dynamic_cast<QLMAttribute*>(Kernel().GetEntity(Kernel().AddAttributeTyped(name, type, Id(cls))));
    }
    // Works as AddAttribute does; the type is the return type in the model's words, so "Integer"
    // is expected in the C++ as int.
    QLMMethod* AddMethod(const char* cls, const char* name, const char* type)
    {
        return dynamic_cast<QLMMethod*>(Kernel().GetEntity(Kernel().AddMethodTyped(name, type, Id(cls))));
    }
    // Reads the disk anew at each call, so a text fetched before an update has to be fetched again
    // after it.
    std::string File(const char* name) { return ReadBytes(project / name); }
    // The section heading under which the member's line stands in the text.
    static std::string SectionOf(const std::string& text, const std::string& member)
    {
        // The first occurrence counts. Callers therefore pass the name with the space before it
        // and the semicolon after it, so that it is not found inside a longer name.
        const std::size_t at = text.find(member);
        if (at == std::string::npos)
            return "(missing)";
        // "(none)" and "(missing)" equal no heading, so the comparison in the test fails and its
        // message tells the two cases apart.
        std::string found = "(none)";
        std::size_t best = 0;
        // The heading nearest before the member wins. With "public:" at 10, "protected:" at 40 and
        // the member at 60, best goes from 0 to 10 to 40 and the answer is "protected:". The colon
        // in each word keeps the "public" of the class line, as in ": public CDocument", from
        // counting as a heading.
        for (const char* heading : {"public:", "protected:", "private:"})
            for (std::size_t h = text.find(heading); h != std::string::npos && h < at; h = text.find(heading, h + 1))
                if (h >= best)
                {
                    best = h;
                    found = heading;
                }
        return found;
    }
    // The names come in the model's order, unsorted, and an unknown class gives an empty list,
    // which looks the same as a class without handlers.
    std::vector<std::string> HandlerMessages(const char* cls)
    {
        std::vector<std::string> names;
        if (QLMAppFrameworkClass* found = Class(cls))
            for (int i = 0; i < int(found->GetMsgHandlers().GetSize()); ++i)
                names.push_back(found->GetMsgHandlers()[i]->GetName().str());
        return names;
    }
    // Lists just the attributes whose description is kGuiReserved, so plain members such as those
    // AddAttribute makes are not expected among the control variables.
    std::vector<std::string> Variables(const char* cls)
    {
        QLMAppFrameworkClass* found = Class(cls);
        std::vector<std::string> names;
        if (found == nullptr)
            return names;
        for (int i = 0; i < int(found->GetAttributes().GetSize()); ++i)
            if (found->GetAttributes()[i]->GetDescription() == QLMAppFrameworkClass::kGuiReserved)
                names.push_back(found->GetAttributes()[i]->GetName().str());
        // Sorted so that the comparisons do not depend on the order in which a reload or the
        // wizard put the variables into the model.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Fills the document class with members of known types and one of type Undefined, updates once,
// and then checks the files, the log, the box and the compiler's verdict in turn. A second update
// follows after an edit in the source.
TEST_F(VcAtlasRoad, MembersAddedToTheModelAreWrittenAsTheProjectsCppAndCompile)
{
    AttachProject();
    ASSERT_NE(Class("CAtlasDoc"), nullptr) << Lines();
    ASSERT_NE(AddAttribute("CAtlasDoc", "m_nRevision", "Integer"), nullptr);
    ASSERT_NE(AddAttribute("CAtlasDoc", "m_strTitle", "String"), nullptr);
    ASSERT_NE(AddMethod("CAtlasDoc", "Recount", "Integer"), nullptr);
    QLMMethod* reset = AddMethod("CAtlasDoc", "Reset", "Void");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(Kernel().AddParameterTyped("bAll", "Boolean", reset->GetId()), 0u);
    // Reset gets its body in the model while Recount gets none, so the first update has to write
    // both a given body and a placeholder.
    reset->GetBody()->SetExpression("\tm_nRevision = bAll ? 0 : m_nRevision;\r\n");
    // The model accepts this attribute, but there is no C++ type to write for it. It must be left
    // out without stopping the members beside it.
    ASSERT_NE(AddAttribute("CAtlasDoc", "m_pending", "Undefined"), nullptr);
    // Log and boxes are emptied just before the update, so that the count of one box and the
    // sentences checked below belong to it alone.
    ClearOutput();
    hook.messageBoxes.clear();
    Choose("&Update code from model");

    const std::string header = File("AtlasDoc.h");
    const std::string source = File("AtlasDoc.cpp");
    EXPECT_NE(header.find("\tint m_nRevision;"), std::string::npos) << header;
    EXPECT_NE(header.find("\tCString m_strTitle;"), std::string::npos) << header;
    EXPECT_NE(header.find("\t\tint Recount();"), std::string::npos) << header;
    EXPECT_NE(header.find("\t\tvoid Reset(BOOL bAll);"), std::string::npos) << header;
    EXPECT_EQ(header.find("m_pending"), std::string::npos) << header;
    // The model's own type name must not leak into the C++: Integer has to arrive as int.
    EXPECT_EQ(header.find("Integer"), std::string::npos) << header;
    EXPECT_NE(source.find("int CAtlasDoc::Recount()"), std::string::npos) << source;
    EXPECT_NE(source.find("void CAtlasDoc::Reset(BOOL bAll)"), std::string::npos) << source;
    EXPECT_NE(source.find("m_nRevision = bAll ? 0 : m_nRevision;"), std::string::npos) << source;
    EXPECT_EQ(source.find("_internal"), std::string::npos) << source;
    // The member it could not write is named, with its class, and the box says so.
    EXPECT_TRUE(Said("CAtlasDoc::m_pending : Undefined was not written: it is of type Undefined; give it a type "
                     "the project knows and update again."))
        << Lines();
    // An ASSERT, because the next line takes the first box and must not index an empty list.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("1 member was left out"), std::string::npos) << Messages()[0];
    ExpectCompiles({"AtlasDoc.cpp", "AtlasDlg.cpp", "Compass.cpp"});

    // A body the user writes in the file (in Visual C++) is what the next
    // update writes; nothing of the file is taken out.
    Edit("AtlasDoc.cpp", "//Add your code here", "_result = m_nRevision;");
    ClearOutput();
    Choose("&Update code from model");
    // The tab and the CR LF are part of the match, so the user's line must keep its indent and
    // line end. That it compiles afterwards shows that _result is declared in the function around
    // it.
    EXPECT_NE(File("AtlasDoc.cpp").find("\t_result = m_nRevision;\r\n"), std::string::npos) << File("AtlasDoc.cpp");
    EXPECT_FALSE(SaidSomething("took out")) << Lines();
    ExpectCompiles({"AtlasDoc.cpp"});
}

TEST_F(VcAtlasRoad, TheSectionOfAWrittenMemberFollowsItsAccessWhateverItsVisibility)
{
    AttachProject();
    // Access is 0 for public, 1 for protected and 2 for private, as the rows show. The visibility
    // varies beside it and must have no say in the section.
    struct Row
    {
        const char* name;
        int access;
        int visibility;
        const char* section;
    };
    // Public and private each appear with both visibilities, so a section chosen by visibility
    // would fail one of the pair. The private rows are not adjacent, so the writer has to place a
    // later member under the right heading again.
    const Row rows[] = {
        {"m_publicClass", 0, 1, "public:"},       {"m_privateInstance", 2, 0, "private:"},
        {"m_protectedInstance", 1, 0, "protected:"}, {"m_publicInstance", 0, 0, "public:"},
        {"m_privateClass", 2, 1, "private:"},
    };
    for (const Row& row : rows)
    {
        QLMAttribute* attribute = AddAttribute("CAtlasDoc", row.name, "Integer");
        ASSERT_NE(attribute, nullptr) << row.name;
        attribute->SetAccess(row.access);
        attribute->SetVisibility(row.visibility);
        // Adding 2 skips the "m_" of the name: "m_publicClass" gives the method "GetpublicClass".
        QLMMethod* method = AddMethod("CAtlasDoc", (std::string("Get") + (row.name + 2)).c_str(), "Integer");
        ASSERT_NE(method, nullptr);
        method->SetAccess(row.access);
        method->SetVisibility(row.visibility);
    }
    // One update for all ten members, so they have to be sorted into their sections together and
    // not one at a time.
    Choose("&Update code from model");
    const std::string header = File("AtlasDoc.h");
    for (const Row& row : rows)
    {
        EXPECT_EQ(SectionOf(header, std::string(" ") + row.name + ";"), row.section) << row.name << "\n" << header;
        EXPECT_EQ(SectionOf(header, std::string(" Get") + (row.name + 2) + "();"), row.section) << row.name;
    }
    ExpectCompiles({"AtlasDoc.cpp"});
}

// The wrong header name blocks the update for the compass alone. That gives a stretch in which the
// wizard's work exists just in the model, and the test takes it through a reload, a save and
// reopen, a failed update and the correction.
TEST_F(VcAtlasRoad, WhatTheClassWizardMadeOutlivesReloadsUntilTheUpdateAfterTheClwFixWritesIt)
{
    // The .clw names the compass's header wrongly.
    Edit("Atlas.clw", "HeaderFile=Compass.h", "HeaderFile=Compas.h");
    AttachProject();
    ASSERT_NE(Class("CCompass"), nullptr);
    // Set before the menu item is chosen, because it is to run while the wizard is open. An ASSERT
    // inside it leaves just the script and not the test; the checks after the wizard closes would
    // then find the variable missing.
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CCompass", "CCompass");
        // The message row is picked first, as the Add Function button acts on the picked message
        // and has to be enabled for the click.
        ClickListRow(wizard.GetMessageList(), "WM_SIZE");
        ClickEnabledButton(wizard.GetAddFunction());
        PickInWizard(wizard, "CAtlasDlg", "IDC_NAME");
        auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, "m_strName");
        ClickEnabledButton(wizard.GetAddVariable());
    };
    Choose("Class &Wizard ...");
    // Cleared so that the script, which holds references to this test's surroundings, is not
    // played again.
    wizardScript = nullptr;
    EXPECT_EQ(HandlerMessages("CCompass"), std::vector<std::string>{"WM_SIZE"});
    ASSERT_EQ(Variables("CAtlasDlg"), (std::vector<std::string>{"m_oldList", "m_places", "m_strName"}));

    // A reload before any update keeps both, and says why.
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(HandlerMessages("CCompass"), std::vector<std::string>{"WM_SIZE"}) << Lines();
    EXPECT_EQ(Variables("CAtlasDlg"), (std::vector<std::string>{"m_oldList", "m_places", "m_strName"})) << Lines();
    EXPECT_TRUE(Said("CCompass: OnSize (WM_SIZE) made in the Class Wizard is not in its files yet; it stays in the "
                     "model until Update code from model writes it."))
        << Lines();
    // The compass's header could not be read: the reload does not say its
    // classes are as their files give them.
    EXPECT_FALSE(SaidSomething("nothing changed")) << Lines();
    EXPECT_TRUE(SaidSomething("CAtlasDlg: the control variable m_strName made in the Class Wizard")) << Lines();

    // Saved, reopened and reloaded, the project still has them.
    chosenPaths = {(dir / "saved" / "World").string()};
    fs::create_directories(dir / "saved");
    ChooseFileItem("Save Project As...");
    const fs::path saved = dir / "saved" / "World" / "World.prj";
    ASSERT_TRUE(fs::exists(saved));
    // The answer No is laid ready for a question the close may ask, and cleared afterwards so that
    // it does not answer a later one.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    answers.clear();
    chosenPaths = {saved.string()};
    app->OnOpenProject();
    AfxPumpMessages();
    // The reopened project needs its class diagram open again before the menu is used.
    OpenClassDiagram();
    AfxPumpMessages();
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(HandlerMessages("CCompass"), std::vector<std::string>{"WM_SIZE"}) << Lines();
    EXPECT_EQ(Variables("CAtlasDlg"), (std::vector<std::string>{"m_oldList", "m_places", "m_strName"})) << Lines();

    // The update fails for the compass, and the log says what to do.
    ClearOutput();
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_TRUE(SaidSomething("correct its name in the .clw file and reload, then update again.")) << Lines();
    // The header is the file that could not be read, yet the source must stay untouched too: a
    // handler written to one of the two files alone would leave the class half changed.
    EXPECT_EQ(File("Compass.cpp"), WithCrLf(kCompassSource));
    // The dialog's variable was written.
    EXPECT_NE(File("AtlasDlg.h").find(" m_strName;"), std::string::npos) << File("AtlasDlg.h");
    // The edit is bound through DDX_Control, as a control, although the name m_strName reads like
    // a string.
    EXPECT_NE(File("AtlasDlg.cpp").find("DDX_Control(pDX, IDC_NAME, m_strName);"), std::string::npos);

    // Done as told: the .clw corrected, a reload, an update.
    Edit("Atlas.clw", "HeaderFile=Compas.h", "HeaderFile=Compass.h");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(Said("CCompass: the header file is Compass.h now (it was Compas.h), as Atlas.clw gives it."))
        << Lines();
    EXPECT_EQ(Class("CCompass")->GetHeaderFile(), CString("Compass.h"));
    // The handler is still just in the model at this point, so the reload that takes up the
    // corrected file name must not drop it.
    EXPECT_EQ(HandlerMessages("CCompass"), std::vector<std::string>{"WM_SIZE"}) << Lines();
    EXPECT_EQ(Variables("CAtlasDlg"), (std::vector<std::string>{"m_oldList", "m_places", "m_strName"})) << Lines();
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."}) << Lines();
    EXPECT_NE(File("Compass.h").find("afx_msg void OnSize(UINT nType, int cx, int cy);"), std::string::npos)
        << File("Compass.h");
    // The map entry, the declaration and the body are checked separately, since the handler needs
    // all three to work.
    EXPECT_NE(File("Compass.cpp").find("ON_WM_SIZE()"), std::string::npos) << File("Compass.cpp");
    EXPECT_NE(File("Compass.cpp").find("void CCompass::OnSize(UINT nType, int cx, int cy)"), std::string::npos);
    ExpectCompiles({"AtlasDoc.cpp", "AtlasDlg.cpp", "Compass.cpp"});

    // Written now, the handler is read back by the next reload as any other.
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(HandlerMessages("CCompass"), std::vector<std::string>{"WM_SIZE"}) << Lines();
    // Once the files hold the handler and the variable, the reload must stop reporting them as
    // waiting for an update.
    EXPECT_FALSE(SaidSomething("made in the Class Wizard")) << Lines();
}

TEST_F(VcAtlasRoad, AFolderWithoutItsClwAttachesNothingAndTheProjectPathTakesAnotherFolderAndClw)
{
    // The good folder is kept aside because project, the folder the attach is given, is pointed at
    // an empty one first.
    const fs::path right = project;
    project = dir / "Src" / "Empty";
    fs::create_directories(project);
    ASSERT_NE(OpenClassDiagram(), nullptr);
    AfxPumpMessages();
    Choose("&Atach VC project ...");
    EXPECT_FALSE(CLWManager::GetInstance()->IsProjectAttached());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("nothing was attached"), std::string::npos) << Messages()[0];
    // Before an attach just the first of the five states is on; after it the first is off and the
    // other four are on.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false, false}));

    // The right folder attaches.
    project = right;
    hook.messageBoxes.clear();
    Choose("&Atach VC project ...");
    ASSERT_TRUE(CLWManager::GetInstance()->IsProjectAttached());
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true, true, true}));

    // The project moved to a folder of another name whose .clw has another name too.
    const fs::path moved = dir / "Moved" / "World";
    WriteProject(moved);
    fs::rename(moved / "Atlas.clw", moved / "World2.clw");
    // With the old folder gone, anything that still used the old path would find no file there, so
    // the later reload and update prove that the new path is used.
    fs::remove_all(right);
    movedTo = moved.string();
    hook.messageBoxes.clear();
    Choose("Change VC++ project path ...");
    EXPECT_EQ(shownPath, right.string());
    // The message after << is evaluated just when the check fails, and then there is a first box
    // to show.
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_EQ(CLWManager::GetInstance()->GetClwFileName(), CString("World2.clw"));
    EXPECT_TRUE(SaidSomething("the ClassWizard file is " + (moved / "World2.clw").string() + " now")) << Lines();

    // Reload and update work on the moved project.
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_FALSE(SaidSomething("could not")) << Lines();
    ASSERT_NE(AddAttribute("CAtlasDoc", "m_nRevision", "Integer"), nullptr);
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."}) << Lines();
    // Read through moved and not through File, because project still names the folder that was
    // removed.
    EXPECT_NE(ReadBytes(moved / "AtlasDoc.h").find("\tint m_nRevision;"), std::string::npos);
}

// The attach comes before the edits so that the model knows m_oldList; the control then goes from
// the script and the .clw, while its DDX line is still in the source for the update to find.
TEST_F(VcAtlasRoad, TheExchangeLineOfAControlGoneFromTheScriptIsNamedWhenTheUpdateTakesItOut)
{
    AttachProject();
    Edit("Atlas.rc", "    LISTBOX         IDC_OLD,7,72,100,40,LBS_SORT\r\n", "");
    // The count is lowered together with the removal of Control3, so that the section agrees with
    // itself.
    Edit("Atlas.clw", "ControlCount=3", "ControlCount=2");
    Edit("Atlas.clw", "Control3=IDC_OLD,listbox,1352728835\r\n", "");
    Choose("&Reload VC++ project");
    ClearOutput();
    Choose("&Update code from model");
    // The text is checked and not just compiled, because resource.h still defines IDC_OLD and a
    // leftover use of the id would not by itself stop the compiler.
    EXPECT_EQ(File("AtlasDlg.cpp").find("IDC_OLD"), std::string::npos) << File("AtlasDlg.cpp");
    EXPECT_TRUE(Said("AtlasDlg.cpp: the update took out the line DDX_Control(pDX, IDC_OLD, m_oldList);")) << Lines();
    ExpectCompiles({"AtlasDlg.cpp"});
}

} // namespace
