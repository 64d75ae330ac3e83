// The stored form of TerrainData in the four transfer kinds. The tree arrays
// are stored inside the detail database, between its waving-grass fields and
// its preload list.

#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransferHelpers.h"

using namespace terraintransfer;

namespace terraindatatransfer_detail
{
// Stored bytes of one record, to be kept in step with the transfer functions below. A splat has
// two references of 8 bytes and two vectors of 8, which makes 32.
constexpr size_t kStoredSplatSize = 32;
// The smallest patch: 24 bytes of bounds and a 4-byte length for each of its two arrays, with both
// arrays empty.
constexpr size_t kStoredDetailPatchSize = 32;
// Two references (16), six floats (24), two colours of four floats (32) and three last fields of 4
// bytes each (12) add up to 84.
constexpr size_t kStoredDetailPrototypeSize = 84;
// A position of 12 bytes and five fields of 4, since both colours are packed into 4 bytes each.
constexpr size_t kStoredTreeInstanceSize = 32;
constexpr size_t kStoredTreePrototypeSize = 12;
constexpr size_t kStoredVector3Size = 12;

// Serves all transfer kinds, so reordering these calls changes the stored layout for reading and
// writing alike.
template <class TransferFunction>
void TransferSplat(TransferFunction& transfer, SplatPrototype& splat)
{
    TransferReference(transfer, splat.texture, "texture", "PPtr<Texture2D>");
    TransferReference(transfer, splat.normalMap, "normalMap", "PPtr<Texture2D>");
    TransferVector2(transfer, splat.tileSize, "tileSize");
    TransferVector2(transfer, splat.tileOffset, "tileOffset");
}

// The two arrays are stored with separate lengths, and nothing here compares them. That is left to
// the detail database's validation once the whole asset is read.
template <class TransferFunction>
void TransferDetailPatch(TransferFunction& transfer, DetailPatch& patch)
{
    TransferAABB(transfer, patch.bounds, "bounds");
    TransferValues(transfer, patch.layerIndices, "layerIndices", true);
    TransferValues(transfer, patch.numberOfObjects, "numberOfObjects", true);
}

template <class TransferFunction>
void TransferDetailPrototype(TransferFunction& transfer, DetailPrototype& prototype)
{
    // The version is set before the first field, so that it applies to the whole record.
    SetTransferVersion(transfer, 2);
    TransferReference(transfer, prototype.prototype, "prototype", "PPtr<GameObject>");
    TransferReference(transfer, prototype.prototypeTexture, "prototypeTexture", "PPtr<Texture2D>");
    transfer.Transfer(prototype.minWidth, "minWidth");
    transfer.Transfer(prototype.maxWidth, "maxWidth");
    transfer.Transfer(prototype.minHeight, "minHeight");
    transfer.Transfer(prototype.maxHeight, "maxHeight");
    transfer.Transfer(prototype.noiseSpread, "noiseSpread");
    transfer.Transfer(prototype.bendFactor, "bendFactor");
    TransferColor(transfer, prototype.healthyColor, "healthyColor");
    TransferColor(transfer, prototype.dryColor, "dryColor");
    transfer.Transfer(prototype.lightmapFactor, "lightmapFactor");
    transfer.Transfer(prototype.renderMode, "renderMode");
    transfer.Transfer(prototype.usePrototypeMesh, "usePrototypeMesh");
}

// The index points into the prototype list, which is stored after the instances. It can't be
// checked while a tree is being read, so RemoveInvalidTrees does that after the read.
template <class TransferFunction>
void TransferTreeInstance(TransferFunction& transfer, TreeInstance& tree)
{
    TransferVector3(transfer, tree.position, "position");
    transfer.Transfer(tree.widthScale, "widthScale");
    transfer.Transfer(tree.heightScale, "heightScale");
    TransferPackedColor(transfer, tree.color, "color");
    TransferPackedColor(transfer, tree.lightmapColor, "lightmapColor");
    transfer.Transfer(tree.index, "index");
}

template <class TransferFunction>
void TransferTreePrototype(TransferFunction& transfer, TreePrototype& prototype)
{
    TransferReference(transfer, prototype.prefab, "prefab", "PPtr<GameObject>");
    transfer.Transfer(prototype.bendFactor, "bendFactor");
}
}  // namespace terraindatatransfer_detail

using namespace terraindatatransfer_detail;

// The base map and its dirty flag are not stored, as the base map can be blended again from the
// splats and alpha maps. The alpha list may come in shorter than the splat count needs, and
// ValidateAndRepair then lengthens it.
template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    TransferRecordVector(transfer, m_Splats, "m_Splats", "SplatPrototype", kStoredSplatSize,
                         TransferSplat<TransferFunction>);
    TransferReferences(transfer, m_AlphaTextures, "m_AlphaTextures", "PPtr<Texture2D>");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}

// Reads and writes the tree lists through m_TreeDatabase, so the trees arrive as part of this
// database and TransferDatabases has no separate step for them.
template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    TransferRecordVector(transfer, m_Patches, "m_Patches", "DetailPatch", kStoredDetailPatchSize,
                         TransferDetailPatch<TransferFunction>);
    TransferRecordVector(transfer, m_DetailPrototypes, "m_DetailPrototypes", "DetailPrototype",
                         kStoredDetailPrototypeSize, TransferDetailPrototype<TransferFunction>);
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    TransferRecordVector(transfer, m_RandomRotations, "m_RandomRotations", "Vector3f", kStoredVector3Size,
                         TransferVector3Fields<TransferFunction>);
    // The stored name lacks the m_ prefix its neighbours have. It is part of the described layout,
    // so it shouldn't be changed to match them.
    TransferColor(transfer, m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    TransferRecordVector(transfer, m_TreeDatabase->GetInstances(), "m_TreeInstances", "TreeInstance",
                         kStoredTreeInstanceSize, TransferTreeInstance<TransferFunction>);
    TransferRecordVector(transfer, m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes", "TreePrototype",
                         kStoredTreePrototypeSize, TransferTreePrototype<TransferFunction>);
    TransferReferences(transfer, m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData", "PPtr<Texture2D>");
}

// The sample arrays come before the width, height and levels that describe them. Their lengths can
// therefore be compared with the dimensions only after the read, in Heightmap::Validate.
template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    TransferValues(transfer, m_Heights, "m_Heights", true);
    TransferValues(transfer, m_PrecomputedError, "m_PrecomputedError", false);
    TransferValues(transfer, m_MinMaxPatchHeights, "m_MinMaxPatchHeights", false);
    TransferReference(transfer, m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial", "PPtr<PhysicMaterial>");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    TransferVector3(transfer, m_Scale, "m_Scale");
}

// The one place that sets the order of the databases: splats, details, heightmap. The headers only
// declare the Transfer templates used here, so a further transfer kind has to be instantiated in
// this file.
template <class TransferFunction>
void TerrainData::TransferDatabases(TransferFunction& transfer)
{
    BeginDatabase(transfer, "m_SplatDatabase", "SplatDatabase");
    m_SplatDatabase.Transfer(transfer);
    EndDatabase(transfer);
    BeginDatabase(transfer, "m_DetailDatabase", "DetailDatabase");
    m_DetailDatabase.Transfer(transfer);
    EndDatabase(transfer);
    BeginDatabase(transfer, "m_Heightmap", "Heightmap");
    m_Heightmap.Transfer(transfer);
    EndDatabase(transfer);
}

void TerrainData::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferDatabases(transfer);
}

void TerrainData::TransferRead(BinaryReadTransfer& transfer)
{
    // Taken before the first field is read, so it covers everything the asset has stored. Measured
    // after the transfer, it would count only what is left over.
    const uint64_t storedBytes = transfer.GetCachedReader().GetRemainingBytes();
    TransferName(transfer);
    TransferDatabases(transfer);
    // Comes last because the checks compare fields from all the databases, and the loading steps
    // that follow rely on their result.
    ValidateAfterRead(storedBytes);
}

// The name is left out, as it holds no reference to remap.
void TerrainData::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    TransferDatabases(transfer);
}

// Describes the fields in the order TransferWrite stores them, name first, inside one root node. A
// field added to only one of these two functions would make the description disagree with the
// data.
void TerrainData::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TerrainData", this, kNoFieldFlags);
    transfer.SetVersion(1);
    TransferName(transfer);
    TransferDatabases(transfer);
    transfer.EndTransfer();
}
