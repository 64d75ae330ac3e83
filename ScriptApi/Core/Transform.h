#pragma once
// ZelvoEngine.Transform: the proxy of an engine transform. Stored values and the point and direction
// conversions are engine calls; the Euler and axis properties, Translate and Rotate with their space
// rules, the parent setter's warning and the walk over children are script-level. Enumerating a
// transform walks its children, reading childCount at every step.
#include "Platform/Managed/IEnumerable.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/Space.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Transform : public Component, public managed::IEnumerable
{
    MANAGED_CLASS(Transform, Component)
    void ReadPosition(Vector3& output);
    void WritePosition(const Vector3& value);

public:
    // Inline, the value crossing the engine calls by address: a script that changes one component
    // of what it read passes it back without reloading the whole vector over a narrower store.
    Vector3 get_position()
    {
        Vector3 value;
        ReadPosition(value);
        return value;
    }
    void set_position(Vector3 value) { WritePosition(value); }
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    // Degrees; there is no getter of the local angles.
    void set_localEulerAngles(Vector3 value);
    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_right();
    Vector3 get_up();
    Vector3 get_forward();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    managed::Ref<Transform> get_parent();
    // Keeps the world values; logs a warning first for an exact RectTransform.
    void set_parent(managed::Ref<Transform> value);
    managed::Ref<Transform> get_parentInternal();
    void set_parentInternal(managed::Ref<Transform> value);
    void SetParent(managed::Ref<Transform> parent, bool keepWorldValues = true);

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    // `angle` in degrees.
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAroundInternal(Vector3 axis, float radians);

    Vector3 TransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 InverseTransformPoint(Vector3 position);
    Vector3 InverseTransformPoint(float x, float y, float z);

    int32_t get_childCount();
    void SetAsFirstSibling();
    // A descendant by name path, or null.
    managed::Ref<Transform> Find(managed::Ref<managed::String> name);
    managed::Ref<Transform> FindByName(managed::Ref<managed::String> name);
    // ZelvoException "Transform child out of bounds" outside 0 to childCount - 1.
    managed::Ref<Transform> GetChild(int32_t index);

    managed::IEnumerator GetEnumerator() override;
};
}  // namespace ZelvoEngine

// Compiled once, in Transform.cpp: nearly every script names it.
extern template class managed::List<managed::Ref<ZelvoEngine::Transform>>;
