#pragma once
// For the level-complete screen's tests: the screen's children made at run time as a scene would
// hold them (the screen's object stays inactive until the test, or the director, shows it).
#include <string>

#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/MenusTwo/GoalRow.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace levelcompletetest
{
using managed::Ref;
using ZelvoEngine::GameObject;

inline Ref<managed::String> Name(const std::string& text) { return managed::String::FromUtf8(text); }

inline Ref<GameObject> Part(const Ref<GameObject>& parent, const std::string& name, bool renderer = true, bool text = false)
{
    Ref<GameObject> child = GameObject::Create(Name(name));
    if (parent)
        child->get_transform()->SetParent(parent->get_transform(), false);
    if (renderer)
        child->AddComponent<ZelvoEngine::MeshRenderer>();
    if (text)
        child->AddComponent<ZelvoEngine::TextMesh>();
    return child;
}

inline void MakeRow(const Ref<GameObject>& panel, const char* name)
{
    Ref<GameObject> row = Part(panel, name);
    row->AddComponent<ZelvoEngine::BoxCollider>();
    Part(row, Game::GoalRow::kAchievedName);
    Part(Part(row, Game::GoalRow::kTimeName, true, true), Game::GoalRow::kShadowName, true, true);
    Ref<GameObject> reward = Part(row, Game::GoalRow::kRewardName);
    for (int k = 1; k <= Game::GoalRow::kRewardIcons; ++k)
        Part(reward, "Reward" + std::to_string(k));
    row->AddComponent<Game::GoalRow>();
}

// The screen under `parent` (none: at the root), inactive, with every child the result pass and the
// presentation look up.
inline Ref<Game::LevelCompleteScreen> MakeScreen(const Ref<GameObject>& parent, const std::string& name = "LevelCompletePanel")
{
    using Screen = Game::LevelCompleteScreen;
    Ref<GameObject> root = GameObject::Create(Name(name));
    root->SetActive(false);
    if (parent)
        root->get_transform()->SetParent(parent->get_transform(), false);
    Ref<GameObject> panel = Part(root, Screen::kGoalsPanelName, false);
    for (const char* slot : Screen::kStarSlotNames)
        Part(panel, slot);
    for (const char* row : Screen::kRowNames)
        MakeRow(panel, row);
    Ref<GameObject> bar = Part(root, Screen::kButtonBarName, false);
    for (const char* layout : Screen::kLayoutNames)
        Part(bar, layout);
    Part(root, Screen::kTitleBannerName);
    Part(root, Screen::kEpisodeBannerName);
    Part(root, Screen::kNewRecordName);
    Part(Part(root, Screen::kTimeLabelName, true, true), Screen::kShadowName, true, true);
    Part(root, Screen::kTimedShiftName, false);
    Ref<GameObject> badge = Part(root, Screen::kBadgeHolderName, false);
    for (const char* part : Screen::kBadgeNames)
        Part(badge, part)->get_renderer()->set_enabled(false);
    Part(badge, Screen::kBadgeParticlesName, false);
    Ref<GameObject> count = Part(root, Screen::kCollectibleCountName, false);
    Part(count, "Count", true, true);
    Part(count, "CountShadow", true, true);
    return root->AddComponent<Screen>();
}

inline Ref<GameObject> ChildOf(const Ref<Game::LevelCompleteScreen>& screen, const std::string& path)
{
    Ref<ZelvoEngine::Transform> found = screen->get_transform()->Find(Name(path));
    return found ? found->get_gameObject() : nullptr;
}
}  // namespace levelcompletetest
