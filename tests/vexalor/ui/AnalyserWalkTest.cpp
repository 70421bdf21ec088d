// The analyser as a user meets it on real work: the browser's popups and Find
// from them, a module lying under an include folder, a second module sharing
// namespaces with the first, Stop during an analysis, the title after Close.
#include "AnalyserWalkFixture.h"

#include "framework/ui/CommonDialogs.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CHidePredicate.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CFindEntityDlg.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The classes below a node, each by its scopes' names and its own ("testing::Test").
std::set<std::string> ClassesBelow(VxlNode* top)
{
    std::set<std::string> out;
    for (VxlNode* n = top->GetNextInTree(top); n != nullptr; n = top->GetNextInTree(n)) {
        if (n->GetKind() != VXL_K_CLASS) continue;
        std::string path = n->GetName() ? n->GetName() : "";
        for (VxlNode* p = n->GetParent(); p != nullptr && p != top; p = p->GetParent())
            path = std::string(p->GetName() ? p->GetName() : "") + "::" + path;
        out.insert(path);
    }
    return out;
}

// What an analysis of the file alone, in a project of its own, finds.
std::set<std::string> AnalysedAlone(const std::string& path)
{
    VxlProject project;
    VxlNode* module = project.AppendChild(new VxlPrivModule);
    module->SetString(module->m_name, path.c_str());
    FakeApp app;
    app.bodies = false;
    FakeHost host(module);
    CAnalysisThread thread(app, host, path, "", "", 1, module);
    if (!thread.Start()) return {};
    thread.Join(false);
    return ClassesBelow(module);
}

} // namespace


TEST_F(AnalyserWalk, ThePopupsItemsAreThereAndFindSelectsOneClassOfAThousand)
{
    const std::string path = Write("shapes.h", "// made by the test\n");
    m_app->AddModuleToProject(path.c_str());
    VxlNode* module = m_app->GetProjectNode()->GetFirstChild();
    ASSERT_NE(module, nullptr);
    VxlNode* geo = module->AppendChild(new VxlNameSpace);
    geo->SetString(geo->m_name, "geo");
    geo->SetFullName("geo");
    geo->SetFileName(path.c_str());
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "Shape" + std::to_string(i);
        VxlNode* cls = geo->AppendChild(new VxlPrivClass);
        cls->SetString(cls->m_name, name.c_str());
        cls->SetFullName(("class geo::" + name).c_str());
        cls->SetFileName(path.c_str());
        cls->m_line = unsigned(i + 1);
        VxlNode* member = cls->AppendChild(new VxlAttribute);
        member->SetString(member->m_name, "m_size");
        member->SetFullName("int m_size");
        member->SetFileName(path.c_str());
    }
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM first = FindItem("Shape0");
    ASSERT_TRUE(first);

    // Each kind of node's popup offers what applies to it.
    struct Row {
        HTREEITEM item;
        std::map<UINT, bool> enabled;
    };
    std::vector<Row> rows = {
        {Tree().GetRootItem(),
         {{ID_PROJECT_FIND_ENTITY, true},
          {ID_PROJECT_EXPORT, true},
          {ID_SORT_PROJECT, true},
          {ID_PROJECT_RENAME_NODE, true}}},
        {ModuleItem(path),
         {{ID_PROJECT_FIND_ENTITY, true},
          {ID_PROJECT_EXPORT, true},
          {ID_SORT_MODULE, true},
          {ID_PROJECT_ANALYZE, true},
          {ID_PROJECT_DELETE_NODE, true}, {ID_PROJECT_STOP, false}}},
        {FindItem("geo"), {{ID_PROJECT_FIND_ENTITY, true}, {ID_PROJECT_EXPORT, true}, {ID_SORT_CLASS, true}}},
        {first, {{ID_PROJECT_FIND_ENTITY, true}, {ID_PROJECT_EXPORT, true}, {ID_SORT_CLASS, true}}},
    };
    for (Row& r : rows) {
        ASSERT_TRUE(r.item);
        std::map<UINT, bool> seen = r.enabled;
        ChooseFromPopup(r.item, 0, &seen);
        EXPECT_EQ(seen, r.enabled) << Tree().GetItemText(r.item).GetString();
    }

    // Find from a class's popup searches below it; from the module's, the whole module.
    EXPECT_EQ(FindFromPopup(first, "Shape777"), std::vector<std::string>{});
    EXPECT_EQ(FindFromPopup(ModuleItem(path), "Shape777"), std::vector<std::string>{"class geo::Shape777"});
    ASSERT_TRUE(Tree().GetSelectedItem());
    EXPECT_STREQ(Tree().GetItemText(Tree().GetSelectedItem()).GetString(), "Shape777");

    // Sort from the namespace's popup puts Shape10 before Shape2.
    std::map<UINT, bool> none;
    ChooseFromPopup(FindItem("geo"), ID_SORT_CLASS, &none);
    AfxPumpMessages();
    HTREEITEM second = Tree().GetNextSiblingItem(Tree().GetChildItem(FindItem("geo")));
    EXPECT_STREQ(Tree().GetItemText(second).GetString(), "Shape1");
    EXPECT_STREQ(Tree().GetItemText(Tree().GetNextSiblingItem(second)).GetString(), "Shape10");
}

TEST_F(AnalyserWalk, AModuleUnderAnIncludeFolderShowsItsOwnClassesNotTheLibrarys)
{
    const std::filesystem::path inc = m_dir / "work" / "inc";
    std::filesystem::create_directories(inc);
    std::ofstream(inc / "lib.h") << "#pragma once\nclass LibOnly\n{\n    int x;\n};\nnamespace ns\n{\n"
                                    "class Base\n{\n    int b;\n};\n}\n";
    std::ofstream(inc / "mine.h") << "#include \"lib.h\"\nnamespace ns\n{\nclass Mine : public Base\n{\n"
                                     "    int m;\n};\n}\nclass Top\n{\n    int t;\n};\n";
    frame->GetDirBar().AddDirectory(inc.c_str());
    ASSERT_GE(m_app->GetProjectNode()->FindDirectory(inc.c_str()), 0);
    Analyse((inc / "mine.h").string());
    // The start-up hide options: the module's own classes show, in the namespace a library header opened.
    EXPECT_EQ(m_app->m_nHideOptions, 15u);
    EXPECT_TRUE(FindItem("ns"));
    EXPECT_TRUE(FindItem("Mine"));
    EXPECT_TRUE(FindItem("Top"));
    EXPECT_FALSE(FindItem("LibOnly"));
    EXPECT_FALSE(FindItem("Base"));
    // The closing box says what was found, shown and hidden (the library's
    // two classes with their members), and how to show it.
    EXPECT_EQ(Messages().back(),
              "Analysis ended.\nEntities shown: 5 of 9.\n4 entities found are hidden by Project > Hide > Library "
              "Entities; choose it to show them.");
    // Find from the project's popup says where a hidden class went.
    std::string result;
    EXPECT_TRUE(FindFromPopup(Tree().GetRootItem(), "Base", true, &result).empty());
    EXPECT_EQ(result, "0 entities found. 1 entity found is hidden by Project > Hide > Library Entities; choose it "
                      "to show it.");
    frame->SendMessage(WM_COMMAND, ID_HIDE_LIBRARY);
    EXPECT_TRUE(FindItem("LibOnly"));
    EXPECT_TRUE(FindItem("Base"));
    EXPECT_EQ(FindFromPopup(Tree().GetRootItem(), "Base", true, &result).size(), 1u);
    EXPECT_EQ(result, "1 entities found.");
}

TEST_F(AnalyserWalk, StopFromThePopupEndsAnAnalysisOfQObject)
{
    const std::string qt = "/usr/include/x86_64-linux-gnu/qt6";
    const std::string source = qt + "/QtCore/qobject.h";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << source;
    frame->GetDirBar().AddDirectory(qt.c_str());
    EXPECT_FALSE(State(ID_PROJECT_STOP).m_bEnabled);
    StartAnalysis(source);
    HTREEITEM module = ModuleItem(source);
    // Stop while the preprocessor reads Qt's headers, as the status bar shows.
    ASSERT_TRUE(PumpUntil([&] {
        frame->OnTimer(VXL_STATUS_TIMER);
        const std::string status = frame->GetMessageText().GetString();
        return status.rfind("Preprocessing...  Files read: ", 0) == 0 || status.rfind("File: ", 0) == 0 ||
               !m_app->IsAnalysisRunning();
    }));
    ASSERT_TRUE(m_app->IsAnalysisRunning()) << "the analysis ended before it could be stopped";
    EXPECT_TRUE(State(ID_PROJECT_STOP).m_bEnabled);
    EXPECT_FALSE(State(ID_PROJECT_ANALYZE).m_bEnabled);
    std::map<UINT, bool> states{{ID_PROJECT_STOP, false}, {ID_PROJECT_ANALYZE, true}};
    ChooseFromPopup(module, ID_PROJECT_STOP, &states);
    EXPECT_TRUE(states[ID_PROJECT_STOP]);
    EXPECT_FALSE(states[ID_PROJECT_ANALYZE]);
    ASSERT_TRUE(PumpUntil([&] { return Ended() == 1 && !m_app->IsAnalysisRunning(); }, 60000));
    EXPECT_NE(Messages().back().find("analysis stopped"), std::string::npos) << Messages().back();
    EXPECT_EQ(m_app->GetProjectNode()->GetFirstChild()->GetFirstChild(), nullptr);
    EXPECT_FALSE(State(ID_PROJECT_STOP).m_bEnabled);
    EXPECT_TRUE(State(ID_PROJECT_ANALYZE).m_bEnabled);
    EXPECT_STREQ(frame->GetMessageText().GetString(), "Ready");
    // The project can be saved again.
    hook.onCommon = [&](CCommonDialog* dlg) {
        static_cast<CFileDialog*>(dlg)->SetResult({(m_dir / "work" / "stopped.vxl").c_str()});
        return IDOK;
    };
    EXPECT_TRUE(m_app->OnSaveProjectAs());
}

// Stop from the popup while the parse waits for a header that does not come
// (a pipe no one writes yet): the analysis ends at once, as a stopped one,
// and the next analysis runs while the parse left behind still waits.
// Project > Hide > "C++ Operators" on and off with a class selected and open
// in a module whose free operators come before its classes (as in a socket
// library's header): the selection stays on the class, every open branch
// stays open with the same items, and every operator goes, however spelt. A
// selected operator that goes leaves the selection on its class.
TEST_F(AnalyserWalk, TheOperatorsOptionKeepsTheSelectionAndTheOpenBranches)
{
    const std::string source = Write("sockets.h",
        "class QIODevice { public: virtual ~QIODevice(); };\n"
        "QIODevice &operator<<(QIODevice &d, int v);\n"
        "QIODevice &operator>>(QIODevice &d, int &v);\n"
        "class QAbstractSocket : public QIODevice { public: void connectToHost();\n"
        "    QAbstractSocket &operator>>(int &v); bool operator==(const QAbstractSocket &o) const; };\n"
        "class QTcpSocket : public QAbstractSocket { public: void bind(); QTcpSocket &operator>>(char &c);\n"
        "    int operator()(int) const; explicit operator bool() const; int operatorCount() const; };\n"
        "class QUdpSocket : public QAbstractSocket { public: void writeDatagram(); };\n");
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    ChooseHideOption("C++ &Operators");   // set at start: now the operators show
    ASSERT_EQ(m_app->GetHideOptions() & 8u, 0u);
    // Every item below the module: its text, and whether it is open.
    std::function<void(HTREEITEM, std::vector<std::pair<HTREEITEM, bool>>&)> walk = [&](HTREEITEM from, auto& out) {
        for (HTREEITEM h = Tree().GetChildItem(from); h; h = Tree().GetNextSiblingItem(h)) {
            out.emplace_back(h, (Tree().GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
            walk(h, out);
        }
    };
    auto items = [&] {
        std::vector<std::pair<HTREEITEM, bool>> out;
        walk(module, out);
        return out;
    };
    auto operators = [&] {
        std::vector<std::string> out;
        for (auto& [h, open] : items()) {
            const std::string text = Tree().GetItemText(h).GetString();
            if (text.rfind("operator", 0) == 0 && text != "operatorCount") out.push_back(text);
        }
        return out;
    };
    EXPECT_EQ(operators().size(), 7u);
    HTREEITEM tcp = FindItem("QTcpSocket", module);
    HTREEITEM abstractSocket = FindItem("QAbstractSocket", module);
    ASSERT_TRUE(tcp && abstractSocket);
    Tree().Expand(abstractSocket, TVE_EXPAND);
    Tree().Expand(tcp, TVE_EXPAND);
    Tree().SelectItem(tcp);
    const auto shownAll = items();
    std::vector<VxlNode*> shownNodes;
    for (const auto& item : shownAll) shownNodes.push_back(Tree().GetNodeOfItem(item.first));
    std::vector<std::pair<HTREEITEM, bool>> shownWithout;
    for (const auto& item : shownAll)
        if (!CHidePredicate::NamesAnOperator(Tree().GetNodeOfItem(item.first)->GetFullName())) shownWithout.push_back(item);

    ChooseHideOption("C++ &Operators");
    EXPECT_EQ(Tree().GetSelectedItem(), tcp);
    EXPECT_TRUE(operators().empty()) << operators().front();
    EXPECT_EQ(items(), shownWithout);
    EXPECT_TRUE(FindItem("operatorCount", tcp));

    ChooseHideOption("C++ &Operators");
    EXPECT_EQ(Tree().GetSelectedItem(), tcp);
    // The operators' items are new, on the same nodes; every other item is the same.
    const auto again = items();
    ASSERT_EQ(again.size(), shownAll.size());
    for (size_t i = 0, kept = 0; i < again.size(); ++i) {
        EXPECT_EQ(Tree().GetNodeOfItem(again[i].first), shownNodes[i]) << i;
        EXPECT_EQ(again[i].second, shownAll[i].second) << i;
        if (kept < shownWithout.size() && again[i] == shownWithout[kept]) ++kept;
        if (i + 1 == again.size()) EXPECT_EQ(kept, shownWithout.size());
    }
    EXPECT_EQ(FindItem("QTcpSocket", module), tcp);

    // An operator selected: once hidden, its class holds the selection.
    HTREEITEM op = Tree().GetChildItem(tcp);
    while (op && std::string(Tree().GetItemText(op).GetString()).rfind("operator", 0) != 0) op = Tree().GetNextSiblingItem(op);
    ASSERT_TRUE(op);
    Tree().SelectItem(op);
    ChooseHideOption("C++ &Operators");
    EXPECT_EQ(Tree().GetSelectedItem(), tcp);
}

TEST_F(AnalyserWalk, StopWhileTheParseWaitsEndsTheAnalysisWithoutIt)
{
    const std::filesystem::path pipe = m_dir / "work" / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string source = Write("waits.cpp", "#include \"pipe.h\"\nclass After {};\n");
    StartAnalysis(source);
    HTREEITEM module = ModuleItem(source);
    // The parse has opened the pipe once a writer can open it without waiting.
    int writer = -1;
    ASSERT_TRUE(PumpUntil([&] {
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    }, 60000));
    // Held at its first line: no place yet, or that line.
    frame->OnTimer(VXL_STATUS_TIMER);
    const std::string held = frame->GetMessageText().GetString();
    EXPECT_TRUE(held.rfind("Preprocessing...", 0) == 0 || held.rfind("File: " + source + "  Line: 1", 0) == 0)
        << held;
    std::map<UINT, bool> states{{ID_PROJECT_STOP, false}};
    ChooseFromPopup(module, ID_PROJECT_STOP, &states);
    EXPECT_TRUE(states[ID_PROJECT_STOP]);
    const bool ended = PumpUntil([&] { return Ended() == 1 && !m_app->IsAnalysisRunning(); }, 60000);
    const std::string next = Write("next.cpp", "class Next {};\n");
    if (ended) Analyse(next);
    // The header ends; the parse left behind ends with it.
    EXPECT_EQ(write(writer, "class InPipe {};\n", 17), 17);
    close(writer);
    ASSERT_TRUE(ended) << "the analysis waited for the parse";
    ASSERT_GE(Messages().size(), 2u);
    EXPECT_EQ(Messages()[Messages().size() - 2], "Analysis ended.\n" + source + ": analysis stopped");
    EXPECT_EQ(m_app->GetProjectNode()->GetFirstChild()->GetFirstChild(), nullptr);
    EXPECT_TRUE(FindItem("Next"));
}

// Stop during a second analysis of a large module, shown open, whose free
// functions sit between its classes: the parse ends, and the module keeps
// its entities and the very items it showed, without their being made anew.
TEST_F(AnalyserWalk, StopDuringTheParseOfASecondAnalysisKeepsTheItemsAsTheyWere)
{
    std::string text;
    for (int i = 0; i < 25000; ++i) {
        const std::string n = std::to_string(i);
        text += "class C" + n + " { public: int Get() const; int m; };\nint Free" + n + "(int);\n";
    }
    const std::string source = Write("large.h", text);
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    Tree().Expand(module, TVE_EXPAND);
    std::vector<HTREEITEM> before;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h)) before.push_back(h);
    ASSERT_EQ(before.size(), 50000u);
    Tree().SelectItem(before[25001]);

    // The second parse waits on a pipe it includes first.
    const std::filesystem::path pipe = m_dir / "work" / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Write("large.h", "#include \"pipe.h\"\n" + text);
    const int ended = Ended();
    Tree().SelectItem(module);
    QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
    ASSERT_NE(m_app->GetRunningAnalysis(), nullptr);
    int writer = -1;
    ASSERT_TRUE(PumpUntil([&] {
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    }, 60000));
    Tree().SelectItem(before[25001]);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_STOP);
    const bool stopped = PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }, 60000);
    close(writer);
    ASSERT_TRUE(stopped) << "the window was still busy after Stop";
    EXPECT_EQ(Messages().back(), "Analysis ended.\n" + source + ": analysis stopped");
    std::vector<HTREEITEM> after;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h)) after.push_back(h);
    EXPECT_TRUE(after == before) << "the module's items were made anew";
    EXPECT_TRUE(Tree().GetItemState(module, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Tree().GetSelectedItem(), before[25001]);
}

// A very large result is shown in slices: meanwhile the window takes the
// user's commands, the status bar counts the entities shown, a hide option
// chosen then is applied once the tree is filled, and Stop leaves the module
// with what it had.
TEST_F(AnalyserWalk, StopWhileALargeResultIsShownLeavesTheModuleAsItWas)
{
    const std::string source = Write("big.h", "class A { public: int operator+(int) const; void f(); };\n"
                                              "class B { int b; };\nclass C { int c; };\n");
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    VxlNode* node = Tree().GetNodeOfItem(module);
    std::vector<VxlNode*> before;
    for (VxlNode* c = node->GetFirstChild(); c; c = c->GetNextSibling()) before.push_back(c);
    ASSERT_EQ(before.size(), 3u);

    Write("big.h", ManyClasses(20000));
    std::string shown;
    int answered = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!Tree().IsFilling() || !shown.empty()) return;
        ++answered;
        if (answered == 1) {
            // Hide > C++ Operators: the operators show (the option was on).
            frame->SendMessage(WM_COMMAND, ID_HIDE_OPERATORS, 0);
            return;
        }
        frame->OnTimer(VXL_STATUS_TIMER);
        const std::string status = frame->GetMessageText().GetString();
        if (status.rfind("Entities shown: ", 0) != 0) return;
        shown = status;
        // Project > Stop Analysis.
        frame->SendMessage(WM_COMMAND, ID_PROJECT_STOP, 0);
    });
    timer.start();
    const int ended = Ended();
    StartAnalysis(source);
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    timer.stop();
    EXPECT_GE(answered, 2);
    ASSERT_FALSE(shown.empty()) << "the fill never showed its progress";
    const size_t of = shown.find(" of ");
    ASSERT_NE(of, std::string::npos) << shown;
    EXPECT_GT(std::stoul(shown.substr(16, of - 16)), 0u) << shown;
    // The result's 20,000 classes with their members.
    EXPECT_GE(std::stoul(shown.substr(of + 4)), 100000u) << shown;
    EXPECT_NE(Messages().back().find("analysis stopped"), std::string::npos) << Messages().back();
    // The module keeps its nodes, each with one item, the operator shown now.
    std::vector<VxlNode*> after;
    for (VxlNode* c = node->GetFirstChild(); c; c = c->GetNextSibling()) after.push_back(c);
    EXPECT_EQ(after, before);
    std::vector<std::string> items, nodes;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h)) {
        items.push_back(Tree().GetItemText(h).GetString());
        for (HTREEITEM m = Tree().GetChildItem(h); m; m = Tree().GetNextSiblingItem(m))
            items.push_back("  " + std::string(Tree().GetItemText(m).GetString()));
    }
    for (VxlNode* c : after) {
        nodes.push_back(CBrowserTree::ItemText(c).GetString());
        for (VxlNode* m = c->GetFirstChild(); m; m = m->GetNextSibling())
            nodes.push_back("  " + std::string(CBrowserTree::ItemText(m).GetString()));
    }
    EXPECT_EQ(items, nodes);
    EXPECT_EQ(items.size(), 7u);
    EXPECT_EQ(m_app->GetHideOptions(), 7u);
}

// Stop while a very large result is taken from the front end (its entities
// found and handed over as they are built): the hand-off ends where it is,
// nothing of it reaches the browser, and the module keeps its nodes and items.
TEST_F(AnalyserWalk, StopWhileALargeResultIsTakenLeavesTheModuleAsItWas)
{
    const std::string source = Write("read.h", "class A { public: void f(); };\nclass B { int b; };\n");
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    VxlNode* node = Tree().GetNodeOfItem(module);
    auto children = [&] {
        std::vector<VxlNode*> out;
        for (VxlNode* c = node->GetFirstChild(); c; c = c->GetNextSibling()) out.push_back(c);
        return out;
    };
    auto items = [&] {
        std::vector<std::string> out;
        for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h)) {
            out.push_back(Tree().GetItemText(h).GetString());
            for (HTREEITEM m = Tree().GetChildItem(h); m; m = Tree().GetNextSiblingItem(m))
                out.push_back("  " + std::string(Tree().GetItemText(m).GetString()));
        }
        return out;
    };
    const std::vector<VxlNode*> before = children();
    const std::vector<std::string> itemsBefore = items();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(itemsBefore.size(), 4u);

    Write("read.h", ManyClasses(20000));
    std::vector<std::string> seen;
    bool filled = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CAnalysisThread* thread = m_app->IsAnalysisRunning() ? m_app->GetRunningAnalysis() : nullptr;
        if (!thread) return;
        // The result's fill (the refreshes at the end fill too).
        filled = filled || (Tree().IsFilling() && thread->GetState() == CAnalysisThread::LOADING);
        if (thread->IsStopping()) return;
        frame->OnTimer(VXL_STATUS_TIMER);
        const std::string status = frame->GetMessageText().GetString();
        if (seen.empty() || seen.back() != status) seen.push_back(status);
        // Project > Stop Analysis, from the menu bar's handler, once entities are handed over.
        const size_t found = status.find("Entities found: ");
        if (thread->GetState() == CAnalysisThread::PARSING && found != std::string::npos &&
            std::stoul(status.substr(found + 16)) > 0)
            frame->SendMessage(WM_COMMAND, ID_PROJECT_STOP, 0);
    });
    timer.start();
    const int ended = Ended();
    StartAnalysis(source);
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    timer.stop();
    ASSERT_FALSE(seen.empty());
    const std::string& last = seen.back();
    ASSERT_NE(last.find("Entities found: "), std::string::npos) << last;
    EXPECT_FALSE(filled) << "the stopped result reached the browser";
    EXPECT_NE(Messages().back().find("analysis stopped"), std::string::npos) << Messages().back();
    EXPECT_EQ(children(), before);
    EXPECT_EQ(items(), itemsBefore);
    EXPECT_STREQ(frame->GetMessageText().GetString(), "Ready");
}

// Stop pressed while the browser is shown anew after the result is loaded
// whole (method bodies looked for: the bodies found show so): nothing is left to stop, so the module keeps the result, every
// entity gets its item, and the closing box tells of a whole analysis and
// that the Stop came too late to end anything.
TEST_F(AnalyserWalk, StopAfterTheResultIsLoadedKeepsItAndSaysSo)
{
    const std::string source = Write("late.h", ManyClasses(20000));
    m_app->m_bMethodBodies = TRUE;
    bool pressed = false;
    std::string status;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CAnalysisThread* thread = m_app->IsAnalysisRunning() ? m_app->GetRunningAnalysis() : nullptr;
        if (pressed || !thread || !Tree().IsFilling() || thread->GetState() == CAnalysisThread::LOADING) return;
        frame->OnTimer(VXL_STATUS_TIMER);
        status = frame->GetMessageText().GetString();
        // Project > Stop Analysis, enabled, from the menu bar's handler.
        if (!State(ID_PROJECT_STOP).m_bEnabled) return;
        frame->SendMessage(WM_COMMAND, ID_PROJECT_STOP, 0);
        pressed = thread->IsStopping();
    });
    timer.start();
    const int ended = Ended();
    StartAnalysis(source);
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    timer.stop();
    ASSERT_TRUE(pressed) << "the refresh never let Stop through";
    EXPECT_EQ(status.rfind("Entities shown: ", 0), 0u) << status;
    EXPECT_EQ(Messages().back(), std::string("Analysis ended.\n") + CAnalysisThread::kStopTooLate);
    EXPECT_TRUE(m_app->IsModified());
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    VxlNode* node = Tree().GetNodeOfItem(module);
    size_t classes = 0;
    VxlNode* c = node->GetFirstChild();
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h), c = c->GetNextSibling()) {
        ASSERT_EQ(Tree().GetNodeOfItem(h), c);
        VxlNode* m = c->GetFirstChild();
        for (HTREEITEM i = Tree().GetChildItem(h); i; i = Tree().GetNextSiblingItem(i), m = m->GetNextSibling())
            ASSERT_EQ(Tree().GetNodeOfItem(i), m);
        EXPECT_EQ(m, nullptr);
        ++classes;
    }
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(classes, 20000u);
}

// A new analysis of a module showing a very large result: its old items stay
// shown while the new ones are made, in slices, the window taking the user's
// commands meanwhile and the status bar counting the new ones; the module
// ends with one item for each new node.
TEST_F(AnalyserWalk, ANewAnalysisOfALargeModuleShowsItsOldItemsUntilTheNewOnesAreMade)
{
    const std::string source = Write("again.h", ManyClasses(12000));
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    std::set<VxlNode*> old;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h))
        old.insert(Tree().GetNodeOfItem(h));
    ASSERT_EQ(old.size(), 12000u);

    Write("again.h", ManyClasses(12001));
    bool oldItemsWhileFilling = false, answered = false;
    std::string making;   // the status bar while the old items are shown
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CAnalysisThread* thread = m_app->IsAnalysisRunning() ? m_app->GetRunningAnalysis() : nullptr;
        if (!thread || thread->GetState() != CAnalysisThread::LOADING || !Tree().IsFilling()) return;
        HTREEITEM first = Tree().GetChildItem(module);
        if (!first || !old.count(Tree().GetNodeOfItem(first))) return;
        oldItemsWhileFilling = true;
        frame->OnTimer(VXL_STATUS_TIMER);
        const std::string status = frame->GetMessageText().GetString();
        if (status.rfind("Entities shown: ", 0) == 0) making = status;
        if (answered) return;
        // View > Include Directories runs meanwhile: the bar hides.
        const BOOL shown = frame->GetDirBar().IsWindowVisible();
        frame->SendMessage(WM_COMMAND, ID_VIEW_DIRECTORIES, 0);
        answered = shown != frame->GetDirBar().IsWindowVisible();
    });
    timer.start();
    const int ended = Ended();
    StartAnalysis(source);
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    timer.stop();
    EXPECT_TRUE(oldItemsWhileFilling) << "the old items went in one go";
    EXPECT_TRUE(answered);
    ASSERT_FALSE(making.empty()) << "the status bar never counted the new items made";
    EXPECT_GT(std::stoul(making.substr(16)), 0u) << making;
    VxlNode* node = Tree().GetNodeOfItem(module);
    size_t items = 0;
    VxlNode* c = node->GetFirstChild();
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h), c = c->GetNextSibling()) {
        ASSERT_EQ(Tree().GetNodeOfItem(h), c);
        ++items;
    }
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(items, 12001u);
}

// A hide option chosen while a module of 200,000 entities is analysed anew:
// its refresh lets the window's events through, the result comes in among
// them and the old nodes go. The refresh gives up where it is and the tree
// is shown anew: the module shows the result, and nothing of the old nodes
// is read once they are gone.
TEST_F(AnalyserWalk, AResultComingInDuringAHideOptionsRefreshIsShownWhole)
{
    // The parse waits on a pipe it includes first, until the refresh runs.
    const std::filesystem::path pipe = m_dir / "work" / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string source = Write("fresh.h", "#include \"pipe.h\"\nclass Fresh { public: int operator+(int) const; };\n");
    m_app->AddModuleToProject(source.c_str());
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    VxlNode* node = Tree().GetNodeOfItem(module);
    for (int i = 0; i < 50000; ++i) {
        const std::string k = "Old" + std::to_string(i);
        VxlNode* cls = node->AppendChild(new VxlPrivClass);
        cls->SetString(cls->m_name, k.c_str());
        cls->SetFullName(("class " + k).c_str());
        cls->SetString(cls->m_secondName, "class");
        for (const char* member : {"m", "Get", "operator>>"}) {
            VxlNode* m = cls->AppendChild(new VxlPrivMethod);
            m->SetString(m->m_name, member);
            m->SetFullName((std::string("int ") + member + "()").c_str());
        }
    }
    frame->SendMessage(WM_VXL_REFRESH);
    ASSERT_TRUE(FindItem("Old49999", module));

    const int ended = Ended();
    StartAnalysis(source);
    int writer = -1;
    ASSERT_TRUE(PumpUntil([&] {
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    }, 60000));
    bool resultDuringRefresh = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!Tree().IsFilling()) return;
        if (writer >= 0) {
            close(writer);   // the header ends: the parse goes on
            writer = -1;
        }
        VxlNode* first = node->GetFirstChild();
        if (first && first->GetName() && std::string(first->GetName()) == "Fresh") resultDuringRefresh = true;
    });
    timer.start();
    // Project > Hide > C++ Operators: the operators show.
    frame->SendMessage(WM_COMMAND, ID_HIDE_OPERATORS, 0);
    timer.stop();
    if (writer >= 0) close(writer);
    ASSERT_TRUE(resultDuringRefresh) << "the result did not come in during the refresh";
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    std::vector<std::string> items;
    for (HTREEITEM h = Tree().GetChildItem(module); h; h = Tree().GetNextSiblingItem(h)) {
        items.push_back(Tree().GetItemText(h).GetString());
        for (HTREEITEM m = Tree().GetChildItem(h); m; m = Tree().GetNextSiblingItem(m))
            items.push_back("  " + std::string(Tree().GetItemText(m).GetString()));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Fresh", "  operator +"}));
}

// Two libraries in folders of their own whose classes share a namespace, as a
// mocking library's share its test library's.
TEST_F(AnalyserWalk, ASecondModuleSharingANamespaceListsTheClassesItFindsAlone)
{
    const std::filesystem::path work = m_dir / "work";
    for (const char* folder : {"test", "mock"}) std::filesystem::create_directories(work / folder);
    const std::string first = (work / "test" / "test.h").string();
    const std::string second = (work / "mock" / "mock.h").string();
    std::ofstream(first) << "namespace testing\n{\nclass Test\n{\n    int t;\n};\nnamespace internal\n{\n"
                            "class Registry\n{\n    int r;\n};\n}\n}\nclass Global\n{\n    int g;\n};\n";
    std::ofstream(second) << "namespace testing\n{\nclass NiceMock\n{\n    int n;\n};\nclass Cardinality\n{\n"
                             "    int c;\n};\nnamespace internal\n{\nclass Matcher\n{\n    int m;\n};\n}\n"
                             "}\n";
    Analyse(first);
    Analyse(second);
    VxlNode* one = m_app->GetProjectNode()->GetFirstChild();
    VxlNode* two = one->GetNextSibling();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(ClassesBelow(one), AnalysedAlone(first));
    EXPECT_EQ(ClassesBelow(two), AnalysedAlone(second));
    EXPECT_EQ(ClassesBelow(two), (std::set<std::string>{"testing::Cardinality", "testing::NiceMock",
                                                        "testing::internal::Matcher"}));
    // The browser shows them below the second module.
    HTREEITEM mock = ModuleItem(second);
    ASSERT_TRUE(mock);
    EXPECT_TRUE(FindItem("NiceMock", mock));
    EXPECT_TRUE(FindItem("Matcher", mock));
    EXPECT_FALSE(FindItem("Test", mock));
    // Saved and opened again, the second module keeps them.
    hook.onCommon = [&](CCommonDialog* dlg) {
        static_cast<CFileDialog*>(dlg)->SetResult({(work / "both.vxl").c_str()});
        return IDOK;
    };
    ASSERT_TRUE(m_app->OnSaveProjectAs());
    ASSERT_TRUE(m_app->OpenProject((work / "both.vxl").c_str()));
    VxlNode* reread = m_app->GetProjectNode()->GetFirstChild()->GetNextSibling();
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(ClassesBelow(reread), AnalysedAlone(second));
}

TEST_F(AnalyserWalk, TheTitleFollowsTheProjectsClose)
{
    EXPECT_STREQ(Title().GetString(), "Vexalor - [Untitled]");
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_PROJECT);
    EXPECT_FALSE(m_app->IsProjectOpen());
    EXPECT_STREQ(Title().GetString(), "Vexalor");
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    EXPECT_STREQ(Title().GetString(), "Vexalor - [Untitled]");
}

// The walk of a newcomer on the system's own test library: gtest.h in a new
// project with the seeded include folders and the start-up hide options, then
// Find from the project's popup. (A second module sharing its headers is walked
// on small headers above: a real one doubles the time.)
TEST_F(AnalyserWalk, GTestInANewProjectShowsItsClassesAndFindSelectsOne)
{
    const std::string gtest = "/usr/include/gtest/gtest.h";
    if (!std::filesystem::exists(gtest)) GTEST_SKIP() << "no gtest headers";
    ASSERT_GE(m_app->GetProjectNode()->FindDirectory("/usr/include"), 0) << "the profile was not seeded";

    Analyse(gtest);
    HTREEITEM test = ModuleItem(gtest);
    ASSERT_TRUE(test);
    HTREEITEM testing = FindItem("testing", test);
    ASSERT_TRUE(testing) << "gtest.h shows nothing with the start-up hide options";
    EXPECT_TRUE(FindItem("Test", testing));
    EXPECT_TRUE(FindItem("TestInfo", testing));

    EXPECT_EQ(FindFromPopup(Tree().GetRootItem(), "TestInfo", true).size(), 1u);
    HTREEITEM selected = Tree().GetSelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_STREQ(Tree().GetItemText(selected).GetString(), "TestInfo");
    EXPECT_EQ(Tree().GetParentItem(selected), testing);
}

// Project > "Stop Analysis" in the menu bar is enabled exactly when the
// toolbar's Stop is, and stops the analysis.
TEST_F(AnalyserWalk, TheMenusStopAnalysisFollowsTheToolbarsStop)
{
    const std::string qt = "/usr/include/x86_64-linux-gnu/qt6";
    const std::string source = qt + "/QtCore/qobject.h";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << source;
    frame->GetDirBar().AddDirectory(qt.c_str());
    QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Opens Project with the mouse; the Stop item's state, then the menu closes
    // (or Stop is chosen).
    auto stopItem = [&](bool choose) {
        QAction* project = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == "&Project") project = a;
        EXPECT_NE(project, nullptr);
        if (!project) return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(project).center());
        QMenu* menu = project->menu();
        QAction* stop = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "&Stop Analysis") stop = a;
        EXPECT_NE(stop, nullptr);
        const bool enabled = stop && stop->isEnabled();
        if (choose && enabled) stop->trigger();
        menu->hide();
        AfxPumpMessages();
        return enabled;
    };
    EXPECT_FALSE(stopItem(false));
    StartAnalysis(source);
    ASSERT_TRUE(m_app->IsAnalysisRunning()) << "the analysis ended before it could be stopped";
    AfxIdleUpdate();
    EXPECT_EQ(stopItem(false), State(ID_PROJECT_STOP).m_bEnabled != FALSE);
    EXPECT_TRUE(stopItem(true));
    ASSERT_TRUE(PumpUntil([&] { return Ended() == 1 && !m_app->IsAnalysisRunning(); }, 60000));
    EXPECT_NE(Messages().back().find("analysis stopped"), std::string::npos) << Messages().back();
    EXPECT_FALSE(stopItem(false));
}
