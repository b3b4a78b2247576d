// Holds JSON Lines output to the JSON Schema published for programs
// (doc/quorbel-check.schema.json), with Python's jsonschema.
#pragma once

#include <string>

namespace quorbel::test {

// Adds a test failure, with the validator's reasons, when `jsonLines` is not
// a sequence of records the schema accepts ending with the summary.
void expectMatchesJsonSchema(const std::string& jsonLines);

}  // namespace quorbel::test
