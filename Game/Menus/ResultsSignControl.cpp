/*
 * Keeps an invisible tap area over the level's sign and passes a tap on it to the rightmost button
 * of the results bar. Each update checks that the screen is interactive and has such a button,
 * then projects the sign from the world camera to the interface camera and fits the box collider
 * to it. The button is searched for again at the tap, so the press follows the bar's current
 * layout.
 */
#include "Game/Menus/ResultsSignControl.h"

#include <cmath>

#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::ResultsSignControl, Game::kGameImage, "", "ResultsSignControl")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Press);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void ResultsSignControl::Update()
{
    Ref<LevelCompleteScreen> screen = GetComponentInParent<LevelCompleteScreen>();
    CoverSign(screen && screen->interactive && RightButton());
}

void ResultsSignControl::CoverSign(bool usable)
{
    Ref<ZelvoEngine::BoxCollider> box = GetComponent<ZelvoEngine::BoxCollider>();
    Ref<GameObject> sign = usable ? GameObject::Find(managed::String::FromUtf8(kSignName)) : nullptr;
    Ref<ZelvoEngine::Renderer> board = sign ? sign->GetComponent<ZelvoEngine::Renderer>() : nullptr;
    Ref<GameCameraController> follower = SceneRefs::GetTrackedObject();
    Ref<ZelvoEngine::Camera> world = follower ? follower->GetComponent<ZelvoEngine::Camera>() : nullptr;
    Ref<ZelvoEngine::Camera> ui = CameraUtil::FindTaggedCamera();
    // The request is narrowed to what can be measured. When the caller passed false, no sign was
    // looked up, so board is null and the box is switched off here.
    usable = board && world && ui;
    if (box)
        box->set_enabled(usable);
    if (!usable || !box)
        return;
    // The board's corners as the interface camera sees them.
    const ZelvoEngine::Bounds bounds = board->get_bounds();
    const Vector3 low = ui->ScreenToWorldPoint(world->WorldToScreenPoint(bounds.center - bounds.extents));
    const Vector3 high = ui->ScreenToWorldPoint(world->WorldToScreenPoint(bounds.center + bounds.extents));
    Ref<Transform> own = get_transform();
    const Vector3 at = own->get_position();
    // Only x and y follow the sign; the control keeps its own depth.
    own->set_position(Vector3((low.x + high.x) / 2, (low.y + high.y) / 2, at.z));
    // The box is sized in the control's own units: the scales of its parents divided out.
    Vector3 scale(1, 1, 1);
    // The loop starts with the control itself and multiplies the scales up to the root. With
    // corners at x 2 and 6 and a total scale of 0.5, the control moves to x 4 and the box is 8
    // units wide, which covers 4 in the world.
    for (Ref<Transform> at = own; at; at = at->get_parent())
    {
        const Vector3 local = at->get_localScale();
        scale = Vector3(scale.x * local.x, scale.y * local.y, scale.z * local.z);
    }
    box->set_center(Vector3(0, 0, 0));
    box->set_size(Vector3(std::fabs((high.x - low.x) / scale.x), std::fabs((high.y - low.y) / scale.y), 1));
}

Ref<UiWidget> ResultsSignControl::RightButton() const
{
    Ref<LevelCompleteScreen> screen = const_cast<ResultsSignControl*>(this)->GetComponentInParent<LevelCompleteScreen>();
    Ref<GameObject> bar = screen ? screen->buttonBar : nullptr;
    if (!bar)
        return nullptr;
    Ref<UiWidget> rightmost;
    float rightX = 0;
    for (const char* name : LevelCompleteScreen::kLayoutNames)
    {
        Ref<Transform> layout = bar->get_transform()->Find(managed::String::FromUtf8(name));
        if (!layout || !layout->get_gameObject()->get_activeSelf())
            continue;
        for (int32_t i = 0; i < layout->get_childCount(); ++i)
        {
            Ref<Transform> child = layout->GetChild(i);
            Ref<UiWidget> widget = child->get_gameObject()->get_activeSelf() ? child->GetComponent<UiWidget>() : nullptr;
            // The first widget is taken whatever its x, since rightX starts at 0 and positions may
            // be negative: with -3 and then -1, the first is taken and the second replaces it. On
            // equal x the earlier one stays.
            if (widget && (!rightmost || child->get_localPosition().x > rightX))
            {
                rightmost = widget;
                rightX = child->get_localPosition().x;
            }
        }
    }
    return rightmost;
}

void ResultsSignControl::Press()
{
    if (Ref<UiWidget> button = RightButton())
        button->Activate();
}
}  // namespace Game
