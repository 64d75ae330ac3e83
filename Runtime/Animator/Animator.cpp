/*
 * Binds an avatar and a controller to a game object's transforms and keeps the resulting runtime,
 * its place in the animator manager and its visibility in step with the object. Rebind drops the
 * old runtime, builds the avatar part, then the controller part that depends on it, and
 * ClearBindings frees both. The runtime exists while m_AvatarMemory is set, and most methods test
 * that pointer or the controller memory inside it. Renderer events feed SetVisible, which
 * evaluates the animator at once when it comes into view. AwakeFromLoad and Deactivate tie these
 * steps to the object's life.
 */
#include "Runtime/Animator/Animator.h"

#include <algorithm>

#include "Runtime/Animation/AnimatorHierarchyBindings.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Stridon/AnimationSetMemory.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Camera/CullingRenderers.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/TimeManager.h"

using namespace stridon;

namespace
{
// The animator's own event: listeners drop what they read from its runtime.
constexpr int kBindingsClearedEvent = 3;
// These indices reach RendererEvent, which also receives kWillDestroyEvent through the same
// callback.
constexpr int kRendererBecameVisible = 0;
constexpr int kRendererBecameInvisible = 1;
constexpr int kMaterialPropertyBinding = 22;

xform WorldXform(const Transform& transform)
{
    xform x;
    const Vector3f p = transform.GetPosition();
    const Quaternionf q = transform.GetRotation();
    const Vector3f s = transform.GetWorldScaleDiagonal();
    x.t = {p.x, p.y, p.z, 0};
    x.q = {q.x, q.y, q.z, q.w};
    x.s = {s.x, s.y, s.z, 1};
    return x;
}

// Null when the component has no game object. FindRoot and BuildAvatarRuntime dereference the
// result, relying on Rebind having checked the game object first.
Transform* TransformOf(const Component& component)
{
    GameObject* object = component.GetGameObjectPtr();
    return object != nullptr ? static_cast<Transform*>(object->QueryTransform()) : nullptr;
}
}  // namespace

Animator::Animator(MemoryLabel label)
    : Behaviour(label), m_Allocator(kMemAnimation), m_AvatarUser(this), m_ControllerUser(this)
{
}

Animator::~Animator()
{
    UnregisterCullingRenderers();
    m_AnimatedRenderers.clear();
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
    // Only deactivation frees the runtime with notice; an animator destroyed unbound frees it here.
    if (m_AvatarMemory != nullptr)
        ClearBindings();
}

// Restores settings only; a runtime that is already bound is left as it is.
void Animator::Reset()
{
    Behaviour::Reset();
    m_CullingMode = kCullNone;
    m_UpdateMode = kUpdateScaled;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

RuntimeAnimatorController* Animator::GetController() const
{
    // The reference is resolved on each call, so the result can be null even when m_Controller is
    // not 0, and callers have to test it.
    return PPtr<RuntimeAnimatorController>(m_Controller).Get();
}

Avatar* Animator::GetAvatar() const
{
    return PPtr<Avatar>(m_Avatar).Get();
}

bool Animator::IsHuman() const
{
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

// Binds on demand. The result is still null when the game object is inactive or the binding
// failed, and the pointer holds only until the next ClearBindings.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_AvatarMemory == nullptr)
        Rebind();
    return m_AvatarConstant;
}

// Unlike GetAvatarConstant this never binds. It returns null until the pose is marked as ready,
// and SetVisible withdraws that mark before it evaluates again.
const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    if (m_AvatarConstant == nullptr || m_AvatarMemory == nullptr || !m_AvatarMemory->m_SkeletonPoseOutputReady ||
        m_AvatarOutput == nullptr)
        return nullptr;
    return m_AvatarOutput->m_SkeletonPoseOutput;
}

// More than a query: without controller memory it calls Rebind, which frees the current runtime.
// Pointers into the runtime taken before this call may be stale afterwards.
bool Animator::IsBound()
{
    if (m_AvatarMemory == nullptr || m_AvatarMemory->m_ControllerMemory.IsNull())
        Rebind();
    return m_AvatarMemory != nullptr && !m_AvatarMemory->m_ControllerMemory.IsNull();
}

// Looks for the transform that fits the avatar's skeleton. Without an avatar, an asset or a
// skeleton, or when no match is found, the animator's own transform is the root.
Transform& Animator::FindRoot()
{
    Transform& own = *TransformOf(*this);
    Avatar* avatar = GetAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    const Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return own;
    Transform* found = FindAvatarRoot(*skeleton, constant->m_SkeletonNameIDArray.begin(),
                                      constant->m_SkeletonNameIDArray.size(), own, m_HasTransformHierarchy);
    return found != nullptr ? *found : own;
}

void Animator::Rebind()
{
    GameObject* gameObject = GetGameObjectPtr();
    // An inactive object returns before ClearBindings, so this path neither builds a runtime nor
    // frees one.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    ClearBindings();
    // The failure mark stays in the allocator from an earlier attempt; without this reset the
    // check at the end would drop a good runtime.
    m_Allocator.ClearFailure();
    Transform& root = FindRoot();
    BuildAvatarRuntime(root);
    RuntimeAnimatorController* controller = GetController();
    // Without a controller the avatar runtime is kept by itself, and IsBound stays false.
    if (controller != nullptr)
    {
        controller->GetAnimatorUserList().AddUser(m_ControllerUser);
        if (BuildControllerRuntime(*controller, root))
            CollectAnimatedRenderers();
    }
    // Evaluation never allocates and trusts every block to be there: a runtime with one missing is
    // dropped whole (only counts in a damaged asset ask for that much).
    if (m_Allocator.HasFailed())
    {
        ErrorStringObject(FormatString("The Animator on '%s' could not be bound: its runtime needs more memory than "
                                       "could be allocated.",
                                       gameObject->GetName()),
                          GetInstanceID());
        ClearBindings();
    }
}

// Builds the part of the runtime that needs no controller. BuildControllerRuntime later hangs its
// own blocks into the memory, workspace, input and output made here, so this has to run first.
void Animator::BuildAvatarRuntime(Transform& root)
{
    const AvatarConstant* constant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        constant = avatar->GetAsset();
        // The animator becomes a user of the avatar even when the avatar has no asset;
        // ClearBindings ends that.
        avatar->GetUserList().AddUser(m_AvatarUser);
    }
    if (constant == nullptr)
    {
        // An empty constant stands in for the missing one, so the calls below can always
        // dereference m_AvatarConstant. It comes from this animator's allocator, and the ownership
        // flag tells ClearBindings to free it; a constant taken from an avatar asset must not be
        // freed here.
        m_AvatarConstant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
        m_OwnsAvatarConstant = true;
    }
    else
    {
        m_AvatarConstant = constant;
    }
    // Zero makes ClearBindings destroy the controller memory separately from the avatar memory
    // block.
    m_MemorySize = 0;
    m_AvatarMemory = CreateAvatarMemory(m_Allocator);
    m_AvatarInput = CreateAvatarInput(m_Allocator);
    m_AvatarWorkspace = CreateAvatarWorkspace(*m_AvatarConstant, m_Allocator);
    m_AvatarOutput = CreateAvatarOutput(*m_AvatarConstant, m_HasTransformHierarchy, m_Allocator);
    m_AvatarBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(root, *m_AvatarConstant, m_Allocator)
                                               : BindExposedTransforms(root, *m_AvatarConstant, m_Allocator);
    // Takes the whole world transform once; after this only the changed parts are copied by
    // CopyTransformToAvatar.
    m_AvatarMemory->m_AvatarX = WorldXform(*TransformOf(*this));
}

// Returns false before touching any member when the controller has no asset, bindings or clip set,
// which leaves a runtime with only the avatar part.
bool Animator::BuildControllerRuntime(RuntimeAnimatorController& controller, Transform& root)
{
    const ControllerConstant* constant = controller.GetAsset();
    const ControllerBindingSet* set = controller.GetAnimationSetBindings();
    if (constant == nullptr || set == nullptr || set->m_ClipSet == nullptr)
        return false;
    m_ControllerConstant = constant;
    m_AnimationSetBindings = set;
    // The bindings come first because their workspace holds the value constant from which the
    // controller memory, the controller workspace and the dynamic output values below are created.
    m_AnimatorBindings =
        m_HasTransformHierarchy
            ? BindControllerHierarchy(*set, root, *m_AvatarConstant, *constant, m_AllowConstantClipSamplingOptimization,
                                      m_Allocator)
            : BindControllerOptimized(*set, root, *m_AvatarConstant, *constant, m_AllowConstantClipSamplingOptimization,
                                      m_Allocator);
    const EvaluationWorkspace& bindings = *m_AnimatorBindings->m_Workspace;
    const ControllerClipSet& clips = *set->m_ClipSet;
    ControllerMemory* memory =
        CreateControllerMemory(*constant, *m_AvatarConstant, clips, *bindings.m_ValueConstant, m_Allocator);
    m_AvatarMemory->m_ControllerMemory.Set(memory);
    m_AnimationSetMemory = CreateAnimationSetMemory(clips, false, m_Allocator);
    m_AvatarWorkspace->m_ControllerWorkspace =
        CreateControllerWorkspace(*constant, *m_AvatarConstant, clips, *bindings.m_ValueConstant, m_Allocator);
    m_AvatarOutput->m_DynamicValuesOutput = CreateValueArray(*bindings.m_ValueConstant, m_Allocator);
    // One entry for each layer of the controller.
    m_AvatarInput->m_GotoStateInfos = NewBlockArray<GotoStateInfo>(m_Allocator, constant->m_LayerArray.size(), 4);
    return true;
}

// Gathers the renderers whose material properties are animated, so that Deactivate can reset them.
// It reads the float records of the bindings and therefore runs only after BuildControllerRuntime
// has succeeded.
void Animator::CollectAnimatedRenderers()
{
    m_AnimatedRenderers.clear();
    if (m_AnimatorBindings == nullptr)
        return;
    const Renderer* previous = nullptr;
    for (uint64_t i = 0; i < m_AnimatorBindings->m_FloatCount; ++i)
    {
        const BoundGenericValue& record = m_AnimatorBindings->m_FloatRecords[i];
        // One renderer can have several animated properties. Only a repeat of the last renderer
        // taken is skipped, so records for A, A, B give the list A, B.
        if (record.kind != kMaterialPropertyBinding || record.target == nullptr || record.target == previous)
            continue;
        previous = static_cast<const Renderer*>(static_cast<Component*>(record.target));
        m_AnimatedRenderers.push_back(static_cast<Renderer*>(static_cast<Component*>(record.target)));
    }
}

// Frees the runtime and leaves the animator unbound. Rebind and Deactivate call it whether or not
// anything is bound.
void Animator::ClearBindings()
{
    // Sent first, while the runtime is still whole, so listeners can let go of pointers into it
    // before the blocks are freed.
    InvokeEvent(kBindingsClearedEvent);
    DestroyAnimationSetMemory(m_AnimationSetMemory, m_Allocator);
    FreeControllerHierarchyBindings(m_AnimatorBindings, m_Allocator);
    FreeSkeletonTransformBindings(m_AvatarBindings, m_Allocator);
    // The controller workspace is reachable only through the avatar workspace, so it has to go
    // before its holder.
    if (m_AvatarWorkspace != nullptr)
    {
        DestroyControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
        m_AvatarWorkspace->m_ControllerWorkspace = nullptr;
    }
    DestroyAvatarOutput(m_AvatarOutput, m_Allocator);
    DestroyAvatarInput(m_AvatarInput, m_Allocator);
    // The controller memory is found through the avatar memory, which is freed right after.
    if (m_AvatarMemory != nullptr && m_MemorySize == 0)
        DestroyControllerMemory(m_AvatarMemory->m_ControllerMemory.Get(), m_Allocator);
    FreeBlock(m_AvatarMemory, m_Allocator);
    DestroyAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    // The const_cast is allowed only for the constant that BuildAvatarRuntime created itself;
    // otherwise the avatar asset owns it.
    if (m_OwnsAvatarConstant)
        DestroyAvatarConstant(const_cast<AvatarConstant*>(m_AvatarConstant), m_Allocator);
    m_OwnsAvatarConstant = false;
    // The null pointers are what IsBound, SetTriggerValue and the destructor test, and they keep a
    // second call from freeing the same blocks again.
    m_AnimationSetMemory = nullptr;
    m_AnimatorBindings = nullptr;
    m_AvatarBindings = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarWorkspace = nullptr;
    m_AvatarConstant = nullptr;
    m_ControllerConstant = nullptr;
    m_AnimationSetBindings = nullptr;
    m_MemorySize = 0;
    // Ends the registrations with the controller and the avatar that Rebind makes anew.
    m_ControllerUser.Clear();
    m_AvatarUser.Clear();
}

// Copies only the parts named in flags: with kPositionChanged alone, the stored rotation and scale
// stay as they were. A change that arrives while unbound can be ignored, because
// BuildAvatarRuntime reads the full transform.
void Animator::CopyTransformToAvatar(int flags)
{
    Transform* transform = TransformOf(*this);
    if (m_AvatarMemory == nullptr || transform == nullptr)
        return;
    const xform world = WorldXform(*transform);
    if (flags & kPositionChanged)
        m_AvatarMemory->m_AvatarX.t = world.t;
    if (flags & kRotationChanged)
        m_AvatarMemory->m_AvatarX.q = world.q;
    if (flags & kScaleChanged)
        m_AvatarMemory->m_AvatarX.s = world.s;
}

void Animator::TransformChanged(int flags)
{
    CopyTransformToAvatar(flags);
}

// Sets a bool or trigger parameter by its ID and answers with a code instead of logging. The
// checks run in a fixed order, so playback is reported before a missing binding, and a missing
// parameter before a wrong type.
int Animator::SetTriggerValue(uint32_t id, bool value)
{
    // In mode 2 only a negative speed blocks the change; in mode 1 it is blocked at any speed.
    if (m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0))
        return kAnimatorInPlayback;
    if (m_AvatarMemory == nullptr || m_AvatarMemory->m_ControllerMemory.IsNull() || m_ControllerConstant == nullptr)
        return kAnimatorNotBound;
    const ValueArrayConstant* parameters = m_ControllerConstant->m_Values.Get();
    const int32_t index = FindValueIndex(parameters, id);
    if (index < 0)
        return kParameterDoesNotExist;
    const ControllerClipSet* clips = m_AnimationSetBindings != nullptr ? m_AnimationSetBindings->m_ClipSet : nullptr;
    // An entry other than -1 means that a curve drives the parameter. An index beyond the map
    // counts as not driven.
    if (clips != nullptr && static_cast<uint32_t>(index) < clips->m_ParameterCount && clips->m_ParameterMap[index] != -1)
        return kParameterControlledByCurve;
    const ValueConstant& parameter = parameters->m_ValueArray[static_cast<uint32_t>(index)];
    if (parameter.m_Type != kBoolValueType && parameter.m_Type != kTriggerValueType)
        return kParameterTypeMismatch;
    ValueArray& values = *m_AvatarMemory->m_ControllerMemory->m_Values;
    // Bools and triggers share one array, and m_Index is the slot in it; index is the position
    // among the parameters of all types and must not be used here.
    if (parameter.m_Index < values.m_BoolValues.size())
        values.m_BoolValues[parameter.m_Index] = value;
    return kParameterOk;
}

// Turns three of the codes from SetTriggerValue into messages. The others, among them
// kAnimatorInPlayback and kAnimatorNotBound, stay silent.
void Animator::ReportParameterError(int code, const std::string& name)
{
    switch (code)
    {
        case kParameterTypeMismatch:
            ErrorString(FormatString("Parameter type '%s' does not match.", name.c_str()));
            break;
        case kParameterDoesNotExist:
            ErrorString(FormatString("Parameter '%s' does not exist.", name.c_str()));
            break;
        case kParameterControlledByCurve:
            ErrorString(FormatString("Parameter '%s' is controlled by a curve.", name.c_str()));
            break;
        default: break;
    }
}

// ---- culling ----

void Animator::UnregisterCullingRenderers() { ReleaseCullingRenderers(RendererEvent, this, m_CullingRenderers); }

void Animator::SetupCulling()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Releasing first keeps a repeated call from registering the same renderers twice.
    UnregisterCullingRenderers();
    if (m_CullingMode != kCullByRenderers)
    {
        // In the other modes visibility does not depend on renderers. The member is set directly,
        // not through SetVisible, so no evaluation starts here.
        m_Visible = true;
        return;
    }
    if (Transform* transform = TransformOf(*this))
        CollectCullingRenderers(*transform, RendererEvent, this, m_CullingRenderers);
    // With no renderer there is no event that could ever report a change. With at least one,
    // m_Visible keeps its value until an event arrives.
    if (m_CullingRenderers.empty())
        m_Visible = false;
}

// The user data is the animator passed in SetupCulling, so the registration must be released
// before the animator goes away, as the destructor does.
void Animator::RendererEvent(void* userData, Object* sender, int eventIndex)
{
    auto& animator = *static_cast<Animator*>(userData);
    switch (eventIndex)
    {
        case kRendererBecameVisible: animator.SetVisible(true); break;
        // One hidden renderer is not enough: if another in the list is still visible, the animator
        // stays visible.
        case kRendererBecameInvisible: animator.SetVisible(AnyCullingRendererVisible(animator.m_CullingRenderers)); break;
        case kWillDestroyEvent:
        {
            // The dying renderer leaves the list before the rest are asked, so its own state no
            // longer counts.
            ForgetCullingRenderer(sender, animator.m_CullingRenderers);
            animator.SetVisible(AnyCullingRendererVisible(animator.m_CullingRenderers));
            break;
        }
        default: break;
    }
}

void Animator::SetVisible(bool visible)
{
    // Only the change from hidden to visible leads to an evaluation; repeated events and hiding
    // just store the value.
    const bool appears = !m_Visible && visible;
    m_Visible = visible;
    if (!appears)
        return;
    TimeManager* time = GetTimeManager();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    AnimatorManager* manager = GetAnimatorManager();
    // IsBound stands last because it may rebind, which is pointless when no time has passed or the
    // animator is in neither manager list. A missing time manager counts as a delta of 0.
    if (deltaTime == 0 || manager == nullptr || (m_ManagerIndex == -1 && m_FixedManagerIndex == -1) || !IsBound())
        return;
    // An animator that comes into view shows its pose in the same frame.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    m_AvatarMemory->m_FirstEval = true;
    m_AvatarMemory->m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    manager->EvaluateAnimators(&self, 1, firstEval, true, deltaTime, 0);
}

// ---- life cycle ----

bool Animator::IsInListOfItsUpdateMode() const
{
    // Scaled and unscaled updates share one list and fixed updates have their own. With any other
    // mode the answer is false, so AwakeFromLoad takes the animator out.
    if (m_UpdateMode == kUpdateScaled || m_UpdateMode == kUpdateUnscaled)
        return m_ManagerIndex != -1;
    if (m_UpdateMode == kUpdateFixed)
        return m_FixedManagerIndex != -1;
    return false;
}

// Adds or removes only when the current state differs from the wanted one, so it can be called at
// any time. An animator whose controller was set to 0 is taken out here.
void Animator::SyncManagerMembership()
{
    const bool inList = m_ManagerIndex != -1 || m_FixedManagerIndex != -1;
    const bool wanted = IsAddedToManager() && m_Controller != 0;
    if (wanted && !inList)
        AddToManager();
    else if (inList && !wanted)
        RemoveFromManager();
}

void Animator::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // The update mode may have changed with the load. An animator in the ordinary list that is now
    // kUpdateFixed is removed here; otherwise SyncManagerMembership would find it in a list and
    // leave it there.
    if (!IsInListOfItsUpdateMode())
        RemoveFromManager();
    Rebind();
    SetupCulling();
    SyncManagerMembership();
}

void Animator::AddToManager()
{
    GameObject* gameObject = GetGameObjectPtr();
    AnimatorManager* manager = GetAnimatorManager();
    // An animator without a controller is not added even when enabled; SyncManagerMembership
    // applies the same condition.
    if (manager == nullptr || !GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy() ||
        m_Controller == 0)
        return;
    manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // Resets the renderers that had animated material properties, so that they do not keep the
    // last animated values while the animator is inactive.
    for (Renderer* renderer : m_AnimatedRenderers)
        renderer->ClearCustomProperties();
    m_AnimatedRenderers.clear();
    ClearBindings();
    UnregisterCullingRenderers();
}
