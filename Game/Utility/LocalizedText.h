#pragma once
// LocalizedText: one text of one language with the factors a label applies to its character size
// and line spacing.
#include "Platform/Managed/String.h"

namespace Game
{
class LocalizedText final : public managed::Object
{
    MANAGED_CLASS(LocalizedText, managed::Object)
public:
    LocalizedText() = default;
    explicit LocalizedText(managed::Ref<managed::String> text_) : text(std::move(text_)) {}

    managed::Ref<managed::String> text = managed::String::New(u"");
    float sizeFactor = 1;
    float spacingFactor = 1;
};
}  // namespace Game
