// The achievement list in the player: rows in the order of their identifiers, under the list
// parent's scrolling list, with the unlocked icon named by the sprite table or the locked icon and
// description, and the rows' renderers in the list's render queue.
#include <gtest/gtest.h>

#include <string>

#include "Game/Menus/AchievementListView.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace achievementlistviewtests
{
using Game::AchievementListView;
using managed::Ref;
using managed::String;

Ref<String> ListText(const std::string& text) { return String::FromUtf8(text); }

// Describes one child object of the row in JSON. The component text may hold several components
// joined by commas, as the text children do, but must not be empty, or a comma would be left
// dangling after the Transform.
std::string AchievementRowChild(const char* name, const std::string& component)
{
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "Transform"}, )" + component + "]}";
}

// The id is what the resource map refers to, while the name is what IconName reads back. The
// numbers fit together: 2 pixels at 2 pixels per unit make 1 unit, which is the quad from -0.5 to
// 0.5.
std::string AchievementSprite(const char* id, const char* name)
{
    return std::string(R"({"class": "Sprite", "id": ")") + id + R"(", "fields": {"m_Name": ")" + name +
           R"(", "m_Rect": [0, 0, 2, 2], "m_Offset": [0, 0], "m_Border": [0, 0, 0, 0], "m_PixelsToUnits": 2, "m_Extrude": 0,
              "m_RD": {"texture": {"ref": "white"},
                       "vertices": [{"pos": [-0.5, -0.5, 0]}, {"pos": [0.5, -0.5, 0]}, {"pos": [0.5, 0.5, 0]}, {"pos": [-0.5, 0.5, 0]}],
                       "indices": [0, 1, 2, 0, 2, 3], "textureRect": [0, 0, 2, 2], "textureRectOffset": [0, 0],
                       "settingsRaw": 0, "uvTransform": [2, 1, 2, 1]}}})";
}

// The texts carry the id, so a row can be traced to its record: id 3 gives "Title 3", with "Done
// 3" or "Locked 3" as its description.
Ref<Game::ServiceAchievement> AchievementRecord(int32_t id, bool achieved)
{
    auto record = managed::New<Game::ServiceAchievement>();
    record->id = id;
    record->title = ListText("Title " + std::to_string(id));
    record->description = ListText("Done " + std::to_string(id));
    record->lockedDescription = ListText("Locked " + std::to_string(id));
    record->achieved = achieved;
    return record;
}

// Runs a small game with a scroll list, a sprite atlas and the achievement view, and supplies the
// table that maps service ids to sprite keys. The tests then feed records to the view and read the
// rows back through ChildText and IconName.
class AchievementListViewTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Two components in one string, both placed on the same child; the renderer uses the
        // material whose render queue the first test reads.
        const std::string text = R"({"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "rowText"}]}}, {"class": "TextMesh", "fields": {"m_Text": ""}})";
        // The child names Title, Description and Icon are the ones that ChildText and IconName
        // look up.
        const std::string prefabs = R"({"name": "AchievementRow", "id": "row", "components": [{"class": "Transform"}], "children": [)" +
                                    AchievementRowChild("Title", text) + "," + AchievementRowChild("Description", text) + "," +
                                    AchievementRowChild("Icon", R"({"class": "SpriteRenderer", "fields": {"m_Materials": [{"ref": "icon"}]}})") + "]}";
        const std::string level = gametest::ScriptObject("OnlineListParent", "ScrollListBuilder", "", R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "DragScroller.script"}}})") + "," + gametest::ScriptObject("Atlas", "SpriteAtlas") +
                                  "," + gametest::ScriptObject("Achievements", "AchievementListView", R"("itemPrefab": {"ref": "row"})");
        // Each line starts with a key, followed by the quoted sprite name. Both names are listed
        // here, but only "gold" also gets a sprite among the resources, which leaves "silver" as
        // the case of a known key without a picture.
        const std::string sprites = "gold_key\t\"gold\"\tui\t0\t0\t16\t16\t0\t0\t0\t0\t16\t16\t0\n"
                                    "silver_key\t\"silver\"\tui\t0\t0\t16\t16\t0\t0\t0\t0\t16\t16\t0\n";
        // The image data is 32 hex digits, so 16 bytes, which matches the declared size and gives
        // 4 bytes to each of the 2 by 2 pixels.
        const std::string assets =
            R"({"class": "Material", "id": "rowText", "fields": {"m_Name": "RowText"}},
               {"class": "Material", "id": "icon", "fields": {"m_Name": "Icon"}},
               {"class": "Texture2D", "id": "white", "fields": {"m_Name": "White", "m_Width": 2, "m_Height": 2,
                "m_CompleteImageSize": 16, "m_TextureFormat": 4, "m_MipMap": false, "m_ImageCount": 1, "m_TextureDimension": 2,
                "m_TextureSettings": {"m_FilterMode": 0}, "image data": "ffffffffffffffffffffffffffffffff"}}, )" +
            AchievementSprite("goldSprite", "gold") + "," + AchievementSprite("lockedSprite", AchievementListView::kLockedIconName) + "," +
            menutest::TextAsset("spriteTable", "SpriteTable", sprites) + "," + menutest::TextAsset("uvTable", "SpriteUvTable", "");
        // A fatal failure inside a helper only leaves that helper; the macro makes SetUp stop as
        // well. The map puts two sprites under the sprite path, the number the first test expects
        // the view to hold.
        ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
            gametest::GameDescription({"DragScroller", "ScrollListBuilder", "SpriteAtlas", "AchievementListView"}, level, {}, assets, prefabs),
            {{std::string(AchievementListView::kSpritePath) + "/gold", "goldSprite"},
             {std::string(AchievementListView::kSpritePath) + "/locked", "lockedSprite"},
             {Game::SpriteAtlas::kSpriteTablePath, "spriteTable"},
             {Game::SpriteAtlas::kUvTablePath, "uvTable"}})));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        auto table = managed::Cast<Game::OnlineContentTable>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::OnlineContentTable>()));
        table->achievements = managed::New<managed::List<Ref<Game::AchievementMapping>>>();
        // One id for each case: 1 has a key with a sprite, 2 a key whose sprite is not among the
        // resources, 3 shares the key of 1 and serves as the locked record, and 4 has a key that
        // the sprite table lacks.
        for (auto [id, key] : {std::pair<int32_t, const char*>{1, "gold_key"}, {2, "silver_key"}, {3, "gold_key"}, {4, "no_such_key"}})
        {
            auto mapping = managed::New<Game::AchievementMapping>();
            mapping->serviceId = id;
            mapping->key = ListText(key);
            table->achievements->Add(mapping);
        }
        Ref<Game::OnlineContentConfig> config = ZelvoEngine::GameObject::Create(ListText("Config"))->AddComponent<Game::OnlineContentConfig>();
        config->table = table;
        // The table is complete before it is published here, and no records are sent until SetUp
        // is done.
        Game::OnlineContentConfig::instance = config;
        m_View = Find<AchievementListView>();
        ASSERT_TRUE(m_View);
    }
    void TearDown() override
    {
        // These statics outlive the test's objects. Left set, they would carry the old config,
        // atlas and listeners into the next test.
        Game::OnlineContentConfig::instance = nullptr;
        Game::SpriteAtlas::instance = nullptr;
        Game::OnlineEventHub::AchievementsLoaded = nullptr;
    }
    static Ref<Game::PlaceholderServiceClient::Achievements> AchievementRecords(std::initializer_list<Ref<Game::ServiceAchievement>> records)
    {
        auto list = managed::New<Game::PlaceholderServiceClient::Achievements>();
        for (const Ref<Game::ServiceAchievement>& record : records)
            list->Add(record);
        return list;
    }
    // The child must exist and have a TextMesh, as nothing is checked on the way.
    static std::string ChildText(const Ref<ZelvoEngine::GameObject>& row, const char* child)
    {
        return row->get_transform()->Find(ListText(child))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
    }
    static std::string IconName(const Ref<ZelvoEngine::GameObject>& row)
    {
        Ref<ZelvoEngine::Sprite> sprite = row->get_transform()->Find(ListText("Icon"))->GetComponent<ZelvoEngine::SpriteRenderer>()->get_sprite();
        // An icon without a sprite reads as "(none)", so a cleared icon can be compared like a
        // name.
        return sprite ? sprite->get_name()->ToUtf8() : "(none)";
    }

    Ref<AchievementListView> m_View;
};
}  // namespace achievementlistviewtests

using namespace achievementlistviewtests;

TEST_F(AchievementListViewTest, RowsFollowTheIdentifiersWithUnlockedOrLockedTextsAndIcons)
{
    ASSERT_TRUE(Game::OnlineEventHub::AchievementsLoaded) << "listening while enabled";
    // The records arrive as 3, 1, 2, so the expected order of 1, 2, 3 shows that the view sorts
    // them and does not keep the order of arrival.
    Game::OnlineEventHub::AchievementsLoaded->Invoke(nullptr, AchievementRecords({AchievementRecord(3, false), AchievementRecord(1, true), AchievementRecord(2, true)}));
    Ref<Game::ScrollListBuilder> list = m_View->scrollList;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Items->get_Count(), 3);
    ASSERT_TRUE(m_View->sprites);
    EXPECT_EQ(m_View->sprites->GetLength(), 2) << "the two sprites under the resource path";
    const char* titles[] = {"Title 1", "Title 2", "Title 3"};
    // Records 1 and 2 are achieved and show their normal description; record 3 is not and shows
    // the locked one.
    const char* descriptions[] = {"Done 1", "Done 2", "Locked 3"};
    const char* icons[] = {"gold", "(none)", AchievementListView::kLockedIconName};  // "silver" is in the table, not the resources
    for (int32_t i = 0; i < 3; ++i)
    {
        Ref<ZelvoEngine::GameObject> row = list->Items->get_Item(i);
        EXPECT_TRUE(row->get_activeSelf());
        // Rows must hang directly under the scroll list, which the child count further down relies
        // on.
        EXPECT_TRUE(row->get_transform()->get_parent() == list->get_transform());
        EXPECT_EQ(ChildText(row, "Title"), titles[i]);
        EXPECT_EQ(ChildText(row, "Description"), descriptions[i]);
        EXPECT_EQ(IconName(row), icons[i]) << i;
    }
    // The first row's title is enough here, because the title and description children were all
    // given the same material in SetUp.
    Ref<ZelvoEngine::Material> text = managed::As<ZelvoEngine::Material>(
        list->Items->get_Item(0)->get_transform()->Find(ListText("Title"))->GetComponent<ZelvoEngine::Renderer>()->get_sharedMaterial());
    EXPECT_EQ(text->get_renderQueue(), 3001);

    // A second load replaces the rows; a key the sprite table lacks is the table's error.
    Game::OnlineEventHub::AchievementsLoaded->Invoke(nullptr, AchievementRecords({AchievementRecord(2, false)}));
    // The list shrinks at once from three rows to one, but the child count is checked only after a
    // frame, when the three earlier objects are gone and just the new one remains.
    ASSERT_EQ(list->Items->get_Count(), 1);
    EXPECT_EQ(IconName(list->Items->get_Item(0)), AchievementListView::kLockedIconName) << "before the frame";
    RunFrames(1);
    EXPECT_EQ(IconName(list->Items->get_Item(0)), AchievementListView::kLockedIconName);
    EXPECT_EQ(list->get_transform()->get_childCount(), 1) << "the earlier rows are destroyed";
    // Record 4 is achieved, so its icon has to be looked up by key, and that key is not in the
    // table. The handler is called directly, without going through the event.
    EXPECT_THROW(m_View->OnAchievementsLoaded(nullptr, AchievementRecords({AchievementRecord(4, true)})), managed::ManagedException);
}

TEST_F(AchievementListViewTest, WithoutTheLockedSpriteALockedIconIsClearedAndADisabledListStopsListening)
{
    m_View->OnAchievementsLoaded(nullptr, AchievementRecords({AchievementRecord(1, true)}));
    ASSERT_EQ(IconName(m_View->scrollList->Items->get_Item(0)), "gold");
    // Taken from a finished row, so the array built next holds a real sprite that is not the
    // locked one.
    Ref<ZelvoEngine::Sprite> gold = m_View->scrollList->Items->get_Item(0)->get_transform()->Find(ListText("Icon"))
                                        ->GetComponent<ZelvoEngine::SpriteRenderer>()->get_sprite();
    // Replaces the loaded sprites with an array of one, which leaves the view without a locked
    // sprite to find.
    m_View->sprites = AchievementListView::Sprites::New(1);
    (*m_View->sprites)[0] = gold;
    // The same id comes back as locked. The expected "(none)" shows that the icon ends up empty
    // and that the gold sprite, still in the array, is not used in its place.
    m_View->OnAchievementsLoaded(nullptr, AchievementRecords({AchievementRecord(1, false)}));
    ASSERT_EQ(m_View->scrollList->Items->get_Count(), 1);
    EXPECT_EQ(IconName(m_View->scrollList->Items->get_Item(0)), "(none)");
    // The view is the only listener in this game, so hiding it leaves the event null, and showing
    // it must register the handler again.
    m_View->Hide();
    EXPECT_FALSE(Game::OnlineEventHub::AchievementsLoaded);
    m_View->Show();
    EXPECT_TRUE(Game::OnlineEventHub::AchievementsLoaded);
}
