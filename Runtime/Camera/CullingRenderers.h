#pragma once
// The renderers whose visibility decides whether a component animates (the
// renderers of its object and of every object below it). The component takes
// their events through its callback: became visible (0), became invisible (1)
// and will-destroy.

#include <vector>

#include "Runtime/Objects/Object.h"

class Renderer;
class Transform;

// Adds the renderers of transform and of every transform below it, subscribing
// callback with userData to each one's events once.
void CollectCullingRenderers(Transform& transform, ObjectEventCallback callback, void* userData,
                             std::vector<Renderer*>& renderers);
// Unsubscribes from every renderer and empties the list.
void ReleaseCullingRenderers(ObjectEventCallback callback, void* userData, std::vector<Renderer*>& renderers);
// Drops the renderer that sent a will-destroy event (order is not kept).
void ForgetCullingRenderer(Object* sender, std::vector<Renderer*>& renderers);
bool AnyCullingRendererVisible(const std::vector<Renderer*>& renderers);
