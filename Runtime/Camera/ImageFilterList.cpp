/*
 * Keeps two filter lists sorted by component position at insertion time, so running them needs no
 * sort. A later change of component order does not move records already added.
 */
#include "Runtime/Camera/ImageFilterList.h"

#include <algorithm>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

int GetComponentIndex(Object* object)
{
    if (object == nullptr || !object->IsDerivedFrom(kComponentClassID))
        return -1;
    const Component* component = static_cast<const Component*>(object);
    const GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

void ImageFilterList::Add(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.opaque ? m_Opaque : m_Final;
    const int index = GetComponentIndex(filter.object);
    auto position = list.begin();
    // Searches from the back, so filters with equal positions keep the order they were added in.
    // With positions 1, 3, 3, a new 3 goes last, a new 2 goes after the 1, and a new 0 finds no
    // match and goes first.
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (GetComponentIndex(it->object) <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilterList::Remove(Object* object, ImageFilterFunction function)
{
    auto matches = [object, function](const ImageFilter& f) { return f.object == object && f.function == function; };
    m_Opaque.erase(std::remove_if(m_Opaque.begin(), m_Opaque.end(), matches), m_Opaque.end());
    m_Final.erase(std::remove_if(m_Final.begin(), m_Final.end(), matches), m_Final.end());
}
