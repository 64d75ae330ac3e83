// The panel's meshes (built once per load and per resume), its grid layout, its matrices and its
// draw order after the camera.
#include <algorithm>
#include <string>

#include "Game/Utility/AppBridge.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/ImageFileCache.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/SystemInfo.h"

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Matrix4x4;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
const char* const kDimShader = "Sprites/Default";
// Devices whose clip depth runs from 0 to 1.
const char* const kZeroToOneDepthDevices[2] = {"Direct3D", "Metal"};
// Two triangles, 0-1-2 and 2-3-0, share the diagonal between corners 0 and 2 of the dim quad. The
// indices follow the corner order that BuildDimMesh writes, so the two must change together.
constexpr int32_t kDimTriangles[6] = {0, 1, 2, 2, 3, 0};
constexpr float kDimDepth = -9.9f;
// Overlay images are numbered from 1; a document cannot make the search run on.
constexpr int32_t kMaxOverlays = 64;

float PanelScreenWidth() { return float(ZelvoEngine::Screen::get_width()); }
float PanelScreenHeight() { return float(ZelvoEngine::Screen::get_height()); }

Matrix4x4 Translation(float x, float y)
{
    return Matrix4x4::TRS(Vector3(x, y, 0), ZelvoEngine::Quaternion::get_identity(), Vector3(1, 1, 1));
}

// Takes the caller's own reference and clears it after the destroy. A second call on the same
// field then finds null and does nothing, which lets LayoutTiles clear countTextMesh again right
// after DestroyBuiltMeshes has done so.
void DestroyMesh(Ref<ZelvoEngine::Mesh>& mesh)
{
    if (mesh)
        ZelvoEngine::Object::Destroy(mesh.Get());
    mesh = nullptr;
}

// Widening one char at a time works because to_string yields plain ASCII digits. A prefix of "top"
// and the value 3 give "top3".
std::u16string DecimalText(const std::u16string& prefix, int32_t value)
{
    std::u16string text = prefix;
    for (char c : std::to_string(value))
        text += char16_t(c);
    return text;
}

// Looks for the device names anywhere in the version text, so a longer string that contains
// "Metal" still matches. A null version counts as no match and leaves the projection as Ortho made
// it.
bool UsesZeroToOneDepth()
{
    Ref<String> version = ZelvoEngine::SystemInfo::get_graphicsDeviceVersion();
    if (!version)
        return false;
    const std::string text = version->ToUtf8();
    for (const char* device : kZeroToOneDepthDevices)
        if (text.find(device) != std::string::npos)
            return true;
    return false;
}
}  // namespace

void CrossPromoPanel::Awake()
{
    set_visible(true);
    // A first projection in pixels, before any scale has been worked out. Passing the height as
    // the bottom and 0 as the top makes y grow downwards. UpdateMatrices replaces this matrix with
    // one in layout units before the panel draws.
    projection = Matrix4x4::Ortho(0, PanelScreenWidth(), PanelScreenHeight(), 0, 0.1f, 100);
    cache = managed::New<ImageFileCache>();
    // Without the shader there is no dim quad; the rest still draws.
    if (Ref<ZelvoEngine::Shader> shader = ZelvoEngine::Shader::Find(String::FromUtf8(kDimShader)))
    {
        dimMaterial = ZelvoEngine::Material::Create(shader);
        dimMaterial->set_color(ZelvoEngine::Color{0, 0, 0, 0});
    }
}

void CrossPromoPanel::Start()
{
    RequestContent();
}

// An unknown name gives null instead of an error. Build relies on this to find the end of the
// numbered overlays, and AddQuad to skip an image that is not there.
Ref<PromoImage> CrossPromoPanel::FindImage(const std::u16string& name) const
{
    auto found = images.find(name);
    return found == images.end() ? nullptr : found->second;
}

// Files the quad under its material, so that the draw loops can set a material's pass once for
// many meshes. Groups keep the order in which their materials first turned up, and that is also
// the order they are drawn in.
void CrossPromoPanel::AddQuad(const Ref<PromoImage>& image, MeshGroups& groups, float x, float y, float z)
{
    if (!image)
        return;
    // Braced initialisers run from left to right, so BuildQuad has finished before drawnRect is
    // read. The two stored edges are the layout x values that DrawCulled tests against the screen.
    PromoQuad quad{image->BuildQuad(x, y, z), image->drawnRect.x, image->drawnRect.x + image->drawnRect.width};
    for (MeshGroup& group : groups)
        if (group.material.Get() == image->material.Get())
        {
            group.quads.push_back(quad);
            return;
        }
    groups.push_back(MeshGroup{image->material, {quad}});
}

// The meshes are destroyed one by one before the groups go, since clearing the vector would just
// drop the references to them.
void CrossPromoPanel::ClearMeshes(MeshGroups& groups)
{
    for (MeshGroup& group : groups)
        for (PromoQuad& quad : group.quads)
            DestroyMesh(quad.mesh);
    groups.clear();
}

// Grouped quads are destroyed through their groups, while the background, dots and counter hold
// their mesh in the image itself and drop it through DestroyQuad. Build calls this before it looks
// up the new images, because these four fields must still point at the old ones here.
void CrossPromoPanel::DestroyBuiltMeshes()
{
    ClearMeshes(overlayMeshes);
    ClearMeshes(tileMeshes);
    ClearMeshes(badgeMeshes);
    DestroyMesh(dimMesh);
    DestroyMesh(countTextMesh);
    for (const Ref<PromoImage>& image : {backgroundImage, dotImage, activeDotImage, countImage})
        if (image)
            image->DestroyQuad();
}

// Swaps the pending content in and rebuilds what depends on it. The order matters: old meshes and
// atlases go first, the scale comes before the dim quad, and the background's pivot, the count
// image and the font must be in place before LayoutTiles reads them.
void CrossPromoPanel::Build()
{
    DestroyBuiltMeshes();
    UnloadAtlases(currentAtlases);
    // The pending list is moved, then cleared, because a moved-from container is left in an
    // unspecified state.
    currentAtlases = std::move(pendingAtlases);
    pendingAtlases.clear();
    if (currentFont)
        currentFont->Unload();
    currentFont = pendingFont;
    pendingFont = nullptr;

    backgroundImage = FindImage(layout.backgroundImage);
    countImage = FindImage(layout.countImage);
    activeDotImage = FindImage(layout.activeDotImage);
    dotImage = FindImage(layout.dotImage);
    const float backgroundWidth = backgroundImage->Width(), backgroundHeight = backgroundImage->Height();
    // Slide offsets are negative towards open: 0 puts the panel's origin on the right screen edge,
    // and minus one background width is fully out. Page scrolling uses the same negative step, so
    // page 2 of a 400 wide panel sits at scroll -800.
    openOffset = -backgroundWidth;
    swipeThreshold = backgroundWidth;
    const float panelHeight = PanelScreenHeight() * layout.heightFraction;
    // The scale is screen pixels per layout unit. A 1080 pixel screen with heightFraction 0.8
    // gives a panel of 864 pixels, and a 432 high background then gives scale 2. The fallback of 1
    // covers a zero height, as many later steps divide by scale.
    scale = backgroundHeight > 0 && panelHeight > 0 ? panelHeight / backgroundHeight : 1;
    // Splits the free height above and below the panel. With 216 free pixels, a verticalPosition
    // of 1 gives 216 / 2 = 108, the centre, and 0.5 gives 216 / 3 = 72, nearer the top. The result
    // is in pixels, unlike most panel values.
    panelY = (PanelScreenHeight() - panelHeight) / (1 / layout.verticalPosition + 1);
    BuildDimMesh(PanelScreenWidth() / scale, PanelScreenHeight() / scale);
    backgroundImage->BuildQuad(0, 0, -0.1f);
    backgroundPivot = backgroundImage->pivot;
    LayoutTiles();

    Ref<PromoImage> handle = FindImage(layout.handleImage);
    AddQuad(handle, overlayMeshes, 0, 0, -0.1f);
    // State 7 starts the panel this far to the right of its closed place and slides it in. The tap
    // limit is a tenth of it: an 80 wide handle may move 8 units and still count as tapped.
    peekOffset = handle->Width();
    handleTapDistance = 0.1f * peekOffset;
    // The search stops at the first number without an image, so with 1, 2 and 4 present, number 4
    // is not drawn.
    for (int32_t i = 1; i <= kMaxOverlays; ++i)
    {
        Ref<PromoImage> overlay = FindImage(DecimalText(layout.overlayPrefix, i));
        if (!overlay)
            break;
        AddQuad(overlay, overlayMeshes, 0, 0, -1);
    }
    dotImage->BuildQuad(0, 0, -1);
    activeDotImage->BuildQuad(0, 0, -1);
    dotStep = dotImage->Width() * layout.dotSpacing;
    countImage->BuildQuad(0, 0, -0.7f);
}

// Width and height come in layout units, already divided by scale, so the quad covers the screen
// under the plain projection and does not move with the panel.
void CrossPromoPanel::BuildDimMesh(float width, float height)
{
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(4);
    // Just inside the far plane (10): on the plane itself rounding decides whether the quad is clipped.
    (*vertices)[0] = Vector3(0, 0, kDimDepth);
    (*vertices)[1] = Vector3(width, 0, kDimDepth);
    (*vertices)[2] = Vector3(width, height, kDimDepth);
    (*vertices)[3] = Vector3(0, height, kDimDepth);
    // Element 0 keeps the zeroed value of a new managed array, which is the wanted corner (0, 0).
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(4);
    (*uvs)[1] = Vector2(1, 0);
    (*uvs)[2] = Vector2(1, 1);
    (*uvs)[3] = Vector2(0, 1);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6);
    for (int32_t i = 0; i < 6; ++i)
        (*triangles)[i] = kDimTriangles[i];
    dimMesh = managed::New<ZelvoEngine::Mesh>();
    dimMesh->set_vertices(vertices);
    dimMesh->set_uv(uvs);
    dimMesh->set_triangles(triangles);
    // The dim colour is the quad's vertex colour (the sprite shader tints by it); clear at first.
    Ref<managed::Array<ZelvoEngine::Color>> colours = managed::Array<ZelvoEngine::Color>::New(4);
    dimMesh->set_colors(colours);
}

// Asks for the install state of the tiles again and rebuilds the tile, badge and counter meshes
// from it. It also runs alone on resume, so it first destroys what an earlier run made and starts
// the count from zero.
void CrossPromoPanel::LayoutTiles()
{
    ClearMeshes(tileMeshes);
    ClearMeshes(badgeMeshes);
    DestroyMesh(countTextMesh);
    notInstalledCount = 0;
    int32_t cw = 0, ch = 0;
    // The cell size is the largest width and the largest height found, which may come from two
    // different images. Names without an image are passed over.
    for (const Ref<PromoTile>& tile : tiles)
        for (const Ref<String>& name : {tile->item->installedImage, tile->item->installImage})
            if (Ref<PromoImage> image = FindImage(std::u16string(name->View())))
            {
                cw = std::max(cw, image->pixelRect[2]);
                ch = std::max(ch, image->pixelRect[3]);
            }
    const int32_t bw = backgroundImage ? backgroundImage->pixelRect[2] : 0;
    const int32_t bh = backgroundImage ? backgroundImage->pixelRect[3] : 0;
    const int32_t columns = layout.columns, rows = layout.rows;
    // The space left by the cells is shared between the gaps, with one more gap than there are
    // columns or rows. A background of 1000 with 3 columns of 200 leaves 400 for 4 gaps, so gx is
    // 100. Integer division drops the remainder.
    const int32_t gx = (bw - columns * cw) / (columns + 1), gy = (bh - rows * ch) / (rows + 1);
    Ref<PromoImage> installBadge = FindImage(layout.installBadge), updateBadge = FindImage(layout.updateBadge);
    int32_t j = 0, r = 0, u = 0;
    for (const Ref<PromoTile>& tile : tiles)
    {
        const int32_t s = AppBridge::CheckInstalled(tile->item->urlScheme, tile->item->schemeSuffix);
        // Must be stored before ShownImage runs, because that method picks the image from it.
        // States other than 2 add to the counter, so an app with an update waiting is counted too.
        tile->installState = s;
        if (s != 2)
            ++notInstalledCount;
        // Holds the index of the last page, not the number of pages. It is set before the position
        // moves on, so a page that has just filled up adds no empty one: on a grid of 3 by 2, six
        // tiles give 0 and a seventh gives 1.
        pageCount = u;
        // The column j runs on across pages, and u * gx adds the extra gap that each page has.
        // With gx 100, cw 200, three columns and images as wide as the cell, j = 0 gives x = 200
        // and the next page's first tile (j = 3, u = 1) gives 1200, exactly one 1000 wide
        // background further, both before the pivot term.
        if (Ref<PromoImage> shown = ShownImage(*tile))
        {
            const float x = float(j * gx) + shown->Width() + (float((j - 1) * cw) + (float(gx) + (float(u * gx) - 0.5f * backgroundPivot.x) + float(cw / 2)));
            const float y = float(r * gy) * layout.rowSpacing + shown->Height() + float((r - 1) * ch + gy + ch / 2);
            AddQuad(shown, tileMeshes, x, y, -0.8f);
            if (s != 2)
                AddQuad(s == 0 ? installBadge : updateBadge, badgeMeshes, x, y, -0.7f);
        }
        // Tiles fill a row, then the next row, then the next page. With 3 columns and 2 rows, j
        // goes 0, 1, 2, back to 0, 1, 2 for the second row, and then on to 3 for the new page.
        if ((j + 1) % columns != 0)
            ++j;
        else if (++r < rows)
            j -= columns - 1;
        else
        {
            r = 0;
            ++u;
            ++j;
        }
    }
    if (notInstalledCount > 0 && currentFont && countImage)
    {
        try
        {
            countTextMesh = currentFont->BuildTextMesh(String::FromUtf8(std::to_string(notInstalledCount)),
                                                       countImage->Width() * 0.5f - countImage->pivot.x,
                                                       countImage->Height() * 0.5f - countImage->pivot.y, -0.7f);
        }
        catch (const managed::ManagedException&)
        {
            // A font without the digits draws no counter.
            countTextMesh = nullptr;
        }
    }
}

void CrossPromoPanel::UpdateMatrices(float dt)
{
    // The drawn offsets trail the logical ones. A frame of 0.004 s covers 40 percent of the gap,
    // and at 0.01 s the factor reaches 1 and the gap closes.
    shownSlideOffset = ZelvoEngine::Mathf::Lerp(shownSlideOffset, slideOffset, dt * 100);
    shownScroll = ZelvoEngine::Mathf::Lerp(shownScroll, scroll, dt * 100);
    const float width = PanelScreenWidth() / scale, height = PanelScreenHeight() / scale;
    projection = Matrix4x4::Ortho(0, width, height, 0, 0.01f, 10);
    if (UsesZeroToOneDepth())
    {
        // These two entries map depth to 0..1 for the near plane 0.01 and far plane 10 above: -1 /
        // 9.99 and -0.01 / 9.99. A point at z = -0.01 then gives 0 and one at z = -10 gives 1. New
        // plane distances need new values here.
        projection.set_Item(2, 2, -0.1001001f);
        projection.set_Item(2, 3, -0.001001001f);
    }
    // The panel's origin lies on the right screen edge when the offset is 0. panelY is in pixels,
    // so it is divided by scale to match the layout units of the rest.
    panelMatrix = Translation(shownSlideOffset + width, panelY / scale);
    panelProjection = projection * panelMatrix;
    scrollMatrix = Translation(shownScroll, 0);
}

void CrossPromoPanel::DrawImage(const Ref<PromoImage>& image, const Matrix4x4& matrix)
{
    // The pass has to be set right before the draw, since an immediate draw uses whichever pass
    // was set last.
    if (!image || !image->mesh || !image->material || !image->material->SetPass(0))
        return;
    DrawNow(image->mesh, matrix);
}

void CrossPromoPanel::DrawMeshes(const MeshGroups& groups, const Matrix4x4& matrix)
{
    for (const MeshGroup& group : groups)
    {
        if (!group.material || !group.material->SetPass(0))
            continue;
        for (const PromoQuad& quad : group.quads)
            DrawNow(quad.mesh, matrix);
    }
}

void CrossPromoPanel::DrawCulled(const MeshGroups& groups, const Matrix4x4& matrix, float clipLeft)
{
    // The grid's layout x of a quad's edge, on the screen: panel and scroll offsets, then the scale.
    const float shift = shownSlideOffset + PanelScreenWidth() / scale + shownScroll;
    const float screenRight = PanelScreenWidth();
    for (const MeshGroup& group : groups)
    {
        // The pass is set at the first visible quad, so a group that is wholly off screen costs no
        // material change. If it cannot be set, the break leaves this group and the loop goes on
        // with the next.
        bool passSet = false;
        for (const PromoQuad& quad : group.quads)
        {
            if ((quad.right + shift) * scale < clipLeft || (quad.left + shift) * scale > screenRight)
                continue;
            if (!passSet && (!group.material || !group.material->SetPass(0)))
                break;
            passSet = true;
            DrawNow(quad.mesh, matrix);
        }
    }
}

void CrossPromoPanel::DrawGrid()
{
    const float width = PanelScreenWidth(), height = PanelScreenHeight();
    // The screen x of the background's left edge, in pixels. The viewport starts there, so tiles
    // scrolled past that edge are cut off instead of showing beside the panel.
    const float left = width + (shownSlideOffset - backgroundPivot.x) * scale;
    ZelvoEngine::GL::Viewport(ZelvoEngine::Rect(left, 0, width, height));
    // The viewport starts at the clip edge; this shift keeps layout coordinates in their place.
    const float x = left / width;
    // Clip space is 2 units wide, hence the factor. With left = 600 on a 1000 wide screen, x is
    // 0.6 and the shift -1.2: a tile at pixel 600 moves from 0.2 to -1, the left edge of the new
    // viewport.
    const Matrix4x4 clip = Translation(-2 * x, 0) * projection;
    const Matrix4x4 gridMatrix = clip * panelMatrix * scrollMatrix;
    DrawCulled(tileMeshes, gridMatrix, left);
    DrawCulled(badgeMeshes, gridMatrix, left);
    // The dots, overlays and counter that follow need the full screen again.
    ZelvoEngine::GL::Viewport(ZelvoEngine::Rect(0, 0, width, height));
}

void CrossPromoPanel::DrawDots()
{
    // A pageCount of 0 means a single page, which shows no dots.
    if (pageCount <= 0 || !dotImage || !activeDotImage)
        return;
    const int32_t current = CurrentPage();
    // Centres the row, counting one step per page. A width of 400, pageCount 2 and dotStep 30 give
    // (400 - 90) / 2 = 155, so the dots go to 155, 185 and 215, less the pivot.
    const float start = (backgroundImage->Width() - float(pageCount + 1) * dotStep) * 0.5f - backgroundPivot.x;
    for (int32_t i = 0; i <= pageCount; ++i)
        DrawImage(i == current ? activeDotImage : dotImage, panelProjection * Translation(float(i) * dotStep + start, 0));
}

void CrossPromoPanel::DrawNow(const Ref<ZelvoEngine::Mesh>& mesh, const Matrix4x4& matrix)
{
    ZelvoEngine::Graphics::DrawMeshNow(mesh, hostViewInverse * matrix);
}

void CrossPromoPanel::OnPostRender()
{
    // While a build is due the meshes still belong to the former content, so nothing is drawn
    // until Update has run it.
    if (state == 0 || state == 1 || !visible || !ready || needsBuild || !backgroundImage)
        return;
    // Input depends on this step too: PanelPoint and GridPoint invert the panel and scroll
    // matrices set here, so touches are matched to the panel as it was last drawn.
    UpdateMatrices(ZelvoEngine::Time::get_deltaTime());
    // The panel's matrices map layout units straight to clip space: the hosting camera's projection
    // gives way to the identity, and its view (which every immediate draw applies) is undone.
    Ref<ZelvoEngine::Camera> host = get_camera();
    hostViewInverse = host ? host->get_worldToCameraMatrix().get_inverse() : Matrix4x4::get_identity();
    ZelvoEngine::GL::PushMatrix();
    ZelvoEngine::GL::LoadProjectionMatrix(Matrix4x4::get_identity());
    DrawPanel();
    ZelvoEngine::GL::PopMatrix();
}

void CrossPromoPanel::DrawPanel()
{
    // While closed, just the handle, the overlays and the counter are drawn. State 4 tests the
    // shown offset, not the logical one, so the panel stays visible until its trailing offset has
    // reached the edge.
    const bool closed = state == 7 || (state == 4 && shownSlideOffset >= 0);
    if (!closed)
    {
        if (dimMesh && dimMaterial && dimMaterial->SetPass(0))
            DrawNow(dimMesh, projection);
        DrawImage(backgroundImage, panelProjection);
        DrawGrid();
        DrawDots();
    }
    DrawMeshes(overlayMeshes, panelProjection);
    if (notInstalledCount > 0)
    {
        DrawImage(countImage, panelProjection);
        if (countTextMesh && currentFont && currentFont->material && currentFont->material->SetPass(0))
            DrawNow(countTextMesh, panelProjection);
    }
}
}  // namespace Game
