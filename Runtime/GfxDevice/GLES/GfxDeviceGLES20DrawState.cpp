// The OpenGL ES 2.0 device's set-up right before every draw: render targets,
// the view-dependent matrices, the fixed-function values, the program (the
// GLSL program handed over, or one generated for the fixed-function state)
// and the built-in matrices every program may declare.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

namespace gles20drawstate_detail
{
// Built-in vector slots of the fixed-function values.
enum
{
    kFFColor = 101,
    // Stage 0 to 7 take slots 102 to 109, one each. A ninth stage would land on kMaterialEmission
    // at 110, which is why the loop that fills these slots also stops at 8.
    kTextureEnvColor0 = 102,
    kMaterialEmission = 110,
    kMaterialAmbient = 111,
    kMaterialDiffuse = 112,
    kMaterialSpecular = 113,
    kMaterialShininess = 114,
    kAlphaTestReference = 115,
    kFogColor = 116,
    kFogParams = 117,
};

// Built-in matrix slots of a program.
enum
{
    kSlotMVP = 0,
    kSlotModelView = 1,
    kSlotObjectToWorld = 2,
    kSlotWorldToObject = 3,
    kSlotTransposeModelView = 4,
    kSlotInverseTransposeModelView = 5,
    // Eight slots, 6 to 13, one per texture stage; the next free number is kSlotNormalMatrix at
    // 14.
    kSlotTexture0 = 6,
    kSlotNormalMatrix = 14,
};

// Natural-exponent fog through exp2: 1/ln 2 and its square root.
const float kFogExp2Scale = 1.2011224f;
// This is 1/ln 2, since exp(-x) equals exp2(-1.442695 x). The constant above is its square root
// because squared fog squares the product: (1.2011224 x)² is 1.442695 x².
const float kFogExpScale = 1.442695f;

Vector4f FromArray(const float values[4])
{
    return Vector4f(values[0], values[1], values[2], values[3]);
}

// The upper-left 3x3 multiplied by s under normalization mode 1.
Matrix4x4f ScaledForNormals(const Matrix4x4f& matrix, int normalizationMode, float scale)
{
    // Modes other than 1 get an unchanged copy. The translation is left unscaled in either case.
    Matrix4x4f scaled = matrix;
    if (normalizationMode == 1)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                scaled.Get(row, column) *= scale;
    return scaled;
}

void Upload(int location, const Matrix4x4f& matrix)
{
    // OpenGL ES 2.0 accepts only GL_FALSE for the transpose argument, so the matrix has to be
    // column-major already.
    GL().UniformMatrix4fv(location, 1, GL_FALSE, matrix.GetPtr());
}
}

using namespace gles20drawstate_detail;

// The order matters. The built-in values are filled first because the fixed-function program is
// applied from them, and the matrices come last because glUniform calls write to the program in
// use. The vertex colour flag, primitive type and shader hand-over must already be in m_Cache when
// this is called.
void GfxDeviceGLES20::SetupDrawState(bool)
{
    PrepareTargetsForDraw();
    const Matrix4x4f& worldView = GetWorldViewMatrix();

    // With lighting off the material slots are not refreshed and keep their earlier values.
    if (m_Cache.lightingEnabled)
    {
        m_BuiltinParamValues.SetVectorParam(kMaterialEmission, FromArray(m_Cache.materialEmission));
        m_BuiltinParamValues.SetVectorParam(kMaterialAmbient, FromArray(m_Cache.materialAmbient));
        m_BuiltinParamValues.SetVectorParam(kMaterialDiffuse, FromArray(m_Cache.materialDiffuse));
        m_BuiltinParamValues.SetVectorParam(kMaterialSpecular, FromArray(m_Cache.materialSpecular));
        const float shininess = m_Cache.shininess;
        m_BuiltinParamValues.SetVectorParam(kMaterialShininess, Vector4f(shininess, shininess, shininess, shininess));
    }
    if (m_FogParams.mode >= 1)
    {
        const ColorRGBA& color = m_FogParams.color;
        m_BuiltinParamValues.SetVectorParam(kFogColor, Vector4f(color.r, color.g, color.b, color.a));
        float z = 0.0f, w = 0.0f;
        if (m_FogParams.mode == 1)
        {
            // Linear fog is z * distance + w. With start 10 and end 110 the range is 100, z is
            // -0.01 and w is 1.1, which gives 1 at distance 10 and 0 at distance 110.
            const float range = m_FogParams.end - m_FogParams.start;
            // The absolute value lets a reversed range (start beyond end) through. A range close
            // to zero leaves z and w at zero, so no infinite value reaches the program.
            if (std::fabs(range) > 0.0001f)
            {
                z = -1.0f / range;
                w = m_FogParams.end / range;
            }
            else
                z = -0.0f;
        }
        // Both density products are written whatever the mode is; z and w are non-zero only for
        // mode 1.
        m_BuiltinParamValues.SetVectorParam(
            kFogParams, Vector4f(m_FogParams.density * kFogExp2Scale, m_FogParams.density * kFogExpScale, z, w));
    }
    const float reference = m_Cache.alphaRef;
    m_BuiltinParamValues.SetVectorParam(kAlphaTestReference, Vector4f(reference, reference, reference, reference));

    const ProgramParamSet* programParams = nullptr;
    UniformValueCache* uniforms = nullptr;
    if (m_Cache.glslProgram != nullptr)
    {
        GlslGpuProgramGLES* program = static_cast<GlslGpuProgramGLES*>(m_Cache.glslProgram);
        // Static because programParams still points at it after this block ends. It stands in when
        // the program was handed over without parameters.
        static const ProgramParamSet kNoParams;
        const ProgramParamSet& params = m_Cache.programParams != nullptr ? *m_Cache.programParams : kNoParams;
        // The result is a fog mode, and it picks the uniform cache below. GL keeps uniform values
        // per program object, so cached values must not be mixed between programs.
        const int fogMode = program->ApplyGpuProgramGLES(params, m_ProgramValues.empty() ? nullptr : m_ProgramValues.data());
        programParams = &params;
        uniforms = &program->GetUniformCache(fogMode);
    }
    else
    {
        m_BuiltinParamValues.SetVectorParam(kFFColor, FromArray(m_Cache.constantColor));
        for (int stage = 0; stage < m_Cache.textureUnitCount && stage < 8; ++stage)
            m_BuiltinParamValues.SetVectorParam(kTextureEnvColor0 + stage, FromArray(m_Cache.textureUnits[stage].stageColor));
        FixedFunctionKey key;
        // The key is built from the cached state and the fog mode, so a change to either must be
        // in place before this point to influence the program chosen.
        BuildFixedFunctionKey(m_Cache, m_FogParams.mode, key);
        FixedFunctionProgram* program = FindOrCreateFixedFunctionProgram(key, m_FixedFunctionVersion);
        ApplyFixedFunctionProgram(*program, m_BuiltinParamValues);
        programParams = &program->params;
        uniforms = &program->uniformValues;
    }
    UploadBuiltinMatrices(*programParams, *uniforms, worldView);
    FinishProgramUniforms(*programParams);
}

void GfxDeviceGLES20::SetBuiltinMatrix(const ProgramParamSet&, const BuiltinProgramParams::Entry& entry,
                                       const Matrix4x4f& matrix)
{
    Upload(entry.location, matrix);
}

void GfxDeviceGLES20::SetBuiltinNormalMatrix(const ProgramParamSet&, const BuiltinProgramParams::Entry& entry,
                                             const float upperLeft[9])
{
    GL().UniformMatrix3fv(entry.location, 1, GL_FALSE, upperLeft);
}

// A location of -1 means the program does not use that slot, and its matrix is then not even
// computed. Matrices are sent on every call; only the inverse scale at the end goes through the
// uniform cache.
void GfxDeviceGLES20::UploadBuiltinMatrices(const ProgramParamSet& params, UniformValueCache& uniforms,
                                            const Matrix4x4f& worldView)
{
    const BuiltinProgramParams& slots = params.GetBuiltinParams();
    const Vector4f& inverseScale = m_BuiltinParamValues.GetInverseScale();
    const int normalization = m_Cache.normalizationMode;
    auto location = [&](int slot) { return slots.entries[slot].location; };

    if (location(kSlotMVP) != -1)
        SetBuiltinMatrix(params, slots.entries[kSlotMVP], m_Cache.projectionMatrix * worldView);
    if (location(kSlotModelView) != -1)
        SetBuiltinMatrix(params, slots.entries[kSlotModelView], worldView);
    if (location(kSlotTransposeModelView) != -1)
    {
        // Transposes a copy, as the slots below still need worldView as it is.
        Matrix4x4f transposed = worldView;
        SetBuiltinMatrix(params, slots.entries[kSlotTransposeModelView], transposed.Transpose());
    }
    if (location(kSlotInverseTransposeModelView) != -1)
    {
        Matrix4x4f inverse;
        // Under mode 1 the scale is taken out before inverting. If the matrix scales by 2 and
        // inverseScale.w is 0.5, the 3x3 becomes a pure rotation and its inverse transpose keeps
        // normals at their length.
        ScaledForNormals(worldView, normalization, inverseScale.w).InvertAffine(inverse);
        SetBuiltinMatrix(params, slots.entries[kSlotInverseTransposeModelView], inverse.Transpose());
    }
    if (location(kSlotObjectToWorld) != -1)
        SetBuiltinMatrix(params, slots.entries[kSlotObjectToWorld], m_Cache.worldMatrix);
    if (location(kSlotWorldToObject) != -1)
    {
        Matrix4x4f inverse;
        ScaledForNormals(m_Cache.worldMatrix, normalization, inverseScale.w).InvertAffine(inverse);
        SetBuiltinMatrix(params, slots.entries[kSlotWorldToObject], inverse);
    }
    if (location(kSlotNormalMatrix) != -1)
    {
        Matrix4x4f rotation = worldView;
        rotation.SetPosition(Vector3f(0, 0, 0));
        // No inverse is taken here: the 3x3 itself turns normals correctly as long as the scale is
        // uniform.
        const Matrix4x4f normal = ScaledForNormals(rotation, normalization, inverseScale.w);
        // Drops elements 3, 7 and 11, the bottom row of the column-major 4x4, to get the nine
        // packed floats glUniformMatrix3fv reads.
        const float upperLeft[9] = { normal[0], normal[1], normal[2], normal[4], normal[5],
                                     normal[6], normal[8], normal[9], normal[10] };
        SetBuiltinNormalMatrix(params, slots.entries[kSlotNormalMatrix], upperLeft);
    }
    const BuiltinProgramParams::Entry& scale = slots.entries[BuiltinProgramParams::kObjectVectorEntry];
    if (scale.location != -1)
    {
        typedef void (*SetCached)(UniformValueCache&, int, int, const float*);
        static const SetCached kSetters[4] = { &SetUniformCached1, &SetUniformCached2, &SetUniformCached3,
                                               &SetUniformCached4 };
        // The declared row count picks the setter: 3 rows give index 2, SetUniformCached3. The
        // clamp keeps the index inside the table for a count of 0 or above 4.
        kSetters[std::clamp(int(scale.rows), 1, 4) - 1](uniforms, 0, scale.location, inverseScale.GetPtr());
    }
    for (int stage = 0; stage < 8; ++stage)
        if (location(kSlotTexture0 + stage) != -1)
            SetBuiltinMatrix(params, slots.entries[kSlotTexture0 + stage], TexGenMatrix(stage, worldView));
}

Matrix4x4f GfxDeviceGLES20::TexGenMatrix(int stage, const Matrix4x4f& worldView) const
{
    // Starts as the identity, which is also the answer for a stage beyond the units in use.
    Matrix4x4f matrix;
    if (stage >= m_Cache.textureUnitCount)
        return matrix;
    const TextureUnitCache& unit = m_Cache.textureUnits[stage];
    switch (unit.texGenMode)
    {
    case kTexGenEyeLinear:
        // The coordinate attribute carries the vertex position.
        return unit.textureMatrix * worldView;
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
    {
        // Only the X axis is measured, so this assumes a uniform world scale. A scale of 2 gives
        // length 2 and factor 0.5, which undoes it; a zero axis falls back to 1 rather than
        // dividing by zero.
        const Vector3f axis = m_Cache.worldMatrix.GetAxisX();
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        const float scale = length > 0.0f ? 1.0f / length : 1.0f;
        matrix = worldView;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                matrix.Get(row, column) *= scale;
        // Reflections and normals are directions, so the translation must not shift them. The
        // unit's own texture matrix plays no part in the cube modes.
        matrix.SetPosition(Vector3f(0, 0, 0));
        return matrix;
    }
    // A mode that was never set counts as disabled. These modes need nothing view-dependent, only
    // the unit's own matrix.
    case kUnsetInt:
    case kTexGenDisabled:
    case kTexGenSphereMap:
    case kTexGenObject:
        return unit.identityMatrix ? matrix : unit.textureMatrix;
    default:
        ErrorString(FormatString("Unknown TexGen mode %d", unit.texGenMode));
        return matrix;
    }
}
