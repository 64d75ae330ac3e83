/*
 * Fills a scrolling list with one row per achievement whenever the online service delivers the
 * records. The view subscribes to that event only while enabled. Each delivery clears the list,
 * loads the icon sprites if there are none yet, sorts the records by id and has AddRow clone and
 * fill a row for each. Missing scene objects or row parts are raised as exceptions, whereas a
 * missing sprite merely yields a null icon.
 */
#include "Game/Menus/AchievementListView.h"

#include <algorithm>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::AchievementListView, Game::kGameImage, "", "AchievementListView")
{
    MANAGED_FIELD(itemPrefab);
    MANAGED_FIELD(renderQueue);
    MANAGED_FIELD(sprites);
    MANAGED_FIELD(scrollList);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(OnAchievementsLoaded);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

namespace
{
// Builds an equal handler for both subscribing and unsubscribing, which is how Remove finds the
// one Combine added.
Ref<OnlineEventHub::AchievementsHandler> AchievementsHandlerOf(AchievementListView* view)
{
    return OnlineEventHub::AchievementsHandler::FromMethod(Ref<AchievementListView>(view), &AchievementListView::OnAchievementsLoaded);
}

// The named child of the row; a missing one is an error of the row prefab.
Ref<GameObject> RowChild(const Ref<GameObject>& row, const char* name)
{
    Ref<ZelvoEngine::Transform> child = row->get_transform()->Find(String::FromUtf8(name));
    if (!child)
        managed::Throw<managed::NullReferenceException>(std::string("The achievement row has no child '") + name + "'.");
    return child->get_gameObject();
}

// Works on the shared material, so the new queue applies to every renderer using that material,
// not just this row. A child without a renderer or material is skipped.
void SetRowRenderQueue(const Ref<GameObject>& child, int32_t queue)
{
    Ref<ZelvoEngine::Renderer> renderer = child->GetComponent<ZelvoEngine::Renderer>();
    Ref<ZelvoEngine::Material> material = renderer ? managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()) : nullptr;
    if (material)
        material->set_renderQueue(queue);
}

template <class T>
Ref<T> RequiredComponent(const Ref<GameObject>& child)
{
    Ref<T> component = child->GetComponent<T>();
    if (!component)
        managed::Throw<managed::NullReferenceException>("The achievement row's '" + child->get_name()->ToUtf8() + "' lacks a component it needs.");
    return component;
}
}  // namespace

void AchievementListView::OnEnable()
{
    // Records delivered while the view is disabled are not shown when it is enabled later; the
    // list waits for the next delivery.
    OnlineEventHub::AchievementsLoaded = OnlineEventHub::AchievementsHandler::Combine(OnlineEventHub::AchievementsLoaded, AchievementsHandlerOf(this));
}

void AchievementListView::OnDisable()
{
    OnlineEventHub::AchievementsLoaded = OnlineEventHub::AchievementsHandler::Remove(OnlineEventHub::AchievementsLoaded, AchievementsHandlerOf(this));
}

void AchievementListView::Show() { get_gameObject()->SetActive(true); }
void AchievementListView::Hide() { get_gameObject()->SetActive(false); }

// Gathers the sprites in a vector first because the managed array needs its final length, and
// LoadAll may also return other kinds of object. If nothing is found the array is empty, not null,
// and the next delivery tries again.
void AchievementListView::LoadSprites()
{
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> loaded = ZelvoEngine::Resources::LoadAll(String::FromUtf8(kSpritePath));
    std::vector<Ref<ZelvoEngine::Sprite>> found;
    for (int32_t i = 0; loaded && i < loaded->GetLength(); ++i)
        if (Ref<ZelvoEngine::Sprite> sprite = managed::As<ZelvoEngine::Sprite>((*loaded)[i]))
            found.push_back(sprite);
    sprites = Sprites::New(static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        (*sprites)[static_cast<int32_t>(i)] = found[i];
}

// Returns the first sprite whose name matches exactly, or null. The sprites array must exist
// already, so LoadSprites has to come first.
Ref<ZelvoEngine::Sprite> AchievementListView::SpriteNamed(const Ref<String>& name)
{
    for (int32_t i = 0; i < sprites->GetLength(); ++i)
    {
        const Ref<ZelvoEngine::Sprite>& sprite = (*sprites)[i];
        if (sprite && name && sprite->get_name()->View() == name->View())
            return sprite;
    }
    return nullptr;
}

void AchievementListView::OnAchievementsLoaded(Ref<OnlineEventHub>, Ref<PlaceholderServiceClient::Achievements> records)
{
    Ref<GameObject> listParent = GameObject::Find(String::FromUtf8(kListParentName));
    if (!listParent)
        managed::Throw<managed::NullReferenceException>(std::string("No object '") + kListParentName + "' holds the achievement list.");
    // Kept after the first delivery, or used as assigned in the scene; the list parent is still
    // looked up each time because the rows are attached to it.
    if (!scrollList)
        scrollList = listParent->GetComponent<ScrollListBuilder>();
    // Removes the rows of the previous delivery, which would otherwise appear twice.
    scrollList->Clear();
    // A scene's list starts with an empty array in place of none.
    if (!sprites || sprites->GetLength() == 0)
        LoadSprites();
    const Ref<ZelvoEngine::Sprite> lockedIcon = SpriteNamed(String::FromUtf8(kLockedIconName));
    std::vector<Ref<ServiceAchievement>> ordered;
    // With no records the list simply stays empty after the clear.
    if (records)
        for (const Ref<ServiceAchievement>& record : *records)
            ordered.push_back(record);
    // A stable sort keeps records with equal ids in the order they were delivered.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<ServiceAchievement>& a, const Ref<ServiceAchievement>& b) { return a->id < b->id; });
    for (const Ref<ServiceAchievement>& record : ordered)
        AddRow(listParent, record, lockedIcon);
}

// Clones the row prefab, fills in its title, description and icon, and hands it to the scroll
// list. An exception here also ends the loop in OnAchievementsLoaded, so the remaining records get
// no rows.
void AchievementListView::AddRow(const Ref<GameObject>& listParent, const Ref<ServiceAchievement>& record,
                                 const Ref<ZelvoEngine::Sprite>& lockedIcon)
{
    Ref<GameObject> row = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(itemPrefab.Get()));
    row->get_transform()->set_parent(listParent->get_transform());
    Ref<GameObject> titleChild = RowChild(row, kTitleChild);
    Ref<GameObject> descriptionChild = RowChild(row, kDescriptionChild);
    Ref<GameObject> iconChild = RowChild(row, kIconChild);
    for (const Ref<GameObject>& child : {titleChild, descriptionChild, iconChild})
        SetRowRenderQueue(child, renderQueue);

    // A key the sprite table lacks is the table's own KeyNotFoundException.
    Ref<SpriteAtlas> atlas = SpriteAtlas::get_Instance();
    if (!atlas)
        managed::Throw<managed::NullReferenceException>("No sprite table is loaded for the achievement icons.");
    // The table may not have been built when the first row needs it.
    if (!atlas->sprites)
        atlas->Build();
    // Looked up for locked achievements too, although only achieved ones use the entry, so each id
    // needs a key in the table.
    Ref<SpriteDef> entry = atlas->sprites->get_Item(OnlineContentConfig::GetAchievementIconKey(record->id));
    RequiredComponent<ZelvoEngine::SpriteRenderer>(iconChild)->set_sprite(record->achieved ? SpriteNamed(entry->name) : lockedIcon);
    RequiredComponent<ZelvoEngine::TextMesh>(titleChild)->set_text(record->title);
    RequiredComponent<ZelvoEngine::TextMesh>(descriptionChild)->set_text(record->achieved ? record->description : record->lockedDescription);
    scrollList->AddItem(row);
    // Activated last, once its texts and icon are set and the list has taken it in.
    row->SetActive(true);
}
}  // namespace Game
