// The whole program behind main(): arguments in, output and exit status out.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorbel::cli {

// Runs quorbel-check with the arguments after the program name; `in` is read
// for the path "-". Returns the exit status: 0 nothing listed, 1 products
// listed, 2 a file could not be read, 3 both, 4 a wrong command line, 5 the
// output could not be written. `showProgress` allows a progress line on
// `err` (meant for a terminal).
int runCheck(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, bool showProgress);

}  // namespace quorbel::cli
