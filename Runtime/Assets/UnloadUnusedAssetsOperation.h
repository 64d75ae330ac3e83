#pragma once
// Runs the unused-asset unload at a safe point: as the activation of a queued
// operation, on the main thread, while no other queued operation is worked on.

#include "Runtime/Assets/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void RunOnLoadingThread() override {}
    // The unload with the managed-heap scan, then complete.
    void FinishOnMainThread() override;
    bool NeedsMainThreadFinish() const override { return true; }
    bool RequiresImmediateCompletion() const override { return false; }
};
