/*
 * Cuts its neighbours loose once when triggered, and shows its rotation by switching between child
 * visuals. Construct makes the two arrays, Awake fills the visuals, and OnContraptionStart fills
 * jointBuffer and adds one to the control count. Toggle then takes that count back and empties the
 * buffer; isDecoupled keeps it from running twice.
 */
#include "Game/Contraption/DecouplerPart.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Physics/Joint.h"

MANAGED_REGISTER(Game::DecouplerPart, Game::kGameImage, "", "DecouplerPart")
{
    MANAGED_FIELD(jointBuffer).Private().NotSerialized();
    MANAGED_FIELD(rotationVisuals).Private().NotSerialized();
    MANAGED_FIELD(isDecoupled).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(RefreshVisual);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Joint;

void DecouplerPart::Construct()
{
    PartBase::Construct();
    jointBuffer = managed::Array<Ref<Joint>>::New(kJointSlots);
    rotationVisuals = managed::Array<Ref<GameObject>>::New(kVisualSlots);
}

void DecouplerPart::Awake()
{
    Initialize();
    // Only the first four of the kVisualSlots entries are filled. A child that is not found leaves
    // its slot null, which RefreshVisual skips.
    for (int32_t i = 0; i < 4; ++i)
    {
        Ref<ZelvoEngine::Transform> child = get_transform()->Find(managed::String::FromUtf8(kVisualNames[i]));
        rotationVisuals->Data()[i] = child ? child->get_gameObject() : nullptr;
    }
    RefreshVisual();
}

void DecouplerPart::SetRotation(int32_t index)
{
    rotation = index;
    RefreshVisual();
}

void DecouplerPart::RefreshVisual()
{
    for (int32_t i = rotationVisuals->GetLength() - 1; i >= 0; --i)
        if (Ref<GameObject> visual = rotationVisuals->Data()[i])
            if (Ref<ZelvoEngine::Renderer> renderer = visual->get_renderer())
                renderer->set_enabled(false);
    // Everything is hidden by now, so a rotation out of range, or one whose slot is empty, shows
    // no visual.
    if (rotation < 0 || rotation >= rotationVisuals->GetLength())
        return;
    if (Ref<GameObject> shown = rotationVisuals->Data()[rotation])
        if (Ref<ZelvoEngine::Renderer> renderer = shown->get_renderer())
            renderer->set_enabled(true);
}

void DecouplerPart::OnContraptionStart()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || !director->get_Contraption() || !contraption)
        return;
    const int32_t count = contraption->CollectJoints(Ref<PartBase>(this), jointBuffer);
    if (count < kJointSlots)
        jointBuffer->Data()[count] = nullptr;
    // Toggle undoes this with -1 under the same kind and button index. The index is rotation % 4,
    // so the two match only while the rotation stays the same.
    contraption->AddControlCount(kind, GetButtonIndex(), 1);
}

void DecouplerPart::Toggle()
{
    if (isDecoupled)
        return;
    // Set before any other work, so that a call arriving while the joints are being cut returns at
    // once.
    isDecoupled = true;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    const ZelvoEngine::Vector3 at = get_transform()->get_position();
    // A missing link in this chain only leaves out the sound; the cutting goes on.
    if (data && data->soundLibrary && data->soundLibrary->decouple && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayAtPosition(data->soundLibrary->decouple, at.x, at.y, at.z);
    if (contraption)
        contraption->AddControlCount(kind, GetButtonIndex(), -1);
    for (int32_t i = 0; i < jointBuffer->GetLength(); ++i)
    {
        Ref<Joint> joint = jointBuffer->Data()[i];
        if (!joint)
            continue;
        ZelvoEngine::Object::Destroy(joint.Get());
        if (Ref<PartBase> part = joint->get_gameObject()->GetComponent<PartBase>())
            part->Detach(false);
        jointBuffer->Data()[i] = nullptr;
    }
}
}  // namespace Game
