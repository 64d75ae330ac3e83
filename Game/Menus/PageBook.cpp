/*
 * Runs three turns (cover, forward, back) as small state machines over the shared fields phase,
 * flipPage and page. Start settles the page and the range that may be visited, finds the book's
 * children by name and begins the cover's turn. Update then watches a pivot's yaw, swaps the
 * moving sheet's face halfway (phase 0 to 1) and lays the plain page down at rest. The button
 * handlers start a turn only when none is running and change page at once, before the sheet lands.
 * Page indices count from 0.
 */
#include "Game/Menus/PageBook.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PageBook, Game::kGameImage, "", "PageBook")
{
    MANAGED_FIELD(pages);
    MANAGED_FIELD(page);
    MANAGED_FIELD(flipPivot);
    MANAGED_FIELD(rightPagePosition);
    MANAGED_FIELD(leftPagePosition);
    MANAGED_FIELD(leftPage);
    MANAGED_FIELD(rightPage);
    MANAGED_FIELD(flipPage);
    MANAGED_FIELD(flipPagePosition);
    MANAGED_FIELD(opening);
    MANAGED_FIELD(turningForward);
    MANAGED_FIELD(turningBack);
    MANAGED_FIELD(coverFront);
    MANAGED_FIELD(coverBack);
    MANAGED_FIELD(coverPivot);
    MANAGED_FIELD(phase);
    MANAGED_FIELD(buttons);
    MANAGED_FIELD(nextButton);
    MANAGED_FIELD(previousButton);
    MANAGED_FIELD(highestPage);
    MANAGED_FIELD(lowestPage);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnNextPage);
    MANAGED_METHOD(OnPreviousPage);
    MANAGED_METHOD(GetPage);
    MANAGED_METHOD(ClampPage);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<GameObject> BookChild(const Ref<Transform>& root, const char* name)
{
    Ref<Transform> child = root ? root->Find(String::FromUtf8(name)) : Ref<Transform>();
    return child ? child->get_gameObject() : Ref<GameObject>();
}

void SetBookRendererEnabled(const Ref<GameObject>& object, bool enabled)
{
    if (object)
        if (Ref<ZelvoEngine::Renderer> renderer = object->get_renderer())
            renderer->set_enabled(enabled);
}

void AddBookSorting(const Ref<GameObject>& object, int32_t n)
{
    if (object)
        if (Ref<ZelvoEngine::Renderer> renderer = object->get_renderer())
            renderer->set_sortingOrder(renderer->get_sortingOrder() + n);
}

// Matches by reference, so only the very prefab in the list is found, not a clone of it. An
// unknown prefab gives 0, which opens the book at its first spread.
int32_t IndexOfPage(const Ref<managed::List<Ref<GameObject>>>& pages, const Ref<GameObject>& prefab)
{
    for (int32_t i = 0; i < pages->get_Count(); ++i)
        if (pages->get_Item(i).Get() == prefab.Get())
            return i;
    return 0;
}

float PivotYaw(const Ref<GameObject>& pivot) { return pivot ? pivot->get_transform()->get_eulerAngles().y : 0.0f; }

// Whether the yaw lies at the rest angle, either side of it, the wrap at 360 included.
bool AtRest(float yaw, float rest)
{
    // Adding 540 (360 + 180) keeps the remainder positive and puts the rest angle at 180, away
    // from the wrap. For a yaw of 359.995 and a rest of 0, 899.995 leaves 179.995, which is 0.005
    // off and counts as at rest.
    const float off = std::fabs(std::fmod(yaw - rest + 540.0f, 360.0f) - 180.0f);
    return off <= PageBook::kRestDegrees;
}
}  // namespace

Ref<GameObject> PageBook::GetPage(int32_t n)
{
    // This lookup counts from 1, unlike the rest of the class: GetPage(1) is the entry at index 0.
    return n >= 1 && n <= pages->get_Count() ? pages->get_Item(n - 1) : Ref<GameObject>();
}

int32_t PageBook::LastSpread()
{
    // The last left page needs a right page after it, hence count - 2, rounded down to even: 10
    // pages give 8, 9 pages give 6, and 2 or fewer give 0.
    const int32_t last = pages->get_Count() - 2;
    return last <= 0 ? 0 : last - last % 2;
}

int32_t PageBook::LastPage() { return std::max(pages->get_Count() - 1, 0); }

int32_t PageBook::ClampPage(int32_t index)
{
    // LastSpread is even, so rounding down after the clamp cannot leave the range: with 10 pages,
    // 7 becomes 6, 50 becomes 8 and -3 becomes 0.
    const int32_t clamped = std::clamp(index, 0, LastSpread());
    return clamped - clamped % 2;
}

Ref<GameObject> PageBook::PageInstance(int32_t index)
{
    // An index outside the book or an empty slot gives null, and callers then leave that side of
    // the book bare. A returned clone belongs to the caller's field, which must destroy it before
    // taking another.
    if (index < 0 || index >= pages->get_Count() || !pages->get_Item(index))
        return nullptr;
    Ref<GameObject> instance = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(pages->get_Item(index).Get()));
    if (instance)
        instance->get_transform()->set_parent(get_transform());
    return instance;
}

void PageBook::AddSortingOrderRecursive(Ref<GameObject> object, int32_t n)
{
    if (!object)
        return;
    // The boost is added to each renderer's own order and grows by one per level: with n = 100 the
    // root gains 100, its children 101 and theirs 102, which lifts a moving sheet above the lying
    // pages.
    AddBookSorting(object, n);
    Ref<Transform> transform = object->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        AddSortingOrderRecursive(transform->GetChild(i)->get_gameObject(), n + 1);
}

// A sheet on the turning pivot showing the page; a mirrored one shows its back.
Ref<GameObject> PageBook::SheetOf(int32_t index, bool mirrored)
{
    Ref<GameObject> sheet = PageInstance(index);
    if (!sheet)
        return nullptr;
    AddSortingOrderRecursive(sheet, kSheetSortingBoost);
    Ref<Transform> transform = sheet->get_transform();
    if (flipPivot)
        transform->set_parent(flipPivot->get_transform());
    // Local position and rotation are relative to the parent, so they are set only after the sheet
    // has moved from the book to the pivot.
    transform->set_localPosition(flipPagePosition);
    transform->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    if (mirrored)
        if (Ref<Transform> art = transform->Find(String::FromUtf8(kPageArt)))
        {
            // Seen after a half turn about y the art would read mirrored; the negated x scale
            // cancels that, and the shift makes up for the art's offset.
            Vector3 scale = art->get_localScale();
            scale.x = -scale.x;
            art->set_localScale(scale);
            art->set_localPosition(art->get_localPosition() + Vector3(-0.53f, 0, 0));
        }
    return sheet;
}

void PageBook::DropFlipPage()
{
    if (flipPage)
        ZelvoEngine::Object::Destroy(flipPage.Get());
    flipPage = nullptr;
}

void PageBook::ShowRightPage()
{
    if (rightPage)
        ZelvoEngine::Object::Destroy(rightPage.Get());
    rightPage = PageInstance(page + 1);
    if (!rightPage)
        return;
    rightPage->get_transform()->set_localPosition(rightPagePosition);
    // Only the renderer on the page's root object is switched off; the renderers of its children
    // are left as they are.
    SetBookRendererEnabled(rightPage, false);
}

void PageBook::ShowLeftPage()
{
    if (leftPage)
        ZelvoEngine::Object::Destroy(leftPage.Get());
    leftPage = PageInstance(page);
    if (!leftPage)
        return;
    leftPage->get_transform()->set_localPosition(leftPagePosition);
    SetBookRendererEnabled(leftPage, false);
}

void PageBook::Start()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const bool bookEnd = director && director->bookEndRequested;
    if (bookEnd)
        page = std::clamp(kBookEndHighest, 0, LastPage());
    else if (director && director->requestedPage)
    {
        // This request is used up by clearing it below, while keptPageRequest is left set and
        // applies again at the next Start.
        page = ClampPage(IndexOfPage(pages, director->requestedPage));
        director->requestedPage = nullptr;
    }
    else if (director && director->keptPageRequest)
        page = ClampPage(IndexOfPage(pages, director->keptPageRequest));
    else
        page = ClampPage(page);

    const Ref<String> highestKey = String::FromUtf8(kHighestKey);
    const Ref<String> lowestKey = String::FromUtf8(kLowestKey);
    // The stored value may come from a longer book, so it is clamped before use.
    highestPage = std::clamp(ProgressStore::GetInt(highestKey, 0, ProgressStore::LocalStore, nullptr), 0, LastPage());
    if (page > highestPage)
    {
        highestPage = page;
        ProgressStore::SetInt(highestKey, page, ProgressStore::LocalStore);
    }
    const int32_t storedLowest = ProgressStore::GetInt(lowestKey, kNoLowest, ProgressStore::LocalStore, nullptr);
    // The no-record value must skip the clamp. In a book of 10 pages it would turn into 8, and a
    // first opening at page 8 would then not count as lower and would not be stored.
    lowestPage = storedLowest == kNoLowest ? kNoLowest : ClampPage(storedLowest);
    if (page < lowestPage)
    {
        lowestPage = page;
        ProgressStore::SetInt(lowestKey, page, ProgressStore::LocalStore);
    }
    // The first value of page served only to raise the highest record. With 120 pages that records
    // 119 and opens at 110; with 40 pages it records 39 and opens at 38.
    if (bookEnd)
        page = ClampPage(kBookEndOpen);

    Ref<Transform> root = get_transform();
    coverPivot = BookChild(root, kCoverPivot);
    coverFront = BookChild(coverPivot ? coverPivot->get_transform() : Ref<Transform>(), kCoverFront);
    coverBack = BookChild(coverPivot ? coverPivot->get_transform() : Ref<Transform>(), kCoverBack);
    flipPivot = BookChild(root, kFlipPivot);
    flipPage = BookChild(flipPivot ? flipPivot->get_transform() : Ref<Transform>(), kFlipAnchor);
    // flipPage holds the anchor child for now. Its position is read here, before the first
    // DropFlipPage destroys it.
    if (flipPage)
        flipPagePosition = rightPagePosition = flipPage->get_transform()->get_localPosition();
    leftPagePosition = rightPagePosition - Vector3(kLeftPageOffset, 0, 0);
    AddBookSorting(coverBack, kSheetSortingBoost);
    ShowRightPage();
    SetBookRendererEnabled(coverFront, false);
    opening = true;
    phase = 0;
    buttons = BookChild(root, kButtons);
    nextButton = BookChild(buttons ? buttons->get_transform() : Ref<Transform>(), kNextButton);
    previousButton = BookChild(buttons ? buttons->get_transform() : Ref<Transform>(), kPreviousButton);
    if (buttons)
        buttons->SetActive(false);
}

void PageBook::RefreshButtons()
{
    // This only hides buttons, so they must have been active before. The highest page may be odd:
    // 4 and 5 both end at spread 4, which is why 1 is subtracted.
    if (nextButton && page >= std::min(highestPage - 1, LastSpread()))
        nextButton->SetActive(false);
    if (previousButton && page < lowestPage + 2)
        previousButton->SetActive(false);
}

void PageBook::Update()
{
    if (nextButton && page >= LastSpread())
        nextButton->SetActive(false);
    if (opening)
    {
        const float yaw = PivotYaw(coverPivot);
        // Past 270 degrees the cover shows its other side, so the left page is hung on it, turned
        // by 180 degrees and with its art flipped.
        if (phase == 0 && yaw > 270)
        {
            SetBookRendererEnabled(coverFront, true);
            SetBookRendererEnabled(coverBack, false);
            DropFlipPage();
            flipPage = PageInstance(page);
            if (flipPage && coverPivot)
            {
                Ref<Transform> sheet = flipPage->get_transform();
                sheet->set_parent(coverPivot->get_transform());
                const Vector3 front = coverFront ? coverFront->get_transform()->get_localPosition() : Vector3();
                sheet->set_localPosition(front + Vector3(0.43f, -0.045f, 0));
                sheet->set_localRotation(ZelvoEngine::Quaternion::AngleAxis(180, Vector3(0, 1, 0)));
                if (Ref<Transform> art = sheet->Find(String::FromUtf8(kPageArt)))
                {
                    Vector3 scale = art->get_localScale();
                    scale.x = -scale.x;
                    art->set_localScale(scale);
                    art->set_localPosition(art->get_localPosition() + Vector3(-0.53f, 0, 0));
                }
                AddSortingOrderRecursive(flipPage, kSheetSortingBoost);
            }
            // Takes back the boost that Start gave the cover's back.
            AddBookSorting(coverBack, -kSheetSortingBoost);
            phase = 1;
        }
        else if (phase == 1 && AtRest(yaw, 0))
        {
            DropFlipPage();
            ShowLeftPage();
            opening = false;
            if (buttons)
                buttons->SetActive(true);
            RefreshButtons();
        }
        return;
    }
    const float yaw = PivotYaw(flipPivot);
    if (turningForward)
    {
        if (phase == 0 && yaw > 90)
        {
            // page has already moved on by two, so the sheet's new face is the left page of the
            // spread being opened.
            DropFlipPage();
            flipPage = SheetOf(page, true);
            phase = 1;
        }
        else if (phase == 1 && (yaw >= 180 || AtRest(yaw, 180)))
        {
            ShowLeftPage();
            DropFlipPage();
            turningForward = false;
            if (previousButton)
                previousButton->SetActive(true);
            if (nextButton && page >= std::min(highestPage - 1, LastSpread()))
                nextButton->SetActive(false);
        }
    }
    else if (turningBack)
    {
        if (phase == 0 && yaw < 90)
        {
            DropFlipPage();
            // Turning back, the sheet's second face is the right page of the spread being returned
            // to.
            flipPage = SheetOf(page + 1, false);
            phase = 1;
        }
        else if (phase == 1 && (yaw <= 0 || AtRest(yaw, 0)))
        {
            ShowRightPage();
            DropFlipPage();
            turningBack = false;
            if (nextButton)
                nextButton->SetActive(true);
            if (previousButton && page < lowestPage + 2)
                previousButton->SetActive(false);
        }
    }
}

void PageBook::PlayPageTurn()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (sounds && sounds->pageTurn)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(sounds->pageTurn);
}

void PageBook::OnNextPage()
{
    // Presses during a turn are ignored, not queued, since all turns share phase and flipPage.
    if (opening || turningForward || turningBack)
        return;
    // The stored highest page may lie past this book's last spread.
    if (page >= highestPage - 1 || page + 2 > LastSpread())
    {
        ZelvoEngine::Resources::UnloadUnusedAssets();
        return;
    }
    DropFlipPage();
    // From spread 4 the sheet starts as page 5, page becomes 6 and page 7 is laid on the right at
    // once. The sheet turns into a mirrored 6 past 90 degrees, and the plain 6 replaces it at 180.
    flipPage = SheetOf(page + 1, false);
    if (flipPivot)
        if (Ref<ZelvoEngine::Animation> animation = flipPivot->get_animation())
        {
            animation->Play();
            // Poses the pivot at the clip's start now. After an earlier forward turn it still
            // stands at 180, and an Update reading that yaw would take the new turn as past its
            // midpoint.
            animation->Sample();
        }
    turningForward = true;
    phase = 0;
    // Must come before ShowRightPage, which reads page.
    page += 2;
    ShowRightPage();
    PlayPageTurn();
    ZelvoEngine::Resources::UnloadUnusedAssets();
}

void PageBook::OnPreviousPage()
{
    if (opening || turningForward || turningBack)
        return;
    if (page < lowestPage + 2 || page - 2 < 0)
    {
        ZelvoEngine::Resources::UnloadUnusedAssets();
        return;
    }
    DropFlipPage();
    // From spread 6 the sheet starts as a mirrored 6 while page 4 is laid on the left; past the
    // midpoint it shows 5, which then becomes the right page.
    flipPage = SheetOf(page, true);
    if (flipPivot)
        if (Ref<ZelvoEngine::Animation> animation = flipPivot->get_animation())
        {
            animation->Play(String::FromUtf8(kReverseClip));
            animation->Sample();
        }
    turningBack = true;
    phase = 0;
    page -= 2;
    ShowLeftPage();
    PlayPageTurn();
    ZelvoEngine::Resources::UnloadUnusedAssets();
}
}  // namespace Game
