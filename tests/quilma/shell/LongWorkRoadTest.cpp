// The long steps through the menus, as a user meets them: a Petal import,
// opening the project it made, code generation. Each shows the busy cursor
// from its start and paints the window at once (where the dialog that asked
// for it lay), the window's timers run and its progress bar moves while it
// goes on, and at its end the bar and the busy cursor are gone; a box it
// shows on the way has the arrow.

#include "BusyWatch.h"
#include "RoadTestSupport.h"

#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/BusyWork.h"

namespace
{

// A Petal model of classes in categories of ten, each class with members, a
// superclass and an association.
std::string PetalModel(int classes)
{
    auto name = [](int i) { return "C" + std::to_string(i); };
    auto qualified = [&](int i) { return "\"Logical View::P" + std::to_string(i / 10) + "::" + name(i) + "\""; };
    std::string text = "(object Petal\n  version 42)\n\n(object Design \"Logical View\"\n"
                       "  root_category (object Class_Category \"Logical View\"\n"
                       "  logical_models (list unit_reference_list\n";
    for (int first = 0; first < classes; first += 10)
    {
        text += "(object Class_Category \"P" + std::to_string(first / 10) +
                "\"\n  logical_models (list unit_reference_list\n";
        for (int i = first; i < first + 10 && i < classes; ++i)
        {
            text += "(object Class \"" + name(i) + "\"\n";
            if (i != first)
                text += "  superclasses (list inheritance_relationship_list\n"
                        "    (object Inheritance_Relationship\n      supplier " +
                        qualified(first) + "))\n";
            text += "  class_attributes (list class_attribute_list\n"
                    "    (object ClassAttribute \"count\"\n      type \"int\"))\n"
                    "  operations (list Operations\n    (object Operation \"run\"\n"
                    "      parameters (list Parameters\n        (object Parameter \"times\"\n"
                    "          type \"long\"))\n      result \"double\")))\n";
            text += "(object Association \"$UNNAMED$" + std::to_string(i) +
                    "\"\n  roles (list role_list\n    (object Role \"from\"\n      supplier " + qualified(i) +
                    ")\n    (object Role \"to\"\n      supplier " + qualified((i + 1) % classes) +
                    "\n      is_navigable TRUE)))\n";
        }
        text += "))\n";
    }
    return text + ")))\n";
}

class LongWorkRoad : public RoadTest
{
protected:
    // The work is over: no bar, no busy cursor.
    void ExpectEnded(const char* what)
    {
        EXPECT_EQ(frame->GetProgressCtrl(), nullptr) << what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << what;
        EXPECT_FALSE(BusyWork::IsRunning()) << what;
    }
    static void ExpectAnswered(const BusyWatch& watch, const char* what)
    {
        EXPECT_GT(watch.fired, 0) << what << ": the timers ran";
        EXPECT_EQ(watch.notBusy, 0) << what << ": the busy cursor showed all along";
        EXPECT_GT(watch.paints, 0) << what << ": the window was painted";
        EXPECT_GE(watch.progress.size(), 3u) << what << ": the progress moved "
                                             << ::testing::PrintToString(watch.progress);
    }
};

TEST_F(LongWorkRoad, APetalImportAndOpeningItsProjectAnswerAndShowTheirProgress)
{
    const fs::path petal = dir / "model.ptl";
    WriteBytes(petal, PetalModel(60));
    {
        BusyWatch watch(frame);
        chosenPaths = {petal.string()};
        Choose("&File", "Import From Petal File");
        ExpectAnswered(watch, "the Petal import");
    }
    ExpectEnded("after the Petal import");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_NE(Kernel().GetProject()->FindRegisteredType("C59"), nullptr);

    chosenPaths = {(dir / "Model").string()};
    Choose("&File", "Save Project &As...");
    const fs::path project = dir / "Model" / "Model.prj";
    ASSERT_TRUE(fs::exists(project));
    {
        BusyWatch watch(frame);
        chosenPaths = {project.string()};
        Choose("&File", "&Open Project...");
        ExpectAnswered(watch, "opening the project");
    }
    ExpectEnded("after opening the project");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_NE(Kernel().GetProject()->FindRegisteredType("C59"), nullptr);
    EXPECT_GE(app->GetOpenDiagrams().size(), 6u);
}

TEST_F(LongWorkRoad, CodeGenerationAnswersAndShowsItsProgress)
{
    const fs::path petal = dir / "model.ptl";
    WriteBytes(petal, PetalModel(30));
    chosenPaths = {petal.string()};
    Choose("&File", "Import From Petal File");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    auto others = hook.onDialog;
    hook.onDialog = [others](CDialog* dialog) -> INT_PTR
    { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
    {
        BusyWatch watch(frame);
        chosenPaths = {(dir / "Generated").string()};
        Choose("&Tools", "&Automatic code generation");
        ExpectAnswered(watch, "code generation");
    }
    ExpectEnded("after code generation");
    EXPECT_TRUE(fs::exists(dir / "Generated" / "CodeGen"));
}

// A damaged Petal file: the box that says so comes during the import, with
// the arrow over it; the busy cursor is back for the rest.
TEST_F(LongWorkRoad, ABoxDuringLongWorkShowsTheArrow)
{
    const fs::path petal = dir / "cut.ptl";
    const std::string model = PetalModel(20);
    WriteBytes(petal, model.substr(0, model.size() / 2));
    std::vector<int> shapes;
    const auto answer = hook.onMessageBox;
    hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord& box)
    {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(BusyWork::IsRunning() ? (cursor != nullptr ? int(cursor->shape()) : -1) : -2);
        return answer(box);
    };
    chosenPaths = {petal.string()};
    Choose("&File", "Import From Petal File");
    hook.onMessageBox = answer;
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.front(), int(Qt::ArrowCursor));
    ExpectEnded("after the damaged file");
}

} // namespace
