#include "Runtime/IMGUI/GUIElement.h"

#include <algorithm>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace guielement_detail
{
struct PendingChange
{
    bool add;
    int32_t instanceID;
};

std::vector<int32_t>& Members()
{
    static std::vector<int32_t> s_Members;
    return s_Members;
}

std::vector<PendingChange>& Pending()
{
    static std::vector<PendingChange> s_Pending;
    return s_Pending;
}
}

using namespace guielement_detail;

void GUIElement::AddToManager()
{
    Pending().push_back({true, GetInstanceID()});
}

void GUIElement::RemoveFromManager()
{
    Pending().push_back({false, GetInstanceID()});
}

Transform* GUIElement::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

namespace GUIElementRegistry
{
void ApplyPendingChanges()
{
    std::vector<int32_t>& members = Members();
    for (const PendingChange& change : Pending())
    {
        auto at = std::lower_bound(members.begin(), members.end(), change.instanceID);
        const bool present = at != members.end() && *at == change.instanceID;
        if (change.add && !present)
            members.insert(at, change.instanceID);
        else if (!change.add && present)
            members.erase(at);
    }
    Pending().clear();
}

const std::vector<int32_t>& GetMembers()
{
    return Members();
}

void Clear()
{
    Members().clear();
    Pending().clear();
}
}
