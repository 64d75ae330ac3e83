#pragma once
// BundleProgress: what the bundle store tells its progress listeners about a fetch: the bytes done
// and in all, how many bundles the current run fetches and which of them (from 1) this is.
#include "Platform/Managed/Managed.h"

namespace Game
{
class BundleProgress final : public managed::Object
{
    MANAGED_CLASS(BundleProgress, managed::Object)
public:
    BundleProgress() = default;
    BundleProgress(double done, double total, int32_t fileCount, int32_t fileIndex)
        : Done(done), Total(total), FileCount(fileCount), FileIndex(fileIndex)
    {
    }

    double Done = 0;
    double Total = 0;
    int32_t FileCount = 0;
    int32_t FileIndex = 0;
};
}  // namespace Game
