/*
 * Queues achievement ids and shows them one at a time as a banner with an icon and a title. Show
 * puts an id in the waiting list, and ShowNextWaiting, run at once and again on each Update,
 * passes the oldest to ShowAchievement when there are no holds and the panel's animation is idle.
 * ShowAchievement picks the icon, sets the title, starts the slide clip and leaves a coroutine to
 * release the texture. Awake must have found the panel and its children first; a part it did not
 * find is passed over.
 */
#include "Game/Menus/AchievementPopup.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::AchievementPopup, Game::kGameImage, "", "AchievementPopup")
{
    MANAGED_FIELD(panel).Private();
    MANAGED_FIELD(iconRenderer).Private();
    MANAGED_FIELD(titleMesh).Private();
    MANAGED_FIELD(titleLabel).Private();
    MANAGED_FIELD(iconSprite).Private();
    MANAGED_FIELD(sprites).Private();
    MANAGED_FIELD(waiting).Private();
    MANAGED_STATIC_FIELD(holds);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(ShowAchievement);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(HoldBanners);
    MANAGED_METHOD(ReleaseBanners);
    MANAGED_METHOD(UnloadIconWhenDone);
    MANAGED_METHOD(ShowAll);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<String> BannerText(const char* text) { return String::FromUtf8(text); }

// Looks the name up from the given root; a missing root or child gives null, which callers take as
// "this part is not there".
Ref<ZelvoEngine::GameObject> PopupChild(const Ref<ZelvoEngine::Transform>& root, const char* name)
{
    Ref<ZelvoEngine::Transform> child = root ? root->Find(BannerText(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

Ref<ZelvoEngine::Material> IconMaterial(const Ref<ZelvoEngine::Renderer>& renderer)
{
    return renderer ? managed::As<ZelvoEngine::Material>(renderer->get_material()) : nullptr;
}
}  // namespace

void AchievementPopup::Awake()
{
    Ref<ZelvoEngine::Transform> root = get_transform();
    panel = PopupChild(root, kPanelName);
    // Without a panel the title and icons are looked for under the popup itself, but then there is
    // no animation to play or to wait for.
    Ref<ZelvoEngine::Transform> panelRoot = panel ? panel->get_transform() : root;
    if (Ref<ZelvoEngine::GameObject> title = PopupChild(panelRoot, kTitleName))
    {
        titleMesh = title->GetComponent<ZelvoEngine::TextMesh>();
        titleLabel = title->GetComponent<TextLabel>();
    }
    if (Ref<ZelvoEngine::GameObject> icon = PopupChild(panelRoot, kIconName))
        iconRenderer = icon->GetComponent<ZelvoEngine::Renderer>();
    if (Ref<ZelvoEngine::GameObject> icon = PopupChild(panelRoot, kIconSpriteName))
        iconSprite = icon->GetComponent<ZelvoEngine::SpriteRenderer>();
    // Puts the panel 13 units above its parent's origin before any banner has played.
    if (panel)
        panel->get_transform()->set_localPosition(ZelvoEngine::Vector3::get_up() * 13.0f);
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

int32_t AchievementPopup::holds = 0;

// Holds are counted, not flagged, so screens may overlap: after two holds and one release the
// count is 1 and banners still wait. The count is static, shared by all popups.
void AchievementPopup::HoldBanners() { ++holds; }

void AchievementPopup::ReleaseBanners()
{
    // A release without a hold is ignored; a count of -1 would let the next hold bring it to 0 and
    // hold nothing back.
    if (holds > 0)
        --holds;
}

namespace
{
// The banner belongs to the scene its achievement was earned in.
bool EarnedInThisScene(const Ref<String>& id)
{
    // With no reporter instantiated there is nothing to compare with, so every id passes.
    Ref<AchievementReporter> reporter = AchievementReporter::get_IsInstantiated() ? AchievementReporter::get_Instance() : nullptr;
    return !reporter || reporter->WasReportedInThisScene(id);
}
}  // namespace

void AchievementPopup::Show(Ref<String> id)
{
    if (!EarnedInThisScene(id))
        return;
    // The list is made on the first accepted id, so ShowNextWaiting has to cope with a null list.
    if (!waiting)
        waiting = managed::New<managed::List<Ref<String>>>();
    waiting->Add(std::move(id));
    // Tries straight away, so a banner with nothing ahead of it does not wait for the next Update.
    ShowNextWaiting();
}

void AchievementPopup::Update() { ShowNextWaiting(); }

// Takes at most one id per call. While a hold is on or the clip plays, the list stays untouched
// and later ids queue behind in order of arrival.
void AchievementPopup::ShowNextWaiting()
{
    if (holds > 0 || !waiting || waiting->get_Count() == 0)
        return;
    Ref<ZelvoEngine::Animation> animation = panel ? panel->GetComponent<ZelvoEngine::Animation>() : nullptr;
    if (animation && animation->get_isPlaying())
        return;
    // The id leaves the list before the scene is checked again, so one from a scene since left is
    // dropped and cannot block those behind it; the next id gets its turn on the next Update.
    Ref<String> id = waiting->get_Item(0);
    waiting->RemoveAt(0);
    // The scene may have changed while it waited.
    if (EarnedInThisScene(id))
        ShowAchievement(id);
}

void AchievementPopup::LoadSprites()
{
    // The folder may hold objects that are not sprites, so the first pass counts the sprites to
    // size the array and the second fills it. Five objects with three sprites among them give an
    // array of length 3. If nothing loads, the array is empty but not null, so ShowAchievement
    // does not load again.
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> loaded = ZelvoEngine::Resources::LoadAll(BannerText(kSpriteFolder));
    int32_t count = 0;
    for (int32_t i = 0; loaded && i < loaded->GetLength(); ++i)
        count += managed::As<ZelvoEngine::Sprite>((*loaded)[i]) ? 1 : 0;
    sprites = SpriteArray::New(count);
    for (int32_t i = 0, next = 0; loaded && i < loaded->GetLength(); ++i)
        if (Ref<ZelvoEngine::Sprite> sprite = managed::As<ZelvoEngine::Sprite>((*loaded)[i]))
            (*sprites)[next++] = sprite;
}

// Linear search by exact name, first match wins. A null name ends the loop before it starts and
// gives null; the sprites array must already exist.
Ref<ZelvoEngine::Sprite> AchievementPopup::SpriteNamed(const Ref<String>& name) const
{
    for (int32_t i = 0; name && i < sprites->GetLength(); ++i)
        if (const Ref<ZelvoEngine::Sprite>& sprite = (*sprites)[i]; sprite && sprite->get_name()->View() == name->View())
            return sprite;
    return nullptr;
}

// Shows the banner immediately, without looking at the holds, the waiting list or the scene; those
// checks belong to Show and ShowNextWaiting.
void AchievementPopup::ShowAchievement(Ref<String> id)
{
    if (!sprites)
        LoadSprites();
    Ref<String> iconName;
    if (Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance())
    {
        // The lookup by id needs the index, so it is built here if nobody has done so yet. An
        // unknown id leaves iconName null, and the banner appears without an icon.
        if (!store->DefinitionsIndexed)
            store->IndexDefinitions();
        Ref<AchievementDefinition> definition;
        if (id && store->get_DefinitionsById()->TryGetValue(id, definition) && definition)
            iconName = definition->IconName;
    }
    if (iconSprite)
        iconSprite->set_sprite(SpriteNamed(iconName));
    // Falls back to the texture when there is no sprite renderer or no sprite of that name.
    // Exactly one of the two renderers ends up enabled, so an icon from the previous banner cannot
    // show through.
    if (!iconSprite || !iconSprite->get_sprite())
    {
        Ref<ZelvoEngine::Texture> texture;
        if (iconName)
            texture = managed::As<ZelvoEngine::Texture>(ZelvoEngine::Resources::Load(BannerText(kTexturePrefix) + iconName));
        // Set even when the texture is null, which clears what an earlier banner left on the
        // material.
        if (Ref<ZelvoEngine::Material> material = IconMaterial(iconRenderer))
            material->set_mainTexture(texture);
        if (iconRenderer)
            iconRenderer->set_enabled(true);
        if (iconSprite)
            iconSprite->set_enabled(false);
    }
    else
    {
        iconSprite->set_enabled(true);
        if (iconRenderer)
            iconRenderer->set_enabled(false);
    }
    if (titleMesh)
    {
        // The id has to be in the mesh before LocalizeCurrentText runs, since that works on the
        // text already there. Without a label or a localization manager the raw id stays visible.
        titleMesh->set_text(id);
        // The id is the key of the title's text.
        if (titleLabel && LocalizationManager::get_Instance())
            titleLabel->LocalizeCurrentText(nullptr);
    }
    if (Ref<ZelvoEngine::Animation> animation = panel ? panel->GetComponent<ZelvoEngine::Animation>() : nullptr)
        animation->Play(BannerText(kSlideClip));
    // Started after Play: the coroutine looks at the animation first, and if the clip were not yet
    // playing it would clear the icon's texture at once.
    StartCoroutine(UnloadIconWhenDone(Ref<AchievementPopup>(this)));
}

// Polls every half second until the animation stops or is gone, then takes the texture off the
// material and unloads it. When the icon was a sprite the material normally has no texture, and
// nothing is unloaded.
managed::IEnumerator AchievementPopup::UnloadIconWhenDone(Ref<AchievementPopup> popup)
{
    for (;;)
    {
        Ref<ZelvoEngine::Animation> animation = popup->panel ? popup->panel->GetComponent<ZelvoEngine::Animation>() : nullptr;
        if (!animation || !animation->get_isPlaying())
            break;
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kUnloadCheckSeconds);
    }
    Ref<ZelvoEngine::Material> material = IconMaterial(popup->iconRenderer);
    if (!material)
        co_return;
    // The reference is kept before the material is cleared, so the texture is no longer in use by
    // the material when it is unloaded.
    Ref<ZelvoEngine::Texture> texture = material->get_mainTexture();
    material->set_mainTexture(nullptr);
    if (texture)
        ZelvoEngine::Resources::UnloadAsset(texture);
}

// Shows each indexed achievement in turn, one every 3 seconds. It calls ShowAchievement directly,
// so holds and the scene check do not apply, and the pace does not depend on the clip's length.
managed::IEnumerator AchievementPopup::ShowAll(Ref<AchievementPopup> popup)
{
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    if (!store)
        co_return;
    Ref<managed::List<Ref<String>>> ids = store->get_DefinitionsById()->get_Keys();
    for (const Ref<String>& id : *ids)
    {
        popup->ShowAchievement(id);
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kShowAllSeconds);
    }
}
}  // namespace Game
