#pragma once
// The analyser as a user runs it on real sources: modules added, F7 and
// "Proceed", the analysis waited for, and what the closing boxes said.

#include "AppFixture.h"

#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/ui/CDlgAnalyze.h"

#include <string>

// A header of `classes` small classes: a result of five entities a class.
inline std::string ManyClasses(int classes)
{
    std::string text;
    for (int i = 0; i < classes; ++i) {
        const std::string c = "C" + std::to_string(i);
        text += "class " + c + " { public: " + c + "(); int Get() const; void Set(int value); private: int m; };\n";
    }
    return text;
}

class AnalyserWalk : public VexalorAppTest
{
protected:
    void SetUp() override
    {
        VexalorAppTest::SetUp();
        // A busy machine slows a worker below normal priority; the program never does this.
        CAnalysisThread::SetLowerPriority(false);
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1000, 760);
        frame->RecalcLayout();
        hook.onDialog = [](CDialog* dlg) { return dynamic_cast<CDlgAnalyze*>(dlg) ? IDOK : IDCANCEL; };
    }

    int Ended() const
    {
        int n = 0;
        for (const auto& m : hook.messageBoxes) n += m.text.rfind("Analysis ended.", 0) == 0 ? 1 : 0;
        return n;
    }
    // The module's item, found by the file name it shows.
    HTREEITEM ModuleItem(const std::string& path)
    {
        return FindItem(path.substr(path.find_last_of('/') + 1).c_str());
    }
    // File > Open adds the file as a module; F7 and "Proceed" start its analysis.
    void StartAnalysis(const std::string& path)
    {
        m_app->AddModuleToProject(path.c_str());
        HTREEITEM module = ModuleItem(path);
        ASSERT_TRUE(module) << path;
        Tree().SelectItem(module);
        QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
        ASSERT_NE(m_app->GetRunningAnalysis(), nullptr);
    }
    void Analyse(const std::string& path)
    {
        const int before = Ended();
        StartAnalysis(path);
        ASSERT_TRUE(PumpUntil([&] { return Ended() > before && !m_app->IsAnalysisRunning(); }));
    }
};
