/*
 * Expands wildcard arguments into the names in their folder that match, comparing code points with
 * Latin capitals folded to lower case. expandWildcards passes options through and hands each other
 * argument to expandOne, which splits off the last path element, lists the folder and filters
 * names with matches. codePoints prepares both pattern and name, so both fold alike.
 */
#include "cli/wildcards.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_path.h"
#include "core/text.h"

namespace quorbel::cli {

namespace {

// Windows compares names in any letter case; the Latin letters, accented
// ones included, cover the names of invoice files.
char32_t lowerLatin(char32_t c) {
    // Each capital in these ranges sits 0x20 below its lower form: 'A' (0x41) gives 'a' (0x61).
    // 0xD7 is left out.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

std::u32string codePoints(const std::string& utf8) {
    const Text text = FromUtf8(utf8);
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one code point, so "?" takes the whole character:
            // 0xD83D, 0xDE00 gives 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(lowerLatin(c));
    }
    return out;
}

// Matching with one saved place for the last "*": linear in practice, and
// never exponential however many stars the pattern holds.
bool matches(const std::u32string& pattern, const std::u32string& name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::u32string::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            // The star first matches nothing. On a later mismatch, resumeAt grows by one and the
            // star takes one more name character.
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u32string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

bool isSeparator(char c) {
#if defined(_WIN32)
    // A drive colon ends the folder too: "C:*.xml" lists "C:".
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

void expandOne(const std::string& argument, std::vector<std::string>& out) {
    std::size_t cut = argument.size();
    while (cut > 0 && !isSeparator(argument[cut - 1])) --cut;
    const std::string folder = argument.substr(0, cut);
    const std::string pattern = argument.substr(cut);
    // Wildcards in the folder part alone are not expanded.
    if (pattern.find_first_of("*?") == std::string::npos) {
        out.push_back(argument);
        return;
    }
    const std::u32string wanted = codePoints(pattern);
    std::vector<std::string> found;
    std::error_code error;
    // An empty folder lists ".", but matches keep the empty prefix, so "*.xml" gives "a.xml".
    std::filesystem::directory_iterator it(PathFromUtf8(folder.empty() ? "." : folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = Utf8FromPath(it->path().filename());
        if (matches(wanted, codePoints(name))) found.push_back(folder + name);
    }
    // A read error part way through drops matches already found.
    if (error || found.empty()) {
        out.push_back(argument);
        return;
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    return matches(codePoints(pattern), codePoints(name));
}

std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments) {
    std::vector<std::string> out;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" also passes here. Arguments after "--" are expanded even when they start with
        // '-'.
        if (!optionsEnded && !argument.empty() && argument.front() == '-') {
            optionsEnded = argument == "--";
            out.push_back(argument);
            continue;
        }
        expandOne(argument, out);
    }
    return out;
}

}  // namespace quorbel::cli
