/*
 * Turns a section's text keys into pairs of text objects, a line and its shadow, parented to the
 * section. Build walks down from an origin and calls CreateLine for the title and then for each
 * body line; CreateLine clones the prefab twice through CreditsClone, which marks both clones so
 * that the scroller can find and clear them. The y that Build returns lets the caller place the
 * next section.
 */
#include "Game/Menus/CreditsSection.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/CreditsLine.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::CreditsSection, Game::kGameImage, "", "CreditsSection")
{
    MANAGED_FIELD(title);
    MANAGED_FIELD(lines);
    MANAGED_FIELD(textPrefab);
    MANAGED_FIELD(shadowMaterial);
    MANAGED_FIELD(titleCharacterSize);
    MANAGED_FIELD(shadowOffset);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(CreateLine);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::TextMesh;
using ZelvoEngine::Vector3;

namespace
{
// Parents the clone first and then moves it by the offset from where it stands.
Ref<GameObject> CreditsClone(const Ref<GameObject>& prefab, const Ref<ZelvoEngine::Transform>& parent, Vector3 offset)
{
    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    Ref<ZelvoEngine::Transform> transform = clone->get_transform();
    transform->set_parent(parent);
    transform->Translate(offset);
    // HasGeneratedLines and ClearGenerated recognise a line by this component alone.
    clone->AddComponent<CreditsLine>();
    return clone;
}
}  // namespace

void CreditsSection::Start()
{
    DebugUtil::AssertNotNull(textPrefab, String::FromUtf8(kNoPrefab));
    DebugUtil::AssertNotNull(shadowMaterial, String::FromUtf8(kNoShadowMaterial));
}

void CreditsSection::CreateLine(Ref<String> text, bool isTitle, Vector3 offset)
{
    if (!textPrefab)
        return;
    // Kept because text is replaced by its translation, while the object names below come from the
    // untranslated key.
    const Ref<String> key = text;
    // The authored text is the key of the line's words in the current language.
    if (text)
        text = LocalizationManager::Translate(text);
    Ref<GameObject> line = CreditsClone(textPrefab, get_transform(), offset);
    Ref<TextMesh> lineMesh = line->GetComponent<TextMesh>();
    if (lineMesh)
        lineMesh->set_text(text);
    Ref<GameObject> shadow = CreditsClone(textPrefab, get_transform(), offset + shadowOffset);
    if (Ref<ZelvoEngine::Renderer> renderer = shadow->get_renderer())
        renderer->set_sharedMaterial(shadowMaterial);
    Ref<TextMesh> shadowMesh = shadow->GetComponent<TextMesh>();
    if (shadowMesh)
    {
        shadowMesh->set_text(text);
        shadowMesh->set_offsetZ(0.1f);
    }
    if (isTitle)
    {
        line->AddComponent<CreditsTitle>();
        shadow->AddComponent<CreditsTitle>();
        if (lineMesh)
            lineMesh->set_characterSize(titleCharacterSize);
        if (shadowMesh)
            shadowMesh->set_characterSize(titleCharacterSize);
    }
    // A null text still produces a blank line with its shadow; the two just keep the names they
    // were cloned with.
    if (!key)
        return;
    // Ten characters stay whole and eleven or more are cut to nine: "credits.title" becomes
    // "credits.t", and its shadow "credits.t_shadow".
    Ref<String> name = key->get_Length() > kNameLimit ? managed::Substring(key, 0, kNameCut) : key;
    line->set_name(name);
    shadow->set_name(name + String::FromUtf8(kShadowSuffix));
}

float CreditsSection::Build(Vector3 origin)
{
    CreateLine(title, true, origin);
    float y = origin.y;
    // A null array counts as no body lines. From y -5.5, two lines land at -6.5 and -7.5 and the
    // result is -8.
    for (int32_t i = 0; lines && i < lines->GetLength(); ++i)
    {
        y -= 1;
        CreateLine((*lines)[i], false, Vector3(0, y, 0));
    }
    return y - 0.5f;
}
}  // namespace Game
