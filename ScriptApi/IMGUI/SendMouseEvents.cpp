/*
 * Runs in two stages: a pass over the cameras collects one current hit per layer, then a small
 * state machine per layer turns changes into messages. FindHits writes into s_CurrentHit in camera
 * order, so a later camera can replace or clear what an earlier one found. SendEventsForHit
 * compares that result with s_LastHit and s_MouseDownHit and updates both for the next call.
 * EnsureStatics has to run before any of these arrays is used.
 */
#include "ScriptApi/IMGUI/SendMouseEvents.h"

#include <cmath>
#include <limits>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/GUILayer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/Rigidbody2D.h"

using ZelvoEngine::SendMouseEvents;
using HitInfo = ZelvoEngine::SendMouseEvents::HitInfo;

// The slash in the name marks a type nested in SendMouseEvents.
MANAGED_REGISTER(HitInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "SendMouseEvents/HitInfo")
{
    MANAGED_FIELD(target);
    MANAGED_FIELD(camera);
    MANAGED_METHOD(op_Implicit);
    MANAGED_METHOD(Compare);
    MANAGED_METHOD(SendMessage);
}

MANAGED_REGISTER(SendMouseEvents, ZelvoEngine::kEngineImage, "ZelvoEngine", "SendMouseEvents")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(s_LastHit).Private();
    MANAGED_STATIC_FIELD(s_MouseDownHit).Private();
    MANAGED_STATIC_FIELD(s_CurrentHit).Private();
    MANAGED_STATIC_FIELD(s_Hits2D).Private();
    MANAGED_STATIC_FIELD(s_Cameras).Private();
    MANAGED_METHOD(DoSendMouseEvents);
    MANAGED_METHOD(SendEventsForHit);
}

namespace ZelvoEngine
{
managed::Ref<managed::Array<HitInfo>> SendMouseEvents::s_LastHit;
managed::Ref<managed::Array<HitInfo>> SendMouseEvents::s_MouseDownHit;
managed::Ref<managed::Array<HitInfo>> SendMouseEvents::s_CurrentHit;
managed::Ref<managed::Array<RaycastHit2D>> SendMouseEvents::s_Hits2D;
managed::Ref<managed::Array<managed::Ref<Camera>>> SendMouseEvents::s_Cameras;

namespace
{
// Layer 2 ("Ignore Raycast") never receives mouse messages.
constexpr int32_t kIgnoreRaycastBit = 4;

// The message names, made once.
struct MouseMessages
{
    managed::Ref<managed::String> down = managed::String::FromUtf8("OnMouseDown");
    managed::Ref<managed::String> up = managed::String::FromUtf8("OnMouseUp");
    managed::Ref<managed::String> click = managed::String::FromUtf8("OnMouseClick");
    managed::Ref<managed::String> drag = managed::String::FromUtf8("OnMouseDrag");
    managed::Ref<managed::String> enter = managed::String::FromUtf8("OnMouseEnter");
    managed::Ref<managed::String> exit = managed::String::FromUtf8("OnMouseExit");
    managed::Ref<managed::String> stay = managed::String::FromUtf8("OnMouseStay");
};

// The strings are created on the first call, not during static initialisation, and then shared by
// all layers.
const MouseMessages& Messages()
{
    static const MouseMessages s_Messages;
    return s_Messages;
}

// Stricter than a null test: a reference can be non-null while its engine object is already
// destroyed.
bool Alive(ZelvoEngine::Object* object) { return ZelvoEngine::Object::op_Implicit(object); }

bool ClearsEarlierHits(CameraClearFlags flags)
{
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}
}  // namespace

bool SendMouseEvents::HitInfo::op_Implicit(HitInfo exists)
{
    return Alive(exists.target.Get()) && Alive(exists.camera.Get());
}

bool SendMouseEvents::HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    // Two empty hits compare equal, so a pointer that stays over nothing counts as no change. The
    // same target seen through another camera is a different hit and leads to an exit and an
    // enter.
    return ZelvoEngine::Object::op_Equality(lhs.target.Get(), rhs.target.Get()) &&
           ZelvoEngine::Object::op_Equality(lhs.camera.Get(), rhs.camera.Get());
}

void SendMouseEvents::HitInfo::SendMessage(managed::Ref<managed::String> name)
{
    // Checks the reference only, not whether the object is alive; SendEventsForHit tests
    // op_Implicit before the first message to a hit.
    if (target.IsNull())
        managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object");
    target->SendMessage(name, managed::Ref<managed::Object>(), SendMessageOptions::DontRequireReceiver);
}

void SendMouseEvents::EnsureStatics()
{
    // s_LastHit stands for all four arrays, which are created together. s_Cameras is not among
    // them because its length follows the camera count.
    if (!s_LastHit.IsNull())
        return;
    s_LastHit = managed::Array<HitInfo>::New(kLayerCount);
    s_MouseDownHit = managed::Array<HitInfo>::New(kLayerCount);
    s_CurrentHit = managed::Array<HitInfo>::New(kLayerCount);
    s_Hits2D = managed::Array<RaycastHit2D>::New(1);
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    EnsureStatics();
    const Vector3 position = Input::get_mousePosition();
    const int32_t count = Camera::get_allCamerasCount();
    if (s_Cameras.IsNull() || s_Cameras->GetLength() != count)
        s_Cameras = managed::Array<managed::Ref<Camera>>::New(count);
    Camera::GetAllCameras(s_Cameras);

    // Cleared even when the GUI used the mouse: the empty hits then make the state machine send
    // the exit messages.
    for (HitInfo& hit : *s_CurrentHit)
        hit = HitInfo();
    if (mouseUsed == 0 && count >= 1)
        for (int32_t i = 0; i < count && i < s_Cameras->GetLength(); ++i)
        {
            const managed::Ref<Camera> camera = (*s_Cameras)[i];
            FindHits(camera, skipRTCameras, position);
        }
    // Layers without a hit are run too, since exit, drag and up go to objects remembered from
    // earlier calls.
    for (int32_t layer = 0; layer < kLayerCount; ++layer)
        SendEventsForHit(layer, (*s_CurrentHit)[layer]);
}

void SendMouseEvents::FindHits(const managed::Ref<Camera>& camera, int32_t skipRTCameras, Vector3 position)
{
    if (!Alive(camera.Get()))
        return;
    if (skipRTCameras != 0 && Alive(camera->get_targetTexture().Get()))
        return;
    if (!camera->get_pixelRect().Contains(position))
        return;
    HitInfo* current = s_CurrentHit->Data();

    // A later camera's GUI layer overrides an earlier one's hit, also with no hit.
    managed::Ref<GUILayer> guiLayer = camera->GetComponent<GUILayer>();
    // A camera without a GUI layer leaves the slot as earlier cameras set it.
    if (Alive(guiLayer.Get()))
    {
        managed::Ref<GUIElement> element = guiLayer->HitTest(position);
        current[kGUILayer] = Alive(element.Get()) ? HitInfo{element->get_gameObject(), camera} : HitInfo();
    }

    // A zero event mask skips only the collider tests. The GUI slot is already written, and the
    // collider slots keep their earlier hits whatever this camera's clear mode.
    const int32_t eventMask = camera->get_eventMask();
    if (eventMask == 0)
        return;
    const Ray ray = camera->ScreenPointToRay(position);
    const float directionZ = ray.get_direction().z;
    // Stretches the depth between the clip planes to a length along the slanted ray: near 1, far
    // 101 and a direction z of 0.5 or -0.5 both give 200. A z near 0 would make the quotient
    // meaningless, so the ray is unlimited.
    const float distance = Mathf::Approximately(directionZ, 0.0f)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / directionZ);
    // A layer must be both drawn and enabled for events: culling 0b0111 and events 0b1110 leave
    // 0b0110, and removing bit value 4 leaves 0b0010, layer 1 alone.
    const int32_t mask = camera->get_cullingMask() & eventMask & ~kIgnoreRaycastBit;
    // An opaque camera hides what earlier cameras hit; other clear modes keep it.
    const bool clears = ClearsEarlierHits(camera->get_clearFlags());

    RaycastHit hit;
    // The 3D ray reaches one unit beyond the computed distance, 201 for a distance of 200; the 2D
    // test below uses the distance itself.
    if (Physics::Raycast(ray, hit, distance + 1.0f, mask))
    {
        managed::Ref<Rigidbody> body = hit.get_rigidbody();
        // A live rigidbody's object is preferred to the collider's own, so moving between two
        // colliders of one body is no change of target.
        managed::Ref<GameObject> target = Alive(body.Get()) ? body->get_gameObject() : hit.get_collider()->get_gameObject();
        current[kColliderLayer] = HitInfo{target, camera};
    }
    else if (clears)
        current[kColliderLayer] = HitInfo();

    // s_Hits2D has one element, so 1 is the full result and element 0 the hit.
    if (Physics2D::GetRayIntersectionNonAlloc(ray, s_Hits2D, distance, mask) == 1)
    {
        const RaycastHit2D& hit2D = (*s_Hits2D)[0];
        managed::Ref<Rigidbody2D> body = hit2D.get_rigidbody();
        managed::Ref<GameObject> target = Alive(body.Get()) ? body->get_gameObject() : hit2D.get_collider()->get_gameObject();
        current[kCollider2DLayer] = HitInfo{target, camera};
    }
    else if (clears)
        current[kCollider2DLayer] = HitInfo();
}

// Hovering an object, pressing, holding and releasing over four calls sends: enter, stay; down,
// stay; drag, stay; click, up, stay. The button messages come before the hover messages within a
// call.
void SendMouseEvents::SendEventsForHit(int32_t layer, HitInfo hit)
{
    // This method is registered for script use as well, so it cannot rely on DoSendMouseEvents
    // having created the arrays.
    EnsureStatics();
    const MouseMessages& messages = Messages();
    HitInfo& pressed = (*s_MouseDownHit)[layer];
    HitInfo& last = (*s_LastHit)[layer];
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    if (down)
    {
        if (HitInfo::op_Implicit(hit))
        {
            // Remembered until release, so drag and up reach this object even when the pointer has
            // moved off it.
            pressed = hit;
            pressed.SendMessage(messages.down);
        }
    }
    else if (!held)
    {
        if (HitInfo::op_Implicit(pressed))
        {
            // Click needs the release on the object that was pressed, and comes before up. Pressed
            // on A and released on B, A gets only up and B neither.
            if (HitInfo::Compare(hit, pressed))
                pressed.SendMessage(messages.click);
            pressed.SendMessage(messages.up);
            // Emptied so that up is sent once, not on every call with the button released.
            pressed = HitInfo();
        }
    }
    else if (HitInfo::op_Implicit(pressed))
        pressed.SendMessage(messages.drag);

    if (HitInfo::Compare(hit, last))
    {
        if (HitInfo::op_Implicit(hit))
            hit.SendMessage(messages.stay);
    }
    else
    {
        // The old object hears of the exit before the new one gets its enter. A destroyed old
        // object tests false and gets nothing.
        if (HitInfo::op_Implicit(last))
            last.SendMessage(messages.exit);
        if (HitInfo::op_Implicit(hit))
        {
            hit.SendMessage(messages.enter);
            hit.SendMessage(messages.stay);
        }
    }
    // An empty hit is stored too, so leaving an object sends its exit only once.
    last = hit;
}
}  // namespace ZelvoEngine
