/*
 * Keeps a terrain's splat textures with their weight maps and blends them into one base map. Each
 * alpha texture carries the weights of up to four splats, one per colour channel.
 * RecalculateBasemap sets up a sampler per splat, has GetSplatWeights unpack the alpha textures
 * into one array, and then mixes the splats texel by texel. It can run without registering the
 * result, in which case RegisterBasemap has to follow to give the texture an instance ID and awake
 * it. The dirty flag links edits to RecalculateBasemapIfDirty, which rebuilds only when the flag
 * is set.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"

namespace splatdatabase_detail
{
// 1.0 in 16.16 fixed point: the upper 16 bits count whole texels, the lower 16 the fraction.
constexpr int kFixedOne = 65536;

// A float as an int, clamped where the conversion would not be defined (NaN gives 0).
int ClampToInt(float value)
{
    // 2^30 is exact as a float, whereas the largest int would round up to 2^31, which an int can't
    // hold.
    constexpr float kLimit = 1073741824.0f;
    // The negated comparison is true for NaN as well as for values that are too low, and NaN is
    // the one value unequal to itself.
    if (!(value > -kLimit))
        return value != value ? 0 : -int(kLimit);
    return value < kLimit ? int(value) : int(kLimit);
}

Texture2D* ResolveTextureThreadSafe(const PPtr<Texture2D>& reference)
{
    return CastResolvedObject<Texture2D>(InstanceIDToObjectThreadSafe(reference.GetInstanceID()));
}

// One splat texture read at the mip level matching the base map's texel
// density, walked in 16.16 fixed point (unsigned, so steps wrap as bits).
struct SplatSampler
{
    // The defaults describe a single white texel with zero masks and steps. A splat whose texture
    // can't be resolved keeps them, so it blends in as plain white and Texel stays at index 0.
    std::vector<uint32_t> texels{0xFFFFFFFFu};
    uint32_t width = 1;
    uint32_t maskX = 0, maskZ = 0, stepX = 0, stepZ = 0, startX = 0, posX = 0, posZ = 0, rowOffset = 0;

    uint32_t Texel() const { return texels[rowOffset + (posX >> 16)]; }
};

void SetUpSampler(SplatSampler& sampler, Texture2D& texture, const SplatPrototype& splat, float sizeX, float sizeZ,
                  int baseResolution, int instanceID)
{
    const float tilesX = sizeX / splat.tileSize.x;
    const float tilesZ = sizeZ / splat.tileSize.y;
    const int perTileX = std::max(1, ClampToInt(float(baseResolution) / tilesX));
    const int perTileZ = std::max(1, ClampToInt(float(baseResolution) / tilesZ));
    const int64_t texelsPerTile = int64_t(perTileX) * int64_t(perTileZ);
    const int64_t area = int64_t(texture.GetDataWidth()) * int64_t(texture.GetDataHeight());
    // Halving the log2 of an area ratio gives the level per side. When the texture has fewer
    // texels than a tile covers, the integer division gives 0 and the log2 is minus infinity;
    // ClampToInt makes that a large negative int, and the clamp below turns it into level 0.
    int level = ClampToInt(0.5f * std::log2(float(area / texelsPerTile)));
    const int mipCount = texture.HasMipMap() ? texture.CountDataMipmaps() : 1;
    level = std::clamp(level, 0, std::max(mipCount - 1, 0));
    const int minimum = GetMinimumTextureMipSizeForFormat(texture.GetTextureFormat());
    const int w = std::max(texture.GetDataWidth() >> level, minimum);
    const int h = std::max(texture.GetDataHeight() >> level, minimum);
    sampler.width = uint32_t(w);
    sampler.texels.assign(size_t(w) * size_t(h), 0u);
    if (!texture.DecodeMipToRGBA32(level, reinterpret_cast<uint8_t*>(sampler.texels.data())))
    {
        // After a failed decode the splat adds black, whatever part of the buffer was already
        // written.
        std::fill(sampler.texels.begin(), sampler.texels.end(), 0u);
        ErrorStringObject("Failed to get pixels of splat texture", instanceID);
    }
    // ANDing with the mask wraps a position back into the texture, which equals a modulo when the
    // size is a power of two. A negative offset then wraps correctly too: -1 texel in a width of
    // 16 becomes texel 15.
    sampler.maskX = uint32_t(w) * kFixedOne - 1u;
    sampler.maskZ = uint32_t(h) * kFixedOne - 1u;
    sampler.stepX = uint32_t(ClampToInt(tilesX * float(w) / float(baseResolution) * float(kFixedOne)));
    sampler.stepZ = uint32_t(ClampToInt(tilesZ * float(h) / float(baseResolution) * float(kFixedOne)));
    // The terrain size cancels out, leaving offset / tile size * width: an offset of 5 with 10
    // unit tiles and 16 texels starts at texel 8.
    sampler.startX = uint32_t(ClampToInt(tilesX * (splat.tileOffset.x / sizeX) * float(w) * float(kFixedOne)));
    const uint32_t startZ = uint32_t(ClampToInt(tilesZ * (splat.tileOffset.y / sizeZ) * float(h) * float(kFixedOne)));
    // Half a step moves the sample to the middle of the base map texel. Only the z position is set
    // here, as it advances from row to row, while RecalculateBasemap restarts x on each row.
    sampler.posZ = (startZ + sampler.stepZ / 2u) & sampler.maskZ;
}

uint8_t Saturate(uint32_t value)
{
    return uint8_t(std::min<uint32_t>(value, 255u));
}
}  // namespace splatdatabase_detail

using namespace splatdatabase_detail;

SplatDatabase::SplatDatabase(TerrainData* owner) : m_Owner(owner) {}

SplatDatabase::~SplatDatabase()
{
    if (m_BaseMap == nullptr)
        return;
    // Made off the main thread and never registered: not in the object table.
    if (m_BaseMap->GetInstanceID() == 0)
        DeleteObjectMemory(m_BaseMap);
    else
        DestroySingleObject(m_BaseMap);
    m_BaseMap = nullptr;
}

Texture2D* SplatDatabase::AddAlphaTexture(const ColorRGBA& color)
{
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTerrain);
    if (texture == nullptr)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture->SetWrapMode(kTexWrapClamp);
    FillAlphaTexture(*texture, color);
    texture->SetName(FormatString("SplatAlpha %u", unsigned(m_AlphaTextures.size())).c_str());
    return texture;
}

void SplatDatabase::FillAlphaTexture(Texture2D& texture, const ColorRGBA& color)
{
    uint8_t* pixels = texture.GetRawImageData();
    if (pixels == nullptr || texture.GetTextureFormat() != kTexFormatARGB32)
    {
        ErrorStringObject("Unable to retrieve image reference", texture.GetInstanceID());
        return;
    }
    const ColorRGBA32 packed = ColorRGBA32::FromColorRGBA(color);
    // The bytes are laid out in the order the ARGB32 format is written here, alpha first, which is
    // why another format is refused above.
    const uint8_t argb[4] = {packed.a, packed.r, packed.g, packed.b};
    const size_t texels = size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight());
    for (size_t i = 0; i < texels; ++i)
        std::memcpy(pixels + 4 * i, argb, 4);
    texture.UpdateImageData();
}

// Extends the list to the required count and creates a texture for each slot that resolves to
// none; existing textures are kept. During a scene load it does nothing, not even set the dirty
// flag.
void SplatDatabase::CreateMissingAlphaTextures(int awakeMode)
{
    if ((awakeMode & kSceneLoadAwakeFromLoad) != 0)
        return;
    const int needed = RequiredAlphaTextureCount();
    if (int(m_AlphaTextures.size()) < needed)
        m_AlphaTextures.resize(size_t(needed));
    for (int i = 0; i < needed; ++i)
    {
        if (GetAlphaTexture(i) != nullptr)
            continue;
        // Red in the first map is the weight of splat 0, so new terrain shows that splat in full
        // and the others not at all.
        const ColorRGBA color = i == 0 ? ColorRGBA(1, 0, 0, 0) : ColorRGBA(0, 0, 0, 0);
        Texture2D* texture = AddAlphaTexture(color);
        m_AlphaTextures[size_t(i)] = PPtr<Texture2D>(texture);
    }
    m_BaseMapDirty = true;
}

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return m_AlphaTextures[size_t(index)].Get();
}

// Fills weights with splatCount bytes per alpha map texel, the splats of one texel side by side,
// so the blend reads them in one run. It may change m_AlphamapResolution, so callers have to read
// that after the call. A null or mismatched map is reported and counts as zero weight.
void SplatDatabase::GetSplatWeights(std::vector<uint8_t>& weights)
{
    const int instanceID = m_Owner->GetInstanceID();
    const int splatCount = GetSplatCount();
    const int mapCount = RequiredAlphaTextureCount();
    std::vector<Texture2D*> maps(size_t(mapCount), nullptr);
    for (int i = 0; i < mapCount; ++i)
    {
        if (size_t(i) < m_AlphaTextures.size())
            maps[size_t(i)] = ResolveTextureThreadSafe(m_AlphaTextures[size_t(i)]);
        Texture2D* map = maps[size_t(i)];
        if (map == nullptr)
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", i), instanceID);
        else if (map->GetDataWidth() != m_AlphamapResolution && i == 0 && map->GetDataWidth() > 0 &&
                 map->GetDataWidth() <= kMaxResolution)
        {
            WarningStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap "
                                             "resolution setting: please resave the terrain asset.",
                                             i),
                                instanceID);
            // Only the first map may correct the setting, and the later ones are measured against
            // the result. With a setting of 512 and a first map of 256, the resolution becomes
            // 256; a second map of 512 is then reported and its weights are zero.
            m_AlphamapResolution = map->GetDataWidth();
        }
        else if (map->GetDataWidth() != m_AlphamapResolution)
            ErrorStringObject(
                FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap textures.", i),
                instanceID);
    }
    const size_t resolution = size_t(m_AlphamapResolution);
    const size_t texels = resolution * resolution;
    weights.assign(size_t(splatCount) * texels, 0);
    std::vector<uint8_t> scratch(texels * 4);
    for (int i = 0; i < mapCount; ++i)
    {
        Texture2D* map = maps[size_t(i)];
        const bool valid = map != nullptr && map->GetDataWidth() == m_AlphamapResolution &&
                           map->GetDataHeight() == m_AlphamapResolution;
        if (!valid || !map->DecodeMipToRGBA32(0, scratch.data()))
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is invalid", i), instanceID);
            // The scratch buffer is shared by the maps, so without this the previous map's weights
            // would be used again.
            std::fill(scratch.begin(), scratch.end(), 0);
        }
        // The last map may be partly used: with 6 splats, map 1 supplies min(4, 6 - 4) = 2
        // channels, for splats 4 and 5.
        const int channels = std::min(4, splatCount - 4 * i);
        for (size_t t = 0; t < texels; ++t)
            for (int k = 0; k < channels; ++k)
                weights[t * size_t(splatCount) + size_t(4 * i + k)] = scratch[4 * t + size_t(k)];
    }
}

// Rebuilds the base map in place, creating or resizing the texture first. The early return leaves
// the dirty flag set, so RecalculateBasemapIfDirty tries again later.
void SplatDatabase::RecalculateBasemap(bool registerTexture)
{
    const int resolution = m_BaseMapResolution;
    if (m_BaseMap == nullptr)
    {
        m_BaseMap = NewObjectOfClass<Texture2D>(kMemTerrain);
        m_BaseMap->Reset();
        m_BaseMap->InitTexture(resolution, resolution, kTexFormatRGBA32,
                               kTextureInitMipMaps | kTextureInitKeepPrevious, 1, 0);
    }
    else if (m_BaseMap->GetDataWidth() != resolution || m_BaseMap->GetDataHeight() != resolution ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->Resize(resolution, resolution, kTexFormatRGBA32, true);
    uint32_t* target = reinterpret_cast<uint32_t*>(m_BaseMap->GetRawImageData());
    if (target == nullptr || m_BaseMap->GetDataWidth() != resolution)
        return;

    const int splatCount = GetSplatCount();
    const size_t baseTexels = size_t(resolution) * size_t(resolution);
    if (splatCount == 0)
        std::fill(target, target + baseTexels, 0xFFFFFFFFu);
    else
    {
        const Vector3f size = m_Owner->GetHeightmap().GetSize();
        std::vector<SplatSampler> samplers(static_cast<size_t>(splatCount));
        int colorSpace = 0;
        for (int s = 0; s < splatCount; ++s)
        {
            Texture2D* texture = ResolveTextureThreadSafe(m_Splats[size_t(s)].texture);
            if (texture == nullptr)
            {
                ErrorStringObject(FormatString("Terrain splat %d is null.", s), m_Owner->GetInstanceID());
                continue;
            }
            // A single texture with a non-zero stored colour space is enough to mark the whole
            // base map with 1.
            if (texture->GetStoredColorSpace() != 0)
                colorSpace = 1;
            SetUpSampler(samplers[size_t(s)], *texture, m_Splats[size_t(s)], size.x, size.z, resolution,
                         m_Owner->GetInstanceID());
        }
        m_BaseMap->SetStoredColorSpaceNoApply(colorSpace);

        std::vector<uint8_t> weights;
        GetSplatWeights(weights);
        // Read after GetSplatWeights, which may have just corrected it; the array is laid out for
        // the corrected value.
        const uint32_t alphaResolution = uint32_t(m_AlphamapResolution);
        // Base map texels step through the alpha map in 16.16 too. With 512 alpha and 1024 base
        // texels the step is 32768, so rows 2 and 3 both read alpha row 1.
        const uint32_t alphaStep = alphaResolution * uint32_t(kFixedOne) / uint32_t(resolution);
        for (int j = 0; j < resolution; ++j)
        {
            const uint32_t alphaRow = (uint32_t(j) * alphaStep >> 16) * alphaResolution;
            for (SplatSampler& sampler : samplers)
            {
                sampler.posX = (sampler.startX + sampler.stepX / 2u) & sampler.maskX;
                sampler.rowOffset = (sampler.posZ >> 16) * sampler.width;
            }
            for (int k = 0; k < resolution; ++k)
            {
                const uint32_t alphaTexel = alphaRow + (uint32_t(k) * alphaStep >> 16);
                const uint8_t* texelWeights = weights.data() + size_t(alphaTexel) * size_t(splatCount);
                uint32_t red = 0, green = 0, blue = 0;
                for (int s = 0; s < splatCount; ++s)
                {
                    SplatSampler& sampler = samplers[size_t(s)];
                    const uint32_t c = sampler.Texel();
                    const uint32_t a = texelWeights[s];
                    // The shift stands in for a division by 255, so a channel of 255 at weight 255
                    // gives 254. Each channel has its own 32-bit sum, and two such splats reach
                    // 508 before Saturate cuts the result to 255.
                    red += ((c & 0xFFu) * a) >> 8;
                    green += (((c >> 8) & 0xFFu) * a) >> 8;
                    blue += (((c >> 16) & 0xFFu) * a) >> 8;
                    sampler.posX = (sampler.posX + sampler.stepX) & sampler.maskX;
                }
                // Weights adding up past 255 saturate instead of carrying into the next channel.
                target[size_t(j) * size_t(resolution) + size_t(k)] =
                    uint32_t(Saturate(red)) | (uint32_t(Saturate(green)) << 8) | (uint32_t(Saturate(blue)) << 16);
            }
            for (SplatSampler& sampler : samplers)
                sampler.posZ = (sampler.posZ + sampler.stepZ) & sampler.maskZ;
        }
    }
    // The loops write only the top level, so the smaller ones have to be derived again.
    m_BaseMap->RebuildMipMap();
    if (registerTexture)
        RegisterBasemap();
    m_BaseMapDirty = false;
}

bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::RegisterBasemap()
{
    if (m_BaseMap == nullptr)
        return;
    // An ID of 0 marks a texture that isn't registered yet. The ID, hide flags and wrap mode are
    // set once, while the awake call below runs after each registered rebuild.
    if (m_BaseMap->GetInstanceID() == 0)
    {
        Object::AllocateInstanceID(m_BaseMap);
        m_BaseMap->SetHideFlags(kTerrainHideAndDontSave);
        m_BaseMap->SetWrapMode(kTexWrapClamp);
    }
    m_BaseMap->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Returns false with a problem text when a resolution is out of range, and otherwise repairs the
// lists and leaves problem untouched. The lower bound of 1 also matters to RecalculateBasemap,
// which divides by the base map resolution.
bool SplatDatabase::ValidateAndRepair(const char*& problem)
{
    if (m_AlphamapResolution < 1 || m_AlphamapResolution > kMaxResolution)
    {
        problem = "the alpha map resolution is out of range";
        return false;
    }
    if (m_BaseMapResolution < 1 || m_BaseMapResolution > kMaxResolution)
    {
        problem = "the base map resolution is out of range";
        return false;
    }
    if (GetSplatCount() > kMaxSplats)
    {
        ErrorStringObject(FormatString("Terrain data has %d splats; only the first %d are kept.", GetSplatCount(),
                                       kMaxSplats),
                          m_Owner->GetInstanceID());
        m_Splats.resize(kMaxSplats);
    }
    // This runs after the splats are cut, so the count belongs to the list that is kept. The added
    // slots are empty references; CreateMissingAlphaTextures gives them textures.
    if (int(m_AlphaTextures.size()) < RequiredAlphaTextureCount())
        m_AlphaTextures.resize(size_t(RequiredAlphaTextureCount()));
    return true;
}

// Resets the lists and settings but keeps the base map object, which the next rebuild reuses or
// resizes. With no splats left, that rebuild fills it with white.
void SplatDatabase::Clear()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
    m_AlphamapResolution = 512;
    m_BaseMapResolution = 512;
    m_BaseMapDirty = true;
}
