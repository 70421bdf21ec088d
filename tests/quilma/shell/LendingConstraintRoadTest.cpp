// A lending library as a user models it: a Catalogue (Book with its copies
// and the enumeration Genre; a Shelf finds its books by their code) and
// Lending (Member, Borrower derived from it, Loan with the enumeration
// LoanState). About twenty constraints of the forms users write are typed
// into the constraint editor and accepted: enumeration labels, several
// iterators, chains of String and collection operations, arguments and the
// bodies of iterators that declare them read in the constraint's context,
// "@pre", a class's instances, a qualified role, and a subclass whose methods
// also check its base class's invariant. Forms that generated code cannot
// hold are refused in the editor with their reason, and so is a body without
// declarators that names what only self has. The code is generated from the Tools menu in each build kind with
// each invariant option, and the README's command compiles it.

#include "ConstraintRoadSupport.h"

#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "tests/SystemCommand.h"

#include <QPushButton>

#include <cstdlib>
#include <functional>

namespace
{

class LendingRoad : public ConstraintRoadTest
{
protected:
    void BuildModel() override { BuildLibrary(); }

    QLMKERNELID Enumeration(QLMKERNELID module, const char* name, std::initializer_list<const char*> labels)
    {
        const QLMKERNELID id = Kernel().AddEnumeratedType(module);
        auto* type = Get<QLMEnumeratedType>(id);
        type->SetName(name);
        for (const char* label : labels)
            type->GetLabels().Add(label);
        return id;
    }
    QLMKERNELID Method(QLMKERNELID cls, const char* name, const char* type,
                       std::initializer_list<const char*> pointerParameters = {})
    {
        const QLMKERNELID id = Kernel().AddMethodTyped(name, type, cls);
        for (const char* parameter : pointerParameters)
        {
            const std::string text = parameter;
            const std::size_t colon = text.find(':');
            auto* made = Get<QLMParameter>(
                Kernel().AddParameterTyped(text.substr(0, colon).c_str(), text.substr(colon + 1).c_str(), id));
            made->SetTypeModifiers(TRUE, FALSE, FALSE);
        }
        return id;
    }
    QLMRole* Role(QLMAssociation* association, bool server, const char* name, const char* multiplicity, int ordering)
    {
        QLMRole* role = server ? association->GetServerRole() : association->GetClientRole();
        CString message;
        EXPECT_TRUE(role->Rename(name));
        role->SetNavigable(1);
        EXPECT_NE(role->SetMultiplicity(multiplicity, message), 0) << message.GetString();
        if (ordering != 0)
            role->SetOrdering(ordering);
        return role;
    }

    // Catalogue: Book (title, year, genre; its copies as a Set), Copy
    // (shelf), Shelf (its books by their code, one each). Lending uses the
    // Catalogue: Member (name, age), Borrower derived from it (limit; its
    // loans as a Sequence), Loan (days, state; its copy).
    void BuildLibrary()
    {
        const QLMKERNELID catalogue = Module("Catalogue");
        const QLMKERNELID lending = Module("Lending");
        ASSERT_NE(Kernel().AddModuleUse(lending, catalogue), 0u);
        Enumeration(catalogue, "Genre", {"Fiction", "Science", "history"});
        Enumeration(lending, "LoanState", {"Open", "Returned", "Overdue"});

        book = Kernel().AddClass(catalogue, 0, "Book");
        Kernel().AddAttributeTyped("title", "String", book);
        Kernel().AddAttributeTyped("year", "Integer", book);
        Kernel().AddAttributeTyped("genre", "Genre", book);
        lend = Method(book, "lend", "Void");
        const QLMKERNELID copy = Kernel().AddClass(catalogue, 0, "Copy");
        Kernel().AddAttributeTyped("shelf", "Integer", copy);
        shelf = Kernel().AddClass(catalogue, 0, "Shelf");
        find = Method(shelf, "find", "Boolean");
        Kernel().AddParameterTyped("code", "String", find);
        auto* holds = Get<QLMAssociation>(Kernel().AddAssociation(book, copy).first);
        Role(holds, true, "copies", "0..n", 1);
        Role(holds, false, "book", "1", 0);
        auto* stocks = Get<QLMAssociation>(Kernel().AddAssociation(shelf, book).first);
        QLMRole* books = Role(stocks, true, "books", "1", 0);
        auto* key = new QLMParameter("code", "", books);
        key->SetType(Kernel().GetProject()->FindType("String"));
        books->AddParameter(key);
        books->SetQualified(1);
        Kernel().GetProject()->RegisterEntity(key);
        stocks->GetClientRole()->SetNavigable(0);

        loan = Kernel().AddClass(lending, 0, "Loan");
        member = Kernel().AddClass(lending, 0, "Member");
        Kernel().AddAttributeTyped("name", "String", member);
        Kernel().AddAttributeTyped("age", "Integer", member);
        renew = Method(member, "renew", "Void");
        borrower = Kernel().AddClass(lending, 0, "Borrower");
        ASSERT_NE(Kernel().AddInheritance(borrower, member).first, 0u);
        Kernel().AddAttributeTyped("limit", "Integer", borrower);
        borrow = Method(borrower, "borrow", "Void", {"c:Copy"});
        giveBack = Method(borrower, "giveBack", "Void", {"l:Loan"});
        settle = Method(borrower, "settle", "Void");
        review = Method(borrower, "review", "Boolean");
        Kernel().AddAttributeTyped("days", "Integer", loan);
        Kernel().AddAttributeTyped("state", "LoanState", loan);
        extend = Method(loan, "extend", "Void");
        Kernel().AddParameterTyped("d", "Integer", extend);
        auto* loans = Get<QLMAssociation>(Kernel().AddAssociation(borrower, loan).first);
        Role(loans, true, "loans", "0..n", 3);
        Role(loans, false, "borrower", "1", 0);
        auto* lent = Get<QLMAssociation>(Kernel().AddAssociation(loan, copy).first);
        Role(lent, true, "copy", "1", 0);
        lent->GetClientRole()->SetNavigable(0);
    }

    // The constraint typed, checked and, when the check accepts it, kept with
    // OK (else left with Cancel); what the check reported.
    CString Enter(QLMKERNELID id, const char* row, const char* text)
    {
        CString report;
        OpenEditor(id, row,
                   [text, &report](DlgInvariant* dialog) -> INT_PTR
                   {
                       TypeOver(dialog, text);
                       Press(dialog, DlgInvariant::kCheck);
                       report = dialog->GetTranslationEditor().GetText();
                       Press(dialog, report.Find("OCL ") == -1 ? IDOK : IDCANCEL);
                       return 0;
                   });
        return report;
    }
    fs::path Project() const { return dir / "Lending"; }

    QLMKERNELID book = 0, shelf = 0, member = 0, borrower = 0, loan = 0;
    QLMKERNELID lend = 0, find = 0, renew = 0, borrow = 0, giveBack = 0, settle = 0, extend = 0, review = 0;
};
} // namespace

TEST_F(LendingRoad, TheConstraintsUsersWriteAreAcceptedAndCompileInEveryBuildKindAndInvariantForm)
{
    struct Accepted
    {
        QLMKERNELID* owner;
        const char* row;
        const char* text;
    };
    const Accepted accepted[] = {
        {&member, "Invariants", "age >= 12 and age < 130 and name <> ''"},
        {&borrower, "Invariants", "self.loans->size() <= limit and self.loans->forAll(a; b | a <> b implies a.copy <> b.copy)"},
        {&book, "Invariants", "year > 1400 and self.copies->forAll(c | c.shelf >= 0)"},
        {&loan, "Invariants", "days >= 0 and (state = LoanState::Overdue implies days > 14)"},
        {&shelf, "Invariants",
         "Book.allInstances->forAll(b1 | Book.allInstances->forAll(b2 | b1 <> b2 implies b1.title <> b2.title))"},
        {&borrow, "Precondition",
         "not self.loans->exists(l | l.copy = c) and self.loans->size() < limit and c.shelf.max(limit) >= 0"},
        {&borrow, "Postcondition", "self.loans->size() = self.loans@pre->size() + 1 and loans->last().copy = c"},
        {&giveBack, "Precondition", "self.loans->includes(l) and l.state <> LoanState::Returned"},
        {&giveBack, "Postcondition", "l.state = LoanState::Returned and self.loans->excludes(l)"},
        {&find, "Precondition", "self.books[code].year > 0 and code.size() > 0"},
        {&find, "Postcondition", "result implies self.books[code].copies->notEmpty()"},
        {&lend, "Precondition", "self.genre = #history or self.genre <> Genre::Fiction"},
        {&lend, "Postcondition",
         "self.title.substring(1, 1).toUpper().concat(title).size() > 1 and "
         "self.copies->iterate(c; n : Integer = 0 | n + c.shelf) >= self.copies->iterate(c; n : Integer = 0 | n)"},
        {&extend, "Precondition", "d > 0 and days.max(d) >= d and state = LoanState::Open"},
        {&extend, "Postcondition", "days = days@pre + d and self.copy = self.copy@pre"},
        {&renew, "Precondition", "age.min(age) >= 12 and name.toLower().size() = name.size()"},
        {&settle, "Precondition",
         "self.loans->collect(l | l.days)->sum() >= 0 and "
         "self.loans->append(self.loans->first())->subSequence(1, 1)->asBag()->size() <= 1"},
        {&settle, "Postcondition",
         "self.loans->reject(l | l.state = LoanState::Returned)->isEmpty() and "
         "self.loans->forAll(l | l.copy.book.copies->includes(l.copy))"},
        // A body that declares its iterator reads the borrower's own names.
        {&review, "Precondition",
         "self.loans->forAll(l | l.days <= limit and loans->includes(l)) and loans->exists(l | l.borrower = self)"},
    };
    for (const Accepted& row : accepted)
    {
        SCOPED_TRACE(row.text);
        const CString report = Enter(*row.owner, row.row, row.text);
        EXPECT_EQ(report.Find("OCL "), -1) << report.GetString();
    }
    EXPECT_EQ(Get<QLMClass>(borrower)->GetInvariant()->IsValid(), 1);
    EXPECT_EQ(Get<QLMMethod>(settle)->GetPostcondition()->IsValid(), 1);

    // Forms generated code cannot hold: the editor says why, nothing is kept.
    const Accepted refused[] = {
        {&settle, "Precondition", "self.loans->select(a; b | a = b)->isEmpty()"},
        {&extend, "Postcondition", "self.copy.book.copies->forAll(x | x.shelf >= x.shelf@pre)"},
        {&extend, "Precondition", "state = LoanState::Lost"},
        {&review, "Postcondition", "self.loans->forAll(days <= limit)"},
    };
    const char* const reasons[] = {
        "OCL 57 - 'select' declares 2 iterators",
        "OCL 58 - 'x.shelf@pre' cannot be taken",
        "OCL 60 - 'Lost' is not a label of the enumeration 'LoanState'.",
        "OCL 22 - 'limit' is not a 'public' member of 'Sequence[Loan]'.",
    };
    for (std::size_t i = 0; i < std::size(refused); ++i)
    {
        SCOPED_TRACE(refused[i].text);
        const CString report = Enter(*refused[i].owner, refused[i].row, refused[i].text);
        EXPECT_NE(report.Find(reasons[i]), -1) << report.GetString();
    }
    EXPECT_EQ(Get<QLMMethod>(settle)->GetPrecondition()->GetExpression().Find("select"), -1);

    const bool compiler = std::system("g++ --version > /dev/null 2>&1") == 0;
    chosenPaths = {Project().string()};
    for (int build : {0, 1})
        for (short mode : {short(0), short(1), short(2)})
        {
            SCOPED_TRACE("build " + std::to_string(build) + ", invariant option " + std::to_string(mode));
            Kernel().SetBuildKind(build);
            Kernel().SetInvariantMode(mode);
            Choose("&Tools", "&Automatic code generation");
            // In a test build a borrower's methods check a member's invariant too.
            const std::string borrowerCode = ReadBytes(Project() / "CodeGen/Lending/Borrower.cpp");
            if (build == 0)
            {
                EXPECT_NE(borrowerCode.find("//Class invariant of Member"), std::string::npos) << borrowerCode;
            }
            if (!compiler)
                continue;
            const CommandResult compiled =
                RunCommand("cd '" + Project().string() +
                           "' && g++ -fsyntax-only -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
            EXPECT_EQ(compiled.status, 0) << compiled.output.substr(0, 4000);
        }
    if (!compiler)
        GTEST_SKIP() << "no g++ to run the README's command with";
}
