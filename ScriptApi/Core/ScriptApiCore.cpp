/*
 * Gathers the classes of the engine assembly and hands out the managed image that holds them. One
 * function builds a list of class objects on its first call and returns the same list from then
 * on. The other registers the math library, then runs that list function, and only then fetches
 * the image by name, so the classes are in place before a caller gets the image.
 */
#include "ScriptApi/Core/ScriptApiCore.h"

#include "ScriptApi/Core/AttributeHelperEngine.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/GUILayer.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/PhysicMaterial.h"
#include "ScriptApi/Core/PhysicsEnums.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/EngineReferenceException.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Core/ISerializationCallbackReceiver.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/NativeReference.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/SendMessageOptions.h"
#include "ScriptApi/Core/SetupCoroutine.h"
#include "ScriptApi/Core/Space.h"
#include "ScriptApi/Core/TextLayout.h"
#include "ScriptApi/Core/StackTraceUtility.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/TransformChildEnumerator.h"
#include "ScriptApi/Core/WebCamDevice.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Math/MathLibrary.h"

// The list is a function-local static: it is filled during the first call, later calls return it
// unchanged, and C++ makes that first fill happen once even with several threads. The returned
// reference stays valid until the program's statics are destroyed, so callers needn't copy it.
const std::vector<managed::Class*>& RegisterScriptApiCoreClasses()
{
    using namespace ZelvoEngine;
    // Each entry does its work by being named: the reference makes the linker keep the class's
    // code, and the call yields its class object. A class added to the assembly needs its header
    // above and an entry here. Classes with a StaticClass() of their own use it; enums such as
    // Space and SendMessageOptions have no members, so they go through managed::ClassOf.
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Object::StaticClass(),
        Component::StaticClass(),
        Behaviour::StaticClass(),
        GameObject::StaticClass(),
        Transform::StaticClass(),
        TransformChildEnumerator::StaticClass(),
        RectTransform::StaticClass(),
        managed::ClassOf<RectEdge>(),
        managed::ClassOf<RectAxis>(),
        managed::ClassOf<DrivenRectTracker>(),
        Rigidbody::StaticClass(),
        Camera::StaticClass(),
        managed::ClassOf<CameraClearFlags>(),
        Animation::StaticClass(),
        Renderer::StaticClass(),
        AudioSource::StaticClass(),
        AudioClip::StaticClass(),
        GUIElement::StaticClass(),
        GUIText::StaticClass(),
        GUITexture::StaticClass(),
        GUILayer::StaticClass(),
        Collider::StaticClass(),
        PhysicMaterial::StaticClass(),
        managed::ClassOf<ForceMode>(),
        managed::ClassOf<RigidbodyConstraints>(),
        managed::ClassOf<CollisionDetectionMode>(),
        managed::ClassOf<RigidbodyInterpolation>(),
        managed::ClassOf<ConfigurableJointMotion>(),
        managed::ClassOf<JointProjectionMode>(),
        ParticleSystem::StaticClass(),
        MonoBehaviour::StaticClass(),
        ScriptableObject::StaticClass(),
        WaitInstruction::StaticClass(),
        WaitForSeconds::StaticClass(),
        WaitForFixedUpdate::StaticClass(),
        WaitForEndOfFrame::StaticClass(),
        Coroutine::StaticClass(),
        AsyncOperation::StaticClass(),
        managed::ClassOf<HideFlags>(),
        managed::ClassOf<SendMessageOptions>(),
        managed::ClassOf<Space>(),
        managed::ClassOf<TextAnchor>(),
        managed::ClassOf<TextAlignment>(),
        ZelvoException::StaticClass(),
        EngineReferenceException::StaticClass(),
        StackTraceUtility::StaticClass(),
        SetupCoroutine::StaticClass(),
        AttributeHelperEngine::StaticClass(),
        Debug::StaticClass(),
        Time::StaticClass(),
        DisallowMultipleInclusionAttribute::StaticClass(),
        RequiredComponentsAttribute::StaticClass(),
        EditorScriptAttribute::StaticClass(),
        ComponentMenuPathAttribute::StaticClass(),
        ActionMenuLabelAttribute::StaticClass(),
        InternalCallMemberAttribute::StaticClass(),
        HiddenFromDocumentationAttribute::StaticClass(),
        WrittenByHandAttribute::StaticClass(),
        SerializeField::StaticClass(),
        SerializePrivateVariables::StaticClass(),
        HideInInspector::StaticClass(),
        Serialization::FormerlySerializedAsAttribute::StaticClass(),
        ISerializationCallbackReceiver::StaticClass(),
        NativeReference::StaticClass(),
        managed::ClassOf<WebCamDevice>(),
    };
    return s_Classes;
}

// Calling this again doesn't rebuild the core list, but it does run RegisterMathLibrary again.
managed::Image* OpenEngineAssembly()
{
    // The math types come first; core classes use them in their signatures, as Rigidbody does with
    // Vector3.
    ZelvoEngine::RegisterMathLibrary();
    // The returned list isn't needed here; the call is made for its effect of touching every
    // listed class.
    RegisterScriptApiCoreClasses();
    // The name is the same constant that the classes pass to MANAGED_REGISTER, so this finds the
    // image they were registered under.
    return managed::Image::Get(ZelvoEngine::kEngineImage);
}
