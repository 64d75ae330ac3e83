#pragma once
// PageTurning: the steps the paged menus (level grids, paged button rows) share: the content's
// glide to its page, remembering the page it settled on, the page step a finished swipe asks for,
// the swipe band and what a drag does on the way, the page arrows, and the row of page dots.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TwoStateSwitch;

struct PageTurning
{
    using DotList = managed::List<managed::Ref<TwoStateSwitch>>;

    static constexpr const char* kDotContainer = "PageDots";
    static constexpr const char* kDotPrefix = "PageDot";
    static constexpr float kSettleDistance = 1.0f;

    // The key of the page remembered for this scene: its level name (the loaded scene's without a
    // level context) followed by the suffix.
    static managed::Ref<managed::String> PageKey(const char* suffix);
    // The page stored under the key, or `fallback` without a save file.
    static int32_t StoredPage(const managed::Ref<managed::String>& key, int32_t fallback);
    // Moves the content one frame's step toward the x of its page (in world units); true once it is
    // within kSettleDistance, when the page is stored under the key if it changed.
    static bool GlideToPage(const managed::Ref<ZelvoEngine::Transform>& moved, float pageX, float rate,
                            const managed::Ref<managed::String>& pageKey, int32_t page);
    // +1 (the next page) for a swipe to the left past a sixteenth of the screen's width, -1 for one
    // to the right, 0 otherwise.
    static int32_t SwipeStep(float draggedScreenX);
    // Strictly between a tenth and eight tenths of the screen's height.
    static bool IsInSwipeBand(ZelvoEngine::Vector2 position);

    // A "PageDots" child of the owner below the middle of the view, with a dot of the prefab per page
    // (named "PageDot<i>1" when `named`); the dot of the current page is selected.
    static void BuildDots(const managed::Ref<ZelvoEngine::Transform>& owner,
                          const managed::Ref<ZelvoEngine::GameObject>& prefab, float orthographicSize,
                          int32_t pageCount, int32_t currentPage, const managed::Ref<DotList>& dots, bool named);
    // Selects the dot of the current page among the first `liveCount` and unselects the others.
    static void MarkDots(const managed::Ref<DotList>& dots, int32_t liveCount, int32_t currentPage);
    // After a new layout: the dots are built again when the owner has at most one, hidden for a
    // single page, else marked (among the first `liveCount`).
    static void RefreshDotsAfterLayout(const managed::Ref<ZelvoEngine::Transform>& owner,
                                       const managed::Ref<ZelvoEngine::GameObject>& prefab, float orthographicSize,
                                       int32_t pageCount, int32_t currentPage, const managed::Ref<DotList>& dots,
                                       int32_t liveCount);

    // Stores the screen's size in width and height; true when it differs from what they held.
    static bool TakeScreenSize(int32_t& width, int32_t& height);
    // Whether a press on the object lands on a page arrow (then it starts no swipe).
    static bool IsArrow(const managed::Ref<ZelvoEngine::GameObject>& object,
                        const managed::Ref<ZelvoEngine::GameObject>& previous,
                        const managed::Ref<ZelvoEngine::GameObject>& next);
    static void ShowArrows(const managed::Ref<ZelvoEngine::GameObject>& previous,
                           const managed::Ref<ZelvoEngine::GameObject>& next, bool shown);
    // A swipe has dragged the content `dragged` world units from where it began: past a fifth of a
    // unit the editor's arrows hide, past one unit the touches are cancelled (no button takes the press).
    static void DragProgressed(float dragged, const managed::Ref<ZelvoEngine::GameObject>& previous,
                               const managed::Ref<ZelvoEngine::GameObject>& next);
};
}  // namespace Game
