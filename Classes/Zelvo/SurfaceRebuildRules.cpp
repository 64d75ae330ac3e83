/*
 * Works out which buffers a surface rebuild needs, then writes the outcome into the record.
 * PlanSurfaceRebuild compares the record with the view's size and the params and changes neither;
 * ApplySurfacePlan stores the result. The plan has to be made first, because it detects changes by
 * the old values that applying overwrites.
 */
#include "Classes/Zelvo/SurfaceRebuildRules.h"

SurfaceRebuildPlan PlanSurfaceRebuild(const ZelvoDisplaySurfaceBase& record, bool hasScreenBuffers, double screenWidth,
                                      double screenHeight, const RenderingSurfaceParams& params,
                                      bool multisampleSupported)
{
    SurfaceRebuildPlan plan;
    plan.systemWidth = static_cast<uint32_t>(screenWidth);
    plan.systemHeight = static_cast<uint32_t>(screenHeight);

    const bool screenChanged = record.systemWidth != screenWidth || record.systemHeight != screenHeight;
    const bool msaaChanged = multisampleSupported && record.msaaSamples != params.msaaSampleCount;
    // A render size of 0 means the record's screen size, so dropping an explicit size counts as a
    // change. With an 800 by 600 screen, a 400 by 300 target and renderW and renderH now 0, 400
    // differs from 800 and the target is rebuilt.
    const uint32_t oldWantedWidth = params.renderW > 0 ? static_cast<uint32_t>(params.renderW) : record.systemWidth;
    const uint32_t oldWantedHeight = params.renderH > 0 ? static_cast<uint32_t>(params.renderH) : record.systemHeight;
    const bool targetChanged =
        screenChanged || record.targetWidth != oldWantedWidth || record.targetHeight != oldWantedHeight;

    if (targetChanged)
    {
        plan.rebuildTarget = true;
        plan.rebuildDepth = true;
    }
    else
    {
        plan.rebuildTarget = msaaChanged || (record.useTextureCache != 0) != params.useCVTextureCache;
        plan.rebuildDepth = msaaChanged || (record.use24bitDepth != 0) != params.use24bitDepth;
    }

    plan.targetWidth = params.renderW > 0 ? static_cast<uint32_t>(params.renderW) : plan.systemWidth;
    plan.targetHeight = params.renderH > 0 ? static_cast<uint32_t>(params.renderH) : plan.systemHeight;
    // Stored as 0 without support, where msaaChanged also stays false, so asking for 4 samples
    // there does not force a rebuild.
    plan.msaaSamples = multisampleSupported ? params.msaaSampleCount : 0;
    plan.rebuildScreen = screenChanged || !hasScreenBuffers;
    // A rebuild of the depth buffer alone leaves the wrappers as they are.
    plan.rewrapForEngine = plan.rebuildTarget || plan.rebuildScreen;
    return plan;
}

void ApplySurfacePlan(ZelvoDisplaySurfaceBase& record, const SurfaceRebuildPlan& plan,
                      const RenderingSurfaceParams& params)
{
    record.use32bitColor = params.use32bitColor ? 1 : 0;
    record.use24bitDepth = params.use24bitDepth ? 1 : 0;
    record.useTextureCache = params.useCVTextureCache ? 1 : 0;
    record.systemWidth = plan.systemWidth;
    record.systemHeight = plan.systemHeight;
    record.targetWidth = plan.targetWidth;
    record.targetHeight = plan.targetHeight;
    record.msaaSamples = plan.msaaSamples;
}
