// Windows leaves "*" and "?" in a program's arguments for the program to
// expand, as its own programs do.
#pragma once

#include <string>
#include <vector>

namespace quorbel::cli {

// True when `name` matches `pattern`: "*" any run of characters, "?" one
// character, everything else itself in any letter case (Windows names are
// compared so; Latin letters, accented ones included). Works on UTF-8, a
// character at a time.
bool wildcardMatch(const std::string& pattern, const std::string& name);

// Every argument whose last path element holds "*" or "?" becomes the names
// in its folder that match it, sorted, with the folder as written in front
// ("notas\*.xml" gives "notas\a.xml"...); "." and ".." never match. An
// argument that matches nothing, or whose folder cannot be read, stays as
// written, so the checker reports it as a file it cannot open. Options and
// their values pass unchanged: they hold no wildcard.
std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments);

}  // namespace quorbel::cli
