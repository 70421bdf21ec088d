// The collections of generated code and of translated OCL: Collection, Set,
// Bag and Sequence, with the OCL collection operations and the navigation
// of a role from every element of a collection.
#ifndef OCLSUPPORT_COLLECTIONS_H
#define OCLSUPPORT_COLLECTIONS_H

#include "oclsupport/Basic.h"

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ocl
{
template <class T> class Collection;
template <class T> class Set;
template <class T> class Bag;
template <class T> class Sequence;

namespace detail
{
// Marks collections, so that navigation tells them from single objects.
struct CollectionTag
{
};
template <class C> struct IsCollection : std::is_base_of<CollectionTag, C>
{
};

// Marks the roles that are no collection (a single link, qualified links):
// they list their targets through ForEachTarget and name their type.
struct TargetsTag
{
};

// The same kind of collection with other elements; a plain Collection
// navigates into a Bag.
template <class Kind, class U> struct Rebind;
template <class T, class U> struct Rebind<Collection<T>, U>
{
    typedef Bag<U> type;
};
template <class T, class U> struct Rebind<Set<T>, U>
{
    typedef Set<U> type;
};
template <class T, class U> struct Rebind<Bag<T>, U>
{
    typedef Bag<U> type;
};
template <class T, class U> struct Rebind<Sequence<T>, U>
{
    typedef Sequence<U> type;
};

// What navigating a role reaches from one object: the elements of a
// collection, the targets of a role, or the part that the object holds.
template <class Reached, class = void> struct TargetOf
{
    typedef Reached* type;
};
template <class Reached>
struct TargetOf<Reached, typename std::enable_if<IsCollection<Reached>::value>::type>
{
    typedef typename Reached::value_type type;
};
template <class Reached>
struct TargetOf<Reached, typename std::enable_if<std::is_base_of<TargetsTag, Reached>::value>::type>
{
    typedef typename Reached::target_type type;
};

template <class Out, class Reached> void Gather(Out& out, const Reached& reached)
{
    if constexpr (IsCollection<Reached>::value)
    {
        for (const auto& item : reached)
            out.add(item);
    }
    else if constexpr (std::is_base_of<TargetsTag, Reached>::value)
        reached.ForEachTarget([&out](const typename Reached::target_type& target) { out.add(target); });
    else
        out.add(const_cast<Reached*>(&reached));
}

// The results of the navigations made from one collection, one per
// navigation: the begin() and the end() of one navigation text come from
// the same collection, which lives as long as its source.
class NavigationResults
{
public:
    NavigationResults() = default;
    // A copy starts without results: they belong to their source.
    NavigationResults(const NavigationResults&) {}
    NavigationResults& operator=(const NavigationResults&) { return *this; }
    ~NavigationResults()
    {
        for (Result& result : m_results)
            result.destroy(result.collection);
    }

    template <class R> R& Slot(const std::type_info& navigation)
    {
        for (Result& result : m_results)
        {
            if (*result.navigation == navigation)
                return *static_cast<R*>(result.collection);
        }
        R* made = new R();
        m_results.push_back(Result{&navigation, made, [](void* collection) { delete static_cast<R*>(collection); }});
        return *made;
    }

private:
    struct Result
    {
        const std::type_info* navigation;
        void* collection;
        void (*destroy)(void*);
    };
    std::vector<Result> m_results;
};

template <class T, class Kind> class KindedCollection;
struct CollectionAccess;
} // namespace detail

// Elements in a vector; a Set keeps them unique, a Sequence keeps their
// order in comparisons. Iterators only read: elements change through add,
// append and remove.
template <class T> class Collection : public detail::CollectionTag
{
public:
    typedef T value_type;
    typedef typename std::vector<T>::const_iterator iterator;
    typedef iterator const_iterator;

    Collection() = default;

    iterator begin() const { return m_items.begin(); }
    iterator end() const { return m_items.end(); }

    Integer size() const { return Integer(m_items.size()); }
    Boolean includes(const T& item) const
    {
        for (const T& each : m_items)
        {
            if (each == item)
                return true;
        }
        return false;
    }
    Boolean excludes(const T& item) const { return !includes(item); }
    Integer count(const T& item) const
    {
        Integer found = 0;
        for (const T& each : m_items)
        {
            if (each == item)
                ++found;
        }
        return found;
    }
    template <class C> Boolean includesAll(const C& other) const
    {
        for (const auto& item : other)
        {
            if (!includes(item))
                return false;
        }
        return true;
    }
    template <class C> Boolean excludesAll(const C& other) const
    {
        for (const auto& item : other)
        {
            if (includes(item))
                return false;
        }
        return true;
    }
    Boolean isEmpty() const { return m_items.empty(); }
    Boolean notEmpty() const { return !m_items.empty(); }
    T sum() const
    {
        T total = T();
        for (const T& item : m_items)
            total = total + item;
        return total;
    }
    Set<T> asSet() const;
    Bag<T> asBag() const;
    Sequence<T> asSequence() const;

    // A Set adds an element it holds already once only.
    void add(const T& item)
    {
        if (m_kind != kSet || !includes(item))
            m_items.push_back(item);
    }
    // Removes one occurrence; nothing when the element is not there.
    void remove(const T& item)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
        {
            if (*it == item)
            {
                m_items.erase(it);
                return;
            }
        }
    }
    void clear() { m_items.clear(); }

    // Sets compare as sets, Sequences in order, the others as bags.
    bool operator==(const Collection& other) const
    {
        if (m_items.size() != other.m_items.size())
            return false;
        if (m_kind == kSequence)
            return m_items == other.m_items;
        for (const T& item : m_items)
        {
            if (count(item) != other.count(item))
                return false;
        }
        return true;
    }
    bool operator!=(const Collection& other) const { return !(*this == other); }

protected:
    enum KindCode
    {
        kBag,
        kSet,
        kSequence
    };
    explicit Collection(KindCode kind) : m_kind(kind) {}

    std::vector<T> m_items;
    KindCode m_kind = kBag;
    mutable detail::NavigationResults m_navigations;

    friend struct detail::CollectionAccess;
};

namespace detail
{
struct CollectionAccess
{
    // Makes the kept result equal to the fresh one; with as many elements it
    // changes them in place, so that iterators taken on it stay valid.
    template <class T> static void Refresh(Collection<T>& kept, const Collection<T>& fresh)
    {
        if (kept.m_items.size() == fresh.m_items.size())
        {
            for (std::size_t i = 0; i < fresh.m_items.size(); ++i)
                kept.m_items[i] = fresh.m_items[i];
        }
        else
            kept.m_items = fresh.m_items;
    }
};

// The operations whose result is a collection of the same kind.
template <class T, class Kind> class KindedCollection : public Collection<T>
{
public:
    // Literal collections are filled through append.
    Kind& append(const T& item)
    {
        this->add(item);
        return static_cast<Kind&>(*this);
    }
    Kind including(const T& item) const
    {
        Kind result = Self();
        result.add(item);
        return result;
    }
    Kind excluding(const T& item) const
    {
        Kind result;
        for (const T& each : this->m_items)
        {
            if (!(each == item))
                result.add(each);
        }
        return result;
    }
    template <class C> Kind intersection(const C& other) const
    {
        Kind result;
        for (const T& each : this->m_items)
        {
            if (other.includes(each))
                result.add(each);
        }
        return result;
    }
    template <class C> Kind reunion(const C& other) const
    {
        Kind result = Self();
        for (const auto& each : other)
            result.add(each);
        return result;
    }
    Kind prepend(const T& item) const
    {
        Kind result;
        result.add(item);
        for (const T& each : this->m_items)
            result.add(each);
        return result;
    }
    // Positions count from 1, as in OCL.
    T at(Integer index) const
    {
        if (index < 1 || index > this->size())
            throw Exception("at: position " + std::to_string(index) + " is outside 1.." +
                            std::to_string(this->size()));
        return this->m_items[std::size_t(index - 1)];
    }
    T first() const { return at(1); }
    T last() const { return at(this->size()); }
    Kind subSequence(Integer lower, Integer upper) const
    {
        if (lower < 1 || upper > this->size() || lower > upper + 1)
            throw Exception("subSequence: " + std::to_string(lower) + ".." + std::to_string(upper) +
                            " is outside 1.." + std::to_string(this->size()));
        Kind result;
        for (Integer i = lower; i <= upper; ++i)
            result.add(this->m_items[std::size_t(i - 1)]);
        return result;
    }

    // The objects that the role which the navigation names reaches from
    // every element (Car::Navig_owner()), as a collection of this kind.
    template <class F> const auto& navigate(F navigation) const
    {
        typedef typename std::decay<decltype(navigation(std::declval<T>()))>::type Reached;
        typedef typename Rebind<Kind, typename TargetOf<Reached>::type>::type Result;
        Result fresh;
        for (const T& item : this->m_items)
        {
            if (item != nullptr)
                Gather(fresh, navigation(item));
        }
        Result& kept = this->m_navigations.template Slot<Result>(typeid(F));
        CollectionAccess::Refresh(kept, fresh);
        return kept;
    }

protected:
    explicit KindedCollection(typename Collection<T>::KindCode kind) : Collection<T>(kind) {}

private:
    const Kind& Self() const { return static_cast<const Kind&>(*this); }
};
} // namespace detail

template <class T> class Set : public detail::KindedCollection<T, Set<T>>
{
public:
    Set() : detail::KindedCollection<T, Set<T>>(Collection<T>::kSet) {}
};

template <class T> class Bag : public detail::KindedCollection<T, Bag<T>>
{
public:
    Bag() : detail::KindedCollection<T, Bag<T>>(Collection<T>::kBag) {}
};

template <class T> class Sequence : public detail::KindedCollection<T, Sequence<T>>
{
public:
    Sequence() : detail::KindedCollection<T, Sequence<T>>(Collection<T>::kSequence) {}
};

template <class T> Set<T> Collection<T>::asSet() const
{
    Set<T> result;
    for (const T& item : m_items)
        result.add(item);
    return result;
}

template <class T> Bag<T> Collection<T>::asBag() const
{
    Bag<T> result;
    for (const T& item : m_items)
        result.add(item);
    return result;
}

template <class T> Sequence<T> Collection<T>::asSequence() const
{
    Sequence<T> result;
    for (const T& item : m_items)
        result.add(item);
    return result;
}

// Removes the value from the collection (an object leaving its class's instances).
template <class T, class U> void remove_value(Collection<T>& collection, const U& value)
{
    collection.remove(value);
}
} // namespace ocl

#endif
