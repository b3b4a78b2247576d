// What every class of the NF-e document model shares: one list of its members,
// in declared order, from which generic code walks, copies and prints it.
//
// A model class derives from TModel<Itself> and declares
//
//     template <class V, class... S>
//     static void Members(V& v, S&... s) { v("cProd", s.cProd...); ... }
//
// naming every member once. Describe(v) walks one object (v("cProd", cProd));
// Assign walks a target and a source side by side (v("cProd", to, from)).
// A TDateTime member is listed as v("dhEmi", AsDate(s.dhEmi)...).
#pragma once

#include <concepts>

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

template <class Derived>
class TModel {
public:
    // A class with no members of its own yet lists nothing.
    template <class V, class... S>
    static void Members(V&, S&...) {}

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

}  // namespace quorbel
