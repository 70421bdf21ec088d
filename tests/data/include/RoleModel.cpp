/*
 * Supplies the out-of-class half of the role classes: the count of live parts, the destructors and
 * the IMPLEMENT_ line that matches each role declared in the header. The classes are complete
 * here, whereas the header declares some roles when their target is only forward declared.
 */
#include "RoleModel.h"

namespace rolemodel
{
// One counter shared by Engine, Wheel and Box, so their live objects add up in a single number.
int Counted::live = 0;

Person::~Person() {}
Engine::~Engine() {}
Wheel::~Wheel() {}
Car::~Car() {}
Box::~Box() {}
Garage::~Garage() {}
Club::~Club() {}

// The last argument names the role at the other end: cars names owner here, and the line for owner
// below names cars.
IMPLEMENT_MULTIPLE_BIDIRECTIONAL_ASSOCIATION( cars, Car, Person, , owner)

IMPLEMENT_MULTIPLE_ASSOCIATION( parents, Person, Person, Set<Person*>)

IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( car, Car, Engine, engine)

IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( car, Car, Wheel, wheels)

IMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION( owner, Person, Car, cars)

IMPLEMENT_UNARY_BIDIRECTIONAL_COMPOSITION( engine, Engine, Car, car)

IMPLEMENT_FIXED_BIDIRECTIONAL_COMPOSITION( wheels, Wheel, Car, 4, car)

IMPLEMENT_UNARY_QUALIFIED_ASSOCIATION( spots, Car, QualifierClass)

IMPLEMENT_MULTIPLE_QUALIFIED_COMPOSITION( boxes, Box, QualifierClass, Bag<Box>)

IMPLEMENT_MULTIPLE_ASSOCIATION( members, Person, Club, Sequence<Person*>)

} // namespace rolemodel
