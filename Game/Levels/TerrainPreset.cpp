/*
 * Implements four kinds of generator preset behind one base type. Each ApplyTo copies the preset
 * into the generator's settings object of the same kind, and each Clone copies it into a new
 * object; both go through CopyFrom. A field added to a preset therefore has to be added to its
 * CopyFrom, or applying and cloning both lose it, and to its registration block.
 */
#include "Game/Levels/TerrainPreset.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/Terrain2DGenerator.h"
#include "Platform/Managed/Exception.h"

// The three methods are registered once, here, as virtual; the blocks of the derived presets list
// just their own fields. This type is left unsealed because those presets derive from it.
MANAGED_REGISTER(Game::TerrainPreset, Game::kGameImage, "", "TerrainPreset")
{
    builder.Serializable();
    MANAGED_FIELD(name);
    MANAGED_METHOD(ApplyTo).Virtual();
    MANAGED_METHOD(CopyFrom).Virtual();
    MANAGED_METHOD(Clone).Virtual();
}

MANAGED_REGISTER(Game::NoisePreset, Game::kGameImage, "", "NoisePreset")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(octaves);
    MANAGED_FIELD(frequency);
    MANAGED_FIELD(persistence);
}

MANAGED_REGISTER(Game::DisplacementPreset, Game::kGameImage, "", "DisplacementPreset")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(frequency);
    MANAGED_FIELD(roughness);
    MANAGED_FIELD(useKeyPoints);
}

MANAGED_REGISTER(Game::PeakPreset, Game::kGameImage, "", "PeakPreset")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(shapeMode);
    MANAGED_FIELD(frequency);
    MANAGED_FIELD(peakChance);
    MANAGED_FIELD(shapeParam);
    MANAGED_FIELD(useKeyPoints);
}

MANAGED_REGISTER(Game::SlopeWalkPreset, Game::kGameImage, "", "SlopeWalkPreset")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(slopeScale);
    MANAGED_FIELD(frequency);
    MANAGED_FIELD(rangeFactor);
}

namespace Game
{
using managed::Ref;

// Writes into the settings object the generator already has, which must exist, instead of
// replacing it. The generator thus holds no reference to the preset, and its settings for the
// other three kinds stay as they were.
void NoisePreset::ApplyTo(const Ref<Terrain2DGenerator>& generator) { generator->noiseSettings->CopyFrom(Ref<TerrainPreset>(this)); }

// The signature accepts any preset, but the argument has to be of this same class, because the
// fields read below exist only there. The base's name is not among the copied values.
void NoisePreset::CopyFrom(const Ref<TerrainPreset>& other)
{
    Ref<NoisePreset> source = managed::Cast<NoisePreset>(other);
    octaves = source->octaves;
    frequency = source->frequency;
    persistence = source->persistence;
}

// Returned as the base type, so a caller can duplicate a preset without knowing its kind.
Ref<TerrainPreset> NoisePreset::Clone()
{
    Ref<NoisePreset> copy = managed::New<NoisePreset>();
    copy->CopyFrom(Ref<TerrainPreset>(this));
    return copy;
}

void DisplacementPreset::ApplyTo(const Ref<Terrain2DGenerator>& generator)
{
    generator->displacementSettings->CopyFrom(Ref<TerrainPreset>(this));
}

void DisplacementPreset::CopyFrom(const Ref<TerrainPreset>& other)
{
    Ref<DisplacementPreset> source = managed::Cast<DisplacementPreset>(other);
    frequency = source->frequency;
    roughness = source->roughness;
    useKeyPoints = source->useKeyPoints;
}

Ref<TerrainPreset> DisplacementPreset::Clone()
{
    Ref<DisplacementPreset> copy = managed::New<DisplacementPreset>();
    copy->CopyFrom(Ref<TerrainPreset>(this));
    return copy;
}

void PeakPreset::ApplyTo(const Ref<Terrain2DGenerator>& generator) { generator->peakSettings->CopyFrom(Ref<TerrainPreset>(this)); }

// The shape mode and its parameter are copied together with the rest, so the target never mixes
// values from two presets.
void PeakPreset::CopyFrom(const Ref<TerrainPreset>& other)
{
    Ref<PeakPreset> source = managed::Cast<PeakPreset>(other);
    shapeMode = source->shapeMode;
    frequency = source->frequency;
    peakChance = source->peakChance;
    shapeParam = source->shapeParam;
    useKeyPoints = source->useKeyPoints;
}

Ref<TerrainPreset> PeakPreset::Clone()
{
    Ref<PeakPreset> copy = managed::New<PeakPreset>();
    copy->CopyFrom(Ref<TerrainPreset>(this));
    return copy;
}

void SlopeWalkPreset::ApplyTo(const Ref<Terrain2DGenerator>& generator)
{
    generator->slopeWalkSettings->CopyFrom(Ref<TerrainPreset>(this));
}

void SlopeWalkPreset::CopyFrom(const Ref<TerrainPreset>& other)
{
    Ref<SlopeWalkPreset> source = managed::Cast<SlopeWalkPreset>(other);
    slopeScale = source->slopeScale;
    frequency = source->frequency;
    rangeFactor = source->rangeFactor;
}

// The copy starts with default values and is then filled by CopyFrom, so it is a separate object
// that can be edited without changing this one.
Ref<TerrainPreset> SlopeWalkPreset::Clone()
{
    Ref<SlopeWalkPreset> copy = managed::New<SlopeWalkPreset>();
    copy->CopyFrom(Ref<TerrainPreset>(this));
    return copy;
}
}  // namespace Game
