// Double clicks and the context menu go through the document: the one
// selected object gets them; a double click with nothing selected shows the
// properties window, a right double click on more than one does nothing.

#include "quilma/graphics/CComentariu.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Records what reaches it; "box" or "note" before the gesture.
template <class Base> class Recording : public Base
{
public:
    // Keeps a reference to the fixture's log, so all symbols of a test write into one list and the
    // order between them is preserved.
    Recording(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    // The handlers of the base are replaced and not called, so a gesture has no effect beyond its
    // entry in the log.
    void OnDoubleClick(IGraficView*, CDC*, UINT, int, int) override { m_log.push_back(m_name + " double"); }
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override { m_log.push_back(m_name + " menu"); }
    void OnRightDoubleClick(IGraficView*, CDC*, UINT, int, int) override { m_log.push_back(m_name + " right double"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class DoubleClickTest : public ViewTest
{
protected:
    // Sends what Qt sends for a real double click: press, release, double click, release. The
    // first pair is a full click of its own, which is why a right double click on a box logs its
    // menu before the double click.
    void DoubleClick(CPoint logical, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MouseAt(QEvent::MouseButtonPress, Client(logical), button, button, modifiers);
        MouseAt(QEvent::MouseButtonRelease, Client(logical), button, Qt::NoButton, modifiers);
        MouseAt(QEvent::MouseButtonDblClick, Client(logical), button, button, modifiers);
        MouseAt(QEvent::MouseButtonRelease, Client(logical), button, Qt::NoButton, modifiers);
    }
    template <class T> T* Add(const char* name, int x, int y)
    {
        auto* symbol = new Recording<T>(log, name);
        // The symbol is created on the heap and handed to the diagram; the caller gets a pointer
        // for aiming the mouse.
        diagram->AddObject(symbol);
        symbol->Place(x, y);
        return symbol;
    }
    std::vector<std::string> log;
};

TEST_F(DoubleClickTest, EachGestureReachesTheOneSelectedObjectOrWhatTheDocumentDoesWithout)
{
    Open(diagram);
    COMTClass* box = Add<COMTClass>("box", 150, -150);
    box->SetEntityId(orderId);
    COMTClass* other = Add<COMTClass>("other", 450, -150);
    other->SetEntityId(orderId);
    CComentariu* note = Add<CComentariu>("note", 300, -350);
    diagram->DeselectAll(nullptr, nullptr);
    const CPoint empty(600, -400);
    // The cases rely on this point being free; a symbol there would receive the double click
    // itself.
    ASSERT_EQ(diagram->ObjectAt(empty.x, empty.y), nullptr);

    struct Case
    {
        const char* what;
        std::function<void()> gesture;
        // The exact entries expected, in order; an empty list means that no symbol may be reached
        // at all.
        std::vector<std::string> reached;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"double click on empty space", [&] { DoubleClick(empty, Qt::LeftButton); }, {}, {3}},
        {"double click on a note", [&] { DoubleClick(note->GetCenter(), Qt::LeftButton); }, {"note double"}, {}},
        {"right click on a box", [&] { RightClick(box->GetCenter()); }, {"box menu"}, {}},
        {"right double click on a box",
         [&] { DoubleClick(box->GetCenter(), Qt::RightButton); },
         {"box menu", "box right double"},
         {}},
        {"Shift and a right double click add a second to the selection",
         [&]
         {
             // The first click of the gesture adds the second box and opens its menu. By the time
             // the double click comes two objects are selected, so it reaches neither, and only
             // "other menu" is logged.
             diagram->SetSelection({box});
             DoubleClick(other->GetCenter(), Qt::RightButton, Qt::ShiftModifier);
         },
         {"other menu"},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Log and pages are emptied for each case, so that its expectations hold for its own
        // gesture only.
        log.clear();
        shell.pages.clear();
        c.gesture();
        // Lets anything the gesture has posted arrive before the results are compared.
        AfxPumpMessages();
        EXPECT_EQ(log, c.reached);
        EXPECT_EQ(shell.pages, c.pages);
        diagram->DeselectAll(nullptr, nullptr);
    }
}

} // namespace
