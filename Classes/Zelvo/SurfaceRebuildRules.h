#pragma once
// Which buffer groups a surface rebuild makes anew, and the sizes and formats
// the record takes: a new screen size rebuilds everything; otherwise the
// offscreen target follows the multisampling and texture-cache choices and
// the depth buffer the multisampling and depth-format choices. A change of the
// colour format alone rebuilds nothing.

#include "Classes/Zelvo/DisplaySurface.h"

struct SurfaceRebuildPlan
{
    bool rebuildScreen = false;
    bool rebuildTarget = false;
    bool rebuildDepth = false;
    // The engine's wrappers are made or updated (a new target or screen).
    bool rewrapForEngine = false;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    int32_t msaaSamples = 0;
};

// screenWidth and screenHeight: the view's size in pixels now; hasScreenBuffers:
// the record's screen buffers exist.
SurfaceRebuildPlan PlanSurfaceRebuild(const ZelvoDisplaySurfaceBase& record, bool hasScreenBuffers, double screenWidth,
                                      double screenHeight, const RenderingSurfaceParams& params,
                                      bool multisampleSupported);
// Stores the plan's sizes and the params' choices in the record.
void ApplySurfacePlan(ZelvoDisplaySurfaceBase& record, const SurfaceRebuildPlan& plan,
                      const RenderingSurfaceParams& params);
