/*
 * Runs one fade each time the object is enabled: OnEnable resets the alpha and remembers the
 * position, and Update counts the alpha down until it hides the object. Active guards Update, so
 * nothing moves unless OnEnable found a text mesh.
 */
#include "Game/MenusTwo/FloatingFadeText.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::FloatingFadeText, Game::kGameImage, "", "FloatingFadeText")
{
    MANAGED_FIELD(Active);
    MANAGED_FIELD(Mesh);
    MANAGED_FIELD(Alpha);
    MANAGED_FIELD(StartPosition);
    MANAGED_FIELD(Rise);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Update);
}

namespace Game
{
using ZelvoEngine::Color;
using ZelvoEngine::Vector3;

namespace
{
void SetFadeAlpha(const managed::Ref<ZelvoEngine::TextMesh>& mesh, float alpha)
{
    Color colour = mesh->get_color();
    colour.a = alpha;
    mesh->set_color(colour);
}
}  // namespace

void FloatingFadeText::OnEnable()
{
    Mesh = get_gameObject()->GetComponent<ZelvoEngine::TextMesh>();
    Active = false;
    StartPosition = get_transform()->get_position();
    if (!Mesh)
    {
        get_gameObject()->SetActive(false);
        return;
    }
    Alpha = kStartAlpha;
    SetFadeAlpha(Mesh, 1);
    Active = true;
}

void FloatingFadeText::Update()
{
    if (!Active)
        return;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    // Alpha doubles as the timer, losing 1 per second: from 1.2 the whole run takes 1.2 s, in
    // which a rising text climbs about 0.6 units.
    Alpha -= dt;
    SetFadeAlpha(Mesh, Alpha);
    if (Alpha <= 0)
    {
        get_gameObject()->SetActive(false);
        Active = false;
        // The next OnEnable records the position anew, so without this step each run would start
        // higher than the last. Returning here also keeps the rise below from shifting the
        // restored position.
        get_transform()->set_position(StartPosition);
        return;
    }
    if (Rise)
        get_transform()->set_position(get_transform()->get_position() + Vector3(0, dt * kRiseSpeed, 0));
}
}  // namespace Game
