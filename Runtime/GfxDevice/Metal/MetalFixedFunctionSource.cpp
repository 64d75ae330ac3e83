/*
 * Writes the Metal text of the vertex and fragment programs that stand in for fixed-function
 * state, as a key describes it. Two field tables, one per stage, give the uniform struct in the
 * text, the byte ranges a program reads and the parameter sets that fill the block, so the three
 * agree on offsets. The vertex output and the fragment input are written from the same tests on
 * the key, because Metal matches their members by name and type. The read ranges are found by
 * writing the text again and searching it for member names.
 */
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionSource.h"

#include <cctype>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/TextureCombiner.h"

namespace
{
// The vertex block: 12 matrices from offset 0, then 41 vectors from offset 768.
struct UniformField
{
    // "float4x4" or "float4". Later code looks at character 6, which is 'x' for a matrix and the
    // terminator for a vector.
    const char* type;
    std::string name;
    // The name the parameter set knows the value by; the member above is the name in the shader
    // text.
    std::string builtin;
    // Must equal the place the Metal compiler gives the member, since the text itself carries no
    // offsets.
    int offset;
};

// The order of the list is the layout of the struct. A field put in the middle moves the ones
// after it, so their offsets must move by the same amount.
std::vector<UniformField> VertexFields()
{
    std::vector<UniformField> fields = {
        {"float4x4", "mvp", "glstate_matrix_mvp", 0},
        {"float4x4", "mv", "glstate_matrix_modelview0", 64},
        {"float4x4", "mv_invt", "glstate_matrix_invtrans_modelview0", 128},
        {"float4x4", "normalMatrix", "_glesNormalMatrix", 192},
    };
    // Unit 7 starts at 256 + 448 = 704 and ends at 768, where the vectors begin.
    for (int i = 0; i < 8; ++i)
        fields.push_back({"float4x4", "matrix_texture" + std::to_string(i), "glstate_matrix_texture" + std::to_string(i),
                          256 + 64 * i});
    const char* const vectors[][2] = {
        {"fogColor", "_glesFogColor"},
        {"fogParams", "_glesFogParams"},
        {"lightmodel_ambient", "glstate_lightmodel_ambient"},
        {"ff_color", "_glesFFColor"},
        {"mat_ambient", "_glesFrontMaterial.ambient"},
        {"mat_diffuse", "_glesFrontMaterial.diffuse"},
        {"mat_specular", "_glesFrontMaterial.specular"},
        {"mat_shininess", "_glesFrontMaterial.shininess"},
        {"mat_emission", "_glesFrontMaterial.emission"},
    };
    int offset = 768;
    for (const auto& vector : vectors)
    {
        fields.push_back({"float4", vector[0], vector[1], offset});
        offset += 16;
    }
    const char* const lights[][2] = {{"Diffuse", "zelvo_LightColor"},
                                     {"Position", "zelvo_LightPosition"},
                                     {"SpotDirection", "zelvo_SpotDirection"},
                                     {"Atten", "zelvo_LightAtten"}};
    // Grouped by property, not by light: eight diffuse colours from 912, then eight positions from
    // 1040, and so on. The position of light 2 is at 1040 + 32 = 1072.
    for (const auto& light : lights)
        for (int i = 0; i < 8; ++i)
        {
            fields.push_back({"float4", "light" + std::to_string(i) + light[0], light[1] + std::to_string(i), offset});
            offset += 16;
        }
    return fields;
}

// The fragment block: a constant colour for each of the eight units, then the alpha test's reference.
std::vector<UniformField> FragmentFields()
{
    std::vector<UniformField> fields;
    for (int i = 0; i < 8; ++i)
        fields.push_back(
            {"float4", "textureEnvColor" + std::to_string(i), "_glesTextureEnvColor" + std::to_string(i), 16 * i});
    // The eight colours fill bytes 0 to 127, so the reference takes 128 to 143.
    fields.push_back({"float4", "alphaTestReference", "_glesAlphaTestReference", 128});
    return fields;
}

// The table is built on the first call and shared from then on; callers get a reference to the one
// copy.
const std::vector<UniformField>& VertexBlock()
{
    static const std::vector<UniformField> fields = VertexFields();
    return fields;
}

const std::vector<UniformField>& FragmentBlock()
{
    static const std::vector<UniformField> fields = FragmentFields();
    return fields;
}

void WriteFields(std::string& text, const std::vector<UniformField>& fields)
{
    for (const UniformField& field : fields)
        text += std::string("\t") + field.type + "\t" + field.name + ";\n";
}

std::string Number(int value) { return std::to_string(value); }

// The mask joins the lighting bit and the two colour material bits. Flags 0x1 (lighting alone)
// give false, as the material constants supply the colours; 0x21 gives true, and so does 0, where
// the vertex colour is the result.
bool NeedsColour(const MetalFixedFunctionKey& key) { return (key.flags & 0x61) != kMetalFFLighting; }

// Decides whether the vertex program declares eyePosition. The spot and point light calls, the
// sphere map and the cube reflection name that variable, so a new use of it needs a case here. The
// all-directional flag must agree with lightTypes, or a light call would name an undeclared
// variable.
bool NeedsEyePosition(const MetalFixedFunctionKey& key)
{
    if (key.Has(kMetalFFLighting) && key.lightCount > 0 && !key.Has(kMetalFFAllLightsDirectional))
        return true;
    for (int i = 0; i < key.unitCount; ++i)
        if (key.texGenModes[i] == 1 || key.texGenModes[i] == 4)
            return true;
    return false;
}

// The texture coordinate member of a used unit, as the vertex output and the fragment input declare it.
// A cube unit's coordinates are three components whatever generates them.
void WriteTexCoordMember(std::string& text, const MetalFixedFunctionKey& key, int unit)
{
    // Object linear coordinates keep four components because the fragment program divides by w for
    // each pixel; the other flat modes are finished in the vertex program and need two.
    if (key.IsCube(unit))
        text += "\tfloat3 texcoord";
    else if (key.texGenModes[unit] == 2)
        text += "\tfloat4 texcoord";
    else
        text += "\tfloat2 texcoord";
    text += Number(unit) + ";\n";
}

// Attribute numbers are handed out without gaps, in the order position, colour, normal, used
// units. With no colour, with normals and with units 0 and 2 used, the normal gets 1, texcoord0
// gets 2 and texcoord2 gets 3. The vertex layout bound with the program has to count the same way.
void WriteInputStruct(std::string& text, const MetalFixedFunctionKey& key)
{
    text += "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    int attribute = 1;
    // The same two conditions under which WriteColour reads mtl_i.color; they must change
    // together.
    if (!key.Has(kMetalFFNoVertexColor) && NeedsColour(key))
        text += "\tfloat4 color [[attribute(" + Number(attribute++) + ")]];\n";
    if (key.Has(kMetalFFHasNormals))
        text += "\tfloat3 normal [[attribute(" + Number(attribute++) + ")]];\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (IsTextureUnitUsedByCombiners(key, i))
            text += "\tfloat3 texcoord" + Number(i) + " [[attribute(" + Number(attribute++) + ")]];\n";
    text += "};\n";
}

void WriteOutputStruct(std::string& text, const MetalFixedFunctionKey& key)
{
    text += "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (IsTextureUnitUsedByCombiners(key, i))
            WriteTexCoordMember(text, key, i);
    // The fragment input adds these two members on the same condition.
    if (key.fogMode > 0)
        text += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    text += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";
}

void WriteLightStructs(std::string& text)
{
    text += "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
            "\tfloat3\tspotDirection;\n};\n"
            "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";
}

void WriteLightingFunctions(std::string& text, const MetalFixedFunctionKey& key)
{
    text += "float3 direction(float4 from, float4 to);\n"
            "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
            "MaterialParameters mat);\n"
            "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
            "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat);\n"
            "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat);\n";
    // Works on homogeneous points: with both w at 1 it is the plain difference, and with to.w at 0
    // it is to.xyz scaled by from.w.
    text += "float3 direction(float4 from, float4 to)\n{\n\treturn (to.xyz * from.w - from.xyz * to.w);\n}\n\n";
    text += "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n"
            "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
            "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
    // The half vector takes (0, 0, 1) as the direction to the viewer for each vertex, so no eye
    // position is needed. The test on NdotL keeps highlights off surfaces turned away from the
    // light.
    if (key.Has(kMetalFFSpecular))
        text += "\tif (NdotL > 0.0)\n\t{\n"
                "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
                "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
                "    }\n";
    text += "\treturn color;\n}\n\n";
    // The position of a directional light is used as the direction to it and is not normalized
    // here, so it has to arrive with unit length.
    text += "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n{\n"
            "    float3 dirToLight = light.position.xyz;\n"
            "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
    // Shared by point and spot lights. For a vertex at (1, 2, 3) and a light at (4, 6, 3), both
    // with w 1, the difference is (3, 4, 0) and distSqr is 25. With atten.z at 0.04, att is 1 / (1
    // + 1) = 0.5, and dirToLight becomes (0.6, 0.8, 0).
    const char* attenuated = "    float3 dirToLight = direction(eyePosition, light.position);\n"
                             "    float distSqr = dot(dirToLight, dirToLight);\n"
                             "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                             "    dirToLight *= rsqrt(distSqr);\n";
    text += "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n";
    text += attenuated;
    text += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
    text += "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n";
    text += attenuated;
    // atten.x is the cosine at which the cone fades to nothing and atten.y the slope from there.
    // With 0.8 and 10, a rho of 0.85 gives 0.5, and 0.9 or more gives full light. As rho is taken
    // with the direction to the light, spotDirection points against the beam.
    text += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n";
}

// Writes the line or lines that fill one unit's output coordinates. The cube test comes first
// because a cube unit's member has three components whatever its mode. Modes without a branch of
// their own, 3 among them, go through the texture matrix when the key's matrix bit is set and are
// passed on unchanged otherwise. The sphere map text stands in braces so that its local names can
// repeat for another unit.
void WriteTexCoordAssignment(std::string& text, const MetalFixedFunctionKey& key, int unit)
{
    const std::string i = Number(unit);
    const uint32_t mode = key.texGenModes[unit];
    if (key.IsCube(unit))
    {
        // The w of 0 leaves out the matrix's translation, as the coordinates are a direction.
        text += "\tmtl_o.texcoord" + i + " = (mtl_u.matrix_texture" + i + " * float4(mtl_i.texcoord" + i +
                ", 0)).xyz;\n";
        // Reads the coordinate written just above as the normal to reflect about, so this line has
        // to follow it.
        if (mode == 4)
            text += "\tmtl_o.texcoord" + i + " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" + i + ");\n";
    }
    else if (mode == 1)
        text += "{\n"
                "    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" + i + ", 0));\n"
                "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + float3(0,0,1);\n"
                "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n"
                "    mtl_o.texcoord" + i + " = (mtl_u.matrix_texture" + i + " * float4(texCoord, 0, 0)).xy;\n"
                "}\n";
    else if (mode == 2)
        text += "    mtl_o.texcoord" + i + " = mtl_u.matrix_texture" + i + " * float4(mtl_i.texcoord" + i + ", 1);\n";
    else if (key.UsesMatrix(unit))
    {
        // The local carries the unit's number because several units can write one into the same
        // function body.
        text += "    float4 tmpTexCoord" + i + " = mtl_u.matrix_texture" + i + " * float4(mtl_i.texcoord" + i +
                ", 1);\n";
        text += "    mtl_o.texcoord" + i + " = tmpTexCoord" + i;
        // Projected coordinates are divided here, for each vertex.
        text += key.IsProjected(unit) ? ".xy / tmpTexCoord" + i + ".w;\n" : std::string(".xy;\n");
    }
    else
        text += "\tmtl_o.texcoord" + i + " = mtl_i.texcoord" + i + ".xy;\n";
}

// Writes the statements that set v_color. Without lighting it is the vertex or constant colour as
// it stands. With lighting it starts from emission plus ambient, and each light adds its share to
// the rgb.
void WriteColour(std::string& text, const MetalFixedFunctionKey& key)
{
    if (NeedsColour(key))
        text += key.Has(kMetalFFNoVertexColor) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                               : "\tfloat4 vertexColor = mtl_i.color;\n";
    if (!key.Has(kMetalFFLighting))
    {
        text += "    mtl_o.v_color = vertexColor;\n";
        return;
    }
    // The colour material flags put the vertex colour in place of material constants. Either flag
    // also makes NeedsColour true, so vertexColor is declared when it is named here.
    const std::string emission = key.Has(kMetalFFColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
    const bool ambientDiffuse = key.Has(kMetalFFColorMaterialAmbientDiffuse);
    const std::string ambient = ambientDiffuse ? "vertexColor" : "mtl_u.mat_ambient";
    const std::string diffuse = ambientDiffuse ? "vertexColor" : "mtl_u.mat_diffuse";
    text += "\tfloat3 color = " + emission + ".rgb + " + ambient + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
    // Without normals the input struct has no normal member to read, so the lights are left out
    // and emission and ambient remain.
    if (key.lightCount > 0 && key.Has(kMetalFFHasNormals))
    {
        text += "\tMaterialParameters mat;\n\tmat.diffuse = " + diffuse + ";\n"
                "\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = mtl_u.mat_shininess.x;\n"
                "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
        for (int k = 0; k < key.lightCount && k < MetalFixedFunctionKey::kMaxLights; ++k)
        {
            const std::string light = "light" + Number(k);
            text += "\tLightSourceParameters " + light + ";\n";
            text += "\t" + light + ".diffuse = mtl_u." + light + "Diffuse;\n";
            text += "\t" + light + ".position = mtl_u." + light + "Position;\n";
            text += "\t" + light + ".spotDirection = mtl_u." + light + "SpotDirection.xyz;\n";
            text += "\t" + light + ".atten = mtl_u." + light + "Atten;\n";
            // Types 0 and 2 read eyePosition, which NeedsEyePosition has had declared earlier in
            // the function.
            switch (key.LightType(k))
            {
            case 0: text += "\tcolor += computeSpotLight(" + light + ", eyePosition, eyeNormal, mat);\n"; break;
            case 1: text += "\tcolor += computeDirLight(" + light + ", eyeNormal, mat);\n"; break;
            default: text += "\tcolor += computePointLight(" + light + ", eyePosition, eyeNormal, mat);\n"; break;
            }
        }
    }
    // Alpha comes from the diffuse source alone; the lights do not change it.
    text += "    float alpha = " + diffuse + ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
}

// Works fog out for each vertex, from the clip-space z already in screen_pos, so it must come
// after the position is written. fogVar is the share of the drawn colour that stays. For no fog
// nothing is written, which matches the structs without fog members.
void WriteFog(std::string& text, int fogMode)
{
    const char* exp2 = "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    switch (fogMode)
    {
    case 3:
        // The squared mode. A product of 2 becomes 4 and leaves 2^-4 = 0.0625 of the colour, where
        // mode 2 would leave 2^-2 = 0.25 for the same product.
        text += "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n\t_patchFog = _patchFog * _patchFog;\n";
        text += exp2;
        break;
    case 2:
        text += "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n";
        text += exp2;
        break;
    case 1:
        // A straight line in z: with fogParams.z at -0.01 and fogParams.w at 1.5, a z of 100 gives
        // 0.5.
        text += "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, "
                "1.0));\n";
        break;
    default: return;
    }
    // Alpha is set to 1 before the fog colour is weighted, so the weighted fog colour has alpha 0
    // and fog leaves the fragment's alpha as it was. With fogVar at 0.25 the fragment gets a
    // quarter of its own colour and three quarters of the fog's.
    text += "\tmtl_o.fogVar.a = 1.0;\n\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
}

// Indexed by the combiner target: 0 the whole colour, 1 rgb, 2 alpha. The swizzle tables in
// WriteMetalCombinerArgument use the same numbers.
const char* const kTargetSuffixes[3] = {"", ".rgb", ".a"};
const char* const kTargetTypes[3] = {"float4", "float3", "float"};

// Writes one unit's step of the chain in braces of its own, so the names texture and prev can be
// used again by the next unit.
void WriteCombinerBlock(std::string& text, const MetalFixedFunctionKey& key, int unit)
{
    const std::string i = Number(unit);
    text += "    {\n        /* Combiner " + i + " */\n";
    if (IsTextureUnitUsedByCombiners(key, unit))
    {
        const bool cube = key.IsCube(unit);
        // Only these units have a four-component member with a w to divide by.
        const bool projected = key.texGenModes[unit] == 2 && !cube;
        if (projected)
            text += "\tfloat2 texCoord" + i + " = mtl_i.texcoord" + i + ".xy / mtl_i.texcoord" + i + ".w;\n";
        text += "\t\tfloat4 texture = tex" + i + ".sample(smp" + i + ", " + (projected ? "texCoord" : "mtl_i.texcoord") +
                i + (cube ? ".xyz" : ".xy") + ");\n";
    }
    // A copy taken before color is written. When rgb and alpha are combined in two statements, the
    // second still sees the incoming colour and not the result of the first.
    text += std::string("\t\tfloat4 prev = ") + (unit == 0 ? "mtl_i.v_color" : "color") + ";\n\t\t(void)prev;\n";
    const uint32_t colour = key.colorCombiners[unit];
    const uint32_t alpha = key.alphaCombiners[unit];
    // Equal words need one four-component statement; different ones are split into rgb and alpha.
    if (colour != alpha)
    {
        WriteMetalCombiner(text, unit, colour, 1);
        WriteMetalCombiner(text, unit, alpha, 2);
    }
    else
        WriteMetalCombiner(text, unit, colour, 0);
    text += "    }\n";
}

void WriteAlphaTest(std::string& text, int alphaTest)
{
    if (alphaTest == 1)
    {
        text += "        discard_fragment();\n";
        return;
    }
    // The comparison that rejects the fragment, by compare function 2 to 7.
    static const char* const kRejects[] = {" >= ", " != ", " > ", " <= ", " == ", " < "};
    // Function 0 writes no test. Otherwise the table is entered at alphaTest - 2: function 4 takes
    // entry 2, " > ", so a fragment is dropped when its alpha is above the reference.
    if (alphaTest < 2 || alphaTest > 7)
        return;
    text += std::string("    if(color.a") + kRejects[alphaTest - 2] + "mtl_u.alphaTestReference.a)\n";
    text += "        discard_fragment();\n";
}

// The two program writers do not add this themselves, so text that holds both programs has it
// once.
const char kHeader[] = "#include <metal_stdlib>\nusing namespace metal;\n";
}  // namespace

// Appends the vertex program. The structs go before the lighting functions that take them. In the
// body the position comes first because the fog reads it, and eyePosition comes before the
// coordinates and lights that use it.
void WriteMetalFixedFunctionVertexProgram(std::string& text, const MetalFixedFunctionKey& key)
{
    WriteInputStruct(text, key);
    WriteOutputStruct(text, key);
    WriteLightStructs(text);
    if (key.Has(kMetalFFLighting))
        WriteLightingFunctions(text, key);
    text += "struct ffpMtlVProgUniform\n{\n";
    WriteFields(text, VertexBlock());
    text += "};\n";
    text += "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
            "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n"
            "\tffpMtlVProgOutput mtl_o;\n\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n\tmtl_o.point_sz = 1.0f;\n";
    if (NeedsEyePosition(key))
        text += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (IsTextureUnitUsedByCombiners(key, i))
            WriteTexCoordAssignment(text, key, i);
    WriteColour(text, key);
    WriteFog(text, key.fogMode);
    text += "\treturn mtl_o;\n};\n";
}

void WriteMetalFixedFunctionFragmentShader(std::string& text, const MetalFixedFunctionKey& key)
{
    text += "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (IsTextureUnitUsedByCombiners(key, i))
            WriteTexCoordMember(text, key, i);
    if (key.fogMode > 0)
        text += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    text += "};\n";
    text += "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    text += "struct ffpMtlFShaderUniform\n{\n";
    WriteFields(text, FragmentBlock());
    text += "};\n";
    text += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Each unit below unitCount gets its texture and sampler, read or not, so the slot equals the
    // unit number. The comma after each is right even for the last, as the uniform argument
    // follows.
    for (int i = 0; i < key.unitCount; ++i)
    {
        const std::string unit = Number(i);
        text += std::string("\t") + (key.IsCube(i) ? "texturecube<float>" : "texture2d<float>") + " tex" + unit +
                " [[texture(" + unit + ")]], sampler smp" + unit + " [[sampler(" + unit + ")]],\n";
    }
    text += "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n"
            "\tffpMtlFShaderOutput mtl_o;\n    float4 color = mtl_i.v_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
        WriteCombinerBlock(text, key, i);
    // Runs after the last combiner and before the alpha test, which it does not affect because
    // fogVar.a is 1.
    if (key.fogMode > 0)
        text += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    WriteAlphaTest(text, key.alphaTest);
    text += "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
}

// Writes one operand as text. Operands 0 and 1 take colour and alpha, 2 and 3 one minus them;
// swizzleKind sets the width. Operand 3 of source 1 with kind 1 gives "(float4(1.0) -
// texture).aaa".
void WriteMetalCombinerArgument(std::string& text, int unit, int swizzleKind, int operand, int source)
{
    text += "(";
    if (operand == 2 || operand == 3)
        text += "float4(1.0) - ";
    switch (source)
    {
    case 0: text += "prev"; break;
    case 1: text += "texture"; break;
    case 2: text += "mtl_u.textureEnvColor" + Number(unit); break;
    case 3: text += "mtl_i.v_color"; break;
    default:
        ConsolePrintf("Error: Unsupported combiner source %d\n", source);
        // White takes the place of an unknown source, so the expression stays complete.
        text += "float4(1.0)";
        break;
    }
    text += ")";
    if (operand > 3)
        return;
    static const char* const kAlpha[3] = {".aaaa", ".aaa", ".a"};
    static const char* const kColour[3] = {".rgba", ".rgb", ".a"};
    text += (operand == 1 || operand == 3 ? kAlpha : kColour)[swizzleKind];
}

// Writes one assignment to color or to the part of it that target names. Operation 1 on texture
// and prev, with plain colour operands and target 0, gives "color = (texture).rgba *
// (prev).rgba;", followed by a factor if the scale is not 1.
void WriteMetalCombiner(std::string& text, int unit, uint32_t combiner, int target)
{
    int operation = 0, scale = 1;
    int sources[3], operands[3];
    DecodeTextureCombiner(combiner, operation, sources, operands, scale, true);
    const std::string type = kTargetTypes[target];
    auto argument = [&](int index, int kind) {
        WriteMetalCombinerArgument(text, unit, kind, operands[index], sources[index]);
    };
    text += std::string("        color") + kTargetSuffixes[target] + " = ";
    switch (operation)
    {
    case 0: argument(0, target); break;
    case 1:
        argument(0, target);
        text += " * ";
        argument(1, target);
        break;
    case 2:
    case 3:
    case 4:
        // Add, add with 0.5 taken off, and subtract share this text. The brackets make the scale
        // at the end apply to the whole sum.
        text += "(";
        argument(0, target);
        text += operation == 4 ? " - " : " + ";
        argument(1, target);
        if (operation == 3)
            text += " - " + type + "(0.5)";
        text += ")";
        break;
    case 5:
        // Argument 1 goes first because mix returns its first value at weight 0; at weight 1 the
        // result is argument 0. The weight is a single alpha component for each target.
        text += "mix(";
        argument(1, target);
        text += ", ";
        argument(0, target);
        text += ", ";
        argument(2, 2);
        text += ")";
        break;
    case 6:
    case 7:
        // Operation 6 on the whole colour puts the dot product in rgb and keeps argument 0's
        // alpha; operation 7 spreads it over all four components. Inputs from 0 to 1 stand for -1
        // to 1, hence the factor: 4 * 0.5 * 0.5 = 1 for one full component.
        if (operation == 6 && target == 0)
            text += "float4(float3(4.0 * dot(";
        else
            text += type + (operation == 6 ? "(4.0* dot(" : "(4.0 * dot(");
        argument(0, 1);
        text += " - float3(0.5), ";
        argument(1, 1);
        text += " - float3(0.5))";
        if (operation == 6 && target == 0)
        {
            text += "), ";
            argument(0, 2);
        }
        text += ")";
        break;
    case 8:
    case 9:
        text += "(";
        argument(0, target);
        text += " * ";
        argument(2, target);
        text += operation == 8 ? " + " : " - ";
        argument(1, target);
        text += ")";
        break;
    default:
        ErrorString(FormatString("Error: Unknown combiner operation %d\n", operation));
        text += type + "(1.0)";
        break;
    }
    // The cases above end in a product, a bracketed term or a call, so a factor added at the end
    // scales the whole value.
    if (scale != 1)
        text += " * float(" + Number(scale) + ".0)";
    text += ";\n";
}

// Both programs can share one text because their struct and entry names differ.
std::string GenerateMetalFixedFunctionSource(const MetalFixedFunctionKey& key)
{
    std::string text = kHeader;
    text += "\n\n/* Vertex Program */\n\n";
    WriteMetalFixedFunctionVertexProgram(text, key);
    text += "\n\n/* Fragment Shader */\n\n";
    WriteMetalFixedFunctionFragmentShader(text, key);
    return text;
}

std::string GenerateMetalFixedFunctionVertexSource(const MetalFixedFunctionKey& key)
{
    std::string text = kHeader;
    WriteMetalFixedFunctionVertexProgram(text, key);
    return text;
}

std::string GenerateMetalFixedFunctionFragmentSource(const MetalFixedFunctionKey& key)
{
    std::string text = kHeader;
    WriteMetalFixedFunctionFragmentShader(text, key);
    return text;
}

namespace
{
bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool NamesField(const std::string& text, const std::string& member)
{
    for (size_t at = text.find(member); at != std::string::npos; at = text.find(member, at + 1))
    {
        const size_t end = at + member.size();
        // Only whole names count: searching for "mtl_u.mv" must not stop at "mtl_u.mvp" or
        // "mtl_u.mv_invt".
        const bool startsWord = at == 0 || !IsIdentifierCharacter(text[at - 1]);
        if (startsWord && (end == text.size() || !IsIdentifierCharacter(text[end])))
            return true;
    }
    return false;
}

// Whether the block goes anywhere but to its own declaration and member reads.
bool HandsOn(const std::string& text, const std::string& block)
{
    for (size_t at = text.find(block); at != std::string::npos; at = text.find(block, at + 1))
    {
        if (at > 0 && IsIdentifierCharacter(text[at - 1]))
            continue;
        size_t next = at + block.size();
        if (next < text.size() && IsIdentifierCharacter(text[next]))
            continue;
        while (next < text.size() && text[next] == ' ')
            ++next;
        if (next < text.size() && text[next] == '.')
            continue;
        // The declaration of the argument, "mtl_u [[buffer(0)]]", is not a use.
        if (text.compare(next, 2, "[[") == 0)
            continue;
        return true;
    }
    return false;
}

std::vector<MetalBlockRange> ReadsOf(const std::string& text, const std::vector<UniformField>& fields, int blockSize)
{
    const std::string block = "mtl_u";
    // Once the block is passed on as a whole, member names no longer show what is read, so the
    // whole block is reported.
    if (HandsOn(text, block))
        return {MetalBlockRange{0, blockSize}};
    std::vector<MetalBlockRange> reads;
    for (const UniformField& field : fields)
    {
        // The struct declaration lists the bare names without "mtl_u.", so only real reads match.
        if (!NamesField(text, block + "." + field.name))
            continue;
        const int size = field.type[6] == 'x' ? 64 : 16;
        // The tables run in rising offsets, so touching fields can be joined with the last
        // stretch. Reads of mvp (0, 64) and mv (64, 64) become one stretch of 128 bytes;
        // normalMatrix at 192 then starts a new one.
        if (!reads.empty() && reads.back().offset + reads.back().size == field.offset)
            reads.back().size += size;
        else
            reads.push_back(MetalBlockRange{field.offset, size});
    }
    return reads;
}
}  // namespace

// Taken from the very text the program is made of, so a change in the writers is followed without
// a second list. It writes the whole program on each call. The result has the form
// MetalConstantRing::CarryOnly takes.
std::vector<MetalBlockRange> MetalFixedFunctionVertexReads(const MetalFixedFunctionKey& key)
{
    std::string text;
    WriteMetalFixedFunctionVertexProgram(text, key);
    return ReadsOf(text, VertexBlock(), kMetalFixedFunctionBlockSize);
}

std::vector<MetalBlockRange> MetalFixedFunctionFragmentReads(const MetalFixedFunctionKey& key)
{
    std::string text;
    WriteMetalFixedFunctionFragmentShader(text, key);
    return ReadsOf(text, FragmentBlock(), kMetalFixedFunctionFragmentBytes);
}

// Describes the two uniform blocks as parameter sets, each with a single constant buffer. They do
// not depend on a key, because the structs declare the full tables whatever the program reads.
void BuildMetalFixedFunctionParameters(ProgramParamSet& vertex, ProgramParamSet& fragment)
{
    auto build = [](ProgramParamSet& params, const char* blockName, const std::vector<UniformField>& fields) {
        params.GetConstantBuffers().resize(1);
        ProgramConstantBuffer& buffer = params.GetConstantBuffers()[0];
        buffer.nameID = Tintforge::GetPropertyID(blockName).index;
        buffer.size = kMetalFixedFunctionBlockSize;
        // Matches the [[buffer(0)]] that both entry functions declare.
        buffer.bindIndex = 0;
        for (const UniformField& field : fields)
        {
            // The parameter goes in under its built-in name at the table's offset, so the value
            // lands where the struct has the member.
            if (field.type[6] == 'x')
                params.AddMatrixParam(field.offset, kProgramValueFloat, field.builtin.c_str(), 4, 4, 0, nullptr);
            else
                params.AddVectorParam(field.offset, kProgramValueFloat, 4, field.builtin.c_str(), 0, nullptr);
        }
        params.MakeReady();
    };
    build(vertex, "ffpMtlVProgUniform", VertexBlock());
    build(fragment, "ffpMtlFShaderUniform", FragmentBlock());
}
