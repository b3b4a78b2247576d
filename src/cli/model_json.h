// The NF-e model as JSON, walked through each class's one list of members, so
// a member added to the model shows up here without a line of this file.
#pragma once

#include <algorithm>
#include <charconv>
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
//
// The text is written straight into the string's own bytes: the string is
// grown ahead of the writing, a piece of room at a time, and each line is put
// together in that room; the string is cut back to what was written when the
// object is done.
class ModelJsonWriter {
public:
    // Appends to `out`. With a `stream`, `out` is a buffer that is written to
    // the stream and emptied between the items of a collection whenever it
    // holds a chunk, so a model of any size is written in little memory; what
    // is left in it at the end is the caller's to write.
    ModelJsonWriter(std::string& out, int indent, std::ostream* stream = nullptr)
        : m_out(out),
          m_pos(out.data() + out.size()),
          m_end(m_pos),
          m_indent(indent),
          m_stream(stream) {}

    ModelJsonWriter(const ModelJsonWriter&) = delete;
    ModelJsonWriter& operator=(const ModelJsonWriter&) = delete;

    template <DescribedModel M>
    void writeObject(const M& model) {
        // The string is cut back even when the writing fails half way.
        struct CutBack {
            ModelJsonWriter& writer;
            ~CutBack() { writer.cutBack(); }
        } cutBack{*this};
        object(model);
    }

    // One member; called by Describe. The model's member lists give each
    // name as a string literal, whose length is known here.
    template <class Name, class T>
    [[gnu::always_inline]] void operator()(const Name& name, const T& value) {
        std::string_view text;
        if constexpr (std::is_array_v<Name>) {
            text = std::string_view(name, std::extent_v<Name> - 1);
        } else {
            text = name;
        }
        member(text, value);
    }

private:
    // The longest value other than a text, an enumerator's name or a block:
    // a date in quotes (41), a Currency (21), a number (32), a 64-bit integer (20).
    static constexpr std::size_t kValueRoom = 48;

    template <class T>
    [[gnu::always_inline]] void member(std::string_view name, const T& value) {
        if constexpr (std::is_same_v<T, Text>) {
            writeText(openMember(name, value.size() + 2), value);
        } else if constexpr (std::is_enum_v<T>) {
            writeEnum(openMember(name, enumRoom<T>()), value);
        } else if constexpr (DescribedCollection<T>) {
            m_pos = openMember(name, 0);
            writeCollection(value);
        } else if constexpr (DescribedModel<T>) {
            m_pos = openMember(name, 0);
            object(value);
        } else {
            m_pos = writeValue(openMember(name, kValueRoom), value);
        }
        m_first = false;
    }

    // The values of a line, written at `p`, which has kValueRoom bytes.
    template <class T>
    static char* writeValue(char* p, const T& value) {
        if constexpr (std::is_same_v<T, Currency>) {
            return value.WriteTo(p);
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? put(p, "true") : put(p, "false");
        } else if constexpr (kIsDateMember<T>) {
            const std::size_t size = WriteIsoDateTime(p + 1, value.value);
            if (size == 0) return put(p, "null");
            p[0] = '"';
            p[size + 1] = '"';
            return p + size + 2;
        } else if constexpr (std::is_floating_point_v<T>) {
            return report::writeJsonNumber(p, static_cast<double>(value));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_chars(p, p + kValueRoom, value).ptr;
        } else {
            static_assert(sizeof(T) == 0, "a model member of a type the dump cannot write");
        }
    }

    template <std::size_t N>
    static char* put(char* p, const char (&literal)[N]) {
        std::memcpy(p, literal, N - 1);
        return p + N - 1;
    }

    template <DescribedModel M>
    void object(const M& model) {
        const bool outerFirst = m_first;
        *room(1) = '{';
        ++m_pos;
        ++m_indent;
        m_first = true;
        model.Describe(*this);
        close('}');
        m_first = outerFirst;
    }

    // Most texts are plain printable ASCII, which JSON writes as it stands:
    // narrowed as they are copied; the first other character sends the text
    // the long way, through UTF-8 and escaping. `p` has room for the text
    // and its quotes.
    void writeText(char* p, TextView text) {
        m_pos = p;
        *p++ = '"';
        for (const char16_t c : text) {
            if (c < 0x20 || c >= 0x7F || c == u'"' || c == u'\\') {
                writeEscapedText(text);
                return;
            }
            *p++ = static_cast<char>(c);
        }
        *p++ = '"';
        m_pos = p;
    }

    [[gnu::noinline]] void writeEscapedText(TextView text) {
        std::string escaped;
        appendJsonString(escaped, ToUtf8(text));
        char* p = room(escaped.size());
        std::memcpy(p, escaped.data(), escaped.size());
        m_pos = p + escaped.size();
    }

    // Enumerator names are identifiers: nothing in them is escaped.
    template <class E>
    static constexpr std::size_t enumRoom() {
        std::size_t longest = 20;  // an ordinal
        if constexpr (requires { EnumTraits<E>::names; }) {
            for (const std::string_view name : EnumTraits<E>::names)
                longest = std::max(longest, name.size() + 2);
        }
        return longest;
    }

    template <class E>
    void writeEnum(char* p, E value) {
        if constexpr (requires { EnumTraits<E>::names; }) {
            const std::string_view enumName = EnumName(value);
            if (!enumName.empty()) {
                *p++ = '"';
                std::memcpy(p, enumName.data(), enumName.size());
                p += enumName.size();
                *p++ = '"';
                m_pos = p;
                return;
            }
        }
        // A value outside the enumeration (or one without names): its ordinal.
        m_pos = std::to_chars(p, p + 20, static_cast<long long>(value)).ptr;
    }

    // An array of the items; a collection with members of its own (a total
    // beside its entries) becomes an object of those members and "Items".
    template <class C>
    void writeCollection(const C& collection) {
        const bool outerFirst = m_first;
        // The own members are written as if the collection had them, and
        // taken back when there are none. Nothing is passed on in between,
        // so that the text since the mark stays in the buffer.
        const std::size_t mark = written();
        *room(1) = '{';
        ++m_pos;
        ++m_indent;
        m_first = true;
        std::ostream* const stream = m_stream;
        m_stream = nullptr;
        collection.Describe(*this);
        m_stream = stream;
        const bool own = !m_first;
        if (own) {
            m_pos = openMember("Items", 1);
        } else {
            m_pos = m_out.data() + mark;
            --m_indent;
        }
        *room(1) = '[';
        ++m_pos;
        ++m_indent;
        m_first = true;
        for (const auto& item : collection) {
            separate();
            object(*item);
            m_first = false;
            passOn();
        }
        close(']');
        if (own) {
            m_first = false;
            close('}');
        }
        m_first = outerFirst;
    }

    // The separator, the line break, the indentation and the quoted name of a
    // member line, with `valueRoom` bytes of room after them for its value;
    // returns where the value goes. Member names are the model's
    // identifiers: nothing in them is escaped.
    [[gnu::always_inline]] char* openMember(std::string_view name, std::size_t valueRoom) {
        char* p = room(lineRoom() + name.size() + 3 + valueRoom);
        *p = ',';
        p += m_first ? 0 : 1;
        p = newLine(p);
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        return put(p, "\": ");
    }

    void separate() {
        char* p = room(lineRoom());
        *p = ',';
        p += m_first ? 0 : 1;
        m_pos = newLine(p);
    }

    // Ends a block; an empty one stays on its line ("{}", "[]").
    void close(char bracket) {
        --m_indent;
        char* p = room(lineRoom());
        if (!m_first) p = newLine(p);
        *p++ = bracket;
        m_pos = p;
    }

    // The indentation comes from a constant run of spaces, copied at its
    // whole length (the room covers it) and kept to its own.
    static constexpr char kSpaces[] =
        "                                                                ";
    static constexpr std::size_t kSpaceRun = sizeof kSpaces - 1;

    std::size_t indentSize() const { return static_cast<std::size_t>(m_indent) * 2; }

    // Room for a separator, a line break with its indentation and a bracket.
    std::size_t lineRoom() const { return 3 + std::max(indentSize(), kSpaceRun); }

    char* newLine(char* p) const {
        *p++ = '\n';
        const std::size_t indent = indentSize();
        if (indent <= kSpaceRun) {
            std::memcpy(p, kSpaces, kSpaceRun);
        } else {
            std::memset(p, ' ', indent);
        }
        return p + indent;
    }

    // Where `size` more bytes can be written: m_pos, after growing the string
    // when it lacks the room.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(m_end - m_pos) < size) grow(size);
        return m_pos;
    }

    // The string is lengthened by a piece at a time, within its capacity as
    // long as that lasts, so that no more than a piece is filled ahead.
    [[gnu::noinline]] void grow(std::size_t size) {
        static constexpr std::size_t kPiece = 1024;
        const std::size_t used = written();
        m_out.resize(used + std::max(size, kPiece));
        m_pos = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }

    std::size_t written() const { return static_cast<std::size_t>(m_pos - m_out.data()); }

    void cutBack() {
        m_out.resize(written());
        m_pos = m_out.data() + m_out.size();
        m_end = m_pos;
    }

    void passOn() {
        static constexpr std::size_t kChunk = 64 * 1024;
        if (m_stream == nullptr || written() < kChunk) return;
        m_stream->write(m_out.data(), static_cast<std::streamsize>(written()));
        m_pos = m_out.data();
    }

    std::string& m_out;
    // The end of the text written, and the end of the room.
    char* m_pos;
    char* m_end;
    int m_indent;
    std::ostream* m_stream;
    bool m_first = true;
};

}  // namespace quorbel::cli
