#pragma once
// CreditsSection: one section of the credits, a title line and body lines, each a clone of a text
// prefab with a shadow copy behind it. Built one below the other from an origin. The title and
// lines are text keys: each line shows its key's text in the current language.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CreditsSection : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CreditsSection, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kDefaultTitle = "credits.title";
    static constexpr const char* kShadowSuffix = "_shadow";
    static constexpr const char* kNoPrefab = "A credits section needs its text prefab.";
    static constexpr const char* kNoShadowMaterial = "A credits section needs its shadow material.";
    // Longer names are cut to their first characters.
    static constexpr int32_t kNameLimit = 10;
    static constexpr int32_t kNameCut = 9;

    managed::Ref<managed::String> title = managed::String::FromUtf8(kDefaultTitle);
    managed::Ref<managed::Array<managed::Ref<managed::String>>> lines = managed::Array<managed::Ref<managed::String>>::New(0);
    managed::Ref<ZelvoEngine::GameObject> textPrefab;
    managed::Ref<ZelvoEngine::Object> shadowMaterial;
    float titleCharacterSize = 0.1f;
    ZelvoEngine::Vector3 shadowOffset = ZelvoEngine::Vector3(0.1f, -0.1f, 0);

    void Start();
    // The y just below the section.
    float Build(ZelvoEngine::Vector3 origin);
    void CreateLine(managed::Ref<managed::String> text, bool isTitle, ZelvoEngine::Vector3 offset);
};
}  // namespace Game
