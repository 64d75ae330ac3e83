/*
 * Turns mesh bounds into rectangles in world x and y, for one object or a whole subtree, and finds
 * the native object or the script behind a component. SubtreeRect calls DrawnRect for each
 * transform and joins the results, carrying a flag that tells whether the rectangle holds anything
 * yet.
 */
#include "Game/Tests/DrawnRects.h"

#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace drawnrects
{
Transform* TransformOf(const GameObject& object) { return static_cast<Transform*>(object.QueryTransform()); }

// Walks up the parents and puts each name in front: Hub below Wheel below Cart gives
// "Cart/Wheel/Hub".
std::string PathOf(const GameObject& object)
{
    std::string path = object.GetName();
    for (Transform* t = TransformOf(object)->GetParent(); t != nullptr; t = t->GetParent())
        path = std::string(t->GetGameObjectPtr()->GetName()) + "/" + path;
    return path;
}

bool DrawnRect(const GameObject& object, WorldRect& rect)
{
    Mesh* mesh = nullptr;
    // A text mesh wins: with one present the filter is not asked, even if the text has no mesh.
    if (auto* text = static_cast<TextMesh*>(object.QueryComponentExactClass(kTextMeshClassID)))
        mesh = text->GetMesh();
    else if (auto* filter = static_cast<MeshFilter*>(object.QueryComponentExactClass(kMeshFilterClassID)))
        mesh = filter->GetSharedMeshPPtr().Get();
    if (mesh == nullptr)
        return false;
    const AABB& bounds = mesh->GetBounds();
    // Only bounds flat in both directions count as nothing; a thin line still has a rectangle.
    if (bounds.extents.x <= 0 && bounds.extents.y <= 0)
        return false;
    const Transform& transform = *TransformOf(object);
    // Bit 0 picks the x side and bit 1 the y side. All four corners are needed because a rotation
    // can make any of them the outermost.
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f local(bounds.center.x + ((corner & 1) ? bounds.extents.x : -bounds.extents.x),
                             bounds.center.y + ((corner & 2) ? bounds.extents.y : -bounds.extents.y), bounds.center.z);
        const Vector3f world = transform.TransformPoint(local);
        const WorldRect point{world.x, world.y, world.x, world.y};
        if (corner == 0)
            rect = point;
        rect.Grow(point);
    }
    return true;
}

bool SubtreeRect(const Transform& t, WorldRect& rect, bool any)
{
    WorldRect own;
    if (DrawnRect(*t.GetGameObjectPtr(), own))
    {
        // The first drawn rectangle replaces the caller's value, so its old contents do not
        // stretch the result.
        if (!any)
            rect = own;
        rect.Grow(own);
        any = true;
    }
    for (int i = 0; i < t.GetChildCount(); ++i)
        any = SubtreeRect(*t.GetChild(i), rect, any);
    return any;
}

GameObject* GameObjectOf(managed::Object* component)
{
    auto* native = static_cast<Component*>(ScriptingWrapperToObject(component, kComponentClassID));
    return native != nullptr ? native->GetGameObjectPtr() : nullptr;
}

managed::Object* ScriptOf(const GameObject& object, managed::Class* klass)
{
    // Takes the first match in component order and skips behaviours that have no managed instance.
    for (int i = 0; i < object.GetComponentCount(); ++i)
        if (object.GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            if (auto* behaviour = static_cast<MonoBehaviour*>(object.GetComponentPtrAtIndex(i)))
                if (managed::Object* instance = behaviour->GetInstance(); instance && instance->GetClass()->IsSubclassOf(klass))
                    return instance;
    return nullptr;
}
}  // namespace drawnrects
