/*
 * Gives the analysed module templates, conversion operators and macro-made declarations to read.
 * Holder converts to Action over dependent, nested, qualified and function types, taking Pair from
 * the included header.
 */
#pragma once
#include "detail/parts.h"

// Members declared through macros, as test libraries do.
#define DECLARE_GETTER(type, name) type Get##name() const
// Pasting builds the second name: DECLARE_LIFE(Forward) declares Forward() and ResetForward(), and
// the use supplies the last semicolon.
#define DECLARE_LIFE(cls) \
    cls();                \
    void Reset##cls()
#define DECLARE_FIELD(type, name) type m_##name
#define DECLARE_CLASS(name) \
    class name              \
    {                       \
    public:                 \
        void Run();         \
    }

namespace outer {
namespace inner {

// Needed before Holder, since its friend declaration alone would not make the name visible to the
// Forward* parameter below.
class Forward;

template <class R>
class Action
{
public:
    R Perform();
};

template <class T>
class Holder
{
public:
    class Nested
    {
    public:
        int Value() const;
        struct Deeper
        {
            void Dig();
        };
    };
    template <class U>
    struct Rebind
    {
        U Convert(const T& from);
    };

    operator Action<T>() const;
    operator Action<detail::Pair<T, Holder<T> > >() const;
    DECLARE_GETTER(int, Count);
    friend class Forward;
    friend bool operator==(const Holder&, const Holder&) { return true; }
    Holder& operator=(const Holder& other);
    bool operator<(const Holder& other) const;
    template <class U>
    U As() const;
    template <class F>
    operator Action<F>() const
    {
        return Action<F>();
    }
    // Since C++11 the characters <:: before a name read as < and ::, not as the digraph for a
    // bracket.
    operator Action<::outer::detail::Pair<int, int>>() const;
    operator Action<int(char, Forward*)>() const;
    DECLARE_FIELD(int, size);
};

union Number
{
    int i;
    double d;
    int AsInt() const;
};

class Forward
{
public:
    DECLARE_LIFE(Forward);
    virtual ~Forward();
};

DECLARE_CLASS(Runner);

} // namespace inner

struct Plain
{
    static Plain Make();
};

} // namespace outer
