#pragma once
// BundleEntry: one configured asset bundle of the store: its name, and whether it is loaded as soon
// as the bundles are synchronised.
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/String.h"

namespace Game
{
class BundleEntry final : public managed::Object
{
    MANAGED_CLASS(BundleEntry, managed::Object)
public:
    BundleEntry() = default;
    BundleEntry(managed::Ref<managed::String> name, bool preload) : Name(std::move(name)), Preload(preload) {}

    managed::Ref<managed::String> Name;
    bool Preload = false;
};
}  // namespace Game
