#pragma once
// PageBook: an illustrated book of page prefabs shown two at a time (an even left page and the one
// after it). It opens with a cover turn; two buttons turn a sheet forward or back, and the sheet
// shows the other side once its pivot passes the midpoint. The spreads that may be visited lie
// between the lowest and highest pages the book was ever opened at (kept in the progress store);
// every page index is kept inside the book.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class PageBook : public BaseBehaviour
{
    MANAGED_CLASS(PageBook, BaseBehaviour)
public:
    static constexpr const char* kFlipPivot = "FlipPivot";
    static constexpr const char* kFlipAnchor = "FlipAnchor";
    static constexpr const char* kCoverPivot = "CoverPivot";
    static constexpr const char* kCoverFront = "CoverFront";
    static constexpr const char* kCoverBack = "CoverBack";
    static constexpr const char* kButtons = "Buttons";
    static constexpr const char* kNextButton = "Next";
    static constexpr const char* kPreviousButton = "Previous";
    static constexpr const char* kPageArt = "Art";
    static constexpr const char* kReverseClip = "TurnBack";
    static constexpr const char* kHighestKey = "book_highest_page";
    static constexpr const char* kLowestKey = "book_lowest_page";
    static constexpr int32_t kNoLowest = 1000000;
    // The book-end request: the highest page recorded and the page opened, each kept inside the book.
    static constexpr int32_t kBookEndHighest = 119;
    static constexpr int32_t kBookEndOpen = 110;
    static constexpr float kLeftPageOffset = 4.4f;
    static constexpr int32_t kSheetSortingBoost = 100;
    // How near a pivot's yaw must come to the rest of its turn (0 or 180 degrees) to count as there:
    // a sampled clip ends a few millionths of a degree off.
    static constexpr float kRestDegrees = 0.01f;

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> pages = managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
    int32_t page = 0;
    managed::Ref<ZelvoEngine::GameObject> flipPivot;
    ZelvoEngine::Vector3 rightPagePosition;
    ZelvoEngine::Vector3 leftPagePosition;
    managed::Ref<ZelvoEngine::GameObject> leftPage;
    managed::Ref<ZelvoEngine::GameObject> rightPage;
    managed::Ref<ZelvoEngine::GameObject> flipPage;
    ZelvoEngine::Vector3 flipPagePosition;
    bool opening = false;
    bool turningForward = false;
    bool turningBack = false;
    managed::Ref<ZelvoEngine::GameObject> coverFront;
    managed::Ref<ZelvoEngine::GameObject> coverBack;
    managed::Ref<ZelvoEngine::GameObject> coverPivot;
    int32_t phase = 0;
    managed::Ref<ZelvoEngine::GameObject> buttons;
    managed::Ref<ZelvoEngine::GameObject> nextButton;
    managed::Ref<ZelvoEngine::GameObject> previousButton;
    int32_t highestPage = 0;
    int32_t lowestPage = 0;

    void Start();
    void Update();
    void OnNextPage();
    void OnPreviousPage();
    managed::Ref<ZelvoEngine::GameObject> GetPage(int32_t n);
    // The even left page nearest the index that leaves a right page inside the book.
    int32_t ClampPage(int32_t index);

private:
    void ShowLeftPage();
    void ShowRightPage();
    static void AddSortingOrderRecursive(managed::Ref<ZelvoEngine::GameObject> object, int32_t n);
    managed::Ref<ZelvoEngine::GameObject> PageInstance(int32_t index);
    managed::Ref<ZelvoEngine::GameObject> SheetOf(int32_t index, bool mirrored);
    void DropFlipPage();
    int32_t LastSpread();
    int32_t LastPage();
    void PlayPageTurn();
    void RefreshButtons();
};
}  // namespace Game
