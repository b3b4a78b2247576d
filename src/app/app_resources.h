// The pictures and styles the program carries in its Qt resources.
#pragma once

namespace quorbel::app {

// Makes the resources reachable under ":/quorbel/"; the library is static, so
// its resources register only when asked. Safe to call more than once.
void InitAppResources();

}  // namespace quorbel::app
