/*
 * Turns the record of one controller hit into a script-level object by writing into its fields at
 * offsets found by name. The class and its required fields are checked before the instance is
 * made, so a class that lacks one yields null before any write.
 */
#include "Runtime/Physics/ScriptControllerColliderHit.h"

#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ControllerHitReport.h"

namespace scriptcontrollerhit_detail
{
struct HitFields
{
    const managed::Field* controller;
    const managed::Field* collider;
    const managed::Field* point;
    const managed::Field* normal;
    const managed::Field* moveDirection;
    const managed::Field* moveLength;
    // May be null: Complete() leaves it out, and the builder tests it separately before writing.
    const managed::Field* push;

    explicit HitFields(const managed::Class& klass)
        : controller(klass.FindField("m_Controller")), collider(klass.FindField("m_Collider")),
          point(klass.FindField("m_Point")), normal(klass.FindField("m_Normal")),
          moveDirection(klass.FindField("m_MoveDirection")), moveLength(klass.FindField("m_MoveLength")),
          push(klass.FindField("m_Push"))
    {
    }
    bool Complete() const
    {
        return controller != nullptr && collider != nullptr && point != nullptr && normal != nullptr &&
               moveDirection != nullptr && moveLength != nullptr;
    }
};

// A raw write at a byte offset with no type check: T has to be the type the script class declares
// for that field.
template <class T>
T& HitField(managed::Object& object, const managed::Field& field)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + field.offset);
}
}  // namespace scriptcontrollerhit_detail

using namespace scriptcontrollerhit_detail;

managed::Ref<managed::Object> CreateScriptControllerColliderHit(CharacterController& controller,
                                                                const ControllerHitRecord& record)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.controllerColliderHit == nullptr)
        return {};
    HitFields fields(*common.controllerColliderHit);
    if (!fields.Complete())
        return {};
    managed::Ref<managed::Object> hit;
    // An exception from creating the instance is turned into the same null result as a missing
    // class.
    try
    {
        hit = common.controllerColliderHit->CreateInstance();
    }
    catch (...)
    {
        return {};
    }
    if (hit.IsNull())
        return {};
    HitField<managed::Ref<managed::Object>>(*hit, *fields.controller) =
        managed::Ref<managed::Object>(ObjectToScriptingWrapper(&controller));
    // The record carries an instance ID, not a pointer, so the collider is looked up at the moment
    // the script object is built.
    HitField<managed::Ref<managed::Object>>(*hit, *fields.collider) =
        managed::Ref<managed::Object>(ObjectToScriptingWrapper(Object::IDToPointer(record.colliderInstanceID)));
    HitField<Vector3f>(*hit, *fields.point) = record.point;
    HitField<Vector3f>(*hit, *fields.normal) = record.normal;
    HitField<Vector3f>(*hit, *fields.moveDirection) = record.moveDirection;
    HitField<float>(*hit, *fields.moveLength) = record.moveLength;
    // An optional field of the script class, written as a 32-bit zero when present; its absence
    // does not stop the hit from being made.
    if (fields.push != nullptr)
        HitField<int32_t>(*hit, *fields.push) = 0;
    return hit;
}
