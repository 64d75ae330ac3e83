// Builds 2D colliders and their Box2D fixtures from arbitrary input, with a
// linear slop anywhere in the settings' range:
// - any 3 to 8 points that the engine's polygon test accepts are handed to
//   Box2D's polygon set-up, which must keep them (its fallback box, or any
//   of the packaged library's assertions, is a finding);
// - a box, edge or polygon collider (or one read from fuzzed stored bytes)
//   on a moved, turned and scaled transform, on a dynamic body or on the
//   ground, falls onto a floor for a few steps.
// Any crash, assertion, sanitizer report or non-finite body pose is a finding.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/MemorySerialization.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Runs once per process. The classes are registered before the callbacks run over them, and the
// settings manager is created last, from a class ID that this registration has to know by then.
void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterPhysics2DClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    SetManagerInContext(ManagerContext::kPhysics2DSettings, CreateManagerFromCode(kPhysics2DSettingsClassID));
}

// A cursor over the input that never fails: m_Position stays at or below m_Size, so Remaining()
// cannot wrap, and reads past the end give zeros. Even an empty input therefore runs through the
// whole test.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Remaining() const { return m_Size - m_Position; }
    uint8_t Byte()
    {
        return m_Position < m_Size ? m_Data[m_Position++] : 0;
    }
    float Float()
    {
        float value = 0.0f;
        // A short tail fills only the first bytes of the value and the others stay zero: with 2
        // bytes left, 2 are copied. Any bit pattern can come out, NaN and infinities included.
        const size_t count = std::min(sizeof(value), Remaining());
        std::memcpy(&value, m_Data + m_Position, count);
        m_Position += count;
        return value;
    }
    Vector2f Point() { return Vector2f(Float(), Float()); }
    // Hands out the whole tail, as a pointer into the input rather than a copy, and leaves the
    // cursor at the end, so later reads give zeros.
    const uint8_t* Rest(size_t& size)
    {
        size = Remaining();
        const uint8_t* rest = m_Data + m_Position;
        m_Position = m_Size;
        return rest;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Any float, brought into the settings' slop range.
float SlopFrom(float value)
{
    // This test has to come before the clamp, which would let NaN through because its comparisons
    // are all false.
    if (!std::isfinite(value))
        return 0.01f;
    // For example, -0.5 becomes 0.5, 0 becomes 0.0001 and 7 becomes 1.
    return std::clamp(std::fabs(value), 0.0001f, 1.0f);
}

// The points the engine accepts must reach Box2D's polygon as they are.
void CheckPolygonSetUp(Input& input)
{
    // The count runs from 3 to 8, the size of both arrays: byte 255 gives 3 + 3 = 6.
    const int count = 3 + input.Byte() % 6;
    Vector2f points[8];
    for (int i = 0; i < count; ++i)
        points[i] = input.Point();
    if (!IsValidPolygon2D(points, count))
        return;
    b2Vec2 vertices[8];
    for (int i = 0; i < count; ++i)
        vertices[i].Set(points[i].x, points[i].y);
    b2PolygonShape shape;
    shape.Set(vertices, count);
    if (shape.m_count < 3)
        abort();
    // Box2D builds a convex hull, which may reorder the points or leave some out, so each
    // resulting vertex is looked up among the inputs by exact comparison instead of matching index
    // by index.
    for (int i = 0; i < shape.m_count; ++i)
        if (std::find(vertices, vertices + count, shape.m_vertices[i]) == vertices + count)
            abort(); // Box2D replaced the accepted points by its fallback box
}

// Overwrites an object's fields with raw bytes: the object is written out, all but its first 8
// bytes are replaced by the data, and the result is read back. With 20 bytes of data, the object
// reads 28.
void ReadStoredFields(Object& object, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stored;
    WriteObjectToVector(object, stored, 0);
    // Keep the component's own reference to its game object.
    stored.resize(std::min<size_t>(stored.size(), 8));
    stored.insert(stored.end(), data, data + size);
    ReadObjectFromVector(object, stored, 0);
}

// Adds one collider to the owner, its kind chosen by a byte. The kinds take different amounts of
// input and the last takes all that remains, so this must stay the final reader of the input.
void BuildCollider(GameObject& owner, Input& input)
{
    const uint8_t kind = input.Byte() % 4;
    if (kind == 0)
    {
        BoxCollider2D& box = *static_cast<BoxCollider2D*>(AddComponentByName(owner, "BoxCollider2D", nullptr));
        const Vector2f size = input.Point();
        box.SetCenter(input.Point());
        box.SetSize(size);
    }
    else if (kind == 1)
    {
        EdgeCollider2D& edge = *static_cast<EdgeCollider2D*>(AddComponentByName(owner, "EdgeCollider2D", nullptr));
        // Between 2 and 31 points, so there is at least one segment: byte 29 gives 31 and byte 30
        // gives 2 again.
        std::vector<Vector2f> points(2 + input.Byte() % 30);
        for (Vector2f& point : points)
            point = input.Point();
        edge.SetPoints(points.data(), static_cast<int>(points.size()));
    }
    else if (kind == 2)
    {
        PolygonCollider2D& polygon =
            *static_cast<PolygonCollider2D*>(AddComponentByName(owner, "PolygonCollider2D", nullptr));
        const int pathCount = input.Byte() % 4;
        polygon.GetPolygon().SetPathCount(pathCount);
        for (int p = 0; p < pathCount; ++p)
        {
            // Paths of 0 to 23 points are passed on unfiltered, so empty ones and ones too short
            // to enclose an area reach SetPath as well.
            std::vector<Vector2f> points(input.Byte() % 24);
            for (Vector2f& point : points)
                point = input.Point();
            polygon.GetPolygon().SetPath(p, points.data(), static_cast<int>(points.size()));
        }
        // The paths were written straight into the polygon data, not through a setter of the
        // collider, so the collider is awakened once they are all in place.
        polygon.AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    else
    {
        // The circle can only be built here; the other branches make the first three kinds through
        // their setters.
        static const char* const kStored[] = {"BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D",
                                              "CircleCollider2D"};
        Collider2D& collider =
            *static_cast<Collider2D*>(AddComponentByName(owner, kStored[input.Byte() % 4], nullptr));
        size_t size = 0;
        const uint8_t* stored = input.Rest(size);
        ReadStoredFields(collider, stored, size);
        collider.AwakeFromLoad(kDefaultAwakeFromLoad);
    }
}

// Walks every body in the Box2D world, not just the one under test, and aborts on a NaN or
// infinite position or angle.
void CheckBodiesAreFinite()
{
    for (b2Body* body = GetPhysics2DWorld()->GetBodyList(); body != nullptr; body = body->GetNext())
        if (!body->GetPosition().IsValid() || !std::isfinite(body->GetAngle()))
            abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = false;
    if (!started)
    {
        Start();
        started = true;
    }
    Input input(data, size);
    // The slop is set anew for each input, before the polygon test and the collider set-up that
    // follow. An empty input reads 0 and gets 0.0001.
    GetPhysics2DTuning().linearSlop = SlopFrom(input.Float());
    CheckPolygonSetUp(input);

    // Bit 0 adds a rigid body to the root and bit 1 moves the collider to a child. With the value
    // 3, the body and its collider sit on different objects.
    const uint8_t flags = input.Byte();
    GameObject& floor = CreateGameObjectWithComponents("floor", {"Transform", "BoxCollider2D"});
    static_cast<BoxCollider2D*>(floor.QueryComponentDerivedFrom(kBoxCollider2DClassID))->SetSize(Vector2f(50, 1));
    GameObject& root = CreateGameObjectWithComponents("root", {"Transform"});
    Transform& rootTransform = *static_cast<Transform*>(root.QueryTransform());
    const Vector2f position = input.Point();
    rootTransform.SetPosition(Vector3f(position.x, position.y, input.Float()));
    rootTransform.SetRotation(Vector3f(input.Float(), input.Float(), input.Float()));
    const Vector2f scale = input.Point();
    // The scale is taken as read, so zero, negative and non-finite factors reach the collider
    // set-up.
    rootTransform.SetLocalScale(Vector3f(scale.x, scale.y, 1.0f));
    if (flags & 1)
        AddComponentByName(root, "Rigidbody2D", nullptr);
    GameObject* owner = &root;
    if (flags & 2)
    {
        owner = &CreateGameObjectWithComponents("child", {"Transform"});
        Transform& child = *static_cast<Transform*>(owner->QueryTransform());
        // Parenting comes first, so that the local position and rotation set next are measured
        // from the root.
        child.SetParent(&rootTransform);
        const Vector2f offset = input.Point();
        child.SetLocalPosition(Vector3f(offset.x, offset.y, 0.0f));
        child.SetLocalRotation(ZRotation(input.Float()));
    }
    BuildCollider(*owner, input);

    Physics2DManager& manager = *GetPhysics2DManager();
    for (int i = 0; i < 3; ++i)
        manager.Step(0.02f);
    // The check must run before the objects are destroyed, while their bodies are still in the
    // world's list.
    CheckBodiesAreFinite();

    // The child goes with the root's hierarchy, but the floor is an object of its own. Anything
    // left behind would still be there for the next input, since the world outlives this call.
    DestroyGameObjectHierarchy(root);
    DestroyGameObjectHierarchy(floor);
    return 0;
}
