// The roles of generated classes: the members that the DECLARE_ macros of
// "codegen.h" declare for the navigable ends of associations.
//
// A role keeps its links and, for a link that the opposite class can
// navigate too, tells the opposite role through the link function that the
// IMPLEMENT_ macro defines in the holder's source: linking or unlinking one
// end links or unlinks the other, and a destroyed object leaves the roles
// that reached it. A composition owns its parts: removing a part or
// destroying the whole destroys the part. A class-scope role ("static")
// shares its links among all objects of its class; an immutable role
// ("const") refuses to lose or replace a link once made.
//
// Roles are read like pointers (Unary) or collections (Multiple, Fixed);
// they change through the holder's set_, add_ and remove_ members.
//
// Copying an object that holds roles (a parameter or a result passed by
// value) gives a new object with the original's attribute values and parts
// held by value, whose roles reach the objects the original's reached when
// it was copied. The copy is the original's picture, not a new end of its
// links: the objects it reaches do not reach it back, it owns none of the
// original's parts (a composition's parts stay the original's), and it is
// not one of its class's instances (oclType_allInstances). Links the copy
// makes itself afterwards are its own, in both directions. A copy should not
// outlive the objects it reaches. Assigning one object to another copies
// the attribute values and the parts held by value; each object keeps its
// own links. A class-scope role's links are the class's, in a copy too.
#ifndef OCLSUPPORT_ROLES_H
#define OCLSUPPORT_ROLES_H

#include "oclsupport/Collections.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ocl
{
namespace detail
{
// What a role asks of its holder's link function about one target.
enum LinkAction
{
    kUnlink = 0, // the target's opposite role forgets the holder
    kLink = 1,   // the target's opposite role reaches the holder
    kDestroy = 2 // the part is destroyed
};

// How the holder's class declared the role.
template <class Tag> struct Scope
{
    bool classScope;
    bool immutable;
};
template <class Tag> Scope<Tag> MakeScope(bool classScope, bool immutable)
{
    return Scope<Tag>{classScope, immutable};
}

struct RoleTag
{
};
struct RoleAccess;

// What all roles share: the role's name (for messages), its holder and the
// link function of the holder's class, and for a class-scope role the roles
// of the other objects of the class, which hold the same links.
template <class Role, class Target> class RoleCommon : public RoleTag
{
public:
    typedef void (*LinkFunction)(void* holder, Target* target, int action);

protected:
    // The copy belongs to the holder's copy: the holder lies as far from it
    // as the original's holder from the original (the role is a member of it).
    RoleCommon(const RoleCommon& other)
        : m_name(other.m_name), m_holder(Moved(other, other.m_holder)), m_link(other.m_link),
          m_immutable(other.m_immutable), m_sharers(other.m_sharers)
    {
    }
    // Each object keeps its own links.
    RoleCommon& operator=(const RoleCommon&) { return *this; }

    template <class Tag>
    RoleCommon(const char* name, void* holder, LinkFunction link, Scope<Tag> scope)
        : m_name(name), m_holder(holder), m_link(link), m_immutable(scope.immutable),
          m_sharers(scope.classScope ? &Sharers<Tag>() : nullptr)
    {
    }
    ~RoleCommon()
    {
        if (m_joined == nullptr)
            return;
        for (auto it = m_sharers->begin(); it != m_sharers->end(); ++it)
        {
            if (*it == m_joined)
            {
                m_sharers->erase(it);
                return;
            }
        }
    }

    // A class-scope role joins its class's roles with their links (called
    // once the role's own members exist).
    void JoinSharers()
    {
        if (m_sharers == nullptr)
            return;
        if (!m_sharers->empty())
            Self().CopyLinks(*m_sharers->front());
        m_joined = &Self();
        m_sharers->push_back(m_joined);
    }
    // The address in this role's holder of what lies at `address` in the holder of `other`.
    template <class P> P* Moved(const RoleCommon& other, P* address) const
    {
        return reinterpret_cast<P*>(reinterpret_cast<std::uintptr_t>(this) +
                                    (reinterpret_cast<std::uintptr_t>(address) -
                                     reinterpret_cast<std::uintptr_t>(&other)));
    }
    // A class-scope role's links are those of its class.
    bool SharesLinks() const { return m_sharers != nullptr; }
    // The links of a class-scope role end with the last object of its class.
    bool HoldsLinksAlone() const { return m_sharers == nullptr || m_sharers->size() == 1; }

    // Applies a change to the links of this role, or of all the roles that
    // share them.
    template <class F> void Change(F change)
    {
        if (m_sharers == nullptr)
            change(Self());
        else
        {
            for (Role* role : *m_sharers)
                change(*role);
        }
    }
    void Tell(Target* target, int action) const
    {
        if (m_link != nullptr)
            m_link(m_holder, target, action);
    }
    void RefuseChange() const
    {
        if (m_immutable)
            throw Exception("The role " + m_name + " is immutable: its links cannot be removed or replaced");
    }
    const std::string& GetName() const { return m_name; }

private:
    template <class Tag> static std::vector<Role*>& Sharers()
    {
        static std::vector<Role*> roles;
        return roles;
    }
    Role& Self() { return static_cast<Role&>(*this); }

    std::string m_name;
    void* m_holder;
    LinkFunction m_link;
    bool m_immutable;
    std::vector<Role*>* m_sharers;
    Role* m_joined = nullptr;
};

// Two qualifier values name the same link when they compare equal; a key
// structure without "==" compares through its "<".
template <class Q, class = void> struct HasEquality : std::false_type
{
};
template <class Q>
struct HasEquality<Q, decltype(void(std::declval<const Q&>() == std::declval<const Q&>()))> : std::true_type
{
};
template <class Q> bool SameKey(const Q& a, const Q& b)
{
    if constexpr (HasEquality<Q>::value)
        return a == b;
    else
    {
        Q left = a;
        Q right = b;
        return !(left < right) && !(right < left);
    }
}
} // namespace detail

// A role with one link: reads like a pointer to its target (null when none).
template <class T> class Unary : public detail::TargetsTag, public detail::RoleCommon<Unary<T>, T>
{
    typedef detail::RoleCommon<Unary<T>, T> Common;

public:
    typedef T* target_type;

    template <class Tag>
    Unary(const char* name, void* holder, typename Common::LinkFunction link, detail::Scope<Tag> scope)
        : Common(name, holder, link, scope)
    {
        this->JoinSharers();
    }
    // The copy reaches the original's target, which does not reach it back.
    Unary(const Unary& other) : detail::TargetsTag(other), Common(other), m_target(other.m_target)
    {
        this->JoinSharers();
    }
    Unary& operator=(const Unary&) { return *this; }
    ~Unary()
    {
        // The opposite role forgets a destroyed holder; class-scope links stay with the class.
        if (m_target != nullptr)
            this->Tell(m_target, detail::kUnlink);
    }

    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    operator T*() const { return m_target; }

    template <class F> void ForEachTarget(F f) const
    {
        if (m_target != nullptr)
            f(m_target);
    }

private:
    friend struct detail::RoleAccess;
    friend class detail::RoleCommon<Unary<T>, T>;

    void CopyLinks(const Unary& other) { m_target = other.m_target; }
    // The holder's own change: the old target forgets the holder, the new one learns it.
    void Set(T* target)
    {
        if (target == m_target)
            return;
        T* old = m_target;
        if (old != nullptr)
            this->RefuseChange();
        this->Change([target](Unary& role) { role.m_target = target; });
        if (old != nullptr)
            this->Tell(old, detail::kUnlink);
        if (target == nullptr)
            return;
        try
        {
            this->Tell(target, detail::kLink);
        }
        catch (...)
        {
            this->Change([](Unary& role) { role.m_target = nullptr; });
            throw;
        }
    }
    // The opposite role's change: the target taken away from this role's
    // previous one is told to that one.
    void Connect(T* target)
    {
        if (target == m_target)
            return;
        T* old = m_target;
        this->Change([target](Unary& role) { role.m_target = target; });
        if (old != nullptr)
            this->Tell(old, detail::kUnlink);
    }
    void Disconnect(T* target)
    {
        if (m_target == target)
            this->Change([](Unary& role) { role.m_target = nullptr; });
    }

    T* m_target = nullptr;
};

// A role with several links, read as the collection K (Set, Bag or Sequence
// of pointers); a capacity above 0 bounds the number of links (a fixed
// multiplicity), and an owning role destroys the parts it loses.
template <class K>
class Multiple : public K,
                 public detail::RoleCommon<Multiple<K>, typename std::remove_pointer<typename K::value_type>::type>
{
    typedef typename std::remove_pointer<typename K::value_type>::type T;
    typedef detail::RoleCommon<Multiple<K>, T> Common;

public:
    template <class Tag>
    Multiple(const char* name, void* holder, typename Common::LinkFunction link, detail::Scope<Tag> scope,
             Integer capacity = 0, bool owner = false)
        : Common(name, holder, link, scope), m_capacity(capacity), m_owner(owner)
    {
        this->JoinSharers();
    }
    // The copy reaches the original's targets and owns none of them.
    Multiple(const Multiple& other)
        : K(other.SharesLinks() ? K() : static_cast<const K&>(other)), Common(other),
          m_capacity(other.m_capacity), m_owner(false)
    {
        this->JoinSharers();
    }
    Multiple& operator=(const Multiple&) { return *this; }
    ~Multiple()
    {
        // Class-scope links stay with the class while other objects share them.
        if (!this->HoldsLinksAlone())
        {
            for (T* target : *this)
                this->Tell(target, detail::kUnlink);
            return;
        }
        const std::vector<T*> targets(this->begin(), this->end());
        this->K::clear();
        for (T* target : targets)
        {
            this->Tell(target, detail::kUnlink);
            if (m_owner)
                this->Tell(target, detail::kDestroy);
        }
    }

private:
    friend struct detail::RoleAccess;
    friend class detail::RoleCommon<Multiple<K>, T>;
    // Changes go through the holder's members, which keep both ends in step.
    using K::add;
    using K::append;
    using K::clear;
    using K::remove;

    void CopyLinks(const Multiple& other)
    {
        for (T* target : other)
            K::add(target);
    }
    void CheckRoom() const
    {
        if (m_capacity > 0 && this->size() >= m_capacity)
            throw Exception("The role " + this->GetName() + " holds at most " + std::to_string(m_capacity) +
                            " links");
    }
    void Add(T* target)
    {
        if (target == nullptr || this->includes(target))
            return;
        CheckRoom();
        this->Change([target](Multiple& role) { role.K::add(target); });
        try
        {
            this->Tell(target, detail::kLink);
        }
        catch (...)
        {
            this->Change([target](Multiple& role) { role.K::remove(target); });
            throw;
        }
    }
    void Remove(T* target)
    {
        if (target == nullptr || !this->includes(target))
            return;
        this->RefuseChange();
        this->Change([target](Multiple& role) { role.K::remove(target); });
        this->Tell(target, detail::kUnlink);
        if (m_owner)
            this->Tell(target, detail::kDestroy);
    }
    void Connect(T* target)
    {
        if (target == nullptr || this->includes(target))
            return;
        CheckRoom();
        this->Change([target](Multiple& role) { role.K::add(target); });
    }
    // A part that another whole takes over leaves without being destroyed.
    void Disconnect(T* target)
    {
        this->Change([target](Multiple& role) { role.K::remove(target); });
    }

    Integer m_capacity;
    bool m_owner;
};

// A qualified role with one link per qualifier value.
template <class Q, class T> class QualifiedUnary : public detail::TargetsTag,
                                                   public detail::RoleCommon<QualifiedUnary<Q, T>, T>
{
    typedef detail::RoleCommon<QualifiedUnary<Q, T>, T> Common;

public:
    typedef T* target_type;

    template <class Tag>
    QualifiedUnary(const char* name, void* holder, typename Common::LinkFunction link, detail::Scope<Tag> scope,
                   bool owner = false)
        : Common(name, holder, link, scope), m_owner(owner)
    {
        this->JoinSharers();
    }
    QualifiedUnary(const QualifiedUnary& other)
        : detail::TargetsTag(other), Common(other), m_links(other.m_links), m_owner(false)
    {
        this->JoinSharers();
    }
    QualifiedUnary& operator=(const QualifiedUnary&) { return *this; }
    ~QualifiedUnary()
    {
        if (m_owner && this->HoldsLinksAlone())
        {
            for (auto& link : m_links)
                delete link.second;
        }
    }

    // The target for the qualifier value, null when none.
    T* Get(const Q& key) const
    {
        for (const auto& link : m_links)
        {
            if (detail::SameKey(link.first, key))
                return link.second;
        }
        return nullptr;
    }
    Integer size() const { return Integer(m_links.size()); }
    template <class F> void ForEachTarget(F f) const
    {
        for (const auto& link : m_links)
            f(link.second);
    }

private:
    friend struct detail::RoleAccess;
    friend class detail::RoleCommon<QualifiedUnary<Q, T>, T>;

    void CopyLinks(const QualifiedUnary& other) { m_links = other.m_links; }
    // A null target removes the link of the qualifier value.
    void Set(const Q& key, T* target)
    {
        T* old = Get(key);
        if (old == target)
            return;
        if (old != nullptr)
            this->RefuseChange();
        this->Change([&key, target](QualifiedUnary& role) {
            auto& links = role.m_links;
            for (auto it = links.begin(); it != links.end(); ++it)
            {
                if (detail::SameKey(it->first, key))
                {
                    links.erase(it);
                    break;
                }
            }
            if (target != nullptr)
                links.emplace_back(key, target);
        });
        if (m_owner)
            delete old;
    }

    std::vector<std::pair<Q, T*>> m_links;
    bool m_owner;
};

// A qualified role with a collection K of links per qualifier value.
template <class Q, class K>
class QualifiedMultiple
    : public detail::TargetsTag,
      public detail::RoleCommon<QualifiedMultiple<Q, K>, typename std::remove_pointer<typename K::value_type>::type>
{
    typedef typename std::remove_pointer<typename K::value_type>::type T;
    typedef detail::RoleCommon<QualifiedMultiple<Q, K>, T> Common;

public:
    typedef T* target_type;

    template <class Tag>
    QualifiedMultiple(const char* name, void* holder, typename Common::LinkFunction link, detail::Scope<Tag> scope,
                      bool owner = false)
        : Common(name, holder, link, scope), m_owner(owner)
    {
        this->JoinSharers();
    }
    QualifiedMultiple(const QualifiedMultiple& other)
        : detail::TargetsTag(other), Common(other), m_links(other.m_links), m_owner(false)
    {
        this->JoinSharers();
    }
    QualifiedMultiple& operator=(const QualifiedMultiple&) { return *this; }
    ~QualifiedMultiple()
    {
        if (m_owner && this->HoldsLinksAlone())
        {
            for (auto& link : m_links)
            {
                for (T* target : link.second)
                    delete target;
            }
        }
    }

    // The targets for the qualifier value (empty when none).
    const K& Get(const Q& key) const
    {
        for (const auto& link : m_links)
        {
            if (detail::SameKey(link.first, key))
                return link.second;
        }
        static const K none;
        return none;
    }
    Integer size() const { return Integer(m_links.size()); }
    template <class F> void ForEachTarget(F f) const
    {
        for (const auto& link : m_links)
        {
            for (T* target : link.second)
                f(target);
        }
    }

private:
    friend struct detail::RoleAccess;
    friend class detail::RoleCommon<QualifiedMultiple<Q, K>, T>;

    void CopyLinks(const QualifiedMultiple& other) { m_links = other.m_links; }
    K* Find(const Q& key)
    {
        for (auto& link : m_links)
        {
            if (detail::SameKey(link.first, key))
                return &link.second;
        }
        return nullptr;
    }
    void Add(const Q& key, T* target)
    {
        if (target == nullptr || Get(key).includes(target))
            return;
        this->Change([&key, target](QualifiedMultiple& role) {
            if (K* targets = role.Find(key))
                targets->add(target);
            else
            {
                role.m_links.emplace_back(key, K());
                role.m_links.back().second.add(target);
            }
        });
    }
    void Remove(const Q& key, T* target)
    {
        if (target == nullptr || !Get(key).includes(target))
            return;
        this->RefuseChange();
        this->Change([&key, target](QualifiedMultiple& role) {
            if (K* targets = role.Find(key))
                targets->remove(target);
        });
        if (m_owner)
            delete target;
    }

    std::vector<std::pair<Q, K>> m_links;
    bool m_owner;
};

namespace detail
{
// The part held by value in its whole: tells the part's opposite role about
// the whole once the part exists, and again when the whole goes.
template <class T> class PartLink
{
public:
    typedef void (*LinkFunction)(void* holder, T* target, int action);
    template <class Tag>
    PartLink(void* holder, T* part, LinkFunction link, Scope<Tag>) : m_holder(holder), m_part(part), m_link(link)
    {
        m_link(m_holder, m_part, kLink);
    }
    ~PartLink() { m_link(m_holder, m_part, kUnlink); }
    // The whole's copy holds the part's copy: they are linked with each other.
    PartLink(const PartLink& other)
        : m_holder(Moved(other, other.m_holder)), m_part(Moved(other, other.m_part)), m_link(other.m_link)
    {
        m_link(m_holder, m_part, kLink);
    }
    PartLink& operator=(const PartLink&) { return *this; }

private:
    template <class P> P* Moved(const PartLink& other, P* address) const
    {
        return reinterpret_cast<P*>(reinterpret_cast<std::uintptr_t>(this) +
                                    (reinterpret_cast<std::uintptr_t>(address) -
                                     reinterpret_cast<std::uintptr_t>(&other)));
    }

    void* m_holder;
    T* m_part;
    LinkFunction m_link;
};

// What the members that the macros write call on the roles.
struct RoleAccess
{
    template <class T, class U> static void Set(Unary<T>& role, U* target) { role.Set(target); }
    template <class K, class U> static void Add(Multiple<K>& role, U* target) { role.Add(target); }
    template <class K, class U> static void Remove(Multiple<K>& role, U* target) { role.Remove(target); }
    template <class Q, class T, class Key, class U> static void Set(QualifiedUnary<Q, T>& role, const Key& key, U* target)
    {
        role.Set(Q(key), target);
    }
    template <class Q, class T, class Key> static T* Get(const QualifiedUnary<Q, T>& role, const Key& key)
    {
        return role.Get(Q(key));
    }
    template <class Q, class K, class Key, class U>
    static void Add(QualifiedMultiple<Q, K>& role, const Key& key, U* target)
    {
        role.Add(Q(key), target);
    }
    template <class Q, class K, class Key, class U>
    static void Remove(QualifiedMultiple<Q, K>& role, const Key& key, U* target)
    {
        role.Remove(Q(key), target);
    }
    template <class Q, class K, class Key> static const K& Get(const QualifiedMultiple<Q, K>& role, const Key& key)
    {
        return role.Get(Q(key));
    }

    // The opposite role of a link that the holder made or lost; a part held
    // by value has no role to tell.
    template <class Role, class Holder> static void Opposite(Role& role, Holder* holder, int action)
    {
        if constexpr (std::is_base_of<RoleTag, Role>::value)
        {
            if (action == kLink)
                role.Connect(holder);
            else if (action == kUnlink)
                role.Disconnect(holder);
        }
        else
        {
            (void)role;
            (void)holder;
            (void)action;
        }
    }
};
} // namespace detail
} // namespace ocl

#endif
