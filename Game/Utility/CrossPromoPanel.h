#pragma once
// CrossPromoPanel: a panel that slides in from the right edge over the game with a paged grid of
// promoted apps; a tap opens an installed app by its scheme and a missing one's store page. Its
// whole content is data: a configuration document (PromoDocument) that the ads service delivers for
// the panel's placement, and the atlases and bitmap fonts it names, downloaded through the disk
// cache. A download error sets `failed`, invalid content `error`; either ends the load with one
// failure report and the panel unloaded. It draws itself after the camera (OnPostRender) with
// immediate-mode meshes in layout units (screen pixels / `scale`, origin top left, y down), in
// screen space whatever the hosting camera's view and projection; the meshes are built once per
// load and per resume.
// States: 0 empty, 1 initial, 2 handle drag, 3 closing, 4 closed, 5 opening, 6 open, 7 handle appearing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Game/Services/AdsService.h"
#include "Game/Utility/PromoDocument.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class Material;
class Mesh;
}  // namespace ZelvoEngine

namespace Game
{
class BitmapFont;
class ImageFileCache;
class PromoAtlas;
class PromoImage;
class PromoTile;

class CrossPromoPanel final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CrossPromoPanel, ZelvoEngine::MonoBehaviour)
public:
    using StateHandler = managed::Delegate<void(int32_t)>;
    // A quad with its horizontal extent in layout units, for culling without reading the mesh.
    struct PromoQuad
    {
        managed::Ref<ZelvoEngine::Mesh> mesh;
        float left = 0;
        float right = 0;
    };
    struct MeshGroup
    {
        managed::Ref<ZelvoEngine::Material> material;
        std::vector<PromoQuad> quads;
    };
    // Meshes grouped by material, in the order the materials were first met.
    using MeshGroups = std::vector<MeshGroup>;

    static constexpr const char* kPlacement = "cross_promo";
    static constexpr const char* kDocumentFile = "promo-document.json";
    static constexpr char16_t kNameSeparator = u'#';
    static constexpr const char* kFailureEvent = "cross_promo_failed";
    static constexpr const char* kOpenEvent = "cross_promo_opened";
    static constexpr const char* kCloseEvent = "cross_promo_closed";
    static constexpr const char* kShownEvent = "cross_promo_shown";
    static constexpr const char* kOpenAppEvent = "cross_promo_open_app";
    static constexpr const char* kUpdateAppEvent = "cross_promo_update_app";
    static constexpr const char* kInstallAppEvent = "cross_promo_install_app";
    static constexpr float kTapTravel = 16;
    static constexpr int32_t kMaxSamples = 10;

    // Engine messages.
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    void OnPostRender();
    void OnApplicationPause(bool paused);
    void OnDestroy();

    // Content.
    void RequestContent();
    bool OnContent(managed::Ref<managed::String> placement, managed::Ref<managed::String> contentType,
                   managed::Ref<managed::Array<uint8_t>> data);
    managed::IEnumerator Load(managed::Ref<managed::String> text);
    bool IsBusy() const { return pendingStart || loading; }
    bool HasFailed() const { return error || failed; }
    managed::Ref<managed::String> UniqueName(managed::Ref<managed::String> name);
    bool Validate();
    void ReportFailure();
    void Unload();

    // States and input.
    bool get_visible() const { return visible; }
    void set_visible(bool value);
    int32_t get_state() const { return state; }
    void set_state(int32_t value) { state = value; }
    managed::Ref<AdsService> get_adsService() const { return adsService; }
    void set_adsService(managed::Ref<AdsService> value) { adsService = std::move(value); }
    bool get_debugFlag() const { return debugFlag; }
    void set_debugFlag(bool value) { debugFlag = value; }
    void AddStateListener(managed::Ref<StateHandler> listener);
    void RemoveStateListener(managed::Ref<StateHandler> listener);
    void SetState(int32_t s);
    int32_t CurrentPage() const;
    float Velocity() const;
    // The back key while the panel is out: it closes, and the screens under it do not see the key.
    void OnBackKey(int32_t code);
    bool Tap(ZelvoEngine::Vector2 gridPoint);

    // Layout and drawing.
    void Build();
    void LayoutTiles();

    managed::Ref<AdsService> adsService;
    bool debugFlag = false;
    managed::Ref<ImageFileCache> cache;
    managed::Ref<BitmapFont> currentFont;
    managed::Ref<BitmapFont> pendingFont;
    bool visible = true;
    bool wasVisible = false;
    bool pendingStart = false;
    bool loading = false;
    bool needsBuild = false;
    bool ready = false;
    bool error = false;
    bool failed = false;
    int32_t state = 1;
    managed::Ref<StateHandler> stateChanged;
    managed::Ref<managed::String> contentText;

    float slideOffset = 0;
    float shownSlideOffset = 0;
    float openOffset = 0;
    float peekOffset = 0;
    float handleTapDistance = 0;
    float swipeThreshold = 0;
    float dragDelta = 0;
    ZelvoEngine::Vector2 lastPointer;
    float panelDragDistance = 0;
    float scrollDragDistance = 0;
    float scroll = 0;
    float shownScroll = 0;
    float scrollTarget = 0;
    int32_t pageCount = 0;
    int32_t touchPage = 0;
    int32_t targetPage = 0;
    bool touchingGrid = false;
    managed::Ref<PromoImage> pressedImage;
    int32_t notInstalledCount = 0;

    float scale = 1;
    float panelY = 0;
    ZelvoEngine::Matrix4x4 projection;
    ZelvoEngine::Matrix4x4 panelMatrix;
    ZelvoEngine::Matrix4x4 scrollMatrix;
    ZelvoEngine::Matrix4x4 panelProjection;
    managed::Ref<ZelvoEngine::Material> dimMaterial;
    managed::Ref<ZelvoEngine::Mesh> dimMesh;
    managed::Ref<ZelvoEngine::Mesh> countTextMesh;
    managed::Ref<PromoImage> backgroundImage;
    managed::Ref<PromoImage> countImage;
    managed::Ref<PromoImage> dotImage;
    managed::Ref<PromoImage> activeDotImage;
    ZelvoEngine::Vector2 backgroundPivot;
    float dotStep = 0;

    // Script code does not see these: the loaded content and the meshes built from it.
    PromoLayout layout;
    std::vector<managed::Ref<PromoTile>> tiles;
    std::map<std::u16string, managed::Ref<PromoImage>> images;
    std::map<std::u16string, managed::Ref<PromoImage>> pendingImages;
    std::vector<managed::Ref<PromoAtlas>> currentAtlases;
    std::vector<managed::Ref<PromoAtlas>> pendingAtlases;
    std::map<std::u16string, int32_t> nameCounts;
    MeshGroups overlayMeshes;
    MeshGroups tileMeshes;
    MeshGroups badgeMeshes;
    // The inverse of the hosting camera's view while the panel draws.
    ZelvoEngine::Matrix4x4 hostViewInverse = ZelvoEngine::Matrix4x4::get_identity();

    struct TouchSample
    {
        ZelvoEngine::Vector2 position;
        float time = 0;
    };
    std::vector<TouchSample> touchSamples;
    // Out of the edge, the panel is the event hub's top receiver of keys.
    bool takesKeys = false;

private:
    // Loading.
    std::vector<managed::Ref<PromoTile>> ParseItems(const std::vector<PromoItemText>& items);
    managed::IEnumerator LoadAtlases(std::vector<PromoAssetUrls> atlases);
    void RegisterSprites(const PromoAtlas& atlas);
    managed::IEnumerator LoadFonts(std::vector<PromoAssetUrls> fonts);
    // Ends a load that failed: the failure report, and the panel takes content again.
    void EndLoad();
    void UnloadAtlases(std::vector<managed::Ref<PromoAtlas>>& atlases);
    void UnloadFonts();
    void LogEvent(const char* name, const char* key, managed::Ref<managed::String> value);
    void TrackAd(int32_t kind);

    // Input and animation.
    void HandleInput();
    // Takes the keys from the hub while the panel is out (dragged, opening or open).
    void TakeKeys(bool take);
    bool ClosesOnBack() const { return state != 1 && state != 4 && state != 7; }
    bool IsOut() const { return state == 2 || state == 5 || state == 6; }
    void PointerDelta();
    void AddSample(ZelvoEngine::Vector2 screenPoint);
    ZelvoEngine::Vector2 PanelPoint(ZelvoEngine::Vector2 screenPoint) const;
    ZelvoEngine::Vector2 GridPoint(ZelvoEngine::Vector2 panelPoint) const;
    managed::Ref<PromoTile> TileAt(ZelvoEngine::Vector2 gridPoint) const;
    managed::Ref<PromoImage> ShownImage(const PromoTile& tile) const;
    void PressDown(ZelvoEngine::Vector2 screenPoint);
    void Release(ZelvoEngine::Vector2 screenPoint);
    void ReleaseHandle(float velocity);
    void Animate(float dt);
    void ScrollGrid(float dt);
    void UpdateDimColour();

    // Drawing.
    managed::Ref<PromoImage> FindImage(const std::u16string& name) const;
    void AddQuad(const managed::Ref<PromoImage>& image, MeshGroups& groups, float x, float y, float z);
    static void ClearMeshes(MeshGroups& groups);
    void DestroyBuiltMeshes();
    void BuildDimMesh(float width, float height);
    void UpdateMatrices(float dt);
    void DrawMeshes(const MeshGroups& groups, const ZelvoEngine::Matrix4x4& matrix);
    void DrawCulled(const MeshGroups& groups, const ZelvoEngine::Matrix4x4& matrix, float clipLeft);
    void DrawImage(const managed::Ref<PromoImage>& image, const ZelvoEngine::Matrix4x4& matrix);
    void DrawGrid();
    void DrawDots();
    void DrawPanel();
    void DrawNow(const managed::Ref<ZelvoEngine::Mesh>& mesh, const ZelvoEngine::Matrix4x4& matrix);
};
}  // namespace Game
