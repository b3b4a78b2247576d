// What every class of the NF-e document model shares: one list of its members,
// in declared order, from which generic code walks, copies and prints it.
//
// A model class derives from TModel<Itself> and declares each member once, on
// its own line, between QUORBEL_MEMBERS_BEGIN and QUORBEL_MEMBERS_END:
//
//     QUORBEL_MEMBERS_BEGIN;
//     QUORBEL_MEMBER(Text, cProd);
//     QUORBEL_MEMBER(std::int32_t, cPais, 1058);   // starting value
//     QUORBEL_DATE_MEMBER(dEmi);                   // a TDateTime that is a date
//     QUORBEL_MEMBERS_END;
//
// Each line gives the field and its entry in the member list, so the two
// cannot drift. Describe(v) walks one object (v("cProd", cProd)); Assign walks
// a target and a source side by side (v("cProd", to, from)). A date member
// reaches visitors wrapped by AsDate.
#pragma once

#include <concepts>
#include <utility>

#include "core/collection.h"
#include "core/datetime.h"

namespace quorbel {

// An owned collection of model items (Det, autXML, DI, ...).
template <class C>
concept ModelCollection = requires(C& c, const C& cc) {
    c.Add();
    c.Clear();
    { cc.Count() } -> std::convertible_to<int>;
    cc.Items(0);
};

// A TDateTime is a plain double, so its member list has to say which doubles
// are dates: visitors receive a date member wrapped, amounts bare.
template <class T>
struct DateMember {
    T& value;
};

// Marks a date member in a member list.
inline DateMember<TDateTime> AsDate(TDateTime& value) { return {value}; }
inline DateMember<const TDateTime> AsDate(const TDateTime& value) { return {value}; }

// Copies one member: sub-objects and collections through their own Assign,
// plain values by assignment.
struct AssignMember {
    template <class T>
    void operator()(const char*, T& to, const T& from) const {
        if constexpr (requires { to.Assign(from); })
            to.Assign(from);
        else
            to = from;
    }
    void operator()(const char*, DateMember<TDateTime> to, DateMember<const TDateTime> from) const {
        to.value = from.value;
    }
};

// The tag that tells one member's entry from another's: the source line of
// its declaration, which is the same in every translation unit.
template <int Line>
struct MemberLine {};

namespace model_detail {

// Calls the entry declared on Line, when that line declares one.
template <class Derived, int Line, class V, class... S>
void VisitLine(V& v, S&... s) {
    if constexpr (requires { Derived::MemberAt(MemberLine<Line>{}, v, s...); })
        Derived::MemberAt(MemberLine<Line>{}, v, s...);
}

// Visits lines First + I, in order.
template <class Derived, int First, class V, class... S, int... I>
void VisitLines(std::integer_sequence<int, I...>, V& v, S&... s) {
    (VisitLine<Derived, First + I>(v, s...), ...);
}

}  // namespace model_detail

template <class Derived>
class TModel {
public:
    // Calls v(name, member...) for every member declared between
    // QUORBEL_MEMBERS_BEGIN and QUORBEL_MEMBERS_END, in declared order; a
    // class without them lists nothing.
    template <class V, class... S>
    static void Members(V& v, S&... s) {
        if constexpr (requires { Derived::kMembersLast - Derived::kMembersFirst; }) {
            constexpr int first = Derived::kMembersFirst;
            constexpr int count = Derived::kMembersLast - first;
            model_detail::VisitLines<Derived, first>(std::make_integer_sequence<int, count>{}, v,
                                                     s...);
        }
    }

    // Calls v(name, member) for every member, in declared order.
    template <class V>
    void Describe(V& v) {
        Derived::Members(v, self());
    }
    template <class V>
    void Describe(V& v) const {
        Derived::Members(v, self());
    }

    // Copies every member of Source; sub-objects and collections are copied
    // through their own Assign, so nothing is shared afterwards.
    void Assign(const Derived& Source) {
        AssignMember assign;
        Derived::Members(assign, self(), Source);
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// A collection of model items that may carry members of its own (listed like
// those of a model class); its items are walked through Items.
template <class Derived, class Item>
class TModelCollection : public TOwnedCollection<Item>, public TModel<Derived> {
public:
    using ItemType = Item;

    // Copies the collection's own members, then item by item.
    void Assign(const Derived& Source) {
        if (&Source == static_cast<const Derived*>(this)) return;
        TModel<Derived>::Assign(Source);
        this->Clear();
        for (const auto& item : Source) this->Add().Assign(*item);
    }
};

// Compares two objects member by member: sub-objects and collections item by
// item, plain values and dates by value.
struct SameMembersVisitor {
    bool same = true;

    template <class T>
    void operator()(const char*, const T& a, const T& b) {
        if (!same) return;
        if constexpr (ModelCollection<T>) {
            same = a.Count() == b.Count();
            T::Members(*this, a, b);
            for (int i = 0; same && i < a.Count(); ++i) (*this)("", a.Items(i), b.Items(i));
        } else if constexpr (requires { T::Members(*this, a, b); }) {
            T::Members(*this, a, b);
        } else {
            same = a == b;
        }
    }
    void operator()(const char*, DateMember<const TDateTime> a, DateMember<const TDateTime> b) {
        same = same && a.value == b.value;
    }
};

template <class M>
bool SameMembers(const M& a, const M& b) {
    SameMembersVisitor v;
    v("", a, b);
    return v.same;
}

}  // namespace quorbel

// Opens the member declarations of a model class (inside its public part).
#define QUORBEL_MEMBERS_BEGIN static constexpr int kMembersFirst = __LINE__

// Closes them; every QUORBEL_MEMBER between the two is listed.
#define QUORBEL_MEMBERS_END static constexpr int kMembersLast = __LINE__

// One member: its type, its name and, optionally, its starting value (empty,
// 0 or the enumerator of ordinal 0 otherwise). One per line.
#define QUORBEL_MEMBER(Type, Name, ...)                                      \
    Type Name{__VA_ARGS__};                                                  \
    template <class V_, class... S_>                                         \
    static void MemberAt(::quorbel::MemberLine<__LINE__>, V_& v, S_&... s) { \
        v(#Name, s.Name...);                                                 \
    }                                                                        \
    static_assert(true)

// One TDateTime member that holds a date (0, no date, to start with).
#define QUORBEL_DATE_MEMBER(Name)                                            \
    TDateTime Name = 0;                                                      \
    template <class V_, class... S_>                                         \
    static void MemberAt(::quorbel::MemberLine<__LINE__>, V_& v, S_&... s) { \
        v(#Name, ::quorbel::AsDate(s.Name)...);                              \
    }                                                                        \
    static_assert(true)
