#include "Runtime/IMGUI/GUILayer.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace guilayer_detail
{
constexpr int kIgnoreRaycastLayer = 2;

GUIElement* ResolveElement(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFrom(kGUIElementClassID) ? static_cast<GUIElement*>(object) : nullptr;
}

float LocalZ(const GUIElement& element)
{
    Transform* transform = element.GetTransformPtr();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool CameraSees(const Camera& camera, const GUIElement& element, uint32_t extraExcluded)
{
    GameObject* gameObject = element.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    const uint32_t mask = camera.GetCullingMask() & ~extraExcluded;
    return (mask & (1u << (gameObject->GetLayer() & 31))) != 0;
}

void RenderCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    Component* layer = gameObject != nullptr ? gameObject->QueryComponentExactClass(kGUILayerClassID) : nullptr;
    if (layer != nullptr && static_cast<GUILayer*>(layer)->GetEnabled())
        static_cast<GUILayer*>(layer)->Render();
}

void RegisterElementClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kGUIElementClassID, kBehaviourClassID, "GUIElement", sizeof(GUIElement), nullptr, true);
}

void RegisterLayerClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kGUILayerClassID, kBehaviourClassID, "GUILayer", sizeof(GUILayer), ProduceObject<GUILayer>,
                          false);
}

void CleanupLayerClass()
{
    GUIElementRegistry::Clear();
}
}

using namespace guilayer_detail;

Camera* GUILayer::GetCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Component* camera = gameObject != nullptr ? gameObject->QueryComponentExactClass(kCameraClassID) : nullptr;
    return static_cast<Camera*>(camera);
}

void GUILayer::Render()
{
    GUIElementRegistry::ApplyPendingChanges();
    const std::vector<int32_t>& members = GUIElementRegistry::GetMembers();
    if (members.empty())
        return;
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;
    std::vector<GUIElement*> elements;
    elements.reserve(members.size());
    for (int32_t instanceID : members)
        if (GUIElement* element = ResolveElement(instanceID))
            elements.push_back(element);
    std::stable_sort(elements.begin(), elements.end(),
                     [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    const Rectf rect = camera->GetPixelRect(false);
    for (GUIElement* element : elements)
        if (CameraSees(*camera, *element, 0))
            element->Draw(rect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPosition.x, screenPosition.y, 0));
    if (!(viewport.x >= 0 && viewport.x < 1 && viewport.y >= 0 && viewport.y < 1))
        return nullptr;
    Rectf window(0, 0, 0, 0);
    if (CameraManager* manager = GetCameraManager())
        window = manager->GetWindowRect();
    const Vector2f q(viewport.x * window.width, viewport.y * window.height);
    const Rectf rect = camera->GetPixelRect(false);
    GUIElement* best = nullptr;
    float bestZ = 0;
    for (int32_t instanceID : GUIElementRegistry::GetMembers())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || !CameraSees(*camera, *element, 1u << kIgnoreRaycastLayer))
            continue;
        const Rectf r = element->GetScreenRect(rect);
        if (!(r.x <= q.x && q.x < r.x + r.width && r.y <= q.y && q.y < r.y + r.height))
            continue;
        const float z = LocalZ(*element);
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void RegisterGUIElementClasses()
{
    RegisterClassCallbacks(kGUIElementClassID, guilayer_detail::RegisterElementClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kGUILayerClassID, guilayer_detail::RegisterLayerClass, nullptr, nullptr, guilayer_detail::CleanupLayerClass);
    RegisterGUITextClass();
    RegisterGUITextureClass();
}

void InstallGUILayerHook()
{
    SetCameraGUILayerHook(RenderCameraGUILayer);
}
