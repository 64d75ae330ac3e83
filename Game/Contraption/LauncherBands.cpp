/*
 * Draws a sling's two bands and places its pouch from a single pull offset. Start finds the pouch,
 * records its rest position and builds the bands; from then on SetOffset is the one place that
 * moves band ends and pouch together. Update shrinks the offset through SetOffset until Release
 * sets the released flag, after which only outside calls to SetOffset move anything. ResetBands
 * clears the flag and lets the springing go on.
 */
#include "Game/Contraption/LauncherBands.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::LauncherBands, Game::kGameImage, "", "LauncherBands")
{
    MANAGED_FIELD(bandMaterial);
    MANAGED_FIELD(released).Private();
    MANAGED_FIELD(frontBand).Private().NotSerialized();
    MANAGED_FIELD(backBand).Private().NotSerialized();
    MANAGED_FIELD(pouch).Private().NotSerialized();
    MANAGED_FIELD(pouchRest).Private();
    MANAGED_FIELD(offset).Private();
    MANAGED_FIELD(frontEnd).Private().NotSerialized();
    MANAGED_FIELD(backEnd).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(SetOffset);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(ResetBands);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Vector3;

Ref<ZelvoEngine::LineRenderer> LauncherBands::MakeBand(const char* name, Vector3 anchor, float depth)
{
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(name));
    object->get_transform()->set_parent(get_transform());
    object->get_transform()->set_localPosition(Vector3(0, 0, 0));
    Ref<ZelvoEngine::LineRenderer> band = object->AddComponent<ZelvoEngine::LineRenderer>();
    // Points are local to the sling, so the bands follow it when it moves or turns.
    band->set_useWorldSpace(false);
    band->SetWidth(0.25f, 0.25f);
    band->set_sharedMaterial(bandMaterial);
    band->SetVertexCount(2);
    band->SetPosition(0, anchor);
    // A provisional pouch end, which Start replaces through SetOffset.
    band->SetPosition(1, Vector3(-3, -1, depth));
    return band;
}

void LauncherBands::Start()
{
    if (Ref<ZelvoEngine::Transform> found = get_transform()->Find(managed::String::FromUtf8(kPouchName)))
    {
        pouch = found->get_gameObject();
        pouchRest = found->get_localPosition();
    }
    else
        ReportSettingProblem(this, "the sling has no child named Pouch");
    frontBand = MakeBand(kFrontBandName, Vector3(0.47f, 2.23f, kFrontDepth), kFrontDepth);
    backBand = MakeBand(kBackBandName, Vector3(-0.57f, 2.2f, kBackDepth), kBackDepth);
    // Must come after the pouch lookup and both MakeBand calls, since it places the band ends at
    // the rest position just read.
    SetOffset(Vector3(0, 0, 0));
}

float LauncherBands::PouchAngle(Vector3 pull, bool isReleased)
{
    // A pull too short to divide by gets a zero direction instead of NaN.
    const Vector3 n = pull.get_magnitude() > 1e-5f ? pull / pull.get_magnitude() : Vector3(0, 0, 0);
    // + 0 turns a negative zero positive, so a pull straight along +x gives +180 degrees.
    float angle = std::atan2(-n.y + 0.0f, -n.x) * 57.29578f;
    const float squared = pull.get_sqrMagnitude();
    if (!isReleased && 2 * squared < 1)
    {
        // Turned towards 0 by at most (1 - 2 |pull|^2) half turns.
        const float most = (1 - 2 * squared) * 180.0f;
        // A pull of (0.5, 0) has squared length 0.25, so most is 90 and the angle of 180 becomes
        // 90. The reduction fades to nothing as the squared length reaches 0.5, so the pouch does
        // not jump there.
        angle = std::fabs(angle) <= most ? 0.0f : angle - std::copysign(most, angle);
    }
    return angle;
}

void LauncherBands::SetOffset(Vector3 value)
{
    // A NaN or infinite offset would never shrink in Update, so it is replaced by the rest
    // position.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        value = Vector3(0, 0, 0);
    offset = value;
    const Vector3 p = pouchRest + offset;
    frontEnd = Vector3(p.x, p.y, kFrontDepth);
    backEnd = Vector3(p.x, p.y, kBackDepth);
    if (frontBand)
        frontBand->SetPosition(1, frontEnd);
    if (backBand)
        backBand->SetPosition(1, backEnd);
    if (!pouch)
        return;
    Ref<ZelvoEngine::Transform> pouchTransform = pouch->get_transform();
    // Depth stays at its rest value; only x and y follow the pull.
    pouchTransform->set_localPosition(Vector3(p.x, p.y, pouchRest.z));
    pouchTransform->set_rotation(Quaternion::AngleAxis(PouchAngle(offset, released), Vector3::get_forward()));
}

void LauncherBands::Update()
{
    // The shrinking stops at a length of 0.01: an offset of length 1 gets there after about 90
    // frames. The factor applies per frame, whatever the frame time.
    if (!released && offset.get_sqrMagnitude() > 1e-4f)
        SetOffset(offset * 0.95f);
}

void LauncherBands::Release()
{
    released = true;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    // The release counts even when the library, the clip or the player is missing; only the sound
    // is left out.
    if (sounds && sounds->bandRelease && player)
        player->PlayOneShotImpl(sounds->bandRelease);
}
}  // namespace Game
