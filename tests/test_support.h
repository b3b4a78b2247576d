// Helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "codes/code_table.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel::test {

// Texts are compared as UTF-8 so failures print readably.
inline std::string U8(quorbel::TextView text) { return quorbel::ToUtf8(text); }

// Text from a UTF-8 literal.
inline quorbel::Text W(std::string_view utf8) { return quorbel::FromUtf8(utf8); }

// Path of a fixture under tests/data.
inline std::string DataPath(std::string_view name) {
    return std::string(QUORBEL_TEST_DATA) + "/" + std::string(name);
}

// The message of the error the call raises, or "no error"; `type` gets the
// error's class.
template <class Call>
std::string ErrorOf(Call&& call, const std::type_info** type = nullptr) {
    try {
        call();
    } catch (const quorbel::Exception& e) {
        if (type) *type = &typeid(e);
        return e.what();
    }
    return "no error";
}

// A model member's value as the walker shows it: texts as UTF-8, amounts and
// reals in their shortest form, enumerators by name, dates as
// "YYYY-MM-DD[Thh:mm:ss]" ("" for no date).
inline std::string Show(const quorbel::Text& v) { return U8(v); }
inline std::string Show(const quorbel::Currency& v) { return v.ToString(); }
inline std::string Show(double v) { return U8(quorbel::FloatToText(v)); }
template <class T>
requires std::is_enum_v<T> std::string Show(T v) { return std::string(quorbel::EnumName(v)); }
template <class T>
requires std::is_integral_v<T> std::string Show(T v) { return std::to_string(v); }
template <class T>
std::string Show(quorbel::DateMember<T> v) {
    return quorbel::IsoDateTime(v.value);
}

// Every leaf of a model as "path=value", walked through the member lists:
// "Det[1].Prod.cEAN=SEM GTIN". A collection's own members come before its items.
struct Flatten {
    std::string prefix;
    std::vector<std::string>* out;

    template <class T>
    void operator()(const char* name, const T& value) {
        const std::string path = prefix.empty() ? name : prefix + "." + name;
        if constexpr (quorbel::ModelCollection<T>) {
            Flatten own{path, out};
            value.Describe(own);
            for (int i = 0; i < value.Count(); ++i) {
                Flatten item{path + "[" + std::to_string(i) + "]", out};
                value.Items(i).Describe(item);
            }
        } else if constexpr (requires { value.Describe(*this); }) {
            Flatten inner{path, out};
            value.Describe(inner);
        } else {
            out->push_back(path + "=" + Show(value));
        }
    }
};

template <class M>
std::vector<std::string> Leaves(const M& model) {
    std::vector<std::string> out;
    Flatten root{"", &out};
    model.Describe(root);
    return out;
}

// Expected value of one member, by its path from the model walked ("Ide.cNF",
// "Det[0].Prod.DI[1].adi[0].nAdicao").
struct MemberValue {
    std::string path;
    std::string value;
};

// Checks each expected member against the model, naming the path of every
// member that is missing or differs. Members not listed are not checked.
template <class M>
void ExpectMembers(const M& model, const std::vector<MemberValue>& expected) {
    std::map<std::string, std::string> actual;
    for (const std::string& leaf : Leaves(model)) {
        const auto eq = leaf.find('=');
        actual.emplace(leaf.substr(0, eq), leaf.substr(eq + 1));
    }
    for (const MemberValue& member : expected) {
        const auto found = actual.find(member.path);
        if (found == actual.end()) {
            ADD_FAILURE() << member.path << ": no such member";
            continue;
        }
        EXPECT_EQ(found->second, member.value) << member.path;
    }
}

// Gives every member of a model a value other than its starting one, walked
// through the member lists: texts, numbers and dates from a counter, each
// enumerator a non-zero ordinal, each collection two new items filled the
// same way. A different seed gives different texts, numbers and dates, so a
// model filled this way shows any member that a copy misses or shares.
struct Scribble {
    int seed = 1;
    int counter = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        ++counter;
        if constexpr (quorbel::ModelCollection<T>) {
            value.Describe(*this);
            for (int i = 0; i < 2; ++i) value.Add().Describe(*this);
        } else if constexpr (requires { value.Describe(*this); }) {
            value.Describe(*this);
        } else if constexpr (std::is_same_v<T, quorbel::Text>) {
            value = W(std::to_string(seed) + name + std::to_string(counter));
        } else if constexpr (std::is_same_v<T, quorbel::Currency>) {
            value = quorbel::Currency::FromRaw(seed * 100000 + counter);
        } else if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_enum_v<T>) {
            const auto count = static_cast<int>(quorbel::EnumTraits<T>::names.size());
            value = static_cast<T>(1 + (seed + counter) % (count - 1));
        } else {
            value = static_cast<T>(seed * 1000 + counter);
        }
    }
    void operator()(const char*, quorbel::DateMember<quorbel::TDateTime> date) {
        ++counter;
        date.value = 40000 + seed * 1000 + counter;
    }
};

}  // namespace quorbel::test
