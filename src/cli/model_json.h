// The NF-e model as JSON, walked through each class's one list of members, so
// a member added to the model shows up here without a line of this file.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "codes/code_table.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/text.h"
#include "nfe/model.h"
#include "report/json.h"

namespace quorbel::cli {

using report::appendJsonNumber;
using report::appendJsonString;

// A member that the model's list marks as a date (AsDate).
template <class T>
inline constexpr bool kIsDateMember = false;
template <class T>
inline constexpr bool kIsDateMember<DateMember<T>> = true;

template <class T>
concept DescribedModel = requires(const T& t, int& visitor) {
    t.Describe(visitor);
};

template <class C>
concept DescribedCollection = ModelCollection<C> && requires {
    typename C::ItemType;
};

// Writes a model object as an indented JSON object. Members come in declared
// order with the model's own names.
class ModelJsonWriter {
public:
    // Appends to `out`. With a `stream`, `out` is a buffer that is written to
    // the stream and emptied between the items of a collection whenever it
    // holds a chunk, so a model of any size is written in little memory; what
    // is left in it at the end is the caller's to write.
    ModelJsonWriter(std::string& out, int indent, std::ostream* stream = nullptr)
        : m_out(out), m_indent(indent), m_stream(stream) {}

    template <DescribedModel M>
    void writeObject(const M& model) {
        const bool outerFirst = m_first;
        m_out += '{';
        ++m_indent;
        m_first = true;
        model.Describe(*this);
        close('}');
        m_first = outerFirst;
    }

    // One member; called by Describe.
    template <class T>
    void operator()(const char* name, const T& value) {
        openMember(name);
        writeValue(value);
        m_first = false;
    }

private:
    template <class T>
    void writeValue(const T& value) {
        if constexpr (std::is_same_v<T, Text>) {
            writeText(value);
        } else if constexpr (std::is_same_v<T, Currency>) {
            value.AppendTo(m_out);
        } else if constexpr (std::is_same_v<T, bool>) {
            m_out += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            writeEnum(value);
        } else if constexpr (kIsDateMember<T>) {
            if (const std::string date = IsoDateTime(value.value); date.empty()) {
                m_out += "null";
            } else {
                appendJsonString(m_out, date);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            appendJsonNumber(m_out, static_cast<double>(value));
        } else if constexpr (std::is_integral_v<T>) {
            m_out += std::to_string(value);
        } else if constexpr (DescribedCollection<T>) {
            writeCollection(value);
        } else if constexpr (DescribedModel<T>) {
            writeObject(value);
        } else {
            static_assert(sizeof(T) == 0, "a model member of a type the dump cannot write");
        }
    }

    // Most texts are plain printable ASCII, which JSON writes as it stands:
    // narrowed in place, without a UTF-8 copy.
    void writeText(TextView text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char16_t c) {
            return c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\';
        });
        if (!plain) {
            appendJsonString(m_out, ToUtf8(text));
            return;
        }
        const std::size_t at = m_out.size();
        m_out.resize(at + text.size() + 2);
        char* p = m_out.data() + at;
        *p++ = '"';
        for (const char16_t c : text) *p++ = static_cast<char>(c);
        *p = '"';
    }

    template <class E>
    void writeEnum(E value) {
        if constexpr (requires { EnumName(value); }) {
            const std::string_view enumName = EnumName(value);
            if (!enumName.empty()) {
                appendJsonString(m_out, enumName);
                return;
            }
        }
        // A value outside the enumeration (or one without names): its ordinal.
        m_out += std::to_string(static_cast<long long>(value));
    }

    // An array of the items; a collection with members of its own (a total
    // beside its entries) becomes an object of those members and "Items".
    template <class C>
    void writeCollection(const C& collection) {
        const bool outerFirst = m_first;
        std::string own;
        {
            ModelJsonWriter members(own, m_indent + 1);
            collection.Describe(members);
        }
        if (!own.empty()) {
            m_out += '{';
            m_out += own;
            ++m_indent;
            m_first = false;
            openMember("Items");
        }
        m_out += '[';
        ++m_indent;
        m_first = true;
        for (const auto& item : collection) {
            separate();
            writeObject(*item);
            m_first = false;
            passOn();
        }
        close(']');
        if (!own.empty()) {
            m_first = false;
            close('}');
        }
        m_first = outerFirst;
    }

    // Member names are the model's identifiers: nothing in them is escaped.
    // The separator, the line break, the indentation and the quoted name are
    // put together on the stack and appended at once.
    void openMember(std::string_view name) {
        char line[kLongestLine + 1];
        char* p = line;
        if (!m_first) *p++ = ',';
        const std::size_t indent = static_cast<std::size_t>(m_indent) * 2;
        const std::size_t size = 1 + indent + 1 + name.size() + 3;
        if (size > kLongestLine) {
            separate();
            m_out += '"';
            m_out += name;
            m_out += "\": ";
            return;
        }
        *p++ = '\n';
        // The indentation from a constant run of spaces, copied at one fixed
        // length (the line has room) and kept to its own.
        static constexpr char kSpaces[] =
            "                                                                ";
        if (indent <= sizeof kSpaces - 1 && p + sizeof kSpaces <= line + sizeof line) {
            std::memcpy(p, kSpaces, sizeof kSpaces - 1);
            p += indent;
        } else {
            p = std::fill_n(p, indent, ' ');
        }
        *p++ = '"';
        p = std::copy(name.begin(), name.end(), p);
        *p++ = '"';
        *p++ = ':';
        *p++ = ' ';
        m_out.append(line, p);
    }

    void separate() {
        if (!m_first) m_out += ',';
        newLine();
    }

    // Ends a block; an empty one stays on its line ("{}", "[]").
    void close(char bracket) {
        --m_indent;
        if (!m_first) newLine();
        m_out += bracket;
    }

    void newLine() {
        m_out += '\n';
        m_out.append(static_cast<std::size_t>(m_indent) * 2, ' ');
    }

    void passOn() {
        static constexpr std::size_t kChunk = 64 * 1024;
        if (m_stream == nullptr || m_out.size() < kChunk) return;
        m_stream->write(m_out.data(), static_cast<std::streamsize>(m_out.size()));
        m_out.clear();
    }

    // A member line longer than this (deep nesting, a long name) is written
    // a piece at a time.
    static constexpr std::size_t kLongestLine = 160;

    std::string& m_out;
    int m_indent;
    std::ostream* m_stream;
    bool m_first = true;
};

}  // namespace quorbel::cli
