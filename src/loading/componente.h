// The component model's minimal base: an object with an optional owner and a
// name. Ownership of memory is by members and unique_ptr, not by the owner.
#pragma once

#include <utility>

#include "core/text.h"

namespace quorbel {

class TComponent {
public:
    // AOwner may be null; it is only recorded, never freed through.
    explicit TComponent(TComponent* AOwner = nullptr);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }

    const Text& Name() const { return m_name; }
    void SetName(Text AName) { m_name = std::move(AName); }

private:
    TComponent* m_owner;
    Text m_name;
};

}  // namespace quorbel
