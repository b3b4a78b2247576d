// The NF-e model as JSON, walked through each class's one list of members, so
// a member added to the model shows up here without a line of this file.
#pragma once

#include <algorithm>
#include <bit>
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
// object is done. Every member and every item is followed by a comma, and a
// block's last one is taken back as the block closes, so that no line has to
// ask whether it is the first.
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
          m_indent(static_cast<std::size_t>(indent) * 2),
          m_stream(stream) {}

    ModelJsonWriter(const ModelJsonWriter&) = delete;
    ModelJsonWriter& operator=(const ModelJsonWriter&) = delete;

    template <DescribedModel M>
    void writeObject(const M& model) {
        // The string may have changed since the writer last cut it back.
        m_pos = m_out.data() + m_out.size();
        m_end = m_pos;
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
    // The longest value other than a text, an enumerator's name or a block,
    // with the comma after it: a date in quotes (41), a Currency (21), a
    // number (32), a 64-bit integer (20).
    static constexpr std::size_t kValueRoom = 48;

    template <class T>
    [[gnu::always_inline]] void member(std::string_view name, const T& value) {
        if constexpr (std::is_same_v<T, Text>) {
            char* const p = openMember(name, value.size() + 3);
            // Many texts of a model are the empty text of a field left out.
            if (value.empty()) {
                std::memcpy(p, "\"\",", 3);
                m_pos = p + 3;
            } else {
                writeText(p, value);
            }
        } else if constexpr (std::is_enum_v<T>) {
            writeEnum(openMember(name, enumRoom<T>()), value);
        } else if constexpr (DescribedCollection<T>) {
            m_pos = openMember(name, 0);
            writeCollection(value);
            comma();
        } else if constexpr (DescribedModel<T>) {
            m_pos = openMember(name, 0);
            object(value);
            comma();
        } else if constexpr (std::is_same_v<T, Currency>) {
            char* const p = openMember(name, kValueRoom);
            // Most amounts of a model are the zero of a field left out.
            if (value.Raw() == 0) {
                std::memcpy(p, "0,", 2);
                m_pos = p + 2;
            } else {
                char* const end = value.WriteTo(p);
                *end = ',';
                m_pos = end + 1;
            }
        } else {
            char* p = writeValue(openMember(name, kValueRoom), value);
            *p++ = ',';
            m_pos = p;
        }
    }

    // The values of a line, written at `p`, which has kValueRoom bytes.
    template <class T>
    static char* writeValue(char* p, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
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

    void comma() {
        *room(1) = ',';
        ++m_pos;
    }

    template <DescribedModel M>
    void object(const M& model) {
        *room(1) = '{';
        ++m_pos;
        m_indent += 2;
        model.Describe(*this);
        close('}');
    }

    // Most texts are plain ASCII, without control characters, quotes or
    // backslashes, which JSON writes as it stands: narrowed as they are
    // copied. From the first other character on, the
    // text is written as UTF-8 with escapes. `p` has room for the text, its
    // quotes and the comma.
    void writeText(char* p, TextView text) {
        *p++ = '"';
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four characters at a time while they are all plain.
            for (; i + 4 <= text.size(); i += 4, p += 4) {
                std::uint64_t units;
                std::memcpy(&units, text.data() + i, sizeof units);
                if (!allPlain(units)) break;
                // The low byte of each unit, packed together.
                units = (units | units >> 8) & 0x0000FFFF0000FFFFu;
                const auto bytes = static_cast<std::uint32_t>(units | units >> 16);
                std::memcpy(p, &bytes, sizeof bytes);
            }
        }
        for (; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c < 0x20 || c >= 0x80 || c == u'"' || c == u'\\') {
                m_pos = p;
                writeEscapedText(text.substr(i));
                return;
            }
            *p++ = static_cast<char>(c);
        }
        p[0] = '"';
        p[1] = ',';
        m_pos = p + 2;
    }

    // Whether four UTF-16 units read as one number are all ASCII that JSON
    // writes as it stands: no control character, quote or backslash. Each test below sets the high
    // bit of a unit that matches; a subtraction only borrows across a unit that already matched, so
    // the result says exactly whether any unit does.
    static bool allPlain(std::uint64_t units) {
        constexpr std::uint64_t kOnes = 0x0001000100010001u;
        constexpr std::uint64_t kHigh = 0x8000800080008000u;
        const auto equalTo = [&](std::uint16_t c) {
            const std::uint64_t x = units ^ (kOnes * c);
            return (x - kOnes) & ~x & kHigh;
        };
        if ((units & 0xFF80FF80FF80FF80u) != 0) return false;  // 0x80 and above
        // The units are below 0x80 from here on.
        const std::uint64_t control = (units - kOnes * 0x20) & ~units & kHigh;
        return (control | equalTo(u'"') | equalTo(u'\\')) == 0;
    }

    // The rest of a text as appendJsonString(ToUtf8(text)) writes it: UTF-8,
    // a lone surrogate as U+FFFD; quotes, backslashes and control characters
    // escaped. Then the closing quote and the comma.
    [[gnu::noinline]] void writeEscapedText(TextView text) {
        static constexpr char kHex[] = "0123456789abcdef";
        // At most six bytes a character (\u001f); a pair gives four.
        char* p = room(text.size() * 6 + 2);
        const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
        for (std::size_t i = 0; i < text.size();) {
            char32_t c = text[i++];
            if (c < 0x80) {
                switch (c) {
                    case u'"':
                        p = put(p, "\\\"");
                        break;
                    case u'\\':
                        p = put(p, "\\\\");
                        break;
                    case u'\n':
                        p = put(p, "\\n");
                        break;
                    case u'\r':
                        p = put(p, "\\r");
                        break;
                    case u'\t':
                        p = put(p, "\\t");
                        break;
                    default:
                        if (c < 0x20) {
                            p = put(p, "\\u00");
                            *p++ = kHex[c >> 4];
                            *p++ = kHex[c & 0xF];
                        } else {
                            *p++ = byte(c);
                        }
                }
            } else if (c < 0x800) {
                *p++ = byte(0xC0 | (c >> 6));
                *p++ = byte(0x80 | (c & 0x3F));
            } else {
                if (c >= 0xD800 && c <= 0xDFFF) {
                    if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00u);
                    } else {
                        c = 0xFFFD;
                    }
                }
                if (c < 0x10000) {
                    *p++ = byte(0xE0 | (c >> 12));
                } else {
                    *p++ = byte(0xF0 | (c >> 18));
                    *p++ = byte(0x80 | ((c >> 12) & 0x3F));
                }
                *p++ = byte(0x80 | ((c >> 6) & 0x3F));
                *p++ = byte(0x80 | (c & 0x3F));
            }
        }
        p[0] = '"';
        p[1] = ',';
        m_pos = p + 2;
    }

    // Enumerator names are identifiers: nothing in them is escaped.
    template <class E>
    static constexpr std::size_t enumRoom() {
        std::size_t longest = 20;  // an ordinal
        if constexpr (requires { EnumTraits<E>::names; }) {
            for (const std::string_view name : EnumTraits<E>::names)
                longest = std::max(longest, name.size() + 2);
        }
        return longest + 1;
    }

    template <class E>
    void writeEnum(char* p, E value) {
        if constexpr (requires { EnumTraits<E>::names; }) {
            const std::string_view enumName = EnumName(value);
            if (!enumName.empty()) {
                *p++ = '"';
                std::memcpy(p, enumName.data(), enumName.size());
                p += enumName.size();
                p[0] = '"';
                p[1] = ',';
                m_pos = p + 2;
                return;
            }
        }
        // A value outside the enumeration (or one without names): its ordinal.
        p = std::to_chars(p, p + 20, static_cast<long long>(value)).ptr;
        *p++ = ',';
        m_pos = p;
    }

    // An array of the items; a collection with members of its own (a total
    // beside its entries) becomes an object of those members and "Items".
    template <class C>
    void writeCollection(const C& collection) {
        // The own members are written as if the collection had them, and
        // taken back when there are none. Nothing is passed on in between,
        // so that the text since the mark stays in the buffer.
        const std::size_t mark = written();
        *room(1) = '{';
        ++m_pos;
        m_indent += 2;
        std::ostream* const stream = m_stream;
        m_stream = nullptr;
        collection.Describe(*this);
        m_stream = stream;
        const bool own = m_pos[-1] == ',';
        if (own) {
            m_pos = openMember("Items", 1);
        } else {
            m_pos = m_out.data() + mark;
            m_indent -= 2;
        }
        *room(1) = '[';
        ++m_pos;
        m_indent += 2;
        for (const auto& item : collection) {
            m_pos = newLine(room(lineRoom()));
            object(*item);
            comma();
            passOn();
        }
        close(']');
        if (own) {
            comma();
            close('}');
        }
    }

    // The line break, the indentation and the quoted name of a member line,
    // with `valueRoom` bytes of room after them for its value and comma;
    // returns where the value goes. Member names are the model's
    // identifiers: nothing in them is escaped.
    [[gnu::always_inline]] char* openMember(std::string_view name, std::size_t valueRoom) {
        char* p = newLine(room(lineRoom() + name.size() + 4 + valueRoom));
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        // Four bytes stored at once; the value overwrites the last.
        std::memcpy(p, "\": ", 4);
        return p + 3;
    }

    // Ends a block: its last comma taken back, its bracket on a line of its
    // own; an empty one stays on its line ("{}", "[]").
    void close(char bracket) {
        m_indent -= 2;
        char* p = room(lineRoom());
        if (p[-1] == ',') p = newLine(p - 1);
        *p++ = bracket;
        m_pos = p;
    }

    // A line break and the indentation, from a constant run when it is
    // short enough, copied at the run's whole length (the room covers it)
    // and kept to its own.
    static constexpr char kLineStart[] = "\n                                               ";
    static constexpr std::size_t kLineRun = sizeof kLineStart - 1;

    // Room for a line break with its indentation, and a bracket or a comma
    // (a little more than that when the run is longer than the line).
    std::size_t lineRoom() const { return kLineRun + m_indent + 1; }

    [[gnu::always_inline]] char* newLine(char* p) const {
        if (1 + m_indent <= kLineRun) {
            std::memcpy(p, kLineStart, kLineRun);
        } else {
            *p = '\n';
            std::memset(p + 1, ' ', m_indent);
        }
        return p + 1 + m_indent;
    }

    // Where `size` more bytes can be written: m_pos, after growing the string
    // when it lacks the room.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(m_end - m_pos) < size) grow(size);
        return m_pos;
    }

    // The string is lengthened a kilobyte at a time, within its capacity as
    // long as that lasts, so that little is filled ahead of the writing.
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

    // The item's comma stays behind, for the collection to take back should
    // the item be its last.
    void passOn() {
        static constexpr std::size_t kChunk = 64 * 1024;
        if (m_stream == nullptr || written() < kChunk) return;
        m_stream->write(m_out.data(), static_cast<std::streamsize>(written() - 1));
        m_out[0] = ',';
        m_pos = m_out.data() + 1;
    }

    std::string& m_out;
    // The end of the text written, and the end of the room.
    char* m_pos;
    char* m_end;
    // The indentation of the lines being written, in spaces.
    std::size_t m_indent;
    std::ostream* m_stream;
};

}  // namespace quorbel::cli
