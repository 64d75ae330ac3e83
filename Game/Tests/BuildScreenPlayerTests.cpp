// The building screen in the player: its tray entries from the level's allowances and stored bonus
// parts, the grid edits with their count announcements, the shift arrows, and the pointer handling
// (picking up, turning, painting, erasing, dragging and cancelling), driven with pointer records
// over a world camera and an interface camera.
#include <gtest/gtest.h>

#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Tests/BuildScreenTestSupport.h"
#include "Game/Tests/RecordingAchievementPlatform.h"

namespace buildscreentests
{
// The prefab list mixes the cases on purpose: a kind allowed none comes first, fifteen allowed
// kinds follow, then an always listed one, a repeated kind and one without an icon. Sixteen
// entries have to come out, which is enough to cross the row break after fourteen.
TEST_F(BuildScreenTest, EntriesFollowThePrefabsWithAllowancesFourteenToARowOnePerKind)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    std::vector<int32_t> kinds;
    for (int32_t kind = 1; kind <= 17; ++kind)
        if (kind != 7 && kind != 9)
            kinds.push_back(kind);
    // Kind 7 stands before the allowed kinds, so a slot left free for it would push the later
    // entries one place on, and the check of the fifteenth entry would fail.
    Part<Game::PlainPartA>(7, 0);
    for (int32_t kind : kinds)
        Part<Game::PlainPartA>(kind, 2);
    // Allowed zero times like kind 7; what sets it apart is its place in alwaysListedParts.
    Ref<Game::PlainPartA> listed = Part<Game::PlainPartA>(9, 0);
    m_Data->constructionUiPrefab->GetComponent<BuildScreenController>()->alwaysListedParts->Add(listed->get_transform());
    // A second prefab of a listed kind, and one without an icon.
    Part<Game::PlainPartA>(3, 4);
    // This prefab gets no renderer but does get an allowance of 1, so that the missing icon, not a
    // count of zero, is what keeps it out of the tray.
    Ref<Game::PlainPartA> bare = Prefab<Game::PlainPartA>("Bare");
    bare->kind = 18;
    m_Data->partPrefabs->Add(bare->get_gameObject());
    director->partAllowances->Add(managed::New<Game::PartAllowance>(18, 1));
    ASSERT_NO_FATAL_FAILURE(Build());

    EXPECT_FALSE(Entry(7)) << "allowed none and not always listed";
    ASSERT_TRUE(Entry(9)) << "always listed";
    EXPECT_EQ(Entry(9)->allowedCount, 0);
    EXPECT_FALSE(Entry(18)) << "no icon texture";
    EXPECT_TRUE(m_Log.Contains("A second part prefab of kind")) << "one entry per kind";
    Ref<BuildScreenController::EntryList> entries = ui->get_Entries();
    ASSERT_EQ(entries->get_Count(), static_cast<int32_t>(kinds.size()) + 1);
    // Slots fill row by row: index 13 is row 0, column 13, and index 14 is row 1, column 0.
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        Ref<PartCountEntry> entry = entries->get_Item(i);
        EXPECT_EQ(entry->column, i % 14) << i;
        EXPECT_EQ(entry->row, i / 14) << i;
        EXPECT_EQ(entry->usedCount, 0);
        ASSERT_TRUE(entry->icon);
        EXPECT_FALSE(entry->definition->get_gameObject()->get_activeSelf()) << "the definition is an inactive clone";
    }
    EXPECT_EQ(entries->get_Item(14)->get_PartKind(), kinds[14]) << "the fifteenth entry";
    EXPECT_EQ(entries->get_Item(14)->row, 1);
    EXPECT_EQ(entries->get_Item(14)->column, 0);
    // Fifteen kinds of 2 make 30. The second allowance of 4 for kind 3 would raise it to 34, and
    // the 1 for kind 18 to 31, if they were counted.
    EXPECT_EQ(director->itemsTotal, 2 * static_cast<int32_t>(kinds.size()));
}

// Bonus parts found in the store while the level is built move into grants and are held back from
// the entry's allowance until AddAllowance returns them. Kind 5 goes through the general store,
// kind 8 through the one for this level, and kind 7 carries a negative count.
TEST_F(BuildScreenTest, StoredBonusPartsBecomeGrantsThatTheAllowanceGetsBackAndBadValuesAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    director->sandboxMode = true;
    Part<Game::PlainPartA>(5, 5);
    Part<Game::PlainPartA>(7, 1);
    Part<Game::PlainPartA>(8, 4);
    ProgressStore::SetNewParts(Game::PartKindName(5), 3);
    ProgressStore::SetNewParts(Game::PartKindName(7), -2);
    ProgressStore::SetLevelNewParts(S(LevelName()), Game::PartKindName(8), 1);
    ASSERT_NO_FATAL_FAILURE(Build());

    // 5 allowed less 3 stored leaves 2; kind 8 goes from 4 to 3 in the same way.
    EXPECT_EQ(Entry(5)->allowedCount, 2);
    EXPECT_EQ(ProgressStore::GetNewParts(Game::PartKindName(5)), 0) << "taken from the store";
    EXPECT_EQ(Entry(7)->allowedCount, 1) << "a negative stored count is skipped";
    // The negative value stays in the store instead of being zeroed, so the rebuilds further down
    // meet it again and must not take it for a grant.
    EXPECT_EQ(ProgressStore::GetNewParts(Game::PartKindName(7)), -2);
    EXPECT_TRUE(m_Log.Contains("are negative"));
    EXPECT_EQ(Entry(8)->allowedCount, 3);
    EXPECT_EQ(ProgressStore::GetLevelNewParts(S(LevelName()), Game::PartKindName(8)), 0);
    Ref<BuildScreenController::EntryList> grants = ui->get_BonusGrants();
    ASSERT_EQ(grants->get_Count(), 2);
    EXPECT_EQ(grants->get_Item(0)->definition.Get(), Entry(5)->definition.Get());
    EXPECT_EQ(grants->get_Item(0)->allowedCount, 3);
    EXPECT_EQ(grants->get_Item(1)->allowedCount, 1);
    ASSERT_EQ(ui->get_CollectedParts()->get_Count(), 2) << "the director's reward items";
    EXPECT_EQ(ui->get_CollectedParts()->get_Item(0)->count, 3);
    // 5 + 1 + 4 = 10, although the entries allow just 2 + 1 + 3 = 6 at this point: parts held back
    // still count towards the total.
    EXPECT_EQ(director->itemsTotal, 10) << "the full allowances";

    ui->AddAllowance(5, 3);
    EXPECT_EQ(Entry(5)->allowedCount, 5);
    // Nothing is placed yet, so the announced remainder equals the new allowance, 2 + 3 = 5.
    EXPECT_EQ(counts, (Counts{{5, 5}}));

    // A restart takes newly stored parts off again; only then are the entries made anew.
    Place(5, 0, 0);
    Ref<PartCountEntry> before = Entry(5);
    ui->RebuildWithBonuses();
    // The entries are compared by identity, because a remade entry for kind 5 could show the very
    // same counts.
    EXPECT_EQ(Entry(5).Get(), before.Get()) << "nothing granted: the entries stay";
    ProgressStore::SetNewParts(Game::PartKindName(5), 2);
    ui->RebuildWithBonuses();
    ASSERT_NE(Entry(5).Get(), before.Get());
    EXPECT_EQ(Entry(5)->usedCount, 1) << "the part on the grid";
    // The remade entry starts again from the 5 allowed and holds back the new 2. With one part on
    // the grid, 2 remain.
    EXPECT_EQ(Entry(5)->allowedCount, 3);
    // The new grant replaces the two from the first build; it is not added to them.
    EXPECT_EQ(ui->get_BonusGrants()->get_Count(), 1);
    EXPECT_EQ(director->itemsTotal, 12) << "the granted amount added";
}

TEST_F(BuildScreenTest, AWidePartOverTwoOccupiedCellsGivesBothBackAndACoreOnAFrameIsReported)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    // The reporter is the instance as soon as the component is added, before a frame runs.
    // Instance and service are static, and the fixture's destructor resets both.
    GameObject::Create(S("Achievements"))->AddComponent<Game::AchievementReporter>();
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    ASSERT_TRUE(Game::AchievementReporter::get_Instance());
    Part<Game::PlainPartA>(5, 3);
    Part<Game::PlainPartA>(7, 2);
    // A footprintMaxX of 1 makes the part reach one cell to the right of its own, so at (0, 0) it
    // covers (1, 0) as well.
    Part<Game::PlainPartA>(14, 1)->footprintMaxX = 1;
    Part<Game::PlainPartA>(10, 1);
    ASSERT_NO_FATAL_FAILURE(Build());

    Place(5, 0, 0);
    Place(7, 1, 0);
    EXPECT_EQ(counts, (Counts{{5, 2}, {7, 1}}));
    counts.clear();
    Place(14, 0, 0);
    ASSERT_TRUE(At(0, 0));
    EXPECT_EQ(At(0, 0)->kind, 14);
    EXPECT_FALSE(At(1, 0)) << "the second cell's part is gone";
    // The order matters: the new part is announced first with 1 - 1 = 0, then the replaced ones
    // with their full allowances, 2 for kind 7 and 3 for kind 5.
    EXPECT_EQ(counts, (Counts{{14, 0}, {7, 2}, {5, 3}})) << "both replaced parts went back";
    EXPECT_EQ(Entry(5)->usedCount, 0);
    EXPECT_EQ(Entry(7)->usedCount, 0);
    EXPECT_TRUE(platform->reports.empty());

    // This corner is clear of the wide part. Kind 10 placed over kind 5 is the pair that gets
    // reported; kind 14 over kind 5 above reported nothing.
    Place(5, -2, 1);
    Place(10, -2, 1);
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0], std::make_pair(std::string(BuildScreenController::kCoreOnFrameAchievement), 100.0));
    EXPECT_EQ(At(-2, 1)->kind, 10);
    EXPECT_EQ(Entry(5)->usedCount, 0) << "the frame went back";

    // Columns run from -2 to 2, so x = 3 is one past the edge. A refused placement must leave the
    // used count alone.
    EXPECT_FALSE(ui->TryPlaceNew(3, 0, Entry(5))) << "not a build cell";
    EXPECT_EQ(Entry(5)->usedCount, 0);
}

// The codes mean left (22), right (23), up (24) and down (25). The part goes round a square from
// (1, 0) to (2, 0), (2, 1), (1, 1) and back, touching the right, top and bottom edges of the
// two-row grid.
TEST_F(BuildScreenTest, OnlyEventsTwentyTwoToTwentyFiveShiftAndTheyRefreshTheArrows)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(5, 1, 0);
    // The arrows are handed over after the placement, so it cannot change them, and they start
    // shown, so an arrow found hidden must have been refreshed.
    GiveArrows(true);
    for (int32_t code : {19, 1000})
        Send(code);
    EXPECT_TRUE(At(1, 0)) << "other codes do not shift";
    EXPECT_TRUE(Shown(ui->leftArrow));

    Send(23);
    ASSERT_TRUE(At(2, 0));
    EXPECT_FALSE(Shown(ui->rightArrow)) << "at the right edge";
    EXPECT_TRUE(Shown(ui->leftArrow));
    EXPECT_TRUE(Shown(ui->upArrow)) << "a horizontal shift leaves the others";
    Send(24);
    ASSERT_TRUE(At(2, 1));
    EXPECT_FALSE(Shown(ui->upArrow));
    EXPECT_TRUE(Shown(ui->downArrow));
    Send(22);
    Send(25);
    EXPECT_TRUE(At(1, 0));
    EXPECT_TRUE(Shown(ui->rightArrow));
    EXPECT_FALSE(Shown(ui->downArrow));
    // Four shifts make four edits: the placement and the codes 19 and 1000 are not in the count.
    EXPECT_EQ(ui->get_EditCount(), 4) << "each shift is an edit";
}

TEST_F(BuildScreenTest, WithFewerThanTwoPartsAnEditRefreshesEveryArrowOtherwiseOnlyThoseAtItsEdges)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 3);
    // Three rows give a middle row, y = 1, that is neither top nor bottom. The default of two rows
    // has no such inner cell.
    ASSERT_NO_FATAL_FAILURE(Build(3));
    // Hidden beforehand, so an arrow that shows after the placement must have been refreshed.
    GiveArrows(false);
    Place(5, 0, 1);
    for (const Ref<GameObject>& arrow : {ui->leftArrow, ui->rightArrow, ui->upArrow, ui->downArrow})
        EXPECT_TRUE(Shown(arrow)) << arrow->get_name()->ToUtf8() << ": one part in the middle may go anywhere";

    // Hidden again: the parts at x = 0 and 1 in the middle row have room on all sides, so a
    // refresh would show the arrows. That they stay hidden proves that none took place.
    GiveArrows(false);
    Place(5, 1, 1);
    for (const Ref<GameObject>& arrow : {ui->leftArrow, ui->rightArrow, ui->upArrow, ui->downArrow})
        EXPECT_FALSE(Shown(arrow)) << arrow->get_name()->ToUtf8() << ": an inner cell of two parts touches no edge";
    // Shown this time, because the refresh expected here has to hide an arrow: the part at x = 2
    // has no column to its right.
    GiveArrows(true);
    Place(5, 2, 1);
    EXPECT_FALSE(Shown(ui->rightArrow)) << "at the right edge: refreshed, and nothing may move right";
    for (const Ref<GameObject>& arrow : {ui->leftArrow, ui->upArrow, ui->downArrow})
        EXPECT_TRUE(Shown(arrow)) << arrow->get_name()->ToUtf8() << ": not refreshed";
}

// Device and editor differ in the distance that starts a drag and in how far the part floats from
// the pointer, so one grid part is moved in both modes.
TEST_F(BuildScreenTest, APressPicksAPartUpAfterTwentyPixelsOnTheDeviceAndOneInTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(ui->onDevice);
    ASSERT_TRUE(ui->touchOffsetMode);
    std::vector<int32_t> picked;
    // The hub is static and outlives the test; the fixture's destructor drops this handler.
    Game::TypedEventHub<Game::PartPickedUp>::AddListener(Game::TypedEventHub<Game::PartPickedUp>::Handler::FromCallable(
        this, [&](Game::PartPickedUp e) { picked.push_back(e.partKind); }));
    Place(5, 0, 0);
    counts.clear();

    const Vector3 start = Screen(0, 0);
    Press(start);
    // The two moves lie on either side of the threshold. The second is a single pixel from the
    // first, so the distance is measured from the press and not from the last move.
    Move(Pixels(start, 19, 0));
    EXPECT_FALSE(ui->IsDragging()) << "19 pixels";
    Move(Pixels(start, 20, 0));
    ASSERT_TRUE(ui->IsDragging()) << "20 pixels";
    EXPECT_FALSE(At(0, 0));
    EXPECT_EQ(picked, std::vector<int32_t>{5});
    EXPECT_TRUE(ui->dragFromGrid);
    EXPECT_EQ(Entry(5)->usedCount, 1) << "a grid part keeps its count in the hand";
    // The hand floats 0.75 above the finger: let go under the cell (1, 0).
    Release(Screen(1, -0.75f));
    EXPECT_FALSE(ui->IsDragging());
    ASSERT_TRUE(At(1, 0));
    EXPECT_EQ(Entry(5)->usedCount, 1) << "moved, not added";
    // With 2 allowed, a remainder of 0 means the part is counted twice for a moment, at its new
    // cell and in the hand. Giving the hand's part back then brings the remainder to 1.
    EXPECT_EQ(counts, (Counts{{5, 0}, {5, 1}}));

    // The device flag, the touch offset and the offset itself are switched together, so that the
    // part lands in the cell right under the pointer.
    ui->onDevice = false;
    ui->touchOffsetMode = false;
    ui->dragOffset = Vector3::get_zero();
    const Vector3 there = Screen(1, 0);
    Press(there);
    Move(Pixels(there, 0, 1));
    EXPECT_TRUE(ui->IsDragging()) << "one pixel in the editor";
    Release(Screen(-2, 1));
    EXPECT_TRUE(At(-2, 1));
}

// Press and release look a part up differently: the press accepts any cell the part covers and
// goes to its own cell, while the release takes the cell under the pointer literally. The part at
// (0, 0) also covers (1, 0).
TEST_F(BuildScreenTest, ATapTurnsAPartOnlyOnItsOwnCellButAPressOnItsOtherCellPicksUpTheWholePart)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Ref<Game::PlainPartA> wide = Part<Game::PlainPartA>(14, 1);
    wide->footprintMaxX = 1;
    wide->autoAlignMode = 1;
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(14, 0, 0);
    const int32_t rotation = At(0, 0)->rotation;

    Tap(Screen(1, 0));
    EXPECT_EQ(At(0, 0)->rotation, rotation) << "the release looks at the cell itself";
    EXPECT_EQ(ui->get_TapTurnCount(), 0);
    Tap(Screen(0, 0));
    EXPECT_NE(At(0, 0)->rotation, rotation);
    EXPECT_EQ(ui->get_TapTurnCount(), 1);

    const Vector3 other = Screen(1, 0);
    Press(other);
    // Twenty pixels downwards reach the device's threshold, so vertical movement counts like
    // horizontal.
    Move(Pixels(other, 0, -20));
    ASSERT_TRUE(ui->IsDragging()) << "the press snaps to the part's own cell";
    EXPECT_FALSE(At(0, 0));
    // The origin is the part's own cell, not the pressed cell (1, 0).
    EXPECT_EQ(ui->dragOriginX, 0);
    EXPECT_EQ(ui->dragOriginY, 0);
}

TEST_F(BuildScreenTest, ASecondFingerPutsAGridPartBackAsItWasAndATrayPartBackInTheTray)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2)->autoAlignMode = 1;
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(5, -1, 1);
    Tap(Screen(-1, 1));
    const int32_t turned = At(-1, 1)->rotation;
    // The rotation has to differ from zero, or a part put back unturned could not be told from one
    // put back as it was.
    ASSERT_NE(turned, 0);
    counts.clear();

    const Vector3 start = Screen(-1, 1);
    Press(start);
    Move(Pixels(start, 25, 0));
    ASSERT_TRUE(ui->IsDragging());
    // The pointer record has no finger count, so the two contacts go in as injected touches and a
    // player frame carries them to the screen.
    Inject({gametest::Contact(1, uikit::kTouchPhaseBegan, 100, 100), gametest::Contact(2, uikit::kTouchPhaseBegan, 200, 100)});
    RunFrames(1);
    EXPECT_FALSE(ui->IsDragging());
    ASSERT_TRUE(At(-1, 1)) << "back in its cell";
    EXPECT_EQ(At(-1, 1)->rotation, turned) << "as it was";
    EXPECT_EQ(Entry(5)->usedCount, 1);
    // Putting the part back announces the same pair as a move to another cell: 0 remaining for a
    // moment, then 1.
    EXPECT_EQ(counts, (Counts{{5, 0}, {5, 1}}));

    ui->TakeEntry(Entry(5));
    ASSERT_TRUE(ui->IsDragging());
    EXPECT_EQ(Entry(5)->usedCount, 2) << "a tray part is counted when taken";
    // Both contacts are still down, so this frame cancels the tray drag without any new input.
    RunFrames(1);
    EXPECT_FALSE(ui->IsDragging());
    EXPECT_EQ(Entry(5)->usedCount, 1) << "and given back";
    // The contacts are ended, and two frames let the input take that in before the test is over.
    Inject({gametest::Contact(1, uikit::kTouchPhaseEnded, 100, 100), gametest::Contact(2, uikit::kTouchPhaseEnded, 200, 100)});
    RunFrames(2);
}

// The three engines allowed are used up one by one: in the holder on a release, at (1, 0) on a
// press and at (2, 0) while held. The last press then finds none left.
TEST_F(BuildScreenTest, PaintingFillsEmptyCellsOnAPressAndStacksOnAReleaseNeverTwiceOfAKind)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::HolderPart>(20, 2);
    Part<Game::EnginePart>(16, 3);
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(20, 0, 0);
    ui->SelectEntry(Entry(16));
    ASSERT_EQ(ui->paintEntryIndex, ui->get_Entries()->IndexOf(Entry(16)));

    const Vector3 holder = Screen(0, 0);
    Press(holder);
    // The pointer stays where it was, so this is a held frame and not the start of a drag.
    Move(holder);
    EXPECT_FALSE(At(0, 0)->heldPart) << "not on the press, nor while held";
    Release(holder);
    ASSERT_TRUE(At(0, 0)->heldPart);
    EXPECT_EQ(At(0, 0)->heldPart->kind, 16);
    EXPECT_EQ(Entry(16)->usedCount, 1);
    Tap(holder);
    EXPECT_EQ(Entry(16)->usedCount, 1) << "the holder carries an engine already";

    Press(Screen(1, 0));
    ASSERT_TRUE(At(1, 0)) << "an empty cell fills on the press";
    EXPECT_EQ(At(1, 0)->kind, 16);
    // This release is over the engine just painted and must not add another; the count of 3
    // further down would be reached too early.
    Release(Screen(1, 0));
    // Move sends a held pointer without a press, so painting here depends on paintWhileHeld alone.
    Move(Screen(2, 0));
    EXPECT_FALSE(At(2, 0)) << "not while held, on the device";
    ui->paintWhileHeld = true;
    Move(Screen(2, 0));
    EXPECT_TRUE(At(2, 0)) << "while held, in the editor";
    EXPECT_EQ(Entry(16)->usedCount, 3);
    Press(Screen(-1, 0));
    EXPECT_FALSE(At(-1, 0)) << "none remaining";
}

// The pointer records are written out by position: down, held, up, second button down, second
// button held.
TEST_F(BuildScreenTest, TheSecondButtonErasesOnItsPressAndWhileHeldAndMovedButNotWithThePrimaryHeld)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 4);
    ASSERT_NO_FATAL_FAILURE(Build());
    for (int32_t x = -1; x <= 1; ++x)
        Place(5, x, 0);
    // PlacePart puts the part straight into the design without going through its entry, so this
    // fixed part is not among the used ones.
    ui->PlacePart(m_Data->GetPartPrefab(5), -2, 0)->isFixed = true;
    counts.clear();

    Handle({Screen(-1, 0), false, false, false, true, true});
    EXPECT_FALSE(At(-1, 0)) << "the press frame";
    Handle({Screen(0, 0), false, false, false, false, true});
    EXPECT_FALSE(At(0, 0)) << "held and moved";
    // Same second button as in the frame before; the held primary is the one difference that stops
    // the erasing.
    Handle({Screen(1, 0), false, true, false, false, true});
    EXPECT_TRUE(At(1, 0)) << "the primary pointer is held too";
    Handle({Screen(-2, 0), false, false, false, true, true});
    EXPECT_TRUE(At(-2, 0)) << "the level's parts stay";
    // Three of 4 were used, leaving 1. The two erased parts raise that to 2 and then 3, and the
    // two refused attempts announce nothing.
    EXPECT_EQ(counts, (Counts{{5, 2}, {5, 3}}));
    EXPECT_EQ(Entry(5)->usedCount, 1);
}

TEST_F(BuildScreenTest, TheMarkerUnderTheDraggedPartGrowsAndThePreviousOneShrinksBack)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(ui->gridRoot);
    // Two rows of five cells.
    ASSERT_EQ(ui->cellMarkers->get_Count(), 10);
    Ref<ZelvoEngine::Transform> first, second;
    ASSERT_TRUE(ui->cellMarkers->TryGetValue(0, first));
    ASSERT_TRUE(ui->cellMarkers->TryGetValue(1, second));
    ZelvoEngine::Transform* third = nullptr;
    Ref<ZelvoEngine::Transform> found;
    ASSERT_TRUE(ui->cellMarkers->TryGetValue(1000 + 1, found)) << "key y * 1000 + x";
    third = found.Get();

    ui->TakeEntry(Entry(5));
    // A part from the tray floats three units above the finger.
    Move(Screen(0, -3));
    // With the offset of three units, a pointer at y = -3 puts the part over (0, 0). The marker
    // grows from 0.3 to 0.33.
    EXPECT_FLOAT_EQ(first->get_localScale().x, 0.33f);
    Move(Screen(1, -3));
    EXPECT_FLOAT_EQ(first->get_localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(second->get_localScale().x, 0.33f);
    // One unit up in the same column moves the part to (1, 1), whose key is 1 * 1000 + 1 = 1001.
    Move(Screen(1, -2));
    EXPECT_FLOAT_EQ(second->get_localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(third->get_localScale().x, 0.33f);
    // x = 7 lies beyond the last column, so no marker takes over, but the last one must still
    // shrink.
    Move(Screen(7, -3));
    EXPECT_FLOAT_EQ(third->get_localScale().x, 0.3f) << "off the grid";
    Release(Screen(7, -3));
    EXPECT_FALSE(ui->IsDragging());
    EXPECT_EQ(Entry(5)->usedCount, 0) << "let go off the grid: back in the tray";
}

TEST_F(BuildScreenTest, AGridPartWhoseKindHasNoEntryStaysWhereItIsWhenPressedAndMoved)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 1);
    Part<Game::PlainPartA>(7, 0);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_FALSE(Entry(7));
    // Kind 7 has no entry to pass to TryPlaceNew, so the part is put into the design directly.
    ASSERT_TRUE(ui->PlacePart(m_Data->GetPartPrefab(7), 0, 0)) << "a saved design's part of a kind not allowed";

    const Vector3 start = Screen(0, 0);
    Press(start);
    // Thirty pixels are well past the threshold of 20, so the distance is not what keeps the part
    // in place.
    Move(Pixels(start, 30, 0));
    EXPECT_FALSE(ui->IsDragging());
    ASSERT_TRUE(At(0, 0)) << "not lost";
    EXPECT_EQ(At(0, 0)->kind, 7);
    Release(Pixels(start, 30, 0));
    EXPECT_FALSE(ui->pressingOnPart);
}

TEST_F(BuildScreenTest, ADragLetGoOutsideTheWindowOrDroppedByThePauseLeavesThePartAndTheCounts)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(5, 0, 1);
    const Vector3 start = Screen(0, 1);
    Press(start);
    Move(Pixels(start, 40, 0));
    ASSERT_TRUE(ui->IsDragging());
    // Negative coordinates lie outside the window. A grid part goes back to its cell here, with
    // its count unchanged.
    Release(Vector3(-5, -5, 0));
    EXPECT_FALSE(ui->IsDragging());
    EXPECT_TRUE(At(0, 1)) << "back where it was";
    EXPECT_EQ(Entry(5)->usedCount, 1);

    Press(start);
    Move(Pixels(start, 40, 0));
    ASSERT_TRUE(ui->IsDragging());
    // The pause arrives as an event, with no pointer record, and has to end the drag by itself.
    Game::TypedEventHub<Game::PauseChanged>::Send(Game::PauseChanged(true));
    EXPECT_FALSE(ui->IsDragging());
    EXPECT_TRUE(At(0, 1));
    EXPECT_EQ(Entry(5)->usedCount, 1);

    ui->TakeEntry(Entry(5));
    ui->ClearAll();
    EXPECT_FALSE(ui->IsDragging());
    // One part on the grid and one in the hand made 2 used; clearing gives both back.
    EXPECT_EQ(Entry(5)->usedCount, 0) << "everything back, the hand too";
    EXPECT_EQ(ui->get_EditCount(), 0);
}
}  // namespace buildscreentests
