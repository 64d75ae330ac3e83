/*
 * Finds a spinner child by name, shows or hides it on request and turns it while it is active.
 * Start, Show and Hide all go through the same lookup, so they work in any order.
 */
#include "Game/Menus/BusyIndicator.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::BusyIndicator, Game::kGameImage, "", "BusyIndicator")
{
    MANAGED_FIELD(labelText);
    MANAGED_FIELD(label);
    MANAGED_FIELD(spinner);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
}

namespace Game
{
using managed::Ref;

void BusyIndicator::FindSpinner()
{
    // A spinner set beforehand or found earlier is kept, so the search by name runs only while
    // there is none.
    if (spinner)
        return;
    if (Ref<ZelvoEngine::Transform> child = get_transform()->Find(managed::String::FromUtf8(kSpinnerName)))
        spinner = child->get_gameObject();
}

void BusyIndicator::Start()
{
    FindSpinner();
    // Each step may come back empty, in which case the draw order stays as it was.
    if (spinner)
        if (Ref<ZelvoEngine::Renderer> renderer = spinner->GetComponent<ZelvoEngine::Renderer>())
            if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
                material->set_renderQueue(kRenderQueue);
    if (labelText && label)
        if (Ref<ZelvoEngine::TextMesh> text = label->GetComponent<ZelvoEngine::TextMesh>())
            text->set_text(labelText);
}

void BusyIndicator::Update()
{
    // The turn is a fixed step per frame, so its speed follows the frame rate; a hidden spinner
    // keeps its angle.
    if (spinner && spinner->get_activeSelf())
        spinner->get_transform()->Rotate(ZelvoEngine::Vector3(0, 0, -1), 3);
}

// Called by the online hub before the indicator's Start may have run.
void BusyIndicator::Show()
{
    FindSpinner();
    if (spinner)
        spinner->SetActive(true);
}

void BusyIndicator::Hide()
{
    FindSpinner();
    if (spinner)
        spinner->SetActive(false);
}
}  // namespace Game
