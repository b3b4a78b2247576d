#include "app/app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a global symbol, so it cannot be used inside a namespace.
static void InitQuorbelQrc() { Q_INIT_RESOURCE(quorbel); }

namespace quorbel::app {

void InitAppResources() {
    static const bool initialised = [] {
        InitQuorbelQrc();
        return true;
    }();
    (void)initialised;
}

}  // namespace quorbel::app
