/*
 * Ignores the unload count and reports completion once the unload returns.
 */
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"

#include "Runtime/Assets/UnloadUnusedAssets.h"

void UnloadUnusedAssetsOperation::FinishOnMainThread()
{
    UnloadUnusedAssets(true);
    SetComplete(1.0f);
}
