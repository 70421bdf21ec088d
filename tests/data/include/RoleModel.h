#pragma once
// Classes laid out as the code generator writes them: a DECLARE_ line for
// each role in the class, the IMPLEMENT_ lines in the source (RoleModel.cpp).
// Parts count the live objects of their class.
//
//   Person 1 owner -- cars 0..n Car        (both ways)
//   Car 1 car <>-- engine 1 Engine         (composition by value, both ways)
//   Car 1 car <>-- wheels 4 Wheel          (fixed composition, both ways)
//   Garage -- spots[Integer] 0..1 Car      (qualified, one way)
//   Garage <>-- boxes[Slot] 0..n Box       (qualified composition, one way)
//   Club -- members 0..n Person            (class scope, one way)
//   Person -- parents 0..n Person          (immutable, one way)

#include <codegen.h>
#include <ocl>

namespace rolemodel
{
class Car;
class Engine;
class Wheel;
class Box;

struct Counted
{
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
    static int live;
};

class Person
{
public:
    ocl::String name;
    explicit Person(const char* name) : name(name) {}
    virtual ~Person();
    DECLARE_MULTIPLE_ASSOCIATION(cars, Car, Set, Person, public, public)
    const DECLARE_MULTIPLE_ASSOCIATION(parents, Person, Set, Person, public, public)
};

class Engine : public Counted
{
public:
    ocl::Integer power = 0;
    virtual ~Engine();
    DECLARE_UNARY_ASSOCIATION(car, Car, Engine, public, public)
};

class Wheel : public Counted
{
public:
    virtual ~Wheel();
    DECLARE_UNARY_ASSOCIATION(car, Car, Wheel, public, public)
};

class Car
{
public:
    ocl::String plate;
    explicit Car(const char* plate) : plate(plate) {}
    virtual ~Car();
    DECLARE_UNARY_ASSOCIATION(owner, Person, Car, public, public)
    DECLARE_UNARY_COMPOSITION(engine, Engine, Car, public, public)
    DECLARE_FIXED_COMPOSITION(wheels, Wheel, 4, Car, public, public)
};

class Box : public Counted
{
public:
    virtual ~Box();
};

class Garage
{
public:
    virtual ~Garage();
    DECLARE_UNARY_ASSOCIATION_QUALIFIED(spots, Car, ocl::Integer)
    struct QualifierClass{
		ocl::String	row;
		ocl::Integer	place;
		bool operator<(const QualifierClass& src)
		{
			return row<src.row && place<src.place;
		};
	};
    DECLARE_MULTIPLE_COMPOSITION_QUALIFIED(boxes, Box, QualifierClass, Bag)
};

class Club
{
public:
    virtual ~Club();
    static DECLARE_MULTIPLE_ASSOCIATION(members, Person, Sequence, Club, public, public)
};
} // namespace rolemodel
