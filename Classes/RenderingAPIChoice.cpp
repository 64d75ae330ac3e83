/*
 * Walks a fixed table from the newest interface to the oldest and returns the first entry that
 * passes its tests.
 */
#include "Classes/RenderingAPIChoice.h"

int ChooseRenderingAPI(const RenderingAPIChoice& choice)
{
    const struct
    {
        int api;
        bool condition;
    } candidates[] = {
        {kAPIMetal, choice.systemVersionAtLeast80},
        {kAPIOpenGLES3, choice.systemVersionAtLeast70},
        {kAPIOpenGLES2, true},
    };
    for (const auto& candidate : candidates)
    {
        // The tests stop at the first failure, so initialize never runs for an interface that is
        // too new or not allowed: at version 7.0 Metal is skipped and OpenGL ES 3 is the first one
        // asked about.
        if (!candidate.condition || !choice.isAllowed(candidate.api))
            continue;
        if (choice.initialize(candidate.api))
            return candidate.api;
    }
    return 0;
}
