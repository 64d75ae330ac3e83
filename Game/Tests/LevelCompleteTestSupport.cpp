/*
 * Builds the object tree of a level-complete screen piece by piece, so tests can run it without a
 * scene file. One small factory makes a named child and hands it back, so calls nest to give a
 * label its shadow; the row and screen builders stack those calls, using the name constants of the
 * row and screen classes. The screen's root goes inactive first and its script is added last,
 * after the children. A lookup by path then lets a test reach a child.
 */
#include "Game/Tests/LevelCompleteTestSupport.h"

namespace levelcompletetest
{
Ref<GameObject> Part(const Ref<GameObject>& parent, const std::string& name, bool renderer, bool text)
{
    Ref<GameObject> child = GameObject::Create(Name(name));
    // With false the child keeps its local position, so it sits at the parent's origin; a null
    // parent leaves it at the root.
    if (parent)
        child->get_transform()->SetParent(parent->get_transform(), false);
    if (renderer)
        child->AddComponent<ZelvoEngine::MeshRenderer>();
    if (text)
        child->AddComponent<ZelvoEngine::TextMesh>();
    return child;
}

void MakeRow(const Ref<GameObject>& panel, const char* name)
{
    Ref<GameObject> row = Part(panel, name);
    row->AddComponent<ZelvoEngine::BoxCollider>();
    Part(row, Game::GoalRow::kAchievedName);
    Part(Part(row, Game::GoalRow::kTimeName, true, true), Game::GoalRow::kShadowName, true, true);
    Ref<GameObject> reward = Part(row, Game::GoalRow::kRewardName);
    for (int k = 1; k <= Game::GoalRow::kRewardIcons; ++k)
        Part(reward, "Reward" + std::to_string(k));
    // Last, so the collider and the named children exist before the row's script does.
    row->AddComponent<Game::GoalRow>();
}

Ref<Game::LevelCompleteScreen> MakeScreen(const Ref<GameObject>& parent, const std::string& name)
{
    using Screen = Game::LevelCompleteScreen;
    Ref<GameObject> root = GameObject::Create(Name(name));
    // Inactive before anything hangs below it, so no child's script wakes on a half-built tree.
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
    // The badges start unseen: only their renderers are off, the objects stay active.
    for (const char* part : Screen::kBadgeNames)
        Part(badge, part)->get_renderer()->set_enabled(false);
    Part(badge, Screen::kBadgeParticlesName, false);
    Ref<GameObject> count = Part(root, Screen::kCollectibleCountName, false);
    Part(count, "Count", true, true);
    Part(count, "CountShadow", true, true);
    return root->AddComponent<Screen>();
}

Ref<GameObject> ChildOf(const Ref<Game::LevelCompleteScreen>& screen, const std::string& path)
{
    Ref<ZelvoEngine::Transform> found = screen->get_transform()->Find(Name(path));
    return found ? found->get_gameObject() : nullptr;
}
}  // namespace levelcompletetest
