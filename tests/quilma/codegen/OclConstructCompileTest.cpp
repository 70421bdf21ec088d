// Every form of OCL constraint that the editor accepts gives generated code
// that compiles: a table of constraints, one construct each (navigation
// through roles of every multiplicity, a composition's part, collection
// operations and iterators, let definitions and conditionals, "@pre",
// implies, enumerations, the operations of the standard types), put into one
// "Clinic" model as preconditions, postconditions and class invariants,
// generated in each build kind with each invariant option and compiled as the
// README says (syntax only). A compiler error names the constraint whose code
// it is in. Forms that cannot be translated are refused by the check with a
// message that says why.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/ocl/OclMessages.h"

#include <deque>
#include <regex>
#include <set>

namespace
{

// Tests constraints in bulk against one Clinic model. One table, extended by AllConstructs with
// library operations on collections, lists forms that must be accepted and compile; each row gets
// a method or derived class with its number in the name, which leads from a compiler error back to
// the row. A second table lists forms that must be refused, with the expected message. A third
// gives statements that keep or break a constraint, and a program built from the generated code
// checks that exactly the broken ones throw. Build kind 0 is the test build, 1 the final build.
enum class Kind
{
    Pre,
    Post,
    Inv
};

// One row of the table. The two members with defaults let most rows give only kind, parameters and
// text. A row's position, counted from 1, becomes part of generated names, so the order of the
// table is visible in the log and in diagnostics.
struct Construct
{
    Kind kind;
    // The method's parameters, "name:Type" (a "*" after the type: a pointer).
    std::vector<const char*> parameters;
    // Only a pointer is kept: the text must outlive the table. String literals do; texts put
    // together at run time are stored by AllConstructs.
    const char* text;
    // Needs the OCL members of a test build: a final build generates it as a comment.
    bool testBuildOnly = false;
    // What the method answers (a "*" after the type: a pointer).
    const char* returns = "Boolean";
};

// The constructs, each checked in the context of an Invoice: its own method
// (pre- and postconditions) or a class derived from Invoice (invariants).
const Construct kConstructs[] = {
    // Navigation through each multiplicity and kind of role.
    {Kind::Pre, {}, "self.appointment.fee > 0"},
    {Kind::Pre, {}, "self.appointment.invoice->forAll(i | i.paid)"},
    {Kind::Pre, {}, "self.payer.name <> ''"},
    {Kind::Pre, {}, "self.payer.appointments->size() >= 0"},
    {Kind::Pre, {}, "self.lines->forAll(l | l.qty > 0)"},
    {Kind::Pre, {}, "self.visits->exists(v | v.done)"},
    {Kind::Pre, {}, "self.stamp.code > 0"},
    {Kind::Pre, {}, "self.stamp.invoice.paid"},
    {Kind::Pre, {}, "self.lines->first().price >= 0"},
    {Kind::Pre, {}, "self.appointment.isDue()"},
    {Kind::Pre, {}, "self.appointment.cost(2) > 1.5"},
    {Kind::Pre, {"a:Appointment"}, "a.fee > 0"},
    {Kind::Pre, {"p:Appointment*"}, "p.fee > 0 and p.invoice->isEmpty()"},
    {Kind::Pre, {}, "self.clerk.name <> ''"},
    {Kind::Pre, {}, "self.clerk.invoices->forAll(i | i.amount >= 0)"},
    {Kind::Pre, {}, "self.approval.level > 0"},
    {Kind::Pre, {}, "self.clerk.approval->forAll(p | p.level > 0)"},
    {Kind::Pre, {}, "self.payer.oclAsType(Person).age >= 0"},
    {Kind::Pre, {"n:Integer"}, "self.numbered[n].qty > 0"},
    {Kind::Pre, {}, "self.numbered[self.lines->size()].price >= 0"},
    {Kind::Pre, {}, "self.rows['a']->forAll(l | l.qty > 0)"},
    {Kind::Pre, {}, "let r = self.rows[self.title], r->notEmpty()"},
    // Collection operations and iterators.
    {Kind::Pre, {}, "self.lines->collect(l | l.price)->sum() >= 0"},
    {Kind::Pre, {}, "let m = self.lines->collect(l | l.price)->sum(), m >= 0"},
    {Kind::Pre, {}, "self.lines->collect(l | l.invoice)->forAll(i | i.paid)"},
    {Kind::Pre, {}, "self.lines->select(l | l.qty > 1)->size() < 10"},
    {Kind::Pre, {}, "self.lines->reject(l | l.qty > 1)->isEmpty()"},
    {Kind::Pre, {}, "self.lines->iterate(l; total : Real = 0.0 | total + l.price) > 0"},
    {Kind::Pre, {}, "self.visits->includes(self.appointment)"},
    {Kind::Pre, {}, "self.visits->excludes(self.appointment)"},
    {Kind::Pre, {}, "self.visits->count(self.appointment) <= 1"},
    {Kind::Pre, {}, "self.visits->includesAll(self.payer.appointments)"},
    {Kind::Pre, {}, "self.visits->excludesAll(self.payer.appointments)"},
    {Kind::Pre, {}, "self.visits->asSet()->size() >= self.visits->asSequence()->size()"},
    {Kind::Pre, {}, "self.lines->asBag()->notEmpty()"},
    {Kind::Pre, {}, "self.lines->including(self.lines->first())->size() > 0"},
    {Kind::Pre, {}, "self.lines->excluding(self.lines->last())->size() >= 0"},
    {Kind::Pre, {}, "self.payer.appointments->union(self.visits->asSet())->size() > 0"},
    {Kind::Pre, {}, "self.payer.appointments->intersection(self.visits->asSet())->isEmpty()"},
    {Kind::Pre, {}, "self.lines->append(self.lines->at(1))->prepend(self.lines->last())->size() > 2"},
    {Kind::Pre, {}, "self.lines->subSequence(1, 1)->size() = 1"},
    {Kind::Pre, {}, "self.payer.appointments->collect(v | v.kind)->includes(#visit)"},
    {Kind::Pre, {}, "self.payer.appointments->collect(v | v.kind)->forAll(k | k <> #surgery)"},
    {Kind::Pre, {}, "self.payer.appointments->exists(v | v.kind = #surgery)"},
    {Kind::Pre, {}, "self.payer.appointments->select(v | v.done)->forAll(v | v.fee > 0)"},
    {Kind::Pre, {}, "self.lines->forAll(l | self.visits->exists(v | v.fee > l.qty))"},
    {Kind::Pre, {}, "self.lines->iterate(l; best : InvoiceLine = self.lines->first() | if l.qty > best.qty then l else best endif).qty >= 0"},
    {Kind::Pre, {}, "self.appointment.invoice->size() <= 1"},
    {Kind::Pre, {}, "self.payer.appointments->including(self.appointment)->size() > 0"},
    {Kind::Pre, {}, "Set{self.appointment}->includes(self.appointment)"},
    {Kind::Pre, {}, "let x = Set{self.appointment}, x->size() = 1"},
    {Kind::Pre, {}, "self.title.concat(self.payer.name).size() > 0"},
    {Kind::Pre, {}, "self.payer.age.max(self.number) > 0"},
    {Kind::Post, {}, "self.appointment@pre.fee >= 0"},
    {Kind::Post, {}, "self.stamp@pre.code <= self.stamp.code"},
    {Kind::Post, {}, "let old = self.amount@pre, self.amount >= old"},
    {Kind::Post, {}, "self.payer@pre.appointments->size() >= 0"},
    {Kind::Pre, {"n:Integer"}, "Set{1, 2, 3}->includes(n)"},
    {Kind::Pre, {}, "Sequence{1..5}->size() = 5"},
    {Kind::Pre, {}, "Bag{'a', 'b'}->count('a') = 1"},
    // let definitions, of every kind of value, with and without a declared type.
    {Kind::Pre, {"x:Real"}, "let a : Appointment = self.appointment, a.done = true and (not self.paid implies x >= self.amount)"},
    {Kind::Pre, {}, "let a = self.appointment, a.fee > 0"},
    {Kind::Pre, {}, "let p : Patient = self.payer, p.age > 0 and p.appointments->notEmpty()"},
    {Kind::Pre, {}, "let p = self.payer, p.name <> ''"},
    {Kind::Pre, {}, "let s : Set(Appointment) = self.payer.appointments, s->size() > 0"},
    {Kind::Pre, {}, "let s = self.payer.appointments, s->forAll(v | v.fee > 0)"},
    {Kind::Pre, {}, "let q : Sequence(InvoiceLine) = self.lines, q->first().qty > 0"},
    {Kind::Pre, {}, "let b = self.visits, b->notEmpty()"},
    {Kind::Pre, {}, "let i = self.appointment.invoice, i->isEmpty()"},
    {Kind::Pre, {}, "let i : Integer = self.number, i > 0"},
    {Kind::Pre, {}, "let r : Real = self.amount, r > 0.5"},
    {Kind::Pre, {}, "let f = self.paid, f or self.amount = 0.0"},
    {Kind::Pre, {}, "let t : String = self.title, t.size() > 0"},
    {Kind::Pre, {}, "let g = self.appointment.grade, g = \"a\""},
    {Kind::Pre, {}, "let k = self.appointment.kind, k = #visit"},
    {Kind::Pre, {}, "let e : Set(Integer) = Set{}, e->isEmpty()"},
    {Kind::Pre, {}, "let st = self.stamp, st.code > 0"},
    {Kind::Pre, {}, "let st : Stamp = self.stamp, st.invoice.paid"},
    {Kind::Pre, {"n:Integer"}, "let i = n, let j = i + 1, j > i"},
    {Kind::Pre, {}, "let c = self.lines->select(l | l.qty > 0), c->size() >= 0"},
    {Kind::Pre, {"a:Appointment"}, "let v = a, v.fee > 0"},
    {Kind::Pre, {"p:Appointment*"}, "let v = p, v.fee > 0"},
    {Kind::Post, {}, "let a = self.appointment, a.done"},
    {Kind::Inv, {}, "let a : Appointment = self.appointment, a.fee >= 0"},
    {Kind::Inv, {}, "let s = self.payer.appointments, s->isEmpty() or self.paid"},
    // Conditionals.
    {Kind::Pre, {}, "(if self.paid then self.amount else 0.0 endif) >= 0"},
    {Kind::Pre, {}, "if self.paid then self.appointment.done else false endif"},
    {Kind::Pre, {}, "(if self.paid then self.lines->size() else 0 endif) >= 0"},
    {Kind::Pre, {}, "(if self.paid then self.appointment else self.appointment endif).fee > 0"},
    {Kind::Inv, {}, "if self.paid then self.amount > 0 else true endif"},
    // "@pre" and result in postconditions.
    {Kind::Post, {"x:Real"}, "self.amount = self.amount@pre + x"},
    {Kind::Post, {}, "self.lines->size() >= self.lines@pre->size()"},
    {Kind::Post, {}, "self.number@pre <= self.number"},
    {Kind::Post, {}, "result = true implies self.paid"},
    {Kind::Post, {}, "self.appointment.fee >= 0"},
    // Logical operators.
    {Kind::Pre, {}, "self.paid implies self.amount > 0"},
    {Kind::Pre, {}, "self.paid xor self.amount > 0"},
    {Kind::Pre, {}, "not self.paid or self.amount > 0 and self.number <> 0"},
    {Kind::Inv, {}, "self.paid implies self.amount >= 0"},
    // Enumerations.
    {Kind::Pre, {}, "self.appointment.kind = #visit"},
    {Kind::Pre, {}, "self.appointment.kind <> #surgery"},
    // The standard types' operations and arithmetic.
    {Kind::Pre, {"n:Integer"}, "n.abs() >= 0 and n.div(2) >= 0 and n.mod(2) = 0"},
    {Kind::Pre, {"n:Integer"}, "n.max(1) >= 1 and n.min(1) <= 1"},
    {Kind::Pre, {"x:Real"}, "x.abs() >= 0 and x.floor() >= 0 and x.round() >= 0"},
    {Kind::Pre, {"x:Real"}, "x.max(1.5) >= 1.5 and x.min(1.5) <= 1.5"},
    {Kind::Pre, {}, "self.title.size() > 0 and self.title.concat('x') <> ''"},
    {Kind::Pre, {}, "self.title.toUpper() = self.title.toLower().toUpper()"},
    {Kind::Pre, {}, "self.title.substring(1, 1) = 'a'"},
    {Kind::Pre, {"x:Real", "n:Integer"}, "x * 2 + n / 3 - 1 > -x and -n < 0"},
    {Kind::Pre, {"x:Real", "n:Integer"}, "n < x and x <> n"},
    {Kind::Pre, {}, "self.title <> 'a*/b'"},
    {Kind::Pre, {}, "self.appointment.grade = \"a\""},
    // OclAny and OclType.
    {Kind::Pre, {}, "self.appointment.oclIsKindOf(Appointment)", true},
    {Kind::Pre, {}, "self.payer.oclIsTypeOf(Patient)", true},
    {Kind::Pre, {}, "Invoice.name() = 'Invoice'", true},
    {Kind::Post, {}, "self.oclIsNew() = false", true},
    // Several iterators, with the separator of declarations.
    {Kind::Pre, {}, "self.lines->exists(a; b | a.qty >= b.qty)"},
    {Kind::Pre, {}, "self.lines->forAll(a; b | a <> b implies a.qty <> b.qty)"},
    {Kind::Pre, {}, "self.payer.appointments->forAll(a; b; c | a.fee + b.fee >= c.fee - c.fee)"},
    {Kind::Inv, {}, "self.visits->exists(a; b | a = b)"},
    // Objects and roles in any order of the conjuncts.
    {Kind::Pre, {"a:InvoiceLine*"}, "not self.paid and a.qty >= 1 and a.invoice = self and self.lines->includes(a)"},
    {Kind::Pre, {"a:InvoiceLine*"}, "not paid and a.qty >= 1 and a.invoice = self and lines->includes(a)"},
    {Kind::Pre, {}, "self.stamp.code >= 1 and self.lines->notEmpty()"},
    {Kind::Pre, {}, "self.lines->at(1) = self.lines->last() and self.visits->notEmpty()"},
    {Kind::Pre, {}, "self.appointment = self.appointment and visits->includes(self.appointment)"},
    {Kind::Post, {}, "self.lines@pre->last() = self.lines->last() and lines->size() >= 0"},
    {Kind::Post, {}, "result = self.lines@pre->last() and lines->includes(result)", false, "InvoiceLine*"},
    {Kind::Post, {}, "result = self.lines->at(1) and result.qty > 0 and visits->notEmpty()", false, "InvoiceLine*"},
    // Chains of String and collection operations.
    {Kind::Pre, {}, "self.payer.name.substring(1, 1).toLower() = 'a'"},
    {Kind::Pre, {}, "payer.name.toUpper().substring(1, 2).concat(title).toLower().size() > 0"},
    {Kind::Pre, {}, "self.title.substring(1, 1).toUpper().concat(title).size() > 1"},
    {Kind::Post, {}, "self.title.substring(1, 1).toUpper().concat(title).size() > 1"},
    {Kind::Post, {}, "self.payer.name.substring(1, 1).toUpper().size() > 0 and self.title.toLower().toUpper() <> ''"},
    {Kind::Pre, {}, "self.payer.appointments->union(self.visits->asSet())->including(self.appointment)->excluding(self.appointment)->size() >= 0"},
    {Kind::Pre, {}, "self.lines->append(self.lines->first())->subSequence(1, 2)->asBag()->asSequence()->at(1).qty > 0"},
    {Kind::Pre, {}, "self.payer.appointments->intersection(self.visits->asSet())->union(self.payer.appointments)->notEmpty()"},
    {Kind::Pre, {}, "self.lines->prepend(self.lines->last())->including(self.lines->first())->excluding(self.lines->at(1))->asSet()->size() >= 0"},
    // A qualified role inside an iteration's body, on one element each.
    {Kind::Pre, {}, "self.clerk.invoices->collect(i | i.numbered[1])->notEmpty()"},
    // Enumeration labels, by the enumeration's name and by "#".
    {Kind::Pre, {}, "self.appointment.kind = AppointmentKind::visit"},
    {Kind::Pre, {}, "self.appointment.priority = Priority::Urgent or self.appointment.priority <> Priority::Routine"},
    {Kind::Pre, {}, "self.payer.appointments->forAll(v | v.priority <> Priority::Urgent implies v.kind = #visit)"},
    {Kind::Inv, {}, "self.appointment.priority = Priority::Routine"},
    // Arguments read where the navigation starts.
    {Kind::Pre, {}, "self.amount.min(amount) >= 0"},
    {Kind::Pre, {"x:Real"}, "amount.max(x).min(amount) >= number.min(number).abs()"},
    {Kind::Pre, {}, "self.lines->forAll(l | l.price.max(l.price) >= l.qty.min(l.qty))"},
    {Kind::Pre, {}, "let q = 3, self.number.max(q) >= q"},
    {Kind::Pre, {}, "self.title.concat(title).size() >= title.size()"},
    // An iterator's body that declares its iterators reads the context's
    // names (self's members and roles, parameters, let names) where the
    // iterators are not named; a body without declarators reads the element's.
    {Kind::Pre, {}, "self.clerk.invoices->select(i | i.number = number)->size() = 1"},
    {Kind::Pre, {}, "self.clerk.invoices->forAll(i | i <> self implies i.number <> number)"},
    {Kind::Pre, {}, "self.clerk.invoices->exists(i | i.amount > amount)"},
    {Kind::Pre, {}, "self.clerk.invoices->iterate(i : Invoice; s : Integer = 0 | s + number) >= 0"},
    {Kind::Pre, {}, "self.clerk.invoices->reject(i | i.paid = paid)->isEmpty()"},
    {Kind::Pre, {}, "self.lines->collect(l | l.qty + number)->sum() >= 0"},
    {Kind::Pre, {}, "lines->forAll(l | l.invoice = self and lines->includes(l))"},
    {Kind::Pre, {}, "self.lines->iterate(l; n : Integer = number | n + l.qty) >= number"},
    {Kind::Pre, {"n:Integer"}, "let m = 2, self.lines->forAll(l | l.qty < m + n + number and title <> '')"},
    {Kind::Pre, {}, "lines->forAll(l | visits->exists(v | v.fee > l.qty + number))"},
    {Kind::Pre, {}, "clerk.invoices->forAll(i | lines->forAll(qty > 0) and i.lines->exists(qty > 1))"},
    {Kind::Pre, {}, "lines->forAll(invoice.lines->exists(m | m.qty >= qty))"},
    {Kind::Pre, {}, "lines->forAll(qty > 0) and lines->exists(price >= 0)"},
    {Kind::Post, {}, "self.lines->forAll(l | l.price >= 0 or amount@pre >= 0)"},
    {Kind::Inv, {}, "clerk.invoices->forAll(i | self <> i implies i.number <> number)"},
    // The instances of a class.
    {Kind::Pre, {}, "Invoice.allInstances->forAll(i1 | Invoice.allInstances->forAll(i2 | i1 <> i2 implies i1.number <> i2.number))", true},
    {Kind::Pre, {}, "Invoice.allInstances()->size() > 0", true},
    {Kind::Pre, {}, "Invoice.allInstances->includes(self) and Appointment.allInstances->includesAll(self.visits)", true},
    {Kind::Pre, {}, "Invoice.allInstances->exists(i | i.number = self.number)", true},
    // OclAny's operations after other conjuncts and inside iterations.
    {Kind::Pre, {}, "self.paid and self.payer.oclAsType(Person).age >= 0 and self.lines->notEmpty()", false},
    {Kind::Pre, {}, "self.lines->forAll(l | l.oclIsKindOf(InvoiceLine)) and self.payer.oclIsKindOf(Person)", true},
    {Kind::Post, {}, "self.lines->forAll(l | l.oclIsNew())", true},
    {Kind::Pre, {}, "self.appointment.oclType.name() <> ''", true},
};

// Every operation of the OCL library's collections, on a role of each
// collection kind holding objects (pointers) and on a collection of each kind
// holding values, written in the first conjunct and again, through the
// object's own role names, in a later conjunct after one that ends with an
// object.
struct LibraryCollection
{
    const char* collection; // from self
    const char* item;       // one value of the elements' type
    const char* test;       // a Boolean of the iterator x
    const char* value;      // a value of the iterator x
    // Also the index into kConversions, so the order of that table and these numbers have to
    // change together.
    int kind;               // 0 Set, 1 Bag, 2 Sequence
    // Decides whether the operations of kValueOperations are added, as objects such as
    // appointments cannot be summed.
    bool values;            // the elements are values (the sum is defined)
};

// The first three rows hold objects and the last three values, in the order Set, Bag, Sequence
// each time. For a collection of values the item is an attribute of the invoice: number beside
// collected fees, amount beside collected prices. The first collected row ends in asSet() so that
// its kind really is Set.
const LibraryCollection kLibraryCollections[] = {
    {"self.payer.appointments", "self.appointment", "x.done", "x.fee", 0, false},
    {"self.visits", "self.appointment", "x.done", "x.fee", 1, false},
    {"self.lines", "self.lines->first()", "x.qty > 0", "x.qty", 2, false},
    {"self.payer.appointments->collect(v | v.fee)->asSet()", "self.number", "x > 0", "x + 1", 0, true},
    {"self.visits->collect(v | v.fee)", "self.number", "x <> 0", "x - 1", 1, true},
    {"self.lines->collect(l | l.price)", "self.amount", "x >= 0.5", "x * 2", 2, true},
};

// $C the collection, $E an item, $B a test and $N a value of x.
const char* const kLibraryOperations[] = {
    "$C->size() >= 0",
    "$C->includes($E)",
    "$C->excludes($E)",
    "$C->count($E) >= 0",
    "$C->includesAll($C)",
    "$C->excludesAll($C)",
    "$C->isEmpty() or $C->notEmpty()",
    "$C->exists(x | $B)",
    "$C->forAll(x | $B)",
    "$C->exists(x; y | x = y)",
    "$C->forAll(x; y | x <> y implies $B)",
    "$C->iterate(x; n : Integer = 0 | n + 1) > 0",
    "$C->select(x | $B)->size() >= 0",
    "$C->reject(x | $B)->isEmpty()",
    "$C->collect(x | $N)->size() >= 0",
    "$C->including($E)->size() > 0",
    "$C->excluding($E)->size() >= 0",
    "$C->union($C)->size() >= 0",
};
// Each kind turns into the two others.
const char* const kConversions[][2] = {{"$C->asBag()->size() >= 0", "$C->asSequence()->size() >= 0"},
                                       {"$C->asSet()->size() >= 0", "$C->asSequence()->size() >= 0"},
                                       {"$C->asSet()->size() >= 0", "$C->asBag()->size() >= 0"}};
// Intersection is tried on the two kinds without an order; AllConstructs leaves it out for a
// Sequence.
const char* const kSetAndBagOperations[] = {"$C->intersection($C)->size() >= 0"};
// These depend on positions, so they are added for kind 2 only.
const char* const kSequenceOperations[] = {
    "$C->append($E)->size() > 0",  "$C->prepend($E)->first() = $E", "$C->at(1) = $E",
    "$C->first() = $C->last()",    "$C->subSequence(1, 1)->size() >= 0",
};
const char* const kValueOperations[] = {"$C->sum() >= 0"};

// Fills a pattern in for one collection. "$C->includes($E)" with the first row gives
// "self.payer.appointments->includes(self.appointment)", and with implicitSelf
// "payer.appointments->includes(appointment)". The text is taken by value because it is changed in
// place.
std::string Substitute(std::string text, const LibraryCollection& c, bool implicitSelf)
{
    // Applied to the collection and the item only; the test and the value speak of the iterator x
    // and hold no "self.". Without implicitSelf the loop condition fails before the search, and
    // the part comes back unchanged.
    auto plain = [implicitSelf](std::string part)
    {
        // The object's own names without "self.".
        for (std::size_t at; implicitSelf && (at = part.find("self.")) != std::string::npos;)
            part.erase(at, 5);
        return part;
    };
    const std::pair<const char*, std::string> pieces[] = {
        {"$C", plain(c.collection)}, {"$E", plain(c.item)}, {"$B", c.test}, {"$N", c.value}};
    // Each search starts again from the front until the key is gone, so a pattern may use a key
    // several times, as "$C->union($C)" does. This ends because no inserted piece contains a key.
    // The 2 in the replacement is the length of every key.
    for (const auto& [key, piece] : pieces)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, 2, piece);
    return text;
}

// The table: the constructs above, then each library operation on each collection.
const std::vector<Construct>& AllConstructs()
{
    // A deque, because push_back leaves its existing elements where they are. The rows keep
    // c_str() pointers into these strings, and a vector that grew would move them. It is static
    // for the same reason: the rows are used as long as the program runs.
    static std::deque<std::string> texts;
    // Filled on the first call and never changed, so a row keeps its number through placing,
    // generation and the reading of diagnostics.
    static const std::vector<Construct> all = []
    {
        std::vector<Construct> rows(std::begin(kConstructs), std::end(kConstructs));
        for (const LibraryCollection& c : kLibraryCollections)
        {
            // The shared operations give 18 rows, the conversions 2, and then come 1 for a Set or
            // Bag or 5 for a Sequence, plus 1 for values. Over the six collections that makes 21 +
            // 21 + 25 + 22 + 22 + 26 = 137 rows.
            std::vector<const char*> operations(std::begin(kLibraryOperations), std::end(kLibraryOperations));
            // The two conversions listed under a kind are those to the other kinds; asSet() on a
            // Set, for example, is not among them.
            operations.insert(operations.end(), std::begin(kConversions[c.kind]), std::end(kConversions[c.kind]));
            if (c.kind != 2)
                operations.insert(operations.end(), std::begin(kSetAndBagOperations), std::end(kSetAndBagOperations));
            else
                operations.insert(operations.end(), std::begin(kSequenceOperations), std::end(kSequenceOperations));
            if (c.values)
                operations.insert(operations.end(), std::begin(kValueOperations), std::end(kValueOperations));
            for (const char* operation : operations)
            {
                // Each operation is written twice in one constraint: first with "self.", then
                // after a conjunct that ends with an object, with the bare role names. State left
                // over from the first or middle conjunct would spoil the last one. The parentheses
                // keep patterns that contain "or" together.
                texts.push_back("(" + Substitute(operation, c, false) +
                                ") and self.appointment = self.appointment and (" +
                                Substitute(operation, c, true) + ")");
                rows.push_back({Kind::Pre, {}, texts.back().c_str()});
            }
        }
        return rows;
    }();
    return all;
}

// Owns the Clinic model and the ways to put constraints on it. The small helpers make one model
// element each and report a failure through EXPECT, since they return a value. BuildClinic uses
// them in an order where every type exists before something names it.
class OclConstructCompileTest : public CodeGenTest
{
protected:
    // Predefined types have to be there before BuildClinic, which gives attributes and qualifiers
    // their types by name.
    void SetUp() override
    {
        CodeGenTest::SetUp();
        RegisterOclMessages();
        QLMSetComponentDataFolder((QlmSourceDir() + "/data").c_str());
        NewProject("Clinic");
        PredefinedTypesBuilder(*kernel).AddTypes();
        const QLMKERNELID garbage = kernel->AddTopModule(0);
        Get<QLMModule>(garbage)->SetName("Garbage");
        Get<QLMModule>(garbage)->SetLibraryFlag(TRUE);
        BuildClinic();
    }
    void TearDown() override
    {
        // The folder is set outside the kernel and would otherwise stay set for the tests that
        // follow.
        QLMSetComponentDataFolder(CString());
        CodeGenTest::TearDown();
    }

    QLMKERNELID Module(const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        EXPECT_TRUE(Get<QLMModule>(id)->Rename(name));
        return id;
    }
    // Sets the visibility too, because the constraints belong to Invoice and read attributes of
    // many other classes.
    QLMKERNELID Attribute(QLMKERNELID cls, const char* name, const char* type)
    {
        const QLMKERNELID id = kernel->AddAttributeTyped(name, type, cls);
        Get<QLMAttribute>(id)->SetVisibility(0);
        return id;
    }
    // Server means the role at the second class given to Associate, the one the first class
    // navigates to. The ordering picks the collection kind: 1 is used for a Set, 2 for a Bag and 3
    // for a Sequence, and 0 leaves it as it is. The role becomes navigable here; callers that want
    // one direction only leave out the other role or clear it.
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
    // Makes the parameter that serves as lookup key of a role. It is created directly and not
    // through the kernel, so it has to be added to the role and registered with the project by
    // hand. Calling it again on the same role adds a further key, as is done for cells.
    void Qualify(QLMRole* role, const char* name, const char* type)
    {
        auto* qualifier = new QLMParameter(name, "", role);
        qualifier->SetType(Project()->FindType(type));
        role->AddParameter(qualifier);
        role->SetQualified(1);
        Project()->RegisterEntity(qualifier);
    }
    // The first class becomes the client, the second the server. The EXPECT only records a null;
    // callers go on to use the result at once.
    QLMAssociation* Associate(QLMKERNELID from, QLMKERNELID to)
    {
        auto* association = Get<QLMAssociation>(kernel->AddAssociation(from, to).first);
        EXPECT_NE(association, nullptr);
        return association;
    }

    // Patients (Person; Patient derived from it, with its appointments as a
    // Set), Scheduling (Appointment, the enumeration AppointmentKind) and
    // Billing (Invoice with its appointment 0..1, its payer 1, its lines as
    // a Sequence, its visits as a Bag and its Stamp, a part held by value).
    void BuildClinic()
    {
        const QLMKERNELID patients = Module("Patients");
        const QLMKERNELID scheduling = Module("Scheduling");
        billing = Module("Billing");
        // Patients and Billing both use Scheduling, and Billing also uses Patients, so the uses
        // form no circle and every header can be included whole.
        for (QLMKERNELID client : {patients, billing})
            ASSERT_NE(kernel->AddModuleUse(client, scheduling), 0u);
        ASSERT_NE(kernel->AddModuleUse(billing, patients), 0u);

        // Made before Appointment, whose kind attribute looks this type up by its name.
        auto* kind = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(scheduling));
        kind->SetName("AppointmentKind");
        kind->GetLabels().Add("visit");
        kind->GetLabels().Add("surgery");
        // Labels written as the enumeration editor proposes them, capitalised.
        auto* priority = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(scheduling));
        // Its labels are capitalised, unlike those of AppointmentKind, so both spellings reach the
        // generated code.
        priority->SetName("Priority");
        priority->GetLabels().Add("Routine");
        priority->GetLabels().Add("Urgent");
        const QLMKERNELID appointment = kernel->AddClass(scheduling, 0, "Appointment");
        Attribute(appointment, "fee", "Integer");
        Attribute(appointment, "done", "Boolean");
        Attribute(appointment, "grade", "Char");
        Attribute(appointment, "kind", "AppointmentKind");
        Attribute(appointment, "priority", "Priority");
        auto* isDue = Method(kernel->AddMethodTyped("isDue", "Boolean", appointment));
        // Const, like cost below: both are called from inside constraints, which only observe the
        // objects.
        isDue->SetTypeModifiers(FALSE, FALSE, TRUE);
        auto* cost = Method(kernel->AddMethodTyped("cost", "Real", appointment));
        cost->SetTypeModifiers(FALSE, FALSE, TRUE);
        kernel->AddParameterTyped("times", "Integer", cost->GetId());

        person = kernel->AddClass(patients, 0, "Person");
        Attribute(person, "name", "String");
        Attribute(person, "age", "Integer");
        const QLMKERNELID patient = kernel->AddClass(patients, 0, "Patient");
        ASSERT_NE(kernel->AddInheritance(patient, person).first, 0u);
        // The role appointments ends up on Patient and patient on Appointment, each in the other's
        // module, so the link crosses a module border.
        QLMAssociation* books = Associate(patient, appointment);
        Role(books, true, "appointments", "0..n", 1);
        Role(books, false, "patient", "1", 0);

        invoice = kernel->AddClass(billing, 0, "Invoice");
        Attribute(invoice, "paid", "Boolean");
        Attribute(invoice, "amount", "Real");
        Attribute(invoice, "number", "Integer");
        Attribute(invoice, "title", "String");
        const QLMKERNELID line = kernel->AddClass(billing, 0, "InvoiceLine");
        Attribute(line, "price", "Real");
        Attribute(line, "qty", "Integer");
        const QLMKERNELID stamp = kernel->AddClass(billing, 0, "Stamp");
        Attribute(stamp, "code", "Integer");

        QLMAssociation* billed = Associate(invoice, appointment);
        Role(billed, true, "appointment", "1", 0);
        // At most one invoice, yet the constraints treat it as a Set: "invoice->isEmpty()" is
        // accepted, while "invoice.paid" is among the refused forms.
        Role(billed, false, "invoice", "0..1", 0);
        QLMAssociation* pays = Associate(invoice, patient);
        Role(pays, true, "payer", "1", 0);
        // The patient gets no way back to the invoice; payer can be followed in one direction
        // only.
        pays->GetClientRole()->SetNavigable(0);
        QLMAssociation* lines = Associate(invoice, line);
        // Ordering 3 makes lines a Sequence, which first, last, at and subSequence need.
        Role(lines, true, "lines", "0..n", 3);
        Role(lines, false, "invoice", "1", 0);
        QLMAssociation* visits = Associate(invoice, appointment);
        // A second association between Invoice and Appointment, kept as a Bag, so one class
        // reaches the same kind of object through two roles.
        Role(visits, true, "visits", "0..n", 2);
        visits->GetClientRole()->SetNavigable(0);
        // A clerk approves invoices: the association's class Approval holds the level.
        const QLMKERNELID clerk = kernel->AddClass(billing, 0, "Clerk");
        Attribute(clerk, "name", "String");
        const QLMKERNELID approval = kernel->AddClass(billing, 0, "Approval");
        Attribute(approval, "level", "Integer");
        QLMAssociation* approves = Associate(invoice, clerk);
        Role(approves, true, "clerk", "1", 0);
        Role(approves, false, "invoices", "0..n", 1);
        // From here on the level is reached from both ends, as in "self.approval.level" and
        // "self.clerk.approval". The roles are named first, before the association gets its class.
        kernel->CreateAssociationClass(approves, Get<QLMSimpleClass>(approval), Get<QLMBasicModule>(billing));
        // The lines again, looked up by their number (one each) and by their
        // row (several each), and by two keys at once.
        QLMAssociation* numbered = Associate(invoice, line);
        // A single line for each key, so "self.numbered[n]" is one object and can be followed by
        // ".qty".
        Qualify(Role(numbered, true, "numbered", "1", 0), "n", "Integer");
        numbered->GetClientRole()->SetNavigable(0);
        QLMAssociation* rows = Associate(invoice, line);
        // Several lines for each key, so "self.rows['a']" is itself a collection and takes "->".
        Qualify(Role(rows, true, "rows", "0..n", 1), "row", "String");
        rows->GetClientRole()->SetNavigable(0);
        QLMAssociation* cells = Associate(invoice, line);
        // Only there to be refused: with two keys the check answers that a role is looked up by
        // one qualifier. No accepted construct uses it.
        QLMRole* cell = Role(cells, true, "cells", "1", 0);
        Qualify(cell, "row", "String");
        Qualify(cell, "place", "Integer");
        cells->GetClientRole()->SetNavigable(0);
        QLMAssociation* stamped = Associate(invoice, stamp);
        // Aggregation 2 makes the stamp a part held by value and not a pointer. The refusals that
        // concern Stamp, such as comparing it or putting it into a literal collection, rest on
        // this.
        Role(stamped, true, "stamp", "1", 0)->SetAggregation(2);
        Role(stamped, false, "invoice", "1", 0);
    }

    // Each construct in its place: a method of Invoice of its own, or a
    // class of its own derived from Invoice; what the check refused.
    std::vector<std::string> PlaceConstructs()
    {
        // Holds the text of each refused constraint with the check's message, so one run shows all
        // refusals and not just the first.
        std::vector<std::string> refused;
        int row = 0;
        for (const Construct& construct : AllConstructs())
        {
            // Counted before anything else, so the first row is 1 and row n is AllConstructs()[n -
            // 1]. Refused rows use up their number too, or later names would no longer match the
            // table.
            ++row;
            const CString number = CString(std::to_string(row).c_str());
            CString message;
            if (construct.kind == Kind::Inv)
            {
                // An invariant goes on a class of its own, so that it is checked apart from the
                // others; the name, such as Check7, is also that of the source file.
                const QLMKERNELID derived = kernel->AddClass(billing, 0, "Check" + number);
                EXPECT_NE(kernel->AddInheritance(derived, invoice).first, 0u);
                // An invariant is checked in the methods of its class, so without one the
                // translated text would not be generated as a check.
                kernel->AddMethodTyped("touch", "Void", derived);
                CString declarations;
                if (Class(derived)->TranslateInvariant(construct.text, message, declarations, 0, nullptr) != 1)
                    refused.push_back(std::string(construct.text) + "\n" + message.GetString());
                continue;
            }
            std::string returns = construct.returns;
            // The asterisk is a notation of this table. It is cut off before the type is looked up
            // by name and comes back as the pointer flag. The text must not be empty for back() to
            // be valid.
            const bool pointer = returns.back() == '*';
            if (pointer)
                returns.pop_back();
            // A method for each row, named for instance check12, keeps the parameters and the
            // constraint of one row away from those of another.
            QLMMethod* method = Method(kernel->AddMethodTyped("check" + number, returns.c_str(), invoice));
            if (pointer)
                method->SetTypeModifiers(TRUE, FALSE, FALSE);
            for (const char* parameter : construct.parameters)
            {
                std::string text = parameter;
                const std::size_t colon = text.find(':');
                const bool pointer = text.back() == '*';
                // For "p:Appointment*" the colon is at 1 and the length is 14, so 14 - 1 - 1 - 1 =
                // 11 characters are taken: "Appointment". Without the asterisk one character less
                // is subtracted.
                const std::string type = text.substr(colon + 1, text.size() - colon - 1 - (pointer ? 1 : 0));
                auto* made = Get<QLMParameter>(
                    kernel->AddParameterTyped(text.substr(0, colon).c_str(), type.c_str(), method->GetId()));
                if (pointer)
                    made->SetTypeModifiers(TRUE, FALSE, FALSE);
            }
            CString code;
            // The parameters and the pointer flag are in place by now, so the analysis can resolve
            // names like "a.fee" and the type of result.
            const BOOL accepted = construct.kind == Kind::Pre
                                      ? method->SetPreconditionText(construct.text, message, code, 0, nullptr)
                                      : method->SetPostconditionText(construct.text, message, code, 0, nullptr);
            if (!accepted)
                refused.push_back(std::string(construct.text) + "\n" + message.GetString());
        }
        return refused;
    }

    // The construct whose code holds that line of a generated source: the
    // method or derived class it was placed in.
    int ConstructAt(const std::string& run, const std::string& path, int line)
    {
        // Matches the head of a definition such as "Invoice::check12(" and of its test build
        // counterpart "Invoice::_internalcheck12(", and captures the number.
        static const std::regex method(R"(::(?:_internal)?check([0-9]+)\()");
        static const std::regex derived(R"(Check([0-9]+)\.cpp$)");
        std::smatch found;
        // The source of a derived class belongs wholly to one row, so its path answers without
        // reading the file.
        if (std::regex_search(path, found, derived))
            return std::stoi(found[1]);
        std::istringstream lines(Read(run + "/" + path));
        int number = 0;
        int at = 0;
        // Goes through the source up to and including the reported line and keeps the last
        // definition head seen, which is the method the line lies in. The line is read before the
        // counter moves, so at is the number of the line in text, counted from 1.
        for (std::string text; std::getline(lines, text) && ++at <= line;)
            if (std::regex_search(text, found, method))
                number = std::stoi(found[1]);
        // Still 0 when no check method starts at or above the line, for example for an error in
        // the constructor; the caller then prints "(no construct)".
        return number;
    }

    std::vector<int> Rows() const
    {
        std::vector<int> rows;
        for (int i = 1; i <= int(AllConstructs().size()); ++i)
            rows.push_back(i);
        return rows;
    }

    QLMKERNELID billing = 0;
    QLMKERNELID invoice = 0;
    QLMKERNELID person = 0;
};

} // namespace

TEST_F(OclConstructCompileTest, EveryAcceptedConstructCompilesInEveryBuildKindAndInvariantForm)
{
    // Asks the shell for g++ itself, because the command further down names it directly and does
    // not use the compiler the fixture would find.
    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to run the README's command with";
    // Accepted in a test build.
    kernel->SetBuildKind(0);
    // The classes derived from Invoice check its invariant in their methods too.
    CString message;
    CString declarations;
    // A base invariant with two iterators of its own, so each method generated for a derived class
    // holds the code of two invariants, and their names must not clash.
    ASSERT_EQ(Class(invoice)->TranslateInvariant("self.amount >= 0 and self.lines->forAll(a; b | a = b or a.qty >= 0)",
                                                 message, declarations, 0, nullptr),
              1)
        << message.GetString();
    const std::vector<std::string> refused = PlaceConstructs();
    // Compared with an empty list and not by size, so a failure prints the refused texts with
    // their messages.
    EXPECT_EQ(refused, std::vector<std::string>{});

    // Each build kind with each invariant option, generated into a folder of its own.
    struct Run
    {
        int build;
        int mode;
        std::string folder;
    };
    std::vector<Run> runs;
    // Two build kinds times three invariant modes make six generations of the same model; the
    // constraints are placed once and not translated again by this test.
    for (int build : {0, 1})
        for (int mode : {0, 1, 2})
        {
            const std::string name = "build" + std::to_string(build) + "-mode" + std::to_string(mode);
            std::filesystem::create_directories(folder + "/" + name);
            // Every generation writes to the current project directory, so without a folder of its
            // own each run would overwrite the one before.
            kernel->SetProjectDir((folder + "/" + name).c_str());
            kernel->SetBuildKind(build);
            kernel->SetInvariantMode(short(mode));
            // In a final build this succeeds although some constraints cannot be expressed there:
            // they become comments and the log names them.
            ASSERT_EQ(Generate(), 1) << name << "\n" << log.GetString();
            runs.push_back({build, mode, name});
            // What only a test build can check is a comment in a final build, and the log says so.
            std::set<std::string> commented;
            // Captures the row number from the log. It looks for methods of Invoice only, which is
            // enough because every row marked testBuildOnly is a pre- or postcondition and none is
            // an invariant.
            static const std::regex rejected(R"(of method check([0-9]+) in class Invoice is not a valid OCL expression)");
            const std::string text = log.GetString();
            // The log must stay in a string of its own: the iterator keeps referring to text while
            // it moves on. The number found counts from 1, so 1 is taken off for the index.
            for (std::sregex_iterator it(text.begin(), text.end(), rejected), end; it != end; ++it)
                commented.insert(AllConstructs()[std::size_t(std::stoi((*it)[1]) - 1)].text);
            // For build 0 this stays empty, so any constraint that falls back to a comment in a
            // test build is a failure. Both sides are sets, and neither the order in the log nor a
            // repeated message matters.
            std::set<std::string> expected;
            for (const Construct& construct : AllConstructs())
                if (build == 1 && construct.testBuildOnly)
                    expected.insert(construct.text);
            EXPECT_EQ(commented, expected) << name;
        }
    kernel->SetProjectDir(folder.c_str());

    // The README's command in each folder, syntax only, two at a time.
    std::string list;
    // One folder to a line, as xargs with -I takes each input line as one item.
    for (const Run& run : runs)
        list += run.folder + "\n";
    // The stream is a temporary that closes at the end of the statement, so the list is on disk
    // before the command reads it.
    std::ofstream(folder + "/runs.txt") << list;
    // The escaped dollar signs get past the outer shell, so find and the exit status are evaluated
    // by the inner shell, inside the run's folder. The inner command ends with an echo and
    // succeeds even if g++ fails; the compiler's own status goes into status.txt.
    const CommandResult compiled = RunCommand(
        "cd '" + folder + "' && xargs -P 2 -I{} sh -c \"cd {} && g++ -fsyntax-only -std=c++17 -I CodeGen/include "
        "-c \\$(find CodeGen -name '*.cpp') > diagnostics.txt 2>&1; echo \\$? > status.txt\" < runs.txt");
    // Therefore this only shows that the commands themselves could run. Whether the code compiled
    // is read from each folder's status.txt.
    ASSERT_EQ(compiled.status, 0) << compiled.output;

    // Takes only errors placed in a generated .cpp file, with path, line and message as groups.
    // Notes, warnings and errors located in headers do not match, but those errors still show
    // through the status that is compared below.
    static const std::regex error(R"(^(CodeGen/[^:]+\.cpp):([0-9]+):[0-9]+: error: (.*)$)");
    // Sorted by row and holding one message each, so a construct that fails in all six runs is
    // listed once.
    std::map<int, std::string> failed;
    for (const Run& run : runs)
    {
        SCOPED_TRACE(run.folder);
        const std::string diagnostics = Read(run.folder + "/diagnostics.txt");
        // This catches a failed run even when no line fits the pattern above. The output is cut at
        // 4000 characters to keep the report readable.
        EXPECT_EQ(Read(run.folder + "/status.txt"), "0\n") << diagnostics.substr(0, 4000);
        std::istringstream lines(diagnostics);
        for (std::string text; std::getline(lines, text);)
        {
            std::smatch found;
            if (!std::regex_match(text, found, error))
                continue;
            const int row = ConstructAt(run.folder, found[1], std::stoi(found[2]));
            // The first error is kept, since later ones in the same method are often only
            // consequences of it.
            if (failed.count(row) == 0)
                failed[row] = run.folder + ": " + text;
        }
    }
    std::vector<std::string> failures;
    // The row is tested against the table before it is used as an index, because ConstructAt can
    // return 0.
    for (auto& [row, first] : failed)
        failures.push_back((row >= 1 && row <= int(AllConstructs().size()) ? AllConstructs()[std::size_t(row - 1)].text
                                                                          : "(no construct)") +
                           std::string("\n  ") + first);
    EXPECT_EQ(failures, std::vector<std::string>{});
    // Tells the reader of the test log how much was covered; nothing is checked here.
    std::printf("[ constructs ] %d compiled in %d runs\n", int(AllConstructs().size()), int(runs.size()));
}

TEST_F(OclConstructCompileTest, FormsWithoutATranslationAreRefusedByTheCheckWithTheirReason)
{
    // One refused form with the build kind it is tried in and the message expected. The last
    // member defaults to false, so that only postconditions, such as those with "@pre", have to
    // say so.
    struct Case
    {
        const char* text;
        // Forms that need OCL members of the test build are tried with 1, since the first table
        // shows that kind 0 accepts them. All others use 0, where a refusal cannot come from the
        // final build.
        int build;
        std::string report;
        bool post = false;
    };
    // The common end of the OCL 54 messages; each case puts the name of the refused operation in
    // front.
    const std::string testBuild =
        "needs the OCL members that only test builds generate; the code generation options ask for a final build.";
    const Case cases[] = {
        {"self.number = 1..5", 0, "OCL 53 - An interval can only be an item of a literal collection, as in Sequence{1..5}."},
        {"Set{1, 2}->includes(1..2)", 0,
         "OCL 53 - An interval can only be an item of a literal collection, as in Sequence{1..5}."},
        {"self.appointment.oclIsKindOf(Appointment)", 1, "OCL 54 - 'oclIsKindOf' " + testBuild},
        {"Invoice.name() = 'Invoice'", 1, "OCL 54 - 'name' " + testBuild},
        {"self.appointment.oclType.name() <> ''", 1, "OCL 54 - 'oclType' " + testBuild},
        // A role of at most one object is read as a Set, as its generated member is.
        {"self.appointment.invoice.paid", 0, "OCL 32 - Incorrect call for 'paid'. Please use '->' instead of '.'."},
        {"self.cells['a', 1].qty > 0", 0,
         "OCL 55 - 'cells' is looked up by 2 qualifiers; generated code looks a role's links up by one qualifier only."},
        // Only exists and forAll take several iterators.
        {"self.lines->select(a; b | a.qty > b.qty)->isEmpty()", 0,
         "OCL 57 - 'select' declares 2 iterators; only exists and forAll take more than one."},
        // The entry's value of a name that exists only later.
        {"self.lines->forAll(l | l.qty >= l.qty@pre)", 0,
         "OCL 58 - 'l.qty@pre' cannot be taken: only self, its members and the parameters have a value when the "
         "method is entered.", true},
        {"let a = self.appointment, a@pre.fee >= 0", 0,
         "OCL 58 - 'a@pre' cannot be taken: only self, its members and the parameters have a value when the method "
         "is entered.", true},
        {"result@pre = true", 0,
         "OCL 58 - 'result@pre' cannot be taken: only self, its members and the parameters have a value when the "
         "method is entered.", true},
        {"self.lines->forAll(qty@pre > 0)", 0,
         "OCL 58 - 'qty@pre' cannot be taken: only self, its members and the parameters have a value when the "
         "method is entered.", true},
        // Objects held by value, and collections of collections.
        {"Set{self.stamp}->size() = 1", 0,
         "OCL 59 - 'Stamp' cannot be written in generated code: an object held by value is not one of the objects a "
         "literal collection holds."},
        {"self.visits->includes(self.appointment) and self.stamp.invoice.paid or "
         "Bag{self.appointment}->count(self.stamp.invoice.appointment) = 1 and Set{self.stamp}->notEmpty()", 0,
         "OCL 59 - 'Stamp' cannot be written in generated code: an object held by value is not one of the objects a "
         "literal collection holds."},
        {"self.stamp = self.stamp", 0,
         "OCL 59 - 'Stamp' cannot be written in generated code: an object held by value cannot be compared as one "
         "object with another."},
        {"Set{self.lines}->size() = 1", 0,
         "OCL 59 - 'Sequence[InvoiceLine]' cannot be written in generated code: a literal collection holds single "
         "values, not collections."},
        // A qualified role through a collection or an association class.
        {"self.clerk.invoices->numbered[1]->notEmpty()", 0,
         "OCL 59 - 'numbered' cannot be written in generated code: a qualified role is looked up on one object, not "
         "through a collection."},
        // Labels that the enumeration does not have.
        {"self.appointment.priority = Priority::Later", 0, "OCL 60 - 'Later' is not a label of the enumeration 'Priority'."},
        {"self.appointment.kind = AppointmentKind::dental", 0,
         "OCL 60 - 'dental' is not a label of the enumeration 'AppointmentKind'."},
        // Of a class's type, generated code knows its name.
        {"Invoice.attributes()->size() > 0", 0,
         "OCL 59 - 'attributes' cannot be written in generated code: a class of generated code knows its name only, "
         "not its features or supertypes."},
        {"Patient.allSupertypes()->size() > 0", 0,
         "OCL 59 - 'allSupertypes' cannot be written in generated code: a class of generated code knows its name "
         "only, not its features or supertypes."},
        // A body with its iterator declared reads self's names, one without
        // reads the element's.
        {"self.lines->forAll(l | qty > 0)", 0,
         "OCL 22 - 'qty' is not a member of 'Invoice'. No object with this name was found in the object scenarios."},
        {"self.lines->forAll(number > 0)", 0,
         "OCL 22 - 'number' is not a 'public' member of 'Sequence[InvoiceLine]'."},
        {"self.clerk.invoices->exists(i | lines->exists(qty > amount))", 0,
         "OCL 22 - 'amount' is not a 'public' member of 'Sequence[InvoiceLine]'."},
        // A class's instances are kept in test builds only.
        {"Invoice.allInstances->size() > 0", 1, "OCL 54 - 'allInstances' " + testBuild},
        {"Invoice.allInstances()->size() > 0", 1, "OCL 54 - 'allInstances' " + testBuild},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Set before the constraint is given, because the check looks at the build kind when it
        // analyses the text.
        kernel->SetBuildKind(c.build);
        // A fresh method for every case, so that a text refused earlier has no part in the next
        // result.
        QLMMethod* method =
            Method(kernel->AddMethodTyped(CString("refused") + std::to_string(++row).c_str(), "Boolean", invoice));
        CString message;
        CString code;
        // If a form is accepted after all, the translation is printed, which shows what the
        // generator would have made of it.
        EXPECT_FALSE(c.post ? method->SetPostconditionText(c.text, message, code, 0, nullptr)
                            : method->SetPreconditionText(c.text, message, code, 0, nullptr))
            << code.GetString();
        // Searched for and not compared as a whole, so the message may carry more text around the
        // expected report.
        EXPECT_NE(message.Find(c.report.c_str()), -1) << message.GetString();
    }
}

namespace
{
// A constraint run twice on objects the program makes: once where it holds
// (nothing may be reported) and once where it is broken (its check must
// throw). Methods of Invoice carry the pre- and postconditions; an invariant
// goes on a class derived from Invoice, whose method "touch" checks it.
struct RunCase
{
    // An invariant row is run on an object of the class made for it and the others on an Invoice;
    // the statements call the object inv in both cases.
    Kind kind;
    const char* text;
    // Statements that set up "inv" (an Invoice, or the row's class for an
    // invariant), its lines l1, l2 (qty 1, 2), appointments a1, a2 and patient p.
    const char* keep;
    // Statements used in place of keep, not after it. A row where this is empty is run only in its
    // kept form, for constraints that the plain setup has no way to break or that are broken
    // elsewhere.
    const char* broken;
    bool testBuildOnly = false;
};

// Each pair changes as little as it can, so a wrong result points at the operation. The iterate
// over all instances adds number once per invoice: with inv and other and number 3 it gives 6 = 2
// * 3, and a third invoice makes it 9. Rounding is tried with 2.6, where floor gives 2 and round
// 3, against 2.2, which rounds to 2. The iterate that starts from number gives 1 + 1 + 2 = 4, and
// 5 when number is 2.
const RunCase kRunCases[] = {
    {Kind::Pre, "self.lines->exists(a; b | a <> b and a.qty = b.qty)", "l2.qty = 1;", ""},
    {Kind::Pre, "self.lines->forAll(a; b | a <> b implies a.qty <> b.qty)", "", "l2.qty = 1;"},
    {Kind::Inv, "self.lines->forAll(a; b | a = b or a.qty <> b.qty)", "", "l1.qty = 2;"},
    {Kind::Pre, "self.appointment = self.appointment and lines->size() = 2", "", "inv.remove_lines(&l2);"},
    {Kind::Pre, "not paid and self.appointment.fee >= 0 and self.lines->includes(self.lines->first())", "",
     "inv.paid = true;"},
    {Kind::Pre, "self.title.substring(1, 1).toLower() = 'a'", "inv.title = \"Ab\";", "inv.title = \"Bb\";"},
    {Kind::Pre, "self.lines->append(self.lines->first())->size() = 3 and "
                "self.lines->prepend(self.lines->last())->first().qty = 2",
     "", "l2.qty = 5;"},
    {Kind::Pre, "self.payer.appointments->union(self.visits->asSet())->excluding(self.appointment)->size() = 1", "",
     "inv.remove_visits(&a2);"},
    {Kind::Pre, "self.appointment.priority = Priority::Urgent", "a1.priority = Urgent;", "a1.priority = Routine;"},
    {Kind::Pre, "self.appointment.kind <> #surgery", "a1.kind = visit;", "a1.kind = surgery;"},
    {Kind::Pre, "amount.min(amount) > 0 and number.max(number) = number", "inv.amount = 5;", "inv.amount = -1;"},
    {Kind::Pre, "Invoice.allInstances->forAll(i1 | Invoice.allInstances->forAll(i2 | i1 <> i2 implies "
                "i1.number <> i2.number))",
     "inv.number = 1; other.number = 2;", "inv.number = 1; other.number = 1;", true},
    {Kind::Post, "self.lines@pre->size() = self.lines->size() and self.number@pre = number", "", ""},
    // Bare names in a body that declares its iterator are self's.
    {Kind::Pre, "Invoice.allInstances->forAll(i | i <> self implies i.number <> number)",
     "inv.number = 1; other.number = 2;", "inv.number = 1; other.number = 1;", true},
    {Kind::Pre, "Invoice.allInstances->select(i | i.number = number)->size() = 1", "inv.number = 1; other.number = 2;",
     "inv.number = 2; other.number = 2;", true},
    {Kind::Pre, "Invoice.allInstances->exists(i | i.amount > amount)", "other.amount = 2;", "other.amount = 1;", true},
    {Kind::Pre, "Invoice.allInstances->iterate(i : Invoice; s : Integer = 0 | s + number) = 2 * number",
     "inv.number = 3;", "inv.number = 3; Invoice third;", true},
    {Kind::Pre, "Invoice.allInstances->reject(i | i.paid = paid)->size() = 1", "other.paid = true;",
     "other.paid = false;", true},
    {Kind::Pre, "self.lines->exists(l | l.qty > number)", "inv.number = 1;", "inv.number = 2;"},
    {Kind::Pre, "self.lines->iterate(l; n : Integer = number | n + l.qty) = 4", "inv.number = 1;", "inv.number = 2;"},
    // The library's operations on each kind of collection, of objects and of values.
    {Kind::Pre, "self.payer.appointments->includes(self.appointment)", "", "p.remove_appointments(&a1);"},
    {Kind::Pre, "self.visits->count(self.appointment) = 0", "", "inv.add_visits(&a1);"},
    {Kind::Pre, "self.lines->at(2).qty = 2 and self.lines->subSequence(1, 1)->size() = 1", "", "l2.qty = 3;"},
    {Kind::Pre, "self.lines->collect(l | l.qty)->sum() = 3", "", "l1.qty = 5;"},
    {Kind::Pre, "self.visits->collect(v | v.fee)->includes(7)", "", "a2.fee = 8;"},
    {Kind::Pre, "self.payer.appointments->collect(v | v.fee)->asSet()->excludes(0)", "", "a1.fee = 0;"},
    {Kind::Pre, "self.lines->select(l | l.qty > 1)->size() = 1 and self.lines->reject(l | l.qty > 1)->size() = 1", "",
     "l1.qty = 4;"},
    {Kind::Pre, "self.lines->iterate(l; n : Integer = 0 | n + l.qty) = 3", "", "l2.qty = 4;"},
    {Kind::Pre, "self.payer.appointments->union(self.visits->asSet())->size() = 2 and "
                "self.payer.appointments->intersection(self.visits->asSet())->isEmpty()",
     "", "inv.add_visits(&a1);"},
    {Kind::Pre, "self.lines->prepend(self.lines->last())->first() = self.lines->last() and self.lines->first().qty = 1",
     "", "l1.qty = 9;"},
    {Kind::Pre, "self.lines->includesAll(self.lines->select(l | l.qty > 0)) and "
                "self.visits->excludesAll(self.payer.appointments)",
     "", "inv.add_visits(&a1);"},
    {Kind::Pre, "self.visits->forAll(v | v.fee > 6) and self.visits->exists(v | v.fee = 7)", "", "a2.fee = 6;"},
    {Kind::Pre, "self.lines->asBag()->count(self.lines->first()) = 1 and "
                "self.payer.appointments->asSequence()->first() = self.appointment",
     "", "inv.set_appointment(&a2);"},
    {Kind::Pre, "self.lines->collect(l | l.price)->sum() >= 1.5", "l1.price = 1; l2.price = 0.5;",
     "l1.price = 1; l2.price = 0.25;"},
    {Kind::Pre, "self.payer.appointments->including(self.visits->asSequence()->first())->excluding(self.appointment)"
                "->size() = 1",
     "", "inv.remove_visits(&a2); inv.add_visits(&a1);"},
    // The operations of the standard types.
    {Kind::Pre, "self.number.abs() = 3 and self.number.max(0) = 0 and self.number.min(0) = -3", "inv.number = -3;",
     "inv.number = 2;"},
    {Kind::Pre, "self.amount.floor() = 2 and self.amount.round() = 3 and self.amount.abs() > 2", "inv.amount = 2.6;",
     "inv.amount = 2.2;"},
    {Kind::Pre, "self.title.size() = 2 and self.title.concat('x').toUpper() = 'ABX'", "inv.title = \"ab\";",
     "inv.title = \"ab2\";"},
};
} // namespace

TEST_F(OclConstructCompileTest, EachBrokenConstraintIsReportedAndEachKeptOneIsSilent)
{
    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to compile the generated code with";
    // The test build is needed because several rows use allInstances, and mode 2 because the
    // program can catch an exception and go on, where an assert would end it at the first broken
    // row.
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(2);
    CString message;
    CString declarations;
    // A person's age is checked in every method of a subclass too.
    ASSERT_EQ(Class(person)->TranslateInvariant("age > 0 and age < 150", message, declarations, 0, nullptr), 1)
        << message.GetString();
    // Gives Person a method that Employee inherits without redefining, so the invariant can also
    // be reached through the base's own code.
    kernel->AddMethodTyped("greet", "Void", person);
    // Employee goes into the module that holds Person, found through its owner, so no further
    // module use is needed for the base class.
    const QLMKERNELID employee = kernel->AddClass(Class(person)->GetOwner()->GetId(), 0, "Employee");
    ASSERT_NE(kernel->AddInheritance(employee, person).first, 0u);
    Attribute(employee, "salary", "Integer");
    // A second invariant at the subclass: work has to check this one and Person's, and the cases
    // at the end break each of them in turn.
    ASSERT_EQ(Class(employee)->TranslateInvariant("salary >= 0", message, declarations, 0, nullptr), 1)
        << message.GetString();
    kernel->AddMethodTyped("work", "Void", employee);

    // Collects the body of the program's main, one block for each case, while the model is still
    // being completed.
    std::string rows;
    // Row numbers form the names run1, Run3 and so on and are printed for a wrong outcome. The
    // Employee cases use 100 to 103, beyond the end of the table, so a printed number is never
    // ambiguous.
    int row = 0;
    for (const RunCase& c : kRunCases)
    {
        ++row;
        const CString number = CString(std::to_string(row).c_str());
        // The type of inv and the call that triggers the check; an invariant row replaces both.
        std::string type = "Invoice";
        std::string call = "inv.run" + std::to_string(row) + "();";
        if (c.kind == Kind::Inv)
        {
            const QLMKERNELID derived = kernel->AddClass(billing, 0, "Run" + number);
            ASSERT_NE(kernel->AddInheritance(derived, invoice).first, 0u);
            kernel->AddMethodTyped("touch", "Void", derived);
            // ASSERT, unlike in PlaceConstructs: the numbers and calls below rely on every
            // constraint being in place, so the test stops at the first refusal.
            ASSERT_EQ(Class(derived)->TranslateInvariant(c.text, message, declarations, 0, nullptr), 1)
                << c.text << "\n" << message.GetString();
            type = "Run" + std::to_string(row);
            // The method has no statements of its own; calling it serves to reach the check of the
            // invariant that follows the body.
            call = "inv.touch();";
        }
        else
        {
            // Answers Boolean and has no body, so it gets the generated default one. The program
            // ignores the value and looks only at whether the call throws.
            QLMMethod* method = Method(kernel->AddMethodTyped("run" + number, "Boolean", invoice));
            CString code;
            ASSERT_TRUE(c.kind == Kind::Pre ? method->SetPreconditionText(c.text, message, code, 0, nullptr)
                                            : method->SetPostconditionText(c.text, message, code, 0, nullptr))
                << c.text << "\n" << message.GetString();
        }
        // The row's objects, set up alike for both cases.
        const std::string setup = "    " + type + " inv; Invoice other; Patient p; Appointment a1, a2; "
                                  "InvoiceLine l1, l2;\n"
                                  "    l1.qty = 1; l2.qty = 2; l1.price = 0; l2.price = 0; a1.fee = 5; a2.fee = 7;\n"
                                  "    a1.priority = Urgent; a1.kind = visit; a2.priority = Routine; a2.kind = visit;\n"
                                  "    inv.paid = false; inv.number = 0; other.paid = false; other.amount = 0;\n"
                                  "    inv.add_lines(&l1); inv.add_lines(&l2); inv.set_appointment(&a1); "
                                  "inv.set_payer(&p); p.add_appointments(&a1); inv.add_visits(&a2);\n"
                                  "    inv.title = \"a\"; inv.amount = 1; other.number = -1;\n";
        // The kept case comes first, on the same setup as the broken one; only the row's own
        // statements differ between them.
        for (bool broken : {false, true})
        {
            if (broken && std::string(c.broken).empty())
                continue;
            // Each case stands in braces, so its objects are destroyed before the next one begins.
            // Constraints over allInstances count on that: in a block they see inv and other, plus
            // whatever the row adds itself. The call is wrapped in a lambda so that Expect can run
            // it inside its try.
            rows += "    {\n" + setup + "    " + (broken ? c.broken : c.keep) + "\n    Expect(" +
                    std::to_string(row) + ", " + (broken ? "true" : "false") + ", [&] { " + call + " });\n    }\n";
        }
    }
    // The base class's invariant, broken and kept, through the subclass's method and its own.
    rows += "    { Employee e; e.age = -5; e.salary = 1; Expect(100, true, [&] { e.work(); }); }\n"
            "    { Employee e; e.age = -5; e.salary = 1; Expect(101, true, [&] { e.greet(); }); }\n"
            "    { Employee e; e.age = 30; e.salary = 1; Expect(102, false, [&] { e.work(); }); }\n"
            "    { Employee e; e.age = 30; e.salary = -1; Expect(103, true, [&] { e.work(); }); }\n";
    // Comes after all rows, as each has added a method or a class that the program calls.
    ASSERT_EQ(Generate(), 1) << log.GetString();

    std::string main = "#include <cstdio>\n#include <functional>\n";
    // The program includes every generated source directly, which makes one translation unit: no
    // separate objects have to be built and linked.
    for (auto& [path, bytes] : Snapshot())
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cpp") == 0)
            main += "#include \"" + path + "\"\n";
    // Expect compares whether the call threw with what the row announces. A mismatch is printed
    // with its direction, either broken but not reported or kept but reported, and counted; the
    // remaining rows still run.
    main += "static int failures = 0;\n"
            "static void Expect(int row, bool reported, const std::function<void()>& call)\n{\n"
            "    bool thrown = false;\n"
            "    try { call(); } catch (const ocl::Exception&) { thrown = true; }\n"
            "    if (thrown != reported) { std::printf(\"row %d: %s\\n\", row, reported ? \"broken, not reported\" "
            ": \"kept, reported\"); ++failures; }\n}\n"
            "int main()\n{\n" + rows + "    std::printf(\"%d failed\\n\", failures);\n    return failures;\n}\n";
    // Written outside CodeGen, beside it, so the relative include paths taken from the snapshot
    // resolve from the folder of main.cpp.
    std::ofstream(folder + "/main.cpp") << main;
    // Warnings are switched off because they would add nothing here; this test is about behaviour,
    // and only errors matter to it.
    const CommandResult build =
        RunCommand("cd '" + folder + "' && g++ -std=c++17 -w -I CodeGen/include -o checks main.cpp");
    // Without a program there is nothing to run, so the test ends here with the start of the
    // compiler's output.
    ASSERT_EQ(build.status, 0) << build.output.substr(0, 6000);
    const CommandResult run = RunCommand("'" + folder + "/checks'");
    // Any row with a wrong outcome prints its number ahead of this line, so the failed comparison
    // itself names the rows.
    EXPECT_EQ(run.output, "0 failed\n");
    // The program returns its failure count, and a crash also gives a status other than 0, even if
    // the output looked complete.
    EXPECT_EQ(run.status, 0);
}
