// Use-case diagrams: a file with every use-case symbol and line, and the
// settings operations that lay the diagram out again.

#include "DiagramTestSupport.h"

#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"
#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTActorInheritance.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"

#include <fstream>
#include <iterator>
#include "tests/TestPaths.h"

namespace
{

// Builds use-case diagrams in memory and checks that they survive storing and loading, that a
// relayout resizes the use cases, and that the visibility flags work on the lines. SetUp creates
// the graphical info that Settings() hands out, so it must run before a test touches a flag. Add
// places a symbol, Connect joins two of them the way the view does, and Populate uses both to make
// one specimen of each kind. Changing a setting is always two steps: set the flag, then call the
// operation that applies it.
class UseCaseDiagramTest : public DiagramTest
{
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        doc.CreateGraphicalInfo();
    }
    template <class Symbol> Symbol* Add(const char* name, int x, int y)
    {
        auto* symbol = new Symbol; // the reclaimer's
        symbol->SetName(name);
        doc.AddObject(symbol);
        symbol->Place(x, y);
        return symbol;
    }
    // A line as the view makes it: attached to both ends, added, decorated,
    // its label added.
    template <class Line> Line* Connect(CNod* source, CNod* target)
    {
        auto* line = new Line(source, target);
        // Both ends must know the line before its ends are computed, because moving a symbol later
        // has to move its lines too.
        source->AddLine(line);
        target->AddLine(line);
        doc.AddObject(line);
        line->RecomputeEnds();
        line->CreateDecorations();
        if (line->GetLabel() != nullptr)
            doc.AddObject(line->GetLabel());
        // The first call comes before the label is asked for, this one after the label has joined
        // the document.
        line->CreateDecorations();
        return line;
    }
    // The order of the returned vector is fixed: two use cases, two actors, then include, extends,
    // communicates and inheritance at 4 to 7. The visibility test picks its lines by these
    // indexes. Labels go into the document but not into this vector.
    std::vector<CObiectGrafic*> Populate()
    {
        auto* withdraw = Add<COMTUseCase>("Withdraw", 100, -100);
        auto* identify = Add<COMTUseCase>("Identify the customer at the desk", 400, -100);
        auto* clerk = Add<COMTActor>("Clerk", 100, -400);
        auto* person = Add<COMTActor>("Person", 400, -400);
        std::vector<CObiectGrafic*> symbols{withdraw,
                                            identify,
                                            clerk,
                                            person,
                                            Connect<COMTUseCaseInclude>(withdraw, identify),
                                            Connect<COMTUseCaseExtends>(identify, withdraw),
                                            Connect<COMTCommunicates>(clerk, withdraw),
                                            Connect<COMTActorInheritance>(clerk, person)};
        // Laid out as a view does before saving: the lines follow their ends.
        for (int i = 0; i < 4; ++i)
        {
            const CPoint centre = symbols[std::size_t(i)]->GetCenter();
            // Only the first four entries are symbols with a place of their own. Putting each back
            // on its own centre moves nothing, but makes the attached lines adjust to it.
            symbols[std::size_t(i)]->Place(centre.x, centre.y);
        }
        return symbols;
    }
    CUseCaseDiagGraphicalInfo* Settings() { return doc.GetKindGraphicalInfo(); }

    CUseCaseDiagDoc doc;
};

TEST_F(UseCaseDiagramTest, EveryUseCaseSymbolAndLineRoundTripsByteIdentical)
{
    const std::vector<CObiectGrafic*> symbols = Populate();
    const std::vector<BYTE> first = Store(doc);

    CUseCaseDiagDoc copy;
    bool usedUp = false;
    ASSERT_EQ(Load(copy, first, &usedUp), "");
    EXPECT_TRUE(usedUp);
    ASSERT_EQ(copy.GetObjectArray().size(), doc.GetObjectArray().size());
    for (std::size_t i = 0; i < doc.GetObjectArray().size(); ++i)
    {
        EXPECT_STREQ(copy.GetObjectAt(int(i))->GetRuntimeClass()->m_lpszClassName,
                     doc.GetObjectAt(int(i))->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(copy.GetObjectAt(int(i))->GetRect(), doc.GetObjectAt(int(i))->GetRect()) << i;
    }
    EXPECT_EQ(Store(copy), first);

    CheckSeed("diagrams/fuzz/corpus/usecase_symbols", first);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (CObiectGrafic* object : symbols)
            ar.WriteObject(object);
        // Closing flushes the archive's buffer into the memory file, so the bytes may only be
        // taken after this.
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    CheckSeed("graphics/fuzz/corpus/usecase.bin", std::vector<BYTE>(p, p + file.GetLength()));

    // Counted while both full documents are alive, so the number is a baseline that each failed
    // load below has to return to.
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    // Tries the prefixes of 0, 7, 14 and so on bytes, the empty file included. Each must report an
    // error, leave no objects in the document and leave the owned count as it was. The count is
    // taken while the cut document still exists, so the failed load itself has to release what it
    // had read, not the destructor.
    for (std::size_t n = 0; n < first.size(); n += 7)
    {
        CUseCaseDiagDoc cut;
        ASSERT_NE(Load(cut, std::vector<BYTE>(first.begin(), first.begin() + long(n))), "") << "at " << n;
        ASSERT_TRUE(cut.GetObjectArray().empty());
        ASSERT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned) << "at " << n;
    }
}

TEST_F(UseCaseDiagramTest, RelayoutFitsTheUseCasesAgainAndTheLinesFollow)
{
    // With automatic sizing off the long name does not matter: the use case stays 90 wide.
    Settings()->m_automaticSize = 0;
    auto* a = Add<COMTUseCase>("Open an account for a new customer", 100, -100);
    auto* b = Add<COMTUseCase>("Close", 400, -300);
    auto* line = Connect<COMTUseCaseInclude>(a, b);
    EXPECT_EQ(a->GetRect().Width(), 90);
    const CPoint before = line->GetFirstPoint();
    Settings()->m_automaticSize = 1;
    // Setting the flag alone changes no symbol; this call fits them. The short name comes out at
    // 94 and the long one wider, each around its old centre. The side borders therefore move
    // outwards from 45 units off the centre, and the line's end has to move with them.
    Settings()->RelayoutUseCases();
    EXPECT_GT(a->GetRect().Width(), 94);
    EXPECT_EQ(b->GetRect().Width(), 94);
    EXPECT_EQ(a->GetRect().CenterPoint(), CPoint(100, -100));
    // The line's first point lies on the widened use case's border again.
    EXPECT_NE(line->GetFirstPoint(), before);
}

TEST_F(UseCaseDiagramTest, EachVisibilityFlagShowsOrHidesItsOwnKindOfLine)
{
    const std::vector<CObiectGrafic*> symbols = Populate();
    CObiectGrafic* include = symbols[4];
    CObiectGrafic* extends = symbols[5];
    CObiectGrafic* communicates = symbols[6];
    CObiectGrafic* inheritance = symbols[7];
    // Pairs each flag with the operation that applies it and the one line it governs. Inheritance
    // has no row: it is in the checks below as a line that must stay visible throughout.
    const struct
    {
        int CUseCaseDiagGraphicalInfo::*flag;
        void (CUseCaseDiagGraphicalInfo::*apply)();
        CObiectGrafic* line;
    } rows[] = {
        {&CUseCaseDiagGraphicalInfo::m_showInclude, &CUseCaseDiagGraphicalInfo::ApplyIncludeVisibility, include},
        {&CUseCaseDiagGraphicalInfo::m_showExtends, &CUseCaseDiagGraphicalInfo::ApplyExtendsVisibility, extends},
        {&CUseCaseDiagGraphicalInfo::m_showCommunicates, &CUseCaseDiagGraphicalInfo::ApplyCommunicatesVisibility,
         communicates},
    };
    for (const auto& row : rows)
    {
        Settings()->*row.flag = 0;
        (Settings()->*row.apply)();
        for (CObiectGrafic* line : {include, extends, communicates, inheritance})
            EXPECT_EQ(line->IsVisible(), line != row.line);
        // Switching the flag back on restores the line, so the next row again starts with all four
        // visible.
        Settings()->*row.flag = 1;
        (Settings()->*row.apply)();
        for (CObiectGrafic* line : {include, extends, communicates, inheritance})
            EXPECT_TRUE(line->IsVisible());
    }
}

} // namespace
