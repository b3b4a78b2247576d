// A small JSON reader for the tests: it checks that the program's output is
// JSON and lets a test look values up. Strings stay UTF-8; numbers keep their
// text so a test sees exactly what was written.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorbel::test {

// Parses the program's JSON output strictly and holds it as a tree of JsonValue nodes that tests
// can index. Objects keep their members in written order, so a test can check key order as well as
// values. Numbers keep their source text instead of a converted value, and strings hold the
// decoded bytes. JsonReader walks the text with one position, skipping blanks between tokens and
// throwing runtime_error with the byte offset on anything it rejects.
struct JsonMember;

// A single tree node: kind says which of boolean, text, items or members is meaningful; the others
// stay empty.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::string text;  // number text or string value
    std::vector<JsonValue> items;
    // Members in written order; keys are checked for repeats. A vector may hold
    // a type still incomplete here, which a std::pair of one may not be.
    std::vector<JsonMember> members;

    // Returns the first member with this key, found by linear search, and throws out_of_range if
    // there is none.
    const JsonValue& operator[](std::string_view key) const;
    // Uses at(), so an index past the end throws instead of reading out of bounds.
    const JsonValue& operator[](std::size_t i) const { return items.at(i); }
    bool has(std::string_view key) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

inline const JsonValue& JsonValue::operator[](std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return value;
    throw std::out_of_range("no member " + std::string(key));
}

inline bool JsonValue::has(std::string_view key) const {
    for (const auto& m : members)
        if (m.name == key) return true;
    return false;
}

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // One value and nothing after it but blanks.
    static JsonValue parse(std::string_view text) {
        JsonReader reader(text);
        JsonValue value = reader.value();
        reader.blanks();
        // Everything after the value must be blanks; for example, two objects in a row fail here,
        // while parseSequence accepts them.
        if (reader.m_pos != text.size()) reader.fail("text after the value");
        return value;
    }

    // Values one after another (JSON Lines, or objects in a row).
    static std::vector<JsonValue> parseSequence(std::string_view text) {
        JsonReader reader(text);
        std::vector<JsonValue> values;
        // Blanks are skipped before each value and again after it, so trailing whitespace ends the
        // loop without an empty value.
        for (reader.blanks(); reader.m_pos < text.size(); reader.blanks())
            values.push_back(reader.value());
        return values;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("JSON: " + why + " at " + std::to_string(m_pos));
    }
    // Skips only the four characters JSON counts as whitespace.
    void blanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    // Skips blanks before looking, so callers need not skip them first.
    bool take(char c) {
        blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("expected ") + c);
    }
    // Does not skip blanks; value() has already skipped them before trying the literals.
    bool word(std::string_view w) {
        if (m_text.substr(m_pos, w.size()) != w) return false;
        m_pos += w.size();
        return true;
    }

    JsonValue value() {
        blanks();
        if (m_pos >= m_text.size()) fail("end of text");
        JsonValue v;
        const char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            v.kind = JsonValue::Kind::Object;
            if (take('}')) return v;
            do {
                blanks();
                // string() requires the quote at the current position, so blanks after '{' or ','
                // are skipped first.
                std::string key = string();
                // A repeated key throws rather than being kept twice, so operator[] finds each key
                // at most once.
                if (v.has(key)) fail("repeated key " + key);
                expect(':');
                v.members.push_back({std::move(key), value()});
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++m_pos;
            v.kind = JsonValue::Kind::Array;
            if (take(']')) return v;
            do v.items.push_back(value());
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = string();
        } else if (word("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
        } else if (word("false")) {
            v.kind = JsonValue::Kind::Bool;
        } else if (word("null")) {
            v.kind = JsonValue::Kind::Null;
        } else {
            // Anything not matched above is read as a number: an optional minus, then the longest
            // run of digits and the characters . e E + -.
            v.kind = JsonValue::Kind::Number;
            const std::size_t start = m_pos;
            if (m_text[m_pos] == '-') ++m_pos;
            const std::size_t digits = m_pos;
            while (m_pos < m_text.size() &&
                   std::string_view("0123456789.eE+-").find(m_text[m_pos]) !=
                       std::string_view::npos)
                ++m_pos;
            // The first character after the minus must be a digit, so text such as ".5", "-" or a
            // stray letter fails here.
            if (m_pos == digits || m_text[digits] < '0' || m_text[digits] > '9') fail("bad value");
            // "012" fails, but "0.5" and "0" pass, since only a digit directly after a leading 0
            // counts.
            if (m_text[digits] == '0' && m_pos > digits + 1 && m_text[digits + 1] >= '0' &&
                m_text[digits + 1] <= '9')
                fail("leading zero");
            v.text = std::string(m_text.substr(start, m_pos - start));
        }
        return v;
    }

    std::string string() {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"') fail("expected a string");
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            const char c = m_text[m_pos++];
            // Raw control bytes are rejected, while bytes of 0x80 and above pass through
            // unchanged, so UTF-8 stays as written.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) fail("end in an escape");
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                // Four hex digits are read and must encode a code point below 0x80, which is
                // appended as one byte.
                case 'u': {
                    // The program escapes only control characters this way.
                    const unsigned long code =
                        std::stoul(std::string(m_text.substr(m_pos, 4)), nullptr, 16);
                    if (code >= 0x80) fail("\\u escape above ASCII");
                    out += static_cast<char>(code);
                    m_pos += 4;
                    break;
                }
                default:
                    fail("unknown escape");
            }
        }
        // Reached when the text ends before the closing quote.
        if (m_pos >= m_text.size()) fail("unterminated string");
        ++m_pos;
        return out;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace quorbel::test
