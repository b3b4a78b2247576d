#include "reader/tag_key.h"

#include <atomic>
#include <mutex>

#include "core/ascii.h"

namespace quorbel {

namespace {

// Every key made, by number. Keys are made as the reading first reaches each
// name of its code, by whichever thread gets there first.
struct Registry {
    std::mutex mutex;
    std::vector<const TagKey*> keys;
    std::atomic<std::uint32_t> count{0};
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

TagKey::TagKey(TextView name) : m_name(TrimView(name)) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    m_number = static_cast<std::uint32_t>(registry.keys.size());
    registry.keys.push_back(this);
    registry.count.store(m_number + 1, std::memory_order_release);
}

std::uint32_t TagKeyCount() { return TheRegistry().count.load(std::memory_order_acquire); }

std::vector<const TagKey*> AllTagKeys() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.keys;
}

}  // namespace quorbel
