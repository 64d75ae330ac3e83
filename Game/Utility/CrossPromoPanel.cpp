// The panel's content: requested from the ads service, cached, parsed and checked; its atlases and
// fonts downloaded; failures reported once.
#include "Game/Utility/CrossPromoPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/AdsService.h"
#include "Game/Utility/AppBridge.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/ImageFileCache.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Platform/Managed/Text/Encoding.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(Game::CrossPromoPanel, Game::kGameImage, "", "CrossPromoPanel")
{
    builder.Sealed();
    MANAGED_FIELD(adsService);
    MANAGED_FIELD(debugFlag);
    MANAGED_FIELD(cache);
    MANAGED_FIELD(currentFont);
    MANAGED_FIELD(pendingFont);
    MANAGED_FIELD(visible);
    MANAGED_FIELD(wasVisible);
    MANAGED_FIELD(pendingStart);
    MANAGED_FIELD(loading);
    MANAGED_FIELD(needsBuild);
    MANAGED_FIELD(ready);
    MANAGED_FIELD(error);
    MANAGED_FIELD(failed);
    MANAGED_FIELD(state);
    MANAGED_FIELD(stateChanged);
    MANAGED_FIELD(contentText);
    MANAGED_FIELD(slideOffset);
    MANAGED_FIELD(shownSlideOffset);
    MANAGED_FIELD(openOffset);
    MANAGED_FIELD(peekOffset);
    MANAGED_FIELD(handleTapDistance);
    MANAGED_FIELD(swipeThreshold);
    MANAGED_FIELD(dragDelta);
    MANAGED_FIELD(lastPointer);
    MANAGED_FIELD(panelDragDistance);
    MANAGED_FIELD(scrollDragDistance);
    MANAGED_FIELD(scroll);
    MANAGED_FIELD(shownScroll);
    MANAGED_FIELD(scrollTarget);
    MANAGED_FIELD(pageCount);
    MANAGED_FIELD(touchPage);
    MANAGED_FIELD(targetPage);
    MANAGED_FIELD(touchingGrid);
    MANAGED_FIELD(pressedImage);
    MANAGED_FIELD(notInstalledCount);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(panelY);
    MANAGED_FIELD(projection);
    MANAGED_FIELD(panelMatrix);
    MANAGED_FIELD(scrollMatrix);
    MANAGED_FIELD(panelProjection);
    MANAGED_FIELD(dimMaterial);
    MANAGED_FIELD(dimMesh);
    MANAGED_FIELD(countTextMesh);
    MANAGED_FIELD(backgroundImage);
    MANAGED_FIELD(countImage);
    MANAGED_FIELD(dotImage);
    MANAGED_FIELD(activeDotImage);
    MANAGED_FIELD(backgroundPivot);
    MANAGED_FIELD(dotStep);
    MANAGED_NATIVE_FIELD(layout);
    MANAGED_NATIVE_FIELD(tiles);
    MANAGED_NATIVE_FIELD(images);
    MANAGED_NATIVE_FIELD(pendingImages);
    MANAGED_NATIVE_FIELD(currentAtlases);
    MANAGED_NATIVE_FIELD(pendingAtlases);
    MANAGED_NATIVE_FIELD(nameCounts);
    MANAGED_NATIVE_FIELD(overlayMeshes);
    MANAGED_NATIVE_FIELD(tileMeshes);
    MANAGED_NATIVE_FIELD(badgeMeshes);
    MANAGED_NATIVE_FIELD(hostViewInverse);
    MANAGED_NATIVE_FIELD(touchSamples);
    MANAGED_NATIVE_FIELD(takesKeys);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnPostRender);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(RequestContent);
    MANAGED_METHOD(OnContent);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(IsBusy);
    MANAGED_METHOD(HasFailed);
    MANAGED_METHOD(UniqueName);
    MANAGED_METHOD(Validate);
    MANAGED_METHOD(ReportFailure);
    MANAGED_METHOD(Unload);
    MANAGED_METHOD(get_visible);
    MANAGED_METHOD(set_visible);
    MANAGED_METHOD(get_state);
    MANAGED_METHOD(set_state);
    MANAGED_METHOD(get_adsService);
    MANAGED_METHOD(set_adsService);
    MANAGED_METHOD(get_debugFlag);
    MANAGED_METHOD(set_debugFlag);
    MANAGED_METHOD(AddStateListener);
    MANAGED_METHOD(RemoveStateListener);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(CurrentPage);
    MANAGED_METHOD(Velocity);
    MANAGED_METHOD(Tap);
    MANAGED_METHOD(OnBackKey);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(LayoutTiles);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kFailureKey = "reason";
const char* const kInvalidContent = "invalid_content";
const char* const kDownloadFailed = "download_failed";

Ref<String> PanelText(const std::u16string& text) { return String::New(text); }

// The name of the n-th further use of a name: the name, the separator and n.
std::u16string CountedName(const std::u16string& name, int32_t n)
{
    std::u16string counted = name;
    counted += CrossPromoPanel::kNameSeparator;
    // The digits are plain ASCII, so widening each char gives the right UTF-16 unit: "icon" and 2
    // give "icon#2".
    for (char c : std::to_string(n))
        counted += char16_t(c);
    return counted;
}
}  // namespace

// Only asks for the content; it comes back through OnContent, which starts the load. Without a
// service nothing is requested and no failure is reported.
void CrossPromoPanel::RequestContent()
{
    if (!adsService)
        return;
    adsService->createAdWithRenderer(String::FromUtf8(kPlacement),
                                     AdsService::RenderContentHandler::FromMethod(Ref<CrossPromoPanel>(this), &CrossPromoPanel::OnContent));
}

bool CrossPromoPanel::OnContent(Ref<String> placement, Ref<String>, Ref<managed::Array<uint8_t>> data)
{
    if (loading && placement && placement->ToUtf8() == kPlacement)
        return false;
    // Null data becomes an empty array and so an empty text, which Load answers with the cached
    // document if there is one.
    Ref<managed::ByteArray> bytes = managed::ByteArray::New(data ? data->GetLength() : 0);
    if (data && data->GetLength() > 0)
        std::copy(data->Data(), data->Data() + data->GetLength(), bytes->Data());
    contentText = managed::Encoding::get_UTF8()->GetString(bytes);
    // A coroutine can't start on an inactive object. The text then waits in contentText until
    // OnEnable starts the load; a further delivery before that replaces it, so the last one
    // counts.
    if (get_gameObject()->get_activeInHierarchy())
    {
        pendingStart = false;
        StartCoroutine(Load(contentText));
    }
    else
        pendingStart = true;
    return true;
}

void CrossPromoPanel::OnEnable()
{
    // Without a waiting text, enabling the panel again must not repeat a load that was already
    // started.
    if (!pendingStart)
        return;
    pendingStart = false;
    StartCoroutine(Load(contentText));
}

// Chooses between the delivered and the cached document, parses it, gathers images and fonts in
// the pending members and then puts them in place. The nested coroutines return no result, so they
// report through failed and error, which must be checked after each of them.
managed::IEnumerator CrossPromoPanel::Load(Ref<String> text)
{
    // IsBusy reads this flag, so each way out of the coroutine has to clear it, either directly or
    // through EndLoad. The two failure flags are reset here because they keep their values after a
    // failed load.
    loading = true;
    failed = false;
    error = false;
    if (!cache)
        cache = managed::New<ImageFileCache>();
    Ref<String> documentFile = String::FromUtf8(kDocumentFile);
    Ref<String> cached = cache->ReadText(documentFile);
    const bool newEmpty = text.IsNull() || text->get_Length() == 0;
    if (newEmpty && cached->get_Length() == 0)
    {
        error = true;
        EndLoad();
        co_return;
    }
    Ref<String> used = cached;
    // With "A" cached, a delivered "A" or an empty text uses the cache without a write, while "B"
    // is written and used. If the cache is empty, the check above has already ruled out an empty
    // text, so text is not null here.
    if (cached->get_Length() == 0 || (!newEmpty && text->View() != cached->View()))
    {
        try
        {
            cache->WriteText(documentFile, text);
        }
        catch (const managed::ManagedException&)
        {
            // A document that can't be stored ends the load too, and as error is the flag set, it
            // is reported as invalid content.
            error = true;
            EndLoad();
            co_return;
        }
        used = text;
    }
    co_yield nullptr;

    PromoDocument document;
    std::string problem;
    if (!PromoDocument::Parse(used->ToUtf8(), document, problem))
    {
        error = true;
        EndLoad();
        co_return;
    }
    // A document without items is valid: the panel is emptied and goes to state 0, and no failure
    // is reported.
    if (!document.hasItems)
    {
        needsBuild = false;
        Unload();
        SetState(0);
        loading = false;
        co_return;
    }
    // Must come before the atlases are loaded: it fills nameCounts, from which RegisterSprites
    // learns how many images each sprite needs.
    std::vector<Ref<PromoTile>> newTiles = ParseItems(document.items);
    // LoadAtlases appends to the pending list and RegisterSprites keeps names that are already
    // there, so leftovers of an earlier load have to go first.
    UnloadAtlases(pendingAtlases);
    pendingImages.clear();
    co_yield StartCoroutine(LoadAtlases(document.atlases));
    if (HasFailed())
    {
        EndLoad();
        co_return;
    }
    co_yield StartCoroutine(LoadFonts(document.fonts));
    if (HasFailed())
    {
        EndLoad();
        co_return;
    }
    // Layout, tiles and images change together with no yield in between, so no frame sees the new
    // layout with the old tiles.
    layout = document.layout;
    tiles = std::move(newTiles);
    images = std::move(pendingImages);
    // A moved-from map has an unspecified content, so it is emptied explicitly.
    pendingImages.clear();
    needsBuild = true;
    ready = true;
    // Checks the members just filled, so it has to follow the moves. On failure EndLoad takes
    // needsBuild and ready back before the coroutine gives up control.
    if (!Validate())
    {
        error = true;
        EndLoad();
        co_return;
    }
    cache->DeleteUnused();
    loading = false;
}

void CrossPromoPanel::EndLoad()
{
    ReportFailure();
    loading = false;
}

std::vector<Ref<PromoTile>> CrossPromoPanel::ParseItems(const std::vector<PromoItemText>& items)
{
    // The counts belong to one document; old ones would give the first use of a name a suffix.
    nameCounts.clear();
    std::vector<Ref<PromoTile>> result;
    for (const PromoItemText& text : items)
    {
        Ref<PromoItem> item = managed::New<PromoItem>();
        item->id = PanelText(text.id);
        item->installedImage = UniqueName(PanelText(text.installedImage));
        // An update image equal to the installed one shares its name and isn't counted as a
        // further use. An item with "a" for all three images gets "a", "a" and "a#1".
        item->updateImage = text.updateImage == text.installedImage ? item->installedImage : UniqueName(PanelText(text.updateImage));
        item->installImage = UniqueName(PanelText(text.installImage));
        item->urlScheme = PanelText(text.urlScheme);
        item->schemeSuffix = PanelText(text.schemeSuffix);
        item->storeId = PanelText(text.storeId);
        item->trackingId = PanelText(text.trackingId);
        Ref<PromoTile> tile = managed::New<PromoTile>();
        tile->item = item;
        result.push_back(tile);
    }
    return result;
}

// Gives each use of a sprite its own name, and so its own PromoImage. Three calls with "icon"
// return "icon", "icon#1" and "icon#2" and leave the count at 3, the number of uses. A null name
// is treated as an empty one.
Ref<String> CrossPromoPanel::UniqueName(Ref<String> name)
{
    const std::u16string key = name ? std::u16string(name->View()) : std::u16string();
    auto found = nameCounts.find(key);
    if (found == nameCounts.end())
    {
        nameCounts[key] = 1;
        return PanelText(key);
    }
    return PanelText(CountedName(key, found->second++));
}

// Downloads each atlas as a pair, description first and texture second, one after the other. The
// list is passed by value so that the coroutine owns it across its yields.
managed::IEnumerator CrossPromoPanel::LoadAtlases(std::vector<PromoAssetUrls> atlases)
{
    for (const PromoAssetUrls& urls : atlases)
    {
        co_yield StartCoroutine(cache->Download(PanelText(urls.first)));
        if (cache->DownloadFailed())
        {
            failed = true;
            co_return;
        }
        // Taken out before the second download, because both results are read through the same
        // cache->request.
        Ref<String> json = cache->request->get_text();
        co_yield StartCoroutine(cache->Download(PanelText(urls.second)));
        if (cache->DownloadFailed())
        {
            failed = true;
            co_return;
        }
        Ref<PromoAtlas> atlas = managed::New<PromoAtlas>();
        // Listed before it is loaded, so that an atlas whose Load fails is still unloaded by the
        // failure path.
        pendingAtlases.push_back(atlas);
        if (!atlas->Load(json, cache->request->get_texture()))
        {
            error = true;
            co_return;
        }
        RegisterSprites(*atlas);
    }
}

// Creates the images under the names that UniqueName handed out: a count of 3 for "icon" makes
// "icon", "icon#1" and "icon#2", all with the same material and region. A sprite that no tile
// names, such as a layout image, gets one image under its plain name.
void CrossPromoPanel::RegisterSprites(const PromoAtlas& atlas)
{
    for (const std::u16string& spriteName : atlas.SpriteNames())
    {
        SpriteRegion region;
        atlas.TryGetSprite(PanelText(spriteName), region);
        auto counted = nameCounts.find(spriteName);
        const int32_t uses = counted == nameCounts.end() ? 1 : counted->second;
        for (int32_t use = 0; use < uses; ++use)
        {
            const std::u16string key = use == 0 ? spriteName : CountedName(spriteName, use);
            // The first image registered under a name stays, so for a sprite found in two atlases
            // the earlier atlas in the document wins.
            if (pendingImages.count(key) == 0)
                pendingImages[key] = managed::New<PromoImage>(atlas.material, region);
        }
    }
}

// Works like LoadAtlases, but keeps a single font: each further pair replaces the one before, so
// the last font of the document remains. An empty list leaves pendingFont as it was.
managed::IEnumerator CrossPromoPanel::LoadFonts(std::vector<PromoAssetUrls> fonts)
{
    for (const PromoAssetUrls& urls : fonts)
    {
        co_yield StartCoroutine(cache->Download(PanelText(urls.first)));
        if (cache->DownloadFailed())
        {
            failed = true;
            co_return;
        }
        Ref<managed::ByteArray> bytes = cache->request->get_bytes();
        co_yield StartCoroutine(cache->Download(PanelText(urls.second)));
        if (cache->DownloadFailed())
        {
            failed = true;
            co_return;
        }
        if (pendingFont)
            pendingFont->Unload();
        // Stored in the member before it is loaded, so UnloadFonts also reaches a font whose Load
        // fails.
        pendingFont = managed::New<BitmapFont>();
        if (!pendingFont->Load(bytes, cache->request->get_texture()))
        {
            error = true;
            co_return;
        }
    }
}

// All seven layout images must be named and present. Of a tile's images only the installed one is
// required; a missing update or install image doesn't fail the load.
bool CrossPromoPanel::Validate()
{
    for (const std::u16string* name : {&layout.backgroundImage, &layout.handleImage, &layout.countImage,
                                       &layout.installBadge, &layout.updateBadge, &layout.dotImage, &layout.activeDotImage})
        if (name->empty() || images.count(*name) == 0)
            return false;
    for (const Ref<PromoTile>& tile : tiles)
        if (images.count(std::u16string(tile->item->installedImage->View())) == 0)
            return false;
    return true;
}

// Does nothing unless a failure flag is set. Otherwise it also unloads the content shown before
// this load. The flags stay set, so HasFailed remains true until the next Load resets them.
void CrossPromoPanel::ReportFailure()
{
    if (!HasFailed())
        return;
    needsBuild = false;
    Unload();
    LogEvent(kFailureEvent, kFailureKey, String::FromUtf8(error ? kInvalidContent : kDownloadFailed));
}

void CrossPromoPanel::LogEvent(const char* name, const char* key, Ref<String> value)
{
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(String::FromUtf8(key), value);
    AnalyticsReporter::LogEvent(String::FromUtf8(name), parameters);
}

void CrossPromoPanel::TrackAd(int32_t kind)
{
    if (adsService)
        adsService->trackEvent(String::FromUtf8(kPlacement), kind);
}

// Releases the built meshes, both atlas lists and both fonts. Repeating it is harmless to them,
// since the lists are emptied and the font references nulled. The dim material is not part of the
// loaded content and stays until OnDestroy.
void CrossPromoPanel::Unload()
{
    DestroyBuiltMeshes();
    UnloadAtlases(currentAtlases);
    UnloadAtlases(pendingAtlases);
    UnloadFonts();
    pendingImages.clear();
    ready = false;
}

void CrossPromoPanel::UnloadAtlases(std::vector<Ref<PromoAtlas>>& atlases)
{
    for (const Ref<PromoAtlas>& atlas : atlases)
        atlas->Unload();
    atlases.clear();
}

void CrossPromoPanel::UnloadFonts()
{
    // Goes over the addresses of the members, so that the assignment below clears the members
    // themselves and not copies of the references.
    for (Ref<BitmapFont>* font : {&currentFont, &pendingFont})
    {
        if (*font)
            (*font)->Unload();
        *font = nullptr;
    }
}

void CrossPromoPanel::AddStateListener(Ref<StateHandler> listener)
{
    // Combine returns the joined delegate, so the result has to be stored back; the same holds for
    // Remove below.
    stateChanged = StateHandler::Combine(stateChanged, listener);
}

void CrossPromoPanel::RemoveStateListener(Ref<StateHandler> listener)
{
    stateChanged = StateHandler::Remove(stateChanged, listener);
}

void CrossPromoPanel::OnDestroy()
{
    // Gives the keys back first, so the hub no longer has a panel as receiver whose content is
    // being released.
    TakeKeys(false);
    // Also while a load is under way: its pending atlases hold textures too.
    Unload();
    if (dimMaterial)
        ZelvoEngine::Object::Destroy(dimMaterial.Get());
    dimMaterial = nullptr;
    // The cloud client's ad holds the content handler, and so this panel, until the client ends
    // after the engine: the cache's last download must go now, while a collection still runs its
    // finalizer and joins its thread.
    cache = nullptr;
}
}  // namespace Game
