#include "reader/tag_key.h"

#include <atomic>

#include "core/ascii.h"

namespace quorbel {

namespace {
std::atomic<std::uint32_t> g_nextNumber{0};
}  // namespace

TagKey::TagKey(TextView name)
    : m_name(TrimView(name)), m_number(g_nextNumber.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace quorbel
