// The demo's menus laid out on the player's window of 960 by 640, scene by scene in this process:
// the level grids' row centred under their titles and clear of them; the carousel's two cards side by
// side in the view, the locked set's tag above its card and clear of it, and the set's offer, once
// open, in front of both cards and covering them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ShellScreen.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/MenusTwo/LockedSetButton.h"
#include "Game/MenusTwo/SpeechBubble.h"
#include "Game/MenusTwo/UnlockOfferPanel.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DrawnRects.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/Bundle.h"
#include "ScriptApi/Core/Transform.h"

namespace demomenulayouttests
{
using managed::Ref;
using namespace drawnrects;

// The levels of the demo's bundle.
constexpr int kCarouselScene = 2, kFirstGridScene = 3, kSecondGridScene = 7;
// The menus' cameras show 20 units in the window's 640 rows: 30 across.
const WorldRect kView{-15, -10, 15, 10};

class DemoMenuLayoutTest : public gametest::GamePlayerTest
{
protected:
    void Open(int scene)
    {
        uikit::Bundle::Main().SetPath(demobundles::Folder("game"));
        ASSERT_NO_FATAL_FAILURE(Start());
        SetRenderingScreenSize(960, 640);
        ASSERT_NO_FATAL_FAILURE(LoadLevel(scene));
        // Long enough for the carousel to settle and the tag's opening to end.
        RunFrames(60);
    }

    // The scene's own script of the class (no prefab's), on that object when named.
    template <class T>
    Ref<T> SceneScript(const std::string& objectName = "")
    {
        for (const Ref<T>& script : AllScripts<T>())
            if (GameObject* object = GameObjectOf(script.Get()); object && !object->IsPersistent() &&
                                                                  (objectName.empty() || objectName == object->GetName()))
                return script;
        ADD_FAILURE() << "no such script in the scene " << objectName;
        return nullptr;
    }

    // What the object draws at and below it; a failed check when it draws nothing.
    static WorldRect Drawn(const GameObject* object)
    {
        WorldRect rect;
        EXPECT_TRUE(object && SubtreeRect(*TransformOf(*object), rect)) << (object ? PathOf(*object) : "no object") << " draws nothing";
        return rect;
    }
    static WorldRect DrawnChild(const GameObject* parent, const char* name)
    {
        Transform* child = parent ? TransformOf(*parent)->FindDescendant(name) : nullptr;
        EXPECT_TRUE(child) << (parent ? PathOf(*parent) : "no object") << " has no " << name;
        return Drawn(child ? child->GetGameObjectPtr() : nullptr);
    }
    static float WorldZ(const GameObject* object) { return TransformOf(*object)->GetPosition().z; }
    // The scene's title at its top.
    static const GameObject* Title()
    {
        Transform* title = Transform::FindByScenePath("/Title");
        EXPECT_TRUE(title) << "the scene's title";
        return title ? title->GetGameObjectPtr() : nullptr;
    }

    // The grid's row against its title's board: centred under it, below it, each tile in the view
    // and clear of the next.
    void ExpectRowUnderTitle(int levels)
    {
        const Ref<Game::LevelGridScreen> grid = SceneScript<Game::LevelGridScreen>();
        ASSERT_TRUE(grid && grid->content);
        ASSERT_EQ(grid->content->get_childCount(), levels);
        const WorldRect board = DrawnChild(Title(), "Board");
        std::vector<WorldRect> tiles;
        for (int i = 0; i < levels; ++i)
            tiles.push_back(DrawnChild(GameObjectOf(grid->content->GetChild(i).Get()), "Face"));
        EXPECT_NEAR((tiles.front().x0 + tiles.back().x1) / 2, board.MiddleX(), 0.01f) << "the row centred under the title";
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            EXPECT_LT(tiles[i].y1, board.y0 - 0.5f) << "tile " << i << " clear below the title";
            EXPECT_TRUE(kView.Contains(tiles[i])) << "tile " << i << " in the view";
            if (i > 0)
            {
                EXPECT_FALSE(tiles[i].Overlaps(tiles[i - 1])) << "tiles " << i - 1 << " and " << i;
            }
        }
    }
};

TEST_F(DemoMenuLayoutTest, TheFirstEpisodesFourLevelsStandInACentredRowUnderItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(Open(kFirstGridScene));
    ExpectRowUnderTitle(4);
}

TEST_F(DemoMenuLayoutTest, TheSecondEpisodesThreeLevelsStandInACentredRowUnderItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(Open(kSecondGridScene));
    ExpectRowUnderTitle(3);
}

// The locked set's tag says how many stars it misses from above its card: its body and its tail
// clear of the card, under the screen's title and within the view. Its offer, opened as the card's
// tap opens it, lies in front of the cards and covers both, so that none of their words shows beside
// it.
TEST_F(DemoMenuLayoutTest, TheLockedSetsTagStandsClearOfItsCardAndItsOfferCoversTheCards)
{
    ASSERT_NO_FATAL_FAILURE(Open(kCarouselScene));
    const Ref<Game::LockedSetButton> locked = SceneScript<Game::LockedSetButton>();
    const Ref<Game::EpisodeButton> open = SceneScript<Game::EpisodeButton>();
    ASSERT_TRUE(locked && open);
    const GameObject* lockedCard = GameObjectOf(locked.Get());
    const GameObject* openCard = GameObjectOf(open.Get());
    const WorldRect lockedFace = DrawnChild(lockedCard, "Face"), openFace = DrawnChild(openCard, "Face");
    EXPECT_TRUE(kView.Contains(lockedFace) && kView.Contains(openFace)) << "both cards in the view";
    EXPECT_FALSE(lockedFace.Overlaps(openFace)) << "the cards side by side";

    const Ref<Game::SpeechBubble> tag = SceneScript<Game::SpeechBubble>();
    ASSERT_TRUE(tag && tag->Body && tag->Tail);
    ASSERT_TRUE(tag->TextShown) << "the tag is up";
    const WorldRect body = Drawn(GameObjectOf(tag->Body.Get())), tail = Drawn(GameObjectOf(tag->Tail.Get()));
    const WorldRect title = DrawnChild(Title(), "Board");
    EXPECT_FALSE(body.Overlaps(lockedFace)) << "the tag's body clear of its card";
    EXPECT_FALSE(tail.Overlaps(lockedFace)) << "its tail too";
    EXPECT_GT(tail.y0, lockedFace.y1) << "above the card";
    EXPECT_TRUE(tail.x0 > lockedFace.x0 && tail.x1 < lockedFace.x1) << "its tail over the card";
    EXPECT_FALSE(body.Overlaps(title)) << "under the screen's title";
    EXPECT_TRUE(kView.Contains(body)) << "in the view";

    const Ref<Game::UnlockOfferPanel> offer = SceneScript<Game::UnlockOfferPanel>();
    ASSERT_TRUE(offer);
    offer->Open();
    RunFrames(2);
    const GameObject* panel = GameObjectOf(offer.Get());
    Transform* boardTransform = TransformOf(*panel)->FindDescendant("Board");
    ASSERT_TRUE(boardTransform);
    const WorldRect board = Drawn(boardTransform->GetGameObjectPtr());
    for (const auto& [card, face] : {std::pair{lockedCard, lockedFace}, std::pair{openCard, openFace}})
    {
        EXPECT_TRUE(board.Contains(face)) << PathOf(*card) << " under the offer's board";
        EXPECT_LT(WorldZ(boardTransform->GetGameObjectPtr()), WorldZ(card)) << "the board in front of " << PathOf(*card);
    }
    EXPECT_TRUE(kView.Contains(board)) << "the offer in the view";
}
}  // namespace demomenulayouttests
