/*
 * Defines the base component's constructor, which stores the owner pointer, and its defaulted
 * virtual destructor.
 */
#include "loading/componente.h"

namespace quorbel {

TComponent::TComponent(TComponent* AOwner) : m_owner(AOwner) {}

TComponent::~TComponent() = default;

}  // namespace quorbel
