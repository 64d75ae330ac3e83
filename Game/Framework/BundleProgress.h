#pragma once
// BundleProgress: what the bundle store tells its progress listeners about a fetch: the bytes done
// and in all, the asset service's two file-name lists of its progress report (null otherwise), how
// many bundles the current run fetches and which of them (from 1) this is.
#include "Platform/Managed/List.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/String.h"

namespace Game
{
class BundleProgress final : public managed::Object
{
    MANAGED_CLASS(BundleProgress, managed::Object)
public:
    using Names = managed::List<managed::Ref<managed::String>>;

    BundleProgress() = default;
    BundleProgress(double done, double total, int32_t fileCount, int32_t fileIndex)
        : Done(done), Total(total), FileCount(fileCount), FileIndex(fileIndex)
    {
    }
    BundleProgress(double done, double total, managed::Ref<Names> filesA, managed::Ref<Names> filesB, int32_t fileCount,
                   int32_t fileIndex)
        : Done(done), Total(total), FilesA(std::move(filesA)), FilesB(std::move(filesB)), FileCount(fileCount),
          FileIndex(fileIndex)
    {
    }

    double Done = 0;
    double Total = 0;
    managed::Ref<Names> FilesA;
    managed::Ref<Names> FilesB;
    int32_t FileCount = 0;
    int32_t FileIndex = 0;
};
}  // namespace Game
