#pragma once
// TerrainPreset: a named set of values for one terrain height method. The four preset classes are
// also the settings objects the terrain generator and the terrain stamp keep, one of each kind.
#include "Platform/Managed/Object.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Game
{
class Terrain2DGenerator;

class TerrainPreset : public managed::Object
{
    MANAGED_CLASS(TerrainPreset, managed::Object)
public:
    // Copies this preset into the generator's settings object of the same kind.
    virtual void ApplyTo(const managed::Ref<Terrain2DGenerator>& generator) = 0;
    // Every field but the name; a preset of another class is an invalid cast.
    virtual void CopyFrom(const managed::Ref<TerrainPreset>& other) = 0;
    // A new preset of the same class with the same values and no name.
    virtual managed::Ref<TerrainPreset> Clone() = 0;

    managed::Ref<managed::String> name;
};

// Method 0: fractal noise.
class NoisePreset final : public TerrainPreset
{
    MANAGED_CLASS(NoisePreset, TerrainPreset)
public:
    NoisePreset() = default;
    NoisePreset(int32_t octaves_, float frequency_, float persistence_)
        : octaves(octaves_), frequency(frequency_), persistence(persistence_) {}

    void ApplyTo(const managed::Ref<Terrain2DGenerator>& generator) override;
    void CopyFrom(const managed::Ref<TerrainPreset>& other) override;
    managed::Ref<TerrainPreset> Clone() override;

    int32_t octaves = 0;
    float frequency = 0;     // base samples per unit of terrain width
    float persistence = 0;   // amplitude factor from one octave to the next
};

// Method 1: midpoint displacement.
class DisplacementPreset final : public TerrainPreset
{
    MANAGED_CLASS(DisplacementPreset, TerrainPreset)
public:
    DisplacementPreset() = default;
    DisplacementPreset(float frequency_, float roughness_, bool useKeyPoints_)
        : frequency(frequency_), roughness(roughness_), useKeyPoints(useKeyPoints_) {}

    void ApplyTo(const managed::Ref<Terrain2DGenerator>& generator) override;
    void CopyFrom(const managed::Ref<TerrainPreset>& other) override;
    managed::Ref<TerrainPreset> Clone() override;

    float frequency = 0;
    float roughness = 0;     // 0 to 1
    bool useKeyPoints = false;
};

// Method 2: peaks and valleys.
class PeakPreset final : public TerrainPreset
{
    MANAGED_CLASS(PeakPreset, TerrainPreset)
public:
    PeakPreset() = default;
    PeakPreset(int32_t shapeMode_, float frequency_, float peakChance_, float shapeParam_, bool useKeyPoints_)
        : shapeMode(shapeMode_), frequency(frequency_), peakChance(peakChance_), shapeParam(shapeParam_),
          useKeyPoints(useKeyPoints_) {}

    void ApplyTo(const managed::Ref<Terrain2DGenerator>& generator) override;
    void CopyFrom(const managed::Ref<TerrainPreset>& other) override;
    managed::Ref<TerrainPreset> Clone() override;

    int32_t shapeMode = 0;   // 0, 1 or 2
    float frequency = 0;     // peaks per unit of terrain width
    float peakChance = 0;    // probability that a random peak gets a height
    float shapeParam = 0;    // 0 to 1
    bool useKeyPoints = false;
};

// Method 3: the slope walk.
class SlopeWalkPreset final : public TerrainPreset
{
    MANAGED_CLASS(SlopeWalkPreset, TerrainPreset)
public:
    SlopeWalkPreset() = default;
    SlopeWalkPreset(float slopeScale_, float frequency_, float rangeFactor_)
        : slopeScale(slopeScale_), frequency(frequency_), rangeFactor(rangeFactor_) {}

    void ApplyTo(const managed::Ref<Terrain2DGenerator>& generator) override;
    void CopyFrom(const managed::Ref<TerrainPreset>& other) override;
    managed::Ref<TerrainPreset> Clone() override;

    float slopeScale = 0;
    float frequency = 0;
    float rangeFactor = 0;
};
}  // namespace Game
