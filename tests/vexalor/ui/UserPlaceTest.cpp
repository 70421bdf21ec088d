// Where the user is in the browser, through what an analysis does around it:
// a second analysis of a module browsed deep while it runs, a Stop while its
// result is shown, the Stop command while the closing box is up, and the hide
// options from one start of the program to the next.
#include "AnalyserWalkFixture.h"

#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Namespaces four deep around a class whose members the user selects.
std::string DeepHeader(const std::string& before, const std::string& members)
{
    return before + "namespace a { namespace b { namespace c { namespace d {\n"
                    "class Fresh; class Deep { public: " + members + " };\n"
                    "class Other { public: void h(); };\n} } } }\nclass Top { };\n";
}

} // namespace

class UserPlace : public AnalyserWalk
{
protected:
    // The child of the item showing the text (the first such).
    HTREEITEM Child(HTREEITEM parent, const char* text)
    {
        for (HTREEITEM h = Tree().GetChildItem(parent); h; h = Tree().GetNextSiblingItem(h))
            if (Tree().GetItemText(h) == text) return h;
        return nullptr;
    }
    // The items along the path of texts below the module, the last one's first.
    std::vector<HTREEITEM> Path(HTREEITEM module, std::initializer_list<const char*> texts)
    {
        std::vector<HTREEITEM> out;
        HTREEITEM at = module;
        for (const char* text : texts) {
            at = at ? Child(at, text) : nullptr;
            out.push_back(at);
        }
        return out;
    }
    bool Open(HTREEITEM item) { return item && (Tree().GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED); }

    // Analyses the module again, its source held back by a pipe it includes
    // until `meanwhile` has run: what the user does while it runs.
    void AnalyseWhileBrowsing(const std::string& source, const std::string& text, const std::function<void()>& meanwhile)
    {
        const std::filesystem::path pipe = m_dir / "work" / "pipe.h";
        if (!std::filesystem::exists(pipe)) ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        Write(std::filesystem::path(source).filename().string(), "#include \"pipe.h\"\n" + text);
        const int ended = Ended();
        StartAnalysis(source);
        int writer = -1;
        ASSERT_TRUE(PumpUntil([&] {
            writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            return writer >= 0;
        }, 60000));
        meanwhile();
        close(writer);
        ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    }
};

// The user opens a branch four namespaces deep and selects a method while the
// module is analysed again: the result's items replace the old ones, shown
// closed below the open module, and the selection goes back to the module.
TEST_F(UserPlace, ASecondAnalysisShowsItsResultClosedWithTheModuleSelected)
{
    const std::string source = Write("deep.h", DeepHeader("", "void f(); void g(int v); int m;"));
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    AnalyseWhileBrowsing(source, DeepHeader("class Added { };\nnamespace a { class Earlier { }; }\n",
                                            "void e(); void f(); void g(int v); int m;"),
                         [&] {
                             const std::vector<HTREEITEM> path = Path(module, {"a", "b", "c", "d", "Deep", "g"});
                             for (size_t i = 0; i + 1 < path.size(); ++i) {
                                 ASSERT_TRUE(path[i]) << i;
                                 Tree().Expand(path[i], TVE_EXPAND);
                             }
                             ASSERT_TRUE(path.back());
                             Tree().SelectItem(path.back());
                         });
    EXPECT_TRUE(Open(module));
    EXPECT_EQ(Tree().GetSelectedItem(), module);
    const std::vector<HTREEITEM> path = Path(module, {"a", "b", "c", "d", "Deep", "e"});
    ASSERT_TRUE(path.back());
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_FALSE(Open(path[i])) << i;
    EXPECT_TRUE(Child(Path(module, {"a"}).back(), "Earlier"));
    EXPECT_TRUE(Child(module, "Added"));
}

// Stop while the result of a second analysis of a large module is made into
// items: the module keeps its entities and the very items it showed, the deep
// branch open and the method selected as they were, and the closing box says
// the analysis stopped.
TEST_F(UserPlace, AStopWhileTheResultIsShownKeepsTheOpenBranchesAndTheSelection)
{
    auto text = [](int classes) {
        return "namespace a { namespace b { namespace c {\n" + ManyClasses(classes) +
               "class Deep { public: void f(); void g(int v); };\n} } }\n";
    };
    const std::string source = Write("large.h", text(20000));
    Analyse(source);
    HTREEITEM module = ModuleItem(source);
    ASSERT_TRUE(module);
    const std::vector<HTREEITEM> path = Path(module, {"a", "b", "c", "Deep", "g"});
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        ASSERT_TRUE(path[i]) << i;
        Tree().Expand(path[i], TVE_EXPAND);
    }
    ASSERT_TRUE(path.back());
    Tree().SelectItem(path.back());
    VxlNode* deep = Tree().GetNodeOfItem(path[3]);

    Write("large.h", text(20001));
    bool stopped = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CAnalysisThread* thread = m_app->IsAnalysisRunning() ? m_app->GetRunningAnalysis() : nullptr;
        if (stopped || !thread || !Tree().IsFilling() || thread->GetState() != CAnalysisThread::LOADING) return;
        // Project > Stop Analysis, from the menu bar's handler.
        frame->SendMessage(WM_COMMAND, ID_PROJECT_STOP, 0);
        stopped = thread->IsStopping();
    });
    timer.start();
    const int ended = Ended();
    StartAnalysis(source);
    // The user had selected the method again once F7 was pressed.
    Tree().SelectItem(path.back());
    ASSERT_TRUE(PumpUntil([&] { return Ended() > ended && !m_app->IsAnalysisRunning(); }));
    timer.stop();
    ASSERT_TRUE(stopped) << "the fill never let Stop through";
    EXPECT_NE(Messages().back().find("analysis stopped"), std::string::npos) << Messages().back();
    EXPECT_EQ(Path(module, {"a", "b", "c", "Deep", "g"}), path);
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_TRUE(Open(path[i])) << i;
    EXPECT_EQ(Tree().GetSelectedItem(), path.back());
    EXPECT_EQ(Tree().GetNodeOfItem(path[3]), deep);
}

// "Stop Analysis" is enabled while an analysis runs, and no longer once its
// closing box is up: nothing is left to stop then.
TEST_F(UserPlace, StopIsOffWhileTheClosingBoxIsUp)
{
    const std::string source = Write("small.h", "class A { public: void f(); };\n");
    bool stopWhileBox = true, runningWhileBox = false;
    hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord& box) {
        if (box.text.rfind("Analysis ended.", 0) == 0) {
            runningWhileBox = m_app->IsAnalysisRunning() != FALSE;
            stopWhileBox = State(ID_PROJECT_STOP).m_bEnabled != FALSE;
        }
        return IDOK;
    };
    EXPECT_FALSE(State(ID_PROJECT_STOP).m_bEnabled);
    StartAnalysis(source);
    EXPECT_TRUE(State(ID_PROJECT_STOP).m_bEnabled);
    ASSERT_TRUE(PumpUntil([&] { return Ended() == 1 && !m_app->IsAnalysisRunning(); }));
    EXPECT_TRUE(runningWhileBox);
    EXPECT_FALSE(stopWhileBox);
    EXPECT_FALSE(State(ID_PROJECT_STOP).m_bEnabled);
}

// The hide options are not kept: each start has all four on again, whatever
// the user chose before.
TEST_F(UserPlace, TheHideOptionsStartAllOnAtEachStart)
{
    EXPECT_EQ(m_app->GetHideOptions(), 15u);
    ChooseHideOption("C++ &Operators");
    ChooseHideOption("&Declarations");
    ASSERT_EQ(m_app->GetHideOptions(), 6u);
    Restart();
    EXPECT_EQ(m_app->GetHideOptions(), 15u);
    EXPECT_TRUE(State(ID_HIDE_OPERATORS).m_nCheck);
    EXPECT_TRUE(State(ID_HIDE_DECLARATIONS).m_nCheck);
}
