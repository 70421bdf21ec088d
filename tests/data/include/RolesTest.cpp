// Roles as generated classes use them: both ends of a link kept in step,
// links that leave with a destroyed object, parts owned by their whole,
// bounded, qualified, class-scope and immutable roles, and navigation from
// a collection of holders.

#include "RoleModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rolemodel;

namespace
{
// Compares the number of live parts before and after each test. Objects local to a test body are
// gone by the time TearDown runs, so a leaked part leaves the count too high and a part destroyed
// twice leaves it too low. Measuring from liveBefore keeps a test independent of what was alive
// earlier.
class RolesTest : public ::testing::Test
{
protected:
    void SetUp() override { liveBefore = Counted::live; }
    void TearDown() override { EXPECT_EQ(Counted::live, liveBefore) << "parts left alive or destroyed twice"; }
    int liveBefore = 0;
};

// Accepts the base Collection, so roles and navigation results can both be passed. Plates come out
// in iteration order. The collection must hold no null, since each pointer is dereferenced.
std::vector<std::string> Plates(const ocl::Collection<Car*>& cars)
{
    std::vector<std::string> plates;
    for (Car* car : cars)
        plates.push_back(car->plate);
    return plates;
}
} // namespace

TEST_F(RolesTest, BothEndsOfALinkStayInStep)
{
    Person ann("Ann");
    Person bob("Bob");
    Car a("A");
    Car b("B");
    // One row is a change and the state of both ends after it. The rows form a chain: each starts
    // from the links the previous one left, so they cannot be reordered or dropped singly.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        // Plates are expected in the order the links were made: Bob takes B first and A later,
        // which gives B, A.
        std::vector<std::string> annCars, bobCars;
        Person* ownerOfA;
        Person* ownerOfB;
    };
    const Step steps[] = {
        {"added from the many end", [&] { ann.add_cars(&a); }, {"A"}, {}, &ann, nullptr},
        {"set from the one end", [&] { b.set_owner(&ann); }, {"A", "B"}, {}, &ann, &ann},
        {"added twice", [&] { ann.add_cars(&a); }, {"A", "B"}, {}, &ann, &ann},
        {"moved by its new owner", [&] { bob.add_cars(&b); }, {"A"}, {"B"}, &ann, &bob},
        {"moved by itself", [&] { a.set_owner(&bob); }, {}, {"B", "A"}, &bob, &bob},
        {"removed", [&] { bob.remove_cars(&b); }, {}, {"A"}, &bob, nullptr},
        {"removed when absent", [&] { ann.remove_cars(&b); }, {}, {"A"}, &bob, nullptr},
        {"unset", [&] { a.set_owner(nullptr); }, {}, {}, nullptr, nullptr},
    };
    for (const Step& step : steps)
    {
        step.change();
        // The role is read as a member for Ann and through its getter for Bob, and likewise for
        // the two owners below, so both ways of access are checked.
        EXPECT_EQ(Plates(ann.cars), step.annCars) << step.what;
        EXPECT_EQ(Plates(bob.get_cars()), step.bobCars) << step.what;
        EXPECT_EQ(a.get_owner(), step.ownerOfA) << step.what;
        EXPECT_EQ(static_cast<Person*>(b.owner), step.ownerOfB) << step.what;
    }
}

TEST_F(RolesTest, ADestroyedObjectLeavesTheRolesThatReachedIt)
{
    Person ann("Ann");
    // Held by pointer so that the car can be destroyed in the middle of the test, while Ann still
    // lives.
    auto gone = std::make_unique<Car>("A");
    Car kept("B");
    ann.add_cars(gone.get());
    ann.add_cars(&kept);
    gone.reset();
    EXPECT_EQ(Plates(ann.cars), std::vector<std::string>{"B"});

    auto owner = std::make_unique<Person>("Bob");
    // Moves the car from Ann to Bob, so the owner destroyed next is the one it is linked to.
    kept.set_owner(owner.get());
    owner.reset();
    EXPECT_EQ(kept.owner, nullptr);
}

TEST_F(RolesTest, AWholeOwnsItsParts)
{
    {
        Car car("A");
        // The part held by value knows its whole from the start.
        EXPECT_EQ(car.engine.car, &car);
        EXPECT_EQ(car.get_engine().car, &car);
        // From add_wheels on, the car owns the wheel and destroys it; the test must not delete it.
        Wheel* first = new Wheel;
        car.add_wheels(first);
        EXPECT_EQ(first->car, &car);
        for (int i = 0; i < 3; ++i)
            car.add_wheels(new Wheel);
        // One engine held by value and four wheels make 5.
        EXPECT_EQ(Counted::live, liveBefore + 5);
        // Removing a part destroys it.
        car.remove_wheels(first);
        EXPECT_EQ(car.wheels.size(), 3);
        EXPECT_EQ(Counted::live, liveBefore + 4);

        // A part that another whole takes over moves without being destroyed.
        Car other("B");
        // The pointer is copied out before the move takes the wheel out of car.wheels.
        Wheel* moved = *car.wheels.begin();
        other.add_wheels(moved);
        EXPECT_EQ(moved->car, &other);
        EXPECT_EQ(car.wheels.size(), 2);
        EXPECT_TRUE(other.wheels.includes(moved));
        EXPECT_EQ(Counted::live, liveBefore + 5) << "two engines, three wheels";
    }
    // TearDown: the wholes destroyed every part.
}

TEST_F(RolesTest, AFixedRoleRefusesMoreLinksThanItsCountAndStaysAsItWas)
{
    Car car("A");
    std::vector<Wheel*> wheels;
    // Fills the role to exactly its declared count of 4, so the next link is one too many.
    for (int i = 0; i < 4; ++i)
    {
        wheels.push_back(new Wheel);
        car.add_wheels(wheels.back());
    }
    // Lives on the stack, so it must never come to be owned: a car destroys the wheels it holds.
    // The refused call has to leave it without a whole.
    Wheel spare;
    try
    {
        car.add_wheels(&spare);
        ADD_FAILURE() << "a fifth wheel was taken";
    }
    catch (const ocl::Exception& e)
    {
        EXPECT_STREQ(e.what(), "The role wheels holds at most 4 links");
    }
    EXPECT_EQ(car.wheels.size(), 4);
    EXPECT_EQ(spare.car, nullptr);
    // Refused from the other end as well.
    Wheel other;
    // Setting the one end would also add to wheels, so the same limit applies, and neither end may
    // change when it is exceeded.
    EXPECT_THROW(other.set_car(&car), ocl::Exception);
    EXPECT_EQ(other.car, nullptr);
    EXPECT_EQ(car.wheels.size(), 4);
}

TEST_F(RolesTest, QualifiedRolesLinkByTheirQualifierValue)
{
    Garage garage;
    Car a("A");
    Car b("B");
    garage.set_spots(1, &a);
    garage.set_spots(2, &b);
    EXPECT_EQ(garage.get_spots(1), &a);
    EXPECT_EQ(garage.get_spots(2), &b);
    EXPECT_EQ(garage.get_spots(3), nullptr);
    // Linking a key that is in use replaces its car. B is now reached through both 1 and 2.
    garage.set_spots(1, &b);
    EXPECT_EQ(garage.get_spots(1), &b);
    // Linking null removes the entry for the key, which leaves key 1 alone and the size at 1.
    garage.set_spots(2, static_cast<Car*>(nullptr));
    EXPECT_EQ(garage.get_spots(2), nullptr);
    EXPECT_EQ(garage.spots.size(), 1);

    // A key structure compares through its "<"; its boxes are owned.
    Garage::QualifierClass north{"N", 1};
    Garage::QualifierClass south{"S", 2};
    // Kept in a variable only so that this box can be named when it is removed; the garage owns it
    // like the others.
    Box* kept = new Box;
    garage.add_boxes(north, kept);
    garage.add_boxes(north, new Box);
    garage.add_boxes(south, new Box);
    EXPECT_EQ(garage.get_boxes(north).size(), 2);
    EXPECT_EQ(garage.get_boxes(south).size(), 1);
    // A key that was never linked reads as an empty collection, not an error.
    EXPECT_EQ(garage.get_boxes(Garage::QualifierClass{"W", 9}).size(), 0);
    garage.remove_boxes(north, kept);
    EXPECT_EQ(garage.get_boxes(north).size(), 1);
    // Three boxes went in and the removed one was destroyed; the engines belong to cars a and b,
    // which the garage only refers to.
    EXPECT_EQ(Counted::live, liveBefore + 4) << "two engines, two boxes";
}

TEST_F(RolesTest, AClassScopeRoleSharesItsLinksAmongAllObjects)
{
    Person ann("Ann");
    Person bob("Bob");
    // Held by pointer so that this club can end while the second one lives on.
    auto first = std::make_unique<Club>();
    first->add_members(&ann);
    Club second;
    EXPECT_EQ(second.members.size(), 1) << "a new object finds the class's links";
    second.add_members(&bob);
    EXPECT_EQ(first->members.size(), 2);
    // The role is a Sequence, so members keep the order in which they were added, whichever club
    // added them.
    EXPECT_EQ(first->members.at(2), &bob);
    first.reset();
    EXPECT_EQ(second.members.size(), 2) << "the links stay with the class";
    second.remove_members(&ann);
    EXPECT_EQ(Club().members.size(), 1);
    // Empties the role by hand, because its links do not end with any Club object.
    second.remove_members(&bob);
}

TEST_F(RolesTest, AnImmutableRoleKeepsItsLinks)
{
    Person child("Child");
    Person mother("Mother");
    // Adding a link is still allowed; only taking one away is refused.
    child.add_parents(&mother);
    EXPECT_TRUE(child.parents.includes(&mother));
    try
    {
        child.remove_parents(&mother);
        ADD_FAILURE() << "an immutable link was removed";
    }
    catch (const ocl::Exception& e)
    {
        EXPECT_STREQ(e.what(), "The role parents is immutable: its links cannot be removed or replaced");
    }
    EXPECT_TRUE(child.parents.includes(&mother));
}

TEST_F(RolesTest, NavigationReachesTheTargetsOfEveryHolder)
{
    Person ann("Ann");
    Person bob("Bob");
    Car a("A");
    Car b("B");
    Car c("C");
    ann.add_cars(&a);
    ann.add_cars(&b);
    bob.add_cars(&c);
    ocl::Set<Person*> people;
    people.add(&ann);
    people.add(&bob);
    // A null holder contributes nothing and is not dereferenced.
    people.add(nullptr);
    EXPECT_EQ(Plates(people.navigate(Person::Navig_cars())), (std::vector<std::string>{"A", "B", "C"}));

    // A Sequence of the cars' owners keeps one owner per car; a Set keeps each once.
    ocl::Sequence<Car*> cars;
    ocl::Set<Car*> sameCars;
    for (Car* car : {&a, &b, &c})
    {
        cars.add(car);
        sameCars.add(car);
    }
    // The owners are Ann, Ann and Bob: three entries in a Sequence, two in a Set.
    EXPECT_EQ(cars.navigate(Car::Navig_owner()).size(), 3);
    EXPECT_EQ(sameCars.navigate(Car::Navig_owner()).size(), 2);
    // Chained, and into parts held by value.
    EXPECT_EQ(sameCars.navigate(Car::Navig_owner()).navigate(Person::Navig_cars()).size(), 3);
    // For a part held by value, navigation yields the address of the part inside its car, not a
    // copy.
    EXPECT_TRUE(cars.navigate(Car::Navig_engine()).includes(&b.engine));
    // From a role itself.
    EXPECT_EQ(ann.cars.navigate(Car::Navig_owner()).size(), 1);
}

TEST_F(RolesTest, OneNavigationTextGivesOneCollectionToIterate)
{
    // Translated constraints write the navigation twice, for begin() and end().
    Person ann("Ann");
    Car a("A");
    Car b("B");
    ann.add_cars(&a);
    ann.add_cars(&b);
    ocl::Set<Person*> people;
    people.add(&ann);
    std::vector<std::string> seen;
    // Iterators can only be compared when they come from the same collection, so both calls must
    // give the same one. It must also outlive this declaration, because the loop goes on using it
    // afterwards.
    for (ocl::Set<Car*>::iterator it = people.navigate(Person::Navig_cars()).begin(),
                                  end = people.navigate(Person::Navig_cars()).end();
         it != end; ++it)
        seen.push_back((*it)->plate);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    // The next evaluation sees the links as they are then.
    ann.remove_cars(&a);
    // Same text, but evaluated after the removal: a result kept from the loop above would still
    // hold A.
    EXPECT_EQ(Plates(people.navigate(Person::Navig_cars())), std::vector<std::string>{"B"});
}
