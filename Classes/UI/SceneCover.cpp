#include "Classes/UI/SceneCover.h"

#include "Classes/UI/ViewScene.h"
#include "Platform/UIKit/Layer.h"

namespace scenecover_detail
{
bool Contains(const SceneRect& rect, int width, int height)
{
    return rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.width >= static_cast<float>(width) &&
           rect.y + rect.height >= static_cast<float>(height);
}

bool HidesTarget(const SceneQuad& quad, int width, int height)
{
    if (quad.color[3] < 1.0f || quad.cornerRadius > 0.0f || quad.roundClipped || !Contains(quad.shape, width, height))
        return false;
    if (quad.clipped && !Contains(quad.clip, width, height))
        return false;
    switch (quad.kind)
    {
    case SceneQuad::kFill:
        return true;
    case SceneQuad::kPicture:
        return quad.picture != nullptr && quad.picture->IsOpaque() && Contains(quad.pictureRect, width, height);
    case SceneQuad::kBorder:
        return false;
    }
    return false;
}
}  // namespace scenecover_detail

bool HidesWholeTarget(const ViewScene& scene)
{
    for (const SceneQuad& quad : scene.quads)
        if (scenecover_detail::HidesTarget(quad, scene.width, scene.height))
            return true;
    return false;
}
