#pragma once
// SpecialLevelBundle: the asset bundle that holds the special levels' scenes: whether it is loaded,
// and fetching it. While the game configures no bundles every bundle counts as loaded.
#include "Platform/Managed/String.h"

namespace Game
{
class SpecialLevelBundle final
{
public:
    static constexpr const char* kBundleName = "special_levels";

    static bool IsLoaded();
    // Starts fetching the bundle unless it is loaded or already being fetched.
    static void StartLoading();
};
}  // namespace Game
