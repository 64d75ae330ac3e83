/*
 * Builds the textured strip that runs along a terrain's node line, together with its materials and
 * control textures. Build pairs each node with a point of the outer edge, writes the mesh and
 * creates materials if there are none. A control texture stores one texel per node and one channel
 * per layer, and each has its own material, so the layer count decides how many of both exist.
 * AddLayer and RemoveLayer therefore refresh the control textures after changing the list, and
 * node layers must stay valid indices into it.
 */
#include "Game/Levels/TerrainSurfaceBuilder.h"

#include <cmath>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainGeometry.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Shader.h"

MANAGED_REGISTER(Game::TerrainSurfaceBuilder, Game::kGameImage, "", "TerrainSurfaceBuilder")
{
    builder.Sealed();
    MANAGED_FIELD(controlTextures);
    MANAGED_FIELD(outerEdge);
    MANAGED_FIELD(loadedControl).Private();
    MANAGED_METHOD(Build);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(SetupMaterials);
    MANAGED_METHOD(UpdateControlTextures);
    MANAGED_METHOD(RefreshControlTextures);
    MANAGED_METHOD(ControlTextureCount);
    MANAGED_METHOD(ControlTextureWidth);
    MANAGED_METHOD(CreateControlTexture);
    MANAGED_METHOD(EnsureDefaultLayer);
    MANAGED_METHOD(CreateDefaultLayer);
    MANAGED_METHOD(AddLayer);
    MANAGED_METHOD(RemoveLayer);
    MANAGED_METHOD(DestroyCreatedTextures);
    MANAGED_METHOD(HasNoMaterial);
    MANAGED_METHOD(NodeWidth);
    MANAGED_METHOD(GetRenderer);
    MANAGED_METHOD(GetGameObject);
    MANAGED_METHOD(ComputeOuterEdge);
    MANAGED_METHOD(InnerOuterPoint);
    MANAGED_METHOD(StartOuterPoint);
    MANAGED_METHOD(EndOuterPoint);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::Texture2D;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::Vector4;

namespace
{
using MaterialArray = managed::Array<Ref<ZelvoEngine::Object>>;

// The strip's node side lies this much nearer the camera than the fill (all but the first vertex).
constexpr float kNodeDepth = -0.01f;
// At least the widening of an axis-aligned segment's box in the segment intersection.
constexpr float kCrossingTolerance = 0.02f;

Vector2 Flat(Vector3 point) { return Vector2(point.x, point.y); }
// The direction turned 90 degrees clockwise at unit length: (1, 0) gives (0, -1), so the strip
// extends below a line that runs left to right.
Vector2 RightNormal(Vector2 direction) { return Vector2(direction.y, -direction.x).get_normalized(); }

Ref<String> LayerProperty(const char* prefix, int32_t slot) { return String::FromUtf8(prefix + std::to_string(slot)); }
}  // namespace

TerrainSurfaceBuilder::TerrainSurfaceBuilder(Ref<Terrain2D> terrain_)
    : TerrainBuilderBase(std::move(terrain_)),
      controlTextures(managed::New<managed::List<Ref<ZelvoEngine::Object>>>()),
      outerEdge(managed::New<managed::List<Vector3>>())
{
}

void TerrainSurfaceBuilder::Build()
{
    // Such a line cannot carry a strip, so an earlier one is removed rather than left showing.
    if (!terrain->HasEnoughNodes() || terrain->isSelfIntersecting)
    {
        Clear();
        return;
    }
    // The child object and its components must exist before the mesh filter is read further down.
    EnsureComponents();
    ResetChildTransforms();
    // Holds exactly one point per node, which lets the loop below pair the two by index.
    outerEdge = ComputeOuterEdge();
    Ref<NodeList> nodes = GetNodes();
    const int32_t count = nodes->get_Count();
    // Vertices come in pairs: 2j is node j and 2j + 1 its outer point. Each gap between nodes
    // makes one quad of two triangles, or six indices.
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(2 * count);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6 * (count - 1));
    for (int32_t j = 0; j < count; ++j)
    {
        (*vertices)[2 * j] = Vector3(nodes->get_Item(j)->x, nodes->get_Item(j)->y, j == 0 ? 0.0f : kNodeDepth);
        (*vertices)[2 * j + 1] = outerEdge->get_Item(j);
    }
    for (int32_t j = 1; j < count; ++j)
    {
        // The quad between pairs j - 1 and j uses vertices k to k + 3; for j = 3 those are 4 to 7,
        // with indices written from 12.
        const int32_t k = 2 * (j - 1), t = 6 * (j - 1);
        const Vector3* v = &(*vertices)[k];
        // A fold where the next outer point lies inside the quad's first triangle: split the other way.
        const bool folded = TerrainGeometry::PointInTriangle(Flat(v[3]), Flat(v[0]), Flat(v[2]), Flat(v[1]));
        // The usual split runs along the diagonal k + 1 to k + 2, the other along k to k + 3. Both
        // list their corners in the same winding, so the quad faces the same way either way.
        const int32_t order[2][6] = {{k, k + 2, k + 1, k + 1, k + 2, k + 3}, {k, k + 3, k + 1, k, k + 2, k + 3}};
        for (int32_t i = 0; i < 6; ++i)
            (*triangles)[t + i] = order[folded ? 1 : 0][i];
    }
    Ref<managed::Array<Vector2>> uvs, across;
    Ref<managed::Array<Color>> colours;
    StripAttributes(vertices, uvs, across, colours);
    Ref<ZelvoEngine::Mesh> mesh = GetGameObject()->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    // The child's mesh is reused, so old data is cleared first. Triangles go in last because they
    // index the new vertices.
    mesh->Clear();
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_uv2(across);
    mesh->set_colors(colours);
    mesh->set_triangles(triangles);
    // Existing materials survive a rebuild of the shape.
    if (HasNoMaterial())
        SetupMaterials();
}

// Gives both vertices of a pair the distance travelled along the node line. The first set adds the
// pair's number, the second adds 1 on the node line and 0 on the outer edge, and the red channel
// repeats that 1 or 0. Null vertices yield empty arrays.
void TerrainSurfaceBuilder::StripAttributes(const Ref<managed::Array<Vector3>>& vertices, Ref<managed::Array<Vector2>>& uvs,
                                            Ref<managed::Array<Vector2>>& across, Ref<managed::Array<Color>>& colours)
{
    const int32_t vertexCount = vertices ? vertices->GetLength() : 0;
    uvs = managed::Array<Vector2>::New(vertexCount);
    across = managed::Array<Vector2>::New(vertexCount);
    colours = managed::Array<Color>::New(vertexCount);
    // A lone last vertex (an odd count) belongs to no pair: it stays at the strip's start.
    const int32_t paired = vertexCount - vertexCount % 2;
    float length = 0;
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const int32_t j = i < paired ? i / 2 : 0;
        // Only node-side vertices add length, so the outer edge's own length does not matter:
        // nodes at x = 0, 3 and 7 on a level line give 0, 0, 3, 3, 7, 7.
        if (i % 2 == 0 && j > 0)
            length += Vector2::Distance(Flat((*vertices)[i]), Flat((*vertices)[i - 2]));
        const float along = j > 0 ? length : 0.0f;
        const float onLine = i % 2 == 0 ? 1.0f : 0.0f;
        (*uvs)[i] = Vector2(along, static_cast<float>(j));
        (*across)[i] = Vector2(along, onLine);
        (*colours)[i] = Color(onLine, 0, 0, 0);
    }
}

// Offsets each node to its outer point, then removes loops where the offset line crosses itself,
// as it can on the inside of tight bends. Points are moved, not deleted, so the count still
// matches the nodes.
Ref<managed::List<Vector3>> TerrainSurfaceBuilder::ComputeOuterEdge()
{
    const int32_t count = GetNodes()->get_Count();
    Ref<managed::List<Vector3>> edge = managed::New<managed::List<Vector3>>();
    edge->Add(StartOuterPoint());
    for (int32_t i = 1; i < count - 1; ++i)
        edge->Add(InnerOuterPoint(i));
    edge->Add(EndOuterPoint());
    // Untangled on a plain copy: a long line tests every pair of its segments.
    std::vector<Vector2> line;
    for (const Vector3& point : *edge)
        line.push_back(Flat(point));
    const int32_t points = static_cast<int32_t>(line.size());
    for (int32_t j = 0; j < points - 1; ++j)
        for (int32_t c = j + 2; c < points - 1; ++c)
        {
            // Read afresh each time, since an earlier crossing may have moved these points.
            const Vector2 a = line[j], b = line[j + 1], p = line[c], q = line[c + 1];
            // Boxes apart by more than the intersection's tolerance cannot cross.
            if (std::fmax(p.x, q.x) < std::fmin(a.x, b.x) - kCrossingTolerance ||
                std::fmin(p.x, q.x) > std::fmax(a.x, b.x) + kCrossingTolerance ||
                std::fmax(p.y, q.y) < std::fmin(a.y, b.y) - kCrossingTolerance ||
                std::fmin(p.y, q.y) > std::fmax(a.y, b.y) + kCrossingTolerance)
                continue;
            Vector2 crossing;
            if (!TerrainGeometry::SegmentsIntersect(a, b, p, q, crossing))
                continue;
            // Collapses the loop onto the crossing: if segment 2 meets segment 5, points 3, 4 and
            // 5 all move there. The copy and the result change together, so later tests see the
            // untangled line.
            for (int32_t m = j + 1; m <= c; ++m)
            {
                line[m] = crossing;
                edge->set_Item(m, Vector3(crossing.x, crossing.y, 0));
            }
            // Segment j now ends at the crossing, so testing its old end against further segments
            // would be out of date.
            break;
        }
    return edge;
}

// Pushes the node along the averaged normal of its two segments by the width of its layer, then
// clamps to the bounds. On a level line running right, node (5, 3) with width 2 gives (5, 1)
// before clamping. It needs a neighbour on both sides, so the two ends go through EndPoint.
Vector3 TerrainSurfaceBuilder::InnerOuterPoint(int32_t index)
{
    Ref<NodeList> nodes = GetNodes();
    const Vector2 node = nodes->get_Item(index)->Position();
    const Vector2 before = node - nodes->get_Item(index - 1)->Position();
    const Vector2 after = nodes->get_Item(index + 1)->Position() - node;
    const Vector2 normal = (RightNormal(before) + RightNormal(after)).get_normalized();
    Vector2 point = node + normal * NodeWidth(index);
    GetBoundsHelper()->Clamp(point);
    return Vector3(point.x, point.y, 0);
}

Vector3 TerrainSurfaceBuilder::StartOuterPoint()
{
    Vector2 snapped = GetNodes()->get_Item(0)->Position();
    GetBoundsHelper()->SnapStart(snapped);
    return EndPoint(0, 1, snapped);
}

Vector3 TerrainSurfaceBuilder::EndOuterPoint()
{
    const int32_t last = GetNodes()->get_Count() - 1;
    Vector2 snapped = GetNodes()->get_Item(last)->Position();
    GetBoundsHelper()->SnapEnd(snapped);
    return EndPoint(last, last - 1, snapped);
}

// Ends the strip towards the snapped position instead of square to the line. It finds where the
// ray from the node to that position meets the line parallel to the segment at the layer's width.
Vector3 TerrainSurfaceBuilder::EndPoint(int32_t node, int32_t neighbour, Vector2 snapped)
{
    const Vector2 position = GetNodes()->get_Item(node)->Position();
    // Snapping did not move the node, so there is no direction to follow: the outer point falls on
    // the node and the strip tapers to nothing.
    if (snapped == position)
        return Vector3(snapped.x, snapped.y, 0);
    // The segment's direction of travel: from the first node onwards, or into the last one.
    const Vector2 other = GetNodes()->get_Item(neighbour)->Position();
    // Both cases point along the order of the nodes, so the right normal falls on the same side as
    // for the inner points.
    const Vector2 direction = node == 0 ? other - position : position - other;
    const Vector2 offset = RightNormal(direction) * NodeWidth(node);
    Vector2 reach;
    // Coordinates here are relative to the node. Without a hit the outer point stays on the node.
    if (!TerrainGeometry::RayHitsLine(Vector2(0, 0), snapped - position, offset, offset + direction, reach))
        reach = Vector2(0, 0);
    Vector2 point = position + reach;
    GetBoundsHelper()->Clamp(point);
    return Vector3(point.x, point.y, 0);
}

void TerrainSurfaceBuilder::Clear()
{
    // The child has to exist, because its mesh and materials are reached through it.
    EnsureChildren();
    DestroyCreatedTextures();
    DestroyMeshAndMaterials(GetGameObject());
}

// Replaces the renderer's materials with one per control texture. The old ones are destroyed
// first.
void TerrainSurfaceBuilder::SetupMaterials()
{
    EnsureComponents();
    Ref<ZelvoEngine::MeshRenderer> renderer = GetRenderer();
    RendererMaterials::Get().DestroySharedMaterials(renderer);
    // Comes before the count is taken, so there is at least one layer and hence one material.
    EnsureDefaultLayer();
    const int32_t count = ControlTextureCount();
    Ref<MaterialArray> materials = MaterialArray::New(count);
    // The loop below reads a control texture for each material, so the two counts have to agree.
    if (count != controlTextures->get_Count())
        RefreshControlTextures();
    Ref<ZelvoEngine::Shader> shader = ZelvoEngine::Shader::Find(String::FromUtf8(TerrainConstants::surfaceShaderName));
    Ref<LayerList> layers = GetLayers();
    // If the shader is not found the loop is skipped, and the array is assigned without any
    // material filled in.
    for (int32_t i = 0; shader && i < count; ++i)
    {
        Ref<ZelvoEngine::Material> material = ZelvoEngine::Material::Create(shader);
        ApplyControlTexture(material, managed::As<Texture2D>(controlTextures->get_Item(i)));
        for (int32_t slot = 0; slot < TerrainConstants::layersPerControlTexture; ++slot)
        {
            // Numbers layers straight through the textures, the same split FillControlTexture uses
            // to choose texture and channel.
            const int32_t index = TerrainConstants::layersPerControlTexture * i + slot;
            // The last material may have fewer layers than slots.
            if (index >= layers->get_Count())
                break;
            Ref<TerrainTextureLayer> layer = layers->get_Item(index);
            const Ref<String> texture = LayerProperty(TerrainConstants::layerTexturePrefix, slot);
            material->SetTexture(texture, managed::As<ZelvoEngine::Texture>(layer->texture));
            // The second component, size.y, is also the strip width NodeWidth returns. A size.x of
            // 0 would make the first component infinite.
            material->SetVector(LayerProperty(TerrainConstants::layerParamsPrefix, slot),
                                Vector4(1 / layer->size.x, layer->size.y, layer->shaderFlag ? 1.0f : 0.0f, layer->shaderValue));
        }
        (*materials)[i] = material;
    }
    renderer->set_sharedMaterials(materials);
}

void TerrainSurfaceBuilder::ApplyControlTexture(const Ref<ZelvoEngine::Object>& target, const Ref<Texture2D>& control)
{
    // A target that is not a material, or a missing texture, is passed over without an error.
    Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(target);
    if (!material || !control)
        return;
    // The texture's own width: a control texture loaded with the level's data has that of its nodes.
    const float width = static_cast<float>(control->get_width());
    material->SetFloat(String::FromUtf8(TerrainConstants::controlWidthProperty), width);
    material->SetFloat(String::FromUtf8(TerrainConstants::controlInverseWidthProperty), 1 / width);
    // Half a texel is the distance from the texture's edge to the centre of its first texel: at
    // width 8 a texel spans 0.125 and this is 0.0625.
    material->SetFloat(String::FromUtf8(TerrainConstants::controlHalfTexelProperty), 0.5f / width);
    material->SetTexture(String::FromUtf8(TerrainConstants::controlTextureProperty), control);
}

// Brings the number, width and contents of the control textures in line with the layers and nodes.
// With force every texture is recreated, including a loaded one.
void TerrainSurfaceBuilder::UpdateControlTextures(bool force)
{
    const int32_t needed = ControlTextureCount();
    // Surplus textures go from the end, so the remaining ones keep their index and with it their
    // layers.
    while (controlTextures->get_Count() > needed)
    {
        const int32_t last = controlTextures->get_Count() - 1;
        if (Ref<ZelvoEngine::Object> texture = controlTextures->get_Item(last))
            ZelvoEngine::Object::DestroyImmediate(texture.Get(), true);
        controlTextures->RemoveAt(last);
    }
    while (controlTextures->get_Count() < needed)
        controlTextures->Add(CreateControlTexture(Color(0, 0, 0, 0)));
    const int32_t width = ControlTextureWidth();
    for (int32_t i = 0; i < controlTextures->get_Count(); ++i)
    {
        Ref<Texture2D> control = managed::As<Texture2D>(controlTextures->get_Item(i));
        // A texture handed over by UseLoadedControlTexture is neither resized nor refilled, even
        // if its width differs from what the nodes would need now.
        const bool keptAsLoaded = !force && control && control == loadedControl;
        if (!keptAsLoaded && (force || !control || control->get_width() != width))
        {
            if (Ref<ZelvoEngine::Object> old = controlTextures->get_Item(i))
                ZelvoEngine::Object::DestroyImmediate(old.Get(), true);
            control = CreateControlTexture(Color(0, 0, 0, 0));
            controlTextures->set_Item(i, control);
            EnsureComponents();
            // The old texture is gone, so the material with the same index must be pointed at the
            // new one and given its width. Materials may not exist yet; SetupMaterials then makes
            // the link.
            Ref<MaterialArray> materials = GetRenderer()->get_sharedMaterials();
            if (materials && i < materials->GetLength())
                ApplyControlTexture((*materials)[i], control);
        }
        if (GetNodes()->get_Count() == 0)
            return;
        if (!keptAsLoaded)
            FillControlTexture(control, i);
    }
}

void TerrainSurfaceBuilder::UseLoadedControlTexture(const Ref<Texture2D>& control)
{
    controlTextures->Clear();
    controlTextures->Add(control);
    // Marks the texture so that an unforced UpdateControlTextures leaves its texels as they were
    // loaded.
    loadedControl = control;
    SetupMaterials();
}

// Writes texel j from the layer of node j, setting one channel to 1 if the layer belongs to this
// texture and none otherwise. With four layers per texture, layer 6 would be texture 1, channel 2.
// The explicit sign test matters because integer division would round a layer of -1 to texture 0.
void TerrainSurfaceBuilder::FillControlTexture(const Ref<Texture2D>& control, int32_t index)
{
    Ref<NodeList> nodes = GetNodes();
    const int32_t count = nodes->get_Count();
    Ref<managed::Array<Color>> pixels = managed::Array<Color>::New(count);
    const int32_t perTexture = TerrainConstants::layersPerControlTexture;
    for (int32_t j = 0; j < count; ++j)
    {
        const int32_t layer = nodes->get_Item(j)->layer;
        // A negative layer belongs to no texture.
        const int32_t channel = layer >= 0 && layer / perTexture == index ? layer % perTexture : -1;
        (*pixels)[j] = Color(channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f,
                             channel == 3 ? 1.0f : 0.0f);
    }
    // Writes one texel per node; the texture is usually wider, and texels past the last node keep
    // their earlier value.
    control->SetPixels(0, 0, count, 1, pixels);
    control->Apply();
}

int32_t TerrainSurfaceBuilder::ControlTextureCount()
{
    const int32_t perTexture = TerrainConstants::layersPerControlTexture;
    // Rounds up: one layer more than a texture holds already needs a second texture, and no layers
    // need none.
    return (GetLayers()->get_Count() + perTexture - 1) / perTexture;
}

// The node count rounded up to a power of two, so 5 nodes give 8 texels. An empty line still gets
// one texel.
int32_t TerrainSurfaceBuilder::ControlTextureWidth()
{
    const int32_t width = ZelvoEngine::Mathf::NextPowerOfTwo(GetNodes()->get_Count());
    return width == 0 ? 1 : width;
}

Ref<Texture2D> TerrainSurfaceBuilder::CreateControlTexture(Color colour)
{
    const int32_t width = ControlTextureWidth();
    // RGBA32 rather than ARGB32: the same channels to the shader, without the device converting
    // (and saying so on the console) at every upload.
    Ref<Texture2D> control = Texture2D::CreateWithFormat(width, 1, ZelvoEngine::TextureFormat::RGBA32, false);
    // Bilinear filtering blends the layers of neighbouring nodes. Clamping keeps the last texel
    // from blending into the first.
    control->set_filterMode(ZelvoEngine::FilterMode::Bilinear);
    control->set_wrapMode(ZelvoEngine::TextureWrapMode::Clamp);
    control->set_anisoLevel(1);
    Ref<managed::Array<Color>> pixels = managed::Array<Color>::New(width);
    for (int32_t i = 0; i < width; ++i)
        (*pixels)[i] = colour;
    control->SetPixels(pixels);
    control->Apply();
    return control;
}

void TerrainSurfaceBuilder::EnsureDefaultLayer()
{
    Ref<LayerList> layers = GetLayers();
    if (layers->get_Count() > 0)
        return;
    layers->Clear();
    layers->Add(CreateDefaultLayer());
    // Textures from an earlier layer list no longer apply. The single new one is full in the first
    // channel, which stands for layer 0 at every texel.
    DestroyCreatedTextures();
    controlTextures->Add(CreateControlTexture(Color(1, 0, 0, 0)));
}

Ref<TerrainTextureLayer> TerrainSurfaceBuilder::CreateDefaultLayer()
{
    Ref<ZelvoEngine::Object> texture =
        ZelvoEngine::Resources::Load(String::FromUtf8(TerrainConstants::defaultSurfaceTexturePath));
    // If the resource is missing or is not a texture, the layer is still created, with a null
    // texture.
    return managed::New<TerrainTextureLayer>(managed::As<ZelvoEngine::Texture>(texture) ? texture : nullptr);
}

void TerrainSurfaceBuilder::AddLayer()
{
    GetLayers()->Add(CreateDefaultLayer());
    RefreshControlTextures();
}

void TerrainSurfaceBuilder::RemoveLayer(int32_t index)
{
    // The layer goes first, because the refresh at the end depends on the new count.
    GetLayers()->RemoveAt(index);
    // Keeps node indices in step with the shortened list; nodes of the removed layer fall back to
    // layer 0. Removing layer 1 turns 0, 1, 2, 3 into 0, 0, 1, 2.
    for (const Ref<TerrainNode>& node : *GetNodes())
    {
        if (node->layer == index)
            node->layer = 0;
        else if (node->layer > index)
            --node->layer;
    }
    RefreshControlTextures();
}

void TerrainSurfaceBuilder::DestroyCreatedTextures()
{
    if (controlTextures.IsNull())
        return;
    for (const Ref<ZelvoEngine::Object>& texture : *controlTextures)
        if (texture)
            ZelvoEngine::Object::DestroyImmediate(texture.Get(), true);
    // Emptied so that no reference to a destroyed texture remains.
    controlTextures->Clear();
}

bool TerrainSurfaceBuilder::HasNoMaterial() { return !RendererMaterials::Get().GetSharedMaterial(GetRenderer()); }

// Takes the strip width from the node's layer, so the width can change from node to node. The
// layer must be a valid index.
float TerrainSurfaceBuilder::NodeWidth(int32_t index)
{
    return GetLayers()->get_Item(GetNodes()->get_Item(index)->layer)->size.y;
}

Ref<ZelvoEngine::MeshRenderer> TerrainSurfaceBuilder::GetRenderer()
{
    return GetGameObject()->GetComponent<ZelvoEngine::MeshRenderer>();
}

// Looks the child up by name at each call, so callers that may run before it exists first call
// EnsureComponents or EnsureChildren.
Ref<GameObject> TerrainSurfaceBuilder::GetGameObject() { return FindChild(TerrainConstants::surfaceChildName); }
}  // namespace Game
