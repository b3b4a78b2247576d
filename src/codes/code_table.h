// The table-driven conversion between NF-e code strings and enumerations.
//
// Every coded field has one constant table of (code, enumerator) rows, and a
// code converts through the generic StrToEnumerado: whole-string comparison,
// ASCII letters in either case, the last matching row wins, and a code that
// matches no row gives the first row's enumerator with ok = false.
//
// Enumerations and tables are declared once, with the two macros at the end
// of this header:
//
//   QUORBEL_ENUM(TTipoAmbiente, taProducao, taHomologacao);
//   QUORBEL_CODES(StrToTpAmb, TTipoAmbiente, {"1", taProducao}, {"2", taHomologacao});
//
// The first gives the enumeration (ordinals from 0 in the order listed) and
// its enumerator names; the second gives the table, checked at compile time
// for codes that repeat in any letter case and for enumerators that no row
// holds (QUORBEL_UNCODED lists those the NF-e gives no code), and the conversion
// `TTipoAmbiente StrToTpAmb(bool& ok, TextView s)`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/ascii.h"
#include "core/text.h"

namespace quorbel {

// One row of a code table: an NF-e code (ASCII) and the enumerator it stands for.
template <class E>
struct CodeRow {
    std::string_view code;
    E value;
};

// Enumerator names of an enumeration, in ordinal order (`names`).
template <class E>
struct EnumTraits;

// The one code table of an enumeration (`rows`, in table order).
template <class E>
struct CodeTable;

// Enumerators that the NF-e gives no code, so that no row of the table holds
// them; declared with QUORBEL_UNCODED before the table.
template <class E>
struct UncodedEnumerators {
    static constexpr E values[1] = {};
    static constexpr std::size_t count = 0;
};

namespace codes_detail {

// Codes are ASCII and no two rows share a code in any letter case, so the
// last-match rule never has to pick between rows of one table.
template <class E, std::size_t N>
constexpr bool ValidCodes(const CodeRow<E> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (const char c : rows[i].code)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        for (std::size_t j = i + 1; j < N; ++j)
            if (EqualsIgnoringAsciiCase(rows[i].code, rows[j].code)) return false;
    }
    return true;
}

// Every enumerator is held by some row or declared uncoded, and no uncoded
// one has a row.
template <class E, std::size_t N>
constexpr bool CoversEnumeration(const CodeRow<E> (&rows)[N]) {
    using Uncoded = UncodedEnumerators<E>;
    for (std::size_t ordinal = 0; ordinal < EnumTraits<E>::names.size(); ++ordinal) {
        const auto value = static_cast<E>(ordinal);
        bool coded = false;
        for (const auto& row : rows) coded = coded || row.value == value;
        bool uncoded = false;
        for (std::size_t i = 0; i < Uncoded::count; ++i)
            uncoded = uncoded || Uncoded::values[i] == value;
        if (coded == uncoded) return false;
    }
    return true;
}

constexpr std::size_t CountNames(std::string_view list) {
    std::size_t n = 1;
    for (const char c : list)
        if (c == ',') ++n;
    return n;
}

// Splits the stringified enumerator list "a, b, c" into its names.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        names[i] = TrimView(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

constexpr bool IsIdentifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (const char c : s) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Bare names only: an "= value" would break ordinal == index of the name.
template <std::size_t N>
constexpr bool AllIdentifiers(const std::array<std::string_view, N>& names) {
    for (const auto name : names)
        if (!IsIdentifier(name)) return false;
    return true;
}

}  // namespace codes_detail

// The enumerator whose row matches `s` last; the first row's enumerator when
// none matches. `ok` tells whether some row matched.
template <class E, std::size_t N>
constexpr E StrToEnumerado(bool& ok, TextView s, const CodeRow<E> (&rows)[N]) {
    static_assert(N > 0, "a code table has at least one row");
    ok = false;
    E result = rows[0].value;
    for (const auto& row : rows) {
        if (EqualsIgnoringAsciiCase(s, row.code)) {
            result = row.value;
            ok = true;
        }
    }
    return result;
}

// StrToEnumerado for a table whose codes are unique in any letter case, as
// every declared table's are (checked with it): the first match is then the
// last, and the search stops there.
template <class E, std::size_t N>
constexpr E StrToUniqueEnumerado(bool& ok, TextView s, const CodeRow<E> (&rows)[N]) {
    static_assert(N > 0, "a code table has at least one row");
    for (const auto& row : rows) {
        if (EqualsIgnoringAsciiCase(s, row.code)) {
            ok = true;
            return row.value;
        }
    }
    ok = false;
    return rows[0].value;
}

// The code of the last row holding `value`; empty when no row holds it.
template <class E, std::size_t N>
Text EnumeradoToStr(E value, const CodeRow<E> (&rows)[N]) {
    std::string_view code;
    for (const auto& row : rows)
        if (row.value == value) code = row.code;
    return Text(code.begin(), code.end());
}

// The enumerator's own name ("teNormal"); empty for a value outside the enumeration.
template <class E>
requires requires { EnumTraits<E>::names; }
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < EnumTraits<E>::names.size() ? EnumTraits<E>::names[i] : std::string_view();
}

}  // namespace quorbel

// Declares `enum class Name : std::uint8_t { ... }` and its EnumTraits (names).
// Use inside namespace quorbel.
#define QUORBEL_ENUM(Name, ...)                                                             \
    enum class Name : std::uint8_t { __VA_ARGS__ };                                         \
    template <>                                                                             \
    struct EnumTraits<Name> {                                                               \
        static constexpr auto names =                                                       \
            codes_detail::SplitNames<codes_detail::CountNames(#__VA_ARGS__)>(#__VA_ARGS__); \
    };                                                                                      \
    static_assert(codes_detail::AllIdentifiers(EnumTraits<Name>::names),                    \
                  #Name ": list bare enumerator names")

// Declares the code table of an enumeration (rows {"code", enumerator} in table
// order; the first row is the fallback), without a conversion function.
#define QUORBEL_CODE_TABLE(Enumeration, ...)                                           \
    template <>                                                                        \
    struct CodeTable<Enumeration> {                                                    \
        using enum Enumeration;                                                        \
        static constexpr CodeRow<Enumeration> rows[] = {__VA_ARGS__};                  \
    };                                                                                 \
    static_assert(codes_detail::ValidCodes(CodeTable<Enumeration>::rows),              \
                  #Enumeration ": codes must be ASCII and unique in any letter case"); \
    static_assert(codes_detail::CoversEnumeration(CodeTable<Enumeration>::rows),       \
                  #Enumeration ": every enumerator needs a row, or QUORBEL_UNCODED")

// Declares the enumerators of an enumeration that have no code (no row of its
// table may hold them). Before the table.
#define QUORBEL_UNCODED(Enumeration, ...)                       \
    template <>                                                 \
    struct UncodedEnumerators<Enumeration> {                    \
        using enum Enumeration;                                 \
        static constexpr Enumeration values[] = {__VA_ARGS__};  \
        static constexpr std::size_t count = std::size(values); \
    };                                                          \
    static_assert(true)

// Declares the code table and its conversion `Enumeration Conversion(bool& ok, TextView s)`.
#define QUORBEL_CODES(Conversion, Enumeration, ...)                       \
    QUORBEL_CODE_TABLE(Enumeration, __VA_ARGS__);                         \
    inline Enumeration Conversion(bool& ok, TextView s) {                 \
        return StrToUniqueEnumerado(ok, s, CodeTable<Enumeration>::rows); \
    }                                                                     \
    static_assert(true)
