#pragma once
// For the tests that look at the demo's scenes in this process: what an object draws, as a
// rectangle of the world's x and y (its text mesh's or its mesh filter's bounds through its
// transform), an object's path of names, and the scripts of a class among the loaded objects.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace drawnrects
{
struct WorldRect
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    float Area() const { return (x1 - x0) * (y1 - y0); }
    float MiddleX() const { return (x0 + x1) / 2; }
    float MiddleY() const { return (y0 + y1) / 2; }
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool Contains(const WorldRect& inner) const { return inner.x0 >= x0 && inner.x1 <= x1 && inner.y0 >= y0 && inner.y1 <= y1; }
    bool Overlaps(const WorldRect& other) const { return other.x0 < x1 && x0 < other.x1 && other.y0 < y1 && y0 < other.y1; }
    void Grow(const WorldRect& more)
    {
        x0 = std::min(x0, more.x0);
        y0 = std::min(y0, more.y0);
        x1 = std::max(x1, more.x1);
        y1 = std::max(y1, more.y1);
    }
};

Transform* TransformOf(const GameObject& object);
std::string PathOf(const GameObject& object);
// What the object draws, in the world's x and y: its text mesh's own mesh, else its filter's.
bool DrawnRect(const GameObject& object, WorldRect& rect);
// Everything drawn at or below t; false when nothing is.
bool SubtreeRect(const Transform& t, WorldRect& rect, bool any = false);
// The game object of a component's wrapper.
GameObject* GameObjectOf(managed::Object* component);
// The object's script of that class, or null.
managed::Object* ScriptOf(const GameObject& object, managed::Class* klass);
inline bool HasScript(const GameObject& object, managed::Class* klass) { return ScriptOf(object, klass) != nullptr; }

// Every script of the class among the loaded objects, the prefabs' and the inactive ones' too.
template <class T>
std::vector<managed::Ref<T>> AllScripts()
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, true);
    std::vector<managed::Ref<T>> found;
    for (Object* object : behaviours)
        if (managed::Object* instance = static_cast<MonoBehaviour*>(object)->GetInstance())
            if (instance->GetClass()->IsSubclassOf(T::StaticClass()))
                found.push_back(managed::Ref<T>(static_cast<T*>(instance)));
    return found;
}
}  // namespace drawnrects
