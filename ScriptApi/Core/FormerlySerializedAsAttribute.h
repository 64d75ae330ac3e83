#pragma once
// ZelvoEngine.Serialization.FormerlySerializedAsAttribute: the name a stored field had before it
// was renamed, so that data written under the old name still reaches it.
#include "Platform/Managed/Attribute.h"
#include "Platform/Managed/String.h"

namespace ZelvoEngine::Serialization {

class FormerlySerializedAsAttribute final : public managed::Attribute {
    MANAGED_CLASS(FormerlySerializedAsAttribute, managed::Attribute)
public:
    FormerlySerializedAsAttribute() = default;
    explicit FormerlySerializedAsAttribute(managed::Ref<managed::String> oldName) : m_oldName(std::move(oldName)) {}

    managed::Ref<managed::String> get_oldName() const { return m_oldName; }

    managed::Ref<managed::String> m_oldName;
};

}  // namespace ZelvoEngine::Serialization
