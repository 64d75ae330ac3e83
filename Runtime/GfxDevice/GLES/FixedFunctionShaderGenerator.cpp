/*
 * Writes the GLSL text of the vertex and fragment shaders for a fixed-function key. The two public
 * generators put declarations first and main after them, and the helpers append their piece to the
 * same string, so the order of calls is the order of the text. Both shaders are built separately
 * but have to agree on names and types of what passes between them, which holds as long as they
 * test the same key fields. On the fragment side TranslateCombiner turns each packed combiner word
 * into an assignment.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenerator.h"

#include <cstdio>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace ffgenerator_detail
{
const char kTransformBlock[] = "_ffTransform";
const char kUVTransformBlock[] = "_ffUVTransform";


// A two-argument combiner word holds one of these numbers in bits 8 to 15, so renumbering them
// would change what existing words mean.
enum Operation
{
    kReplace = 0,
    kModulate = 1,
    kAdd = 2,
    kAddSigned = 3,
    kSubtract = 4,
    kInterpolate = 5,
    kDot3Color = 6,
    kDot3All = 7,
    kMultiplyAdd = 8,
    kMultiplySubtract = 9,
};

std::string N(int number)
{
    return std::to_string(number);
}

// The text's own names and prefixes for one version.
struct Words
{
    std::string in, out, varyingIn, uniformPrefix;
    bool blocks;

    explicit Words(int version)
    {
        const bool modern = version >= 300;
        in = modern ? "in " : "attribute ";
        out = modern ? "out " : "varying ";
        varyingIn = modern ? "in " : "varying ";
        blocks = GetDeviceCaps().useUniformBlocks;
        // Inside a block the word uniform stands on the block itself, so the members get a blank
        // instead.
        uniformPrefix = blocks ? " " : "uniform ";
    }
};

int StageCount(const FixedFunctionKey& key)
{
    return key.stageCount > int(kFFMaxStages) ? int(kFFMaxStages) : int(key.stageCount);
}

// True when the shader needs the vertex position in eye space. Both the modelview matrix and the
// eyePosition variable are emitted on this answer, so new text that reads eyePosition needs its
// case added here.
bool NeedsEyePosition(const FixedFunctionKey& key)
{
    if (key.Has(kFFLighting) && key.lightCount > 0 && !key.Has(kFFAllLightsDirectional))
        return true;
    for (int stage = 0; stage < StageCount(key); ++stage)
        if (key.texGenModes[stage] == kTexGenSphereMap || key.texGenModes[stage] == kTexGenCubeReflect)
            return true;
    return false;
}

bool NeedsInverseTranspose(const FixedFunctionKey& key)
{
    for (int stage = 0; stage < StageCount(key); ++stage)
        if (key.texGenModes[stage] == kTexGenSphereMap)
            return true;
    return false;
}

// Asked before the texture matrix block is opened, because GLSL does not allow a block without
// members.
bool UsesAnyMatrix(const FixedFunctionKey& key)
{
    for (int stage = 0; stage < StageCount(key); ++stage)
        if (key.UsesMatrix(stage))
            return true;
    return false;
}

void AppendBody(std::string& text, const char* head, std::initializer_list<std::string> body)
{
    text += head;
    text += "{\n";
    for (const std::string& line : body)
        text += line;
    text += "}\n";
}

// Writes the structs, uniforms and functions that AppendLightingBody uses in main. Without lights
// it stops after the material and light model, which are all that main reads then.
void AppendLightingDeclarations(std::string& text, const FixedFunctionKey& key)
{
    const std::string diffuse = key.Has(kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    text += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
    text += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
            "    vec4 specular;\n    float shininess;\n};\n";
    text += "uniform LightModelParameters _glesLightModel;\n";
    text += "uniform MaterialParameters _glesFrontMaterial;\n";
    if (key.lightCount == 0)
        return;
    text += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
            "    vec4 atten;\n};\n";
    text += "uniform vec4 glstate_lightmodel_ambient;\n";
    for (int light = 0; light < kFFMaxLights; ++light)
        for (const char* name : { "zelvo_LightColor", "zelvo_LightPosition", "zelvo_SpotDirection", "zelvo_LightAtten" })
            text += "uniform vec4 " + std::string(name) + N(light) + ";\n";
    text += "uniform mat3 _glesNormalMatrix;\n";

    // Subtracts homogeneous points without dividing. With both w at 1, from (1, 0, 0) to (3, 0, 0)
    // gives (2, 0, 0).
    AppendBody(text, "\nvec3 direction(vec4 from, vec4 to)\n",
               { "    return (to.xyz * from.w - from.xyz * to.w);\n" });
    std::string lighting = "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    lighting += "    vec3 color = NdotL * " + diffuse + ".rgb * light.diffuse.rgb;\n";
    // The highlight uses a fixed eye direction of (0, 0, 1) instead of the vertex's own, and only
    // surfaces facing the light get it.
    if (key.Has(kFFSpecular))
        lighting += "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                    "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                    "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                    "light.diffuse.rgb;\n    }\n";
    lighting += "    return color;\n";
    AppendBody(text,
               "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n",
               { lighting });
    AppendBody(text, "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n",
               { "    vec3 dirToLight = light.position.xyz;\n",
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n" });
    // Shared start of the point and spot functions. The squared distance gives the attenuation and
    // then normalises the direction: with atten.z 0.25 at distance 2, att is 1 / (1 + 0.25 * 4) =
    // 0.5.
    const std::string pointStart = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                   "    float distSqr = dot(dirToLight, dirToLight);\n"
                                   "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                   "    dirToLight *= inversesqrt(distSqr);\n";
    AppendBody(text,
               "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n",
               { pointStart,
                 "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n" });
    // spotDirection has to point towards the light, as rho is its dot product with dirToLight.
    // Light starts where rho passes atten.x and grows by the factor atten.y: with 0.5 and 4, rho
    // 0.625 gives 0.5, and 0.75 or more gives full strength.
    AppendBody(text,
               "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n",
               { pointStart, "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n",
                 "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n",
                 "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n",
                 "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n" });
}

// Writes one stage's texture coordinate. Each branch has to assign the output that
// GenerateFixedFunctionVertexSource declared: vec3 for a cube map, v_texGenObjCoord for object
// mode, vec2 for the rest.
void AppendTexCoord(std::string& text, const FixedFunctionKey& key, int stage)
{
    const std::string n = N(stage);
    const std::string matrix = "glstate_matrix_texture" + n;
    const std::string coord = "_glesMultiTexCoord" + n;
    const int texGen = key.texGenModes[stage];
    // Cube maps are settled before the generation modes of flat textures. Sphere mapping there
    // reflects the eye ray at the normal: a reflection of (0, 0, 1) becomes (0, 0, 2), m is 0.25
    // and the coordinate is the centre, (0.5, 0.5).
    if (key.IsCubeMap(stage))
    {
        // A cube stage without a texture matrix uses its coordinate as given.
        if (key.UsesMatrix(stage))
            text += "    v_texCoord" + n + " = vec3(" + matrix + " * " + coord + ");\n";
        else
            text += "    v_texCoord" + n + " = vec3(" + coord + ");\n";
        // The coordinate just written is taken as the normal and replaced by the reflected eye
        // ray. The braces keep the local n apart from other stages.
        if (texGen == kTexGenCubeReflect)
            text += "{\n    vec3 n = v_texCoord" + n + ".xyz;\n    v_texCoord" + n
                + " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
    }
    else if (texGen == kTexGenSphereMap)
        text += "{\n    vec3 n = vec3(glstate_matrix_invtrans_modelview0 * " + coord + ");\n"
                "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n"
                "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n"
                "    v_texCoord" + n + " = vec2(" + matrix + " * vec4(texCoord, 0,0));\n}\n";
    else if (texGen == kTexGenObject)
        text += "    v_texGenObjCoord" + n + " = (" + matrix + " * " + coord + ").xyzw;\n";
    else if (key.UsesMatrix(stage))
    {
        // The local's name carries the stage number because these variables share main's scope. A
        // projective coordinate is divided per vertex: (2, 1, 0, 2) becomes (1, 0.5).
        text += "    vec4 tmpTexCoord" + n + " = (" + matrix + " * " + coord + ").xyzw;\n";
        if (key.IsProjective(stage))
            text += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy / tmpTexCoord" + n + ".w;\n";
        else
            text += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy;\n";
    }
    else
        text += "    v_texCoord" + n + " = " + coord + ".xy;\n";
}

// Has to follow the gl_Position line in main, as it reads its z. Mode 1 is linear, 2 exponential
// and 3 squared exponential; other modes add nothing. _glesFogVar is the share of surface colour
// left: in mode 1, z 5 with _glesFogParams.z -0.1 and .w 1 leaves 0.5.
void AppendFog(std::string& text, int fogMode)
{
    // The fog alpha is set to 1 so that the surface alpha survives: the fragment shader multiplies
    // it by 1 and adds a fog colour alpha of 0.
    const char* fogVar = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    if (fogMode == 3)
        text += std::string("    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
                            "    _patchFog = _patchFog * _patchFog;\n") + fogVar;
    else if (fogMode == 2)
        text += std::string("    float _patchFog = _glesFogParams.y * gl_Position.z;\n") + fogVar;
    else if (fogMode == 1)
        text += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                "_glesFogVar.a = 1.0;\n";
    else
        return;
    text += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
}

void AppendLightingBody(std::string& text, const FixedFunctionKey& key)
{
    const bool ambientDiffuse = key.Has(kFFColorMaterialAmbientDiffuse);
    const std::string ambient = ambientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const std::string diffuse = ambientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const std::string emission = key.Has(kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    text += "    vec3 color        = " + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
    // The normal matrix is declared only when there are lights, so its use sits under the same
    // condition.
    if (key.lightCount > 0)
    {
        text += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        // A key may count more lights than the four that have uniforms; the rest are left out.
        const int lights = key.lightCount < int(kFFMaxLights) ? int(key.lightCount) : int(kFFMaxLights);
        for (int light = 0; light < lights; ++light)
        {
            const std::string n = N(light), name = "light" + n;
            text += "    LightSourceParameters " + name + ";\n";
            text += "    " + name + ".diffuse = zelvo_LightColor" + n + ";\n";
            text += "    " + name + ".position = zelvo_LightPosition" + n + ";\n";
            text += "    " + name + ".spotDirection = zelvo_SpotDirection" + n + ".xyz;\n";
            text += "    " + name + ".atten = zelvo_LightAtten" + n + ";\n";
            const int type = key.LightType(light);
            if (type == 1)
                text += "    color += computeDirLight(" + name + ", eyeNormal, vertexColor);\n";
            else if (type == 0)
                text += "    color += computeSpotLight(" + name + ", eyePosition, eyeNormal, vertexColor);\n";
            else
                text += "    color += computePointLight(" + name + ", eyePosition, eyeNormal, vertexColor);\n";
        }
    }
    text += "    float alpha = " + diffuse + ".a;\n";
    text += "    v_color = vec4(color, alpha);\n";
}
}

using namespace ffgenerator_detail;

// Assembles the vertex shader. Optional declarations hang on the same key tests as the code that
// uses them, and the outputs have to match the inputs GenerateFixedFunctionFragmentSource writes
// for the key, or linking fails.
std::string GenerateFixedFunctionVertexSource(const FixedFunctionKey& key, int version)
{
    const Words w(version);
    const int stages = StageCount(key);
    const bool eye = NeedsEyePosition(key);
    std::string text;
    text.reserve(4096);
    // The directive has to be the first line of the text. Without one GLSL ES 1.00 applies, which
    // is what version 200 relies on.
    if (version >= 300)
        text += "#version " + N(version) + " es\n";
    if (w.blocks)
        text += "uniform " + std::string(kTransformBlock) + " {\n";
    text += "    " + w.uniformPrefix + "highp mat4 glstate_matrix_mvp;\n";
    if (eye)
        text += "    " + w.uniformPrefix + "highp mat4 glstate_matrix_modelview0;\n";
    if (NeedsInverseTranspose(key))
        text += "    " + w.uniformPrefix + "highp mat4 glstate_matrix_invtrans_modelview0;\n";
    if (w.blocks)
        text += "};\n";
    text += w.in + "highp vec4 _glesVertex;\n";
    text += w.in + "mediump vec3 _glesNormal;\n";
    // Whichever source is declared, main copies it to the local vertexColor, so the lighting text
    // need not tell them apart.
    if (key.Has(kFFNoVertexColor))
        text += "uniform lowp vec4 _glesFFColor;\n";
    else
        text += w.in + "lowp vec4 _glesColor;\n";
    text += w.out + "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
    {
        text += "uniform highp vec4 _glesFogParams;\n";
        text += "uniform lowp vec4 _glesFogColor;\n";
        text += w.out + "lowp vec4 _glesFogColorPreMul;\n";
        text += w.out + "lowp vec4 _glesFogVar;\n";
    }
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string n = N(stage);
        text += w.in + (key.UsesMatrix(stage) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + n + ";\n";
        if (key.IsCubeMap(stage))
            text += w.out + "highp vec3 v_texCoord" + n + ";\n";
        else if (key.texGenModes[stage] == kTexGenObject)
            text += w.out + "highp vec4 v_texGenObjCoord" + n + ";\n";
        else
            text += w.out + "mediump vec2 v_texCoord" + n + ";\n";
    }
    if (UsesAnyMatrix(key))
    {
        if (w.blocks)
            text += "uniform " + std::string(kUVTransformBlock) + " {\n";
        for (int stage = 0; stage < stages; ++stage)
            if (key.UsesMatrix(stage))
                text += "    " + w.uniformPrefix + "highp mat4 glstate_matrix_texture" + N(stage) + ";\n";
        if (w.blocks)
            text += "};\n";
    }
    if (key.Has(kFFLighting))
        AppendLightingDeclarations(text, key);

    text += "\nvoid main()\n{\n";
    text += "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    // GL leaves the point size undefined unless the vertex shader writes it.
    if (key.Has(kFFPoints))
        text += "    gl_PointSize = 1.0;\n";
    text += key.Has(kFFNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eye)
        text += "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    for (int stage = 0; stage < stages; ++stage)
        AppendTexCoord(text, key, stage);
    AppendFog(text, key.fogMode);
    if (key.Has(kFFLighting))
        AppendLightingBody(text, key);
    else
        text += "    v_color = vertexColor;\n";
    text += "}\n";
    return text;
}

// Assembles the fragment shader: each stage combines with the result of the one before, then fog
// is blended in and the alpha test discards. Fragment shaders have no default float precision, so
// the declarations state their own.
std::string GenerateFixedFunctionFragmentSource(const FixedFunctionKey& key, int version)
{
    const Words w(version);
    const int stages = StageCount(key);
    const bool alphaTest = key.alphaTestFunction != 0 && key.alphaTestFunction != 8;
    std::string text;
    text.reserve(2048);
    if (version >= 300)
        text += "#version " + N(version) + " es\n";
    text += w.varyingIn + "lowp vec4 v_color;\n";
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
    {
        text += w.varyingIn + "lowp vec4 _glesFogColorPreMul;\n";
        text += w.varyingIn + "lowp vec4 _glesFogVar;\n";
    }
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string n = N(stage);
        if (key.IsCubeMap(stage))
        {
            text += w.varyingIn + "highp vec3 v_texCoord" + n + ";\n";
            text += "uniform samplerCube u_sampler" + n + ";\n";
        }
        else
        {
            text += w.varyingIn
                + (key.texGenModes[stage] == kTexGenObject ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord")
                + n + ";\n";
            text += "uniform sampler2D u_sampler" + n + ";\n";
        }
        text += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (version >= 300)
        text += "out lowp vec4 _glesFragColor;\n";
    text += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    // The divide by w is done per fragment because the quotient does not change linearly across a
    // triangle. The local is named v_texCoord so that the combiner code reads one name for every
    // stage.
    for (int stage = 0; stage < stages; ++stage)
        if (!key.IsCubeMap(stage) && key.texGenModes[stage] == kTexGenObject)
        {
            const std::string n = N(stage);
            text += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n + ".w;\n";
        }
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string n = N(stage);
        const char* fetch = version >= 300 ? "texture" : (key.IsCubeMap(stage) ? "textureCube" : "texture2D");
        // The braces give each stage its own locals. The variable texture hides the function of
        // that name only after its initializer, so the fetch works and the next stage sees the
        // function again.
        text += "    {\n        /* Combiner " + n + " */\n";
        text += "        lowp vec4 texture = " + std::string(fetch) + "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // A copy, so that the alpha line of a split combiner still reads the incoming colour after
        // the rgb line has changed color.
        text += "        lowp vec4 prev = " + std::string(stage == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[stage] == key.alphaCombiners[stage])
            TranslateCombiner(text, stage, key.colorCombiners[stage], 0);
        else
        {
            // Colour goes first: a dot product combiner writes all four components, and the alpha
            // line may then replace the alpha.
            TranslateCombiner(text, stage, key.colorCombiners[stage], 1);
            TranslateCombiner(text, stage, key.alphaCombiners[stage], 2);
        }
        text += "    }\n";
    }
    const char* target = version >= 300 ? "_glesFragColor" : "gl_FragColor";
    if (key.fogMode > 0)
        text += "    " + std::string(target) + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        text += "    " + std::string(target) + " = color;\n";
    if (alphaTest)
    {
        // These are the conditions for dropping a fragment, the opposite of those for keeping it:
        // function 7 discards below the reference, so greater or equal passes. Function 1 never
        // passes and discards without a comparison.
        static const char* const kNegatedTests[8] = { "", "", ">=", "!=", ">", "<=", "==", "<" };
        if (key.alphaTestFunction == 1)
            text += "        discard;\n";
        else if (key.alphaTestFunction < 8)
            text += "    if (color.a " + std::string(kNegatedTests[key.alphaTestFunction])
                + "_glesAlphaTestReference)\n        discard;\n";
    }
    text += "}\n";
    return text;
}

// Appends one combiner input. part picks rgba (0), rgb (1) or alpha (2); operand 0 is the colour,
// 1 the alpha, and 2 and 3 are one minus these. Operand 3 of source 1 with part 1 gives (vec4(1.0)
// - texture).aaa.
void EmitCombinerArgument(std::string& text, int stage, int part, int operand, int source)
{
    text += "(";
    if (operand == 2 || operand == 3)
        text += "vec4(1.0) - ";
    switch (source)
    {
    case 0: text += "prev"; break;
    case 1: text += "texture"; break;
    case 2: text += "_glesTextureEnvColor" + N(stage); break;
    default: text += "v_color"; break;
    }
    text += ")";
    static const char* const kColorSwizzles[3] = { ".rgba", ".rgb", ".a" };
    static const char* const kAlphaSwizzles[3] = { ".aaaa", ".aaa", ".a" };
    if (operand == 0 || operand == 2)
        text += kColorSwizzles[part];
    else if (operand == 1 || operand == 3)
        text += kAlphaSwizzles[part];
}

// Turns a combiner word into an assignment to color, or to its rgb or alpha as part says. The top
// byte is the scale, the next one argument A, the lowest one argument B, each argument with its
// source in the low 2 bits. 0x01010103 with part 0 gives color = (texture).rgba * (v_color).rgba.
void TranslateCombiner(std::string& text, int stage, uint32_t combiner, int part)
{
    const bool threeArguments = (combiner & 0x8000) != 0;
    int operation = int((combiner >> 8) & 0xFF);
    if (threeArguments)
    {
        // With bit 15 set, the byte that otherwise holds the operation holds the third argument,
        // and bits 13 and 14 choose the operation.
        switch ((combiner >> 13) & 3)
        {
        case 1: operation = kMultiplyAdd; break;
        case 3: operation = kMultiplySubtract; break;
        case 2:
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            operation = kInterpolate;
            break;
        default: operation = kInterpolate; break;
        }
    }
    else if (operation == kDot3Color || operation == kDot3All)
    {
        // The dot product text yields a vec4, so the colour pass is widened to write all four
        // components and the alpha pass writes nothing.
        if (part == 2)
            return;
        if (part == 1)
            part = 0;
    }
    const int sourceA = int((combiner >> 16) & 3), operandA = int((combiner >> 18) & 0x3F);
    const int sourceB = int(combiner & 3), operandB = int((combiner >> 2) & 0x3F);
    const int sourceC = threeArguments ? int((combiner >> 8) & 3) : 0;
    // The result is odd, so C reads an alpha: a field of 0 gives operand 1, the alpha, and 1 gives
    // operand 3, one minus the alpha.
    const int operandC = threeArguments ? int((((combiner >> 11) & 3) << 1) + 1) : 0;
    static const char* const kTypes[3] = { "vec4", "vec3", "float" };
    static const char* const kSuffixes[3] = { "", ".rgb", ".a" };
    const std::string type = kTypes[part];
    // The part is passed in because some operations mix widths: a dot product needs rgb inputs and
    // mix needs a single weight.
    auto argument = [&](int operand, int source, int argumentPart) {
        std::string expression;
        EmitCombinerArgument(expression, stage, argumentPart, operand, source);
        return expression;
    };
    const std::string a = argument(operandA, sourceA, part), b = argument(operandB, sourceB, part);

    text += "        color" + std::string(kSuffixes[part]) + " = ";
    switch (operation)
    {
    case kReplace: text += a; break;
    case kModulate: text += a + " * " + b; break;
    case kAdd: text += "(" + a + " + " + b + ")"; break;
    case kAddSigned: text += "(" + a + " + " + b + " - " + type + "(0.5)" + ")"; break;
    case kSubtract: text += "(" + a + " - " + b + ")"; break;
    // B comes first in mix, so a weight of 1 gives A and a weight of 0 gives B.
    case kInterpolate: text += "mix(" + b + ", " + a + ", " + argument(operandC, sourceC, 2) + ")"; break;
    case kDot3Color:
        // Inputs from 0 to 1 stand for -1 to 1, and the factor 4 makes up for doubling both. Two
        // inputs of (0.5, 0.5, 1) give 4 * 0.25 = 1. Alpha is taken from A.
        text += "vec4(vec3(4.0 * dot(" + argument(operandA, sourceA, 1) + " - vec3(0.5), " + argument(operandB, sourceB, 1)
            + " - vec3(0.5))), " + argument(operandA, sourceA, 2) + ")";
        break;
    case kDot3All:
        text += "vec4(4.0 * dot(" + argument(operandA, sourceA, 1) + " - vec3(0.5), " + argument(operandB, sourceB, 1)
            + " - vec3(0.5)))";
        break;
    case kMultiplyAdd:
        text += "(" + a + " * " + argument(operandC, sourceC, part) + " + " + b + ")";
        break;
    case kMultiplySubtract:
        text += "(" + a + " * " + argument(operandC, sourceC, part) + " - " + b + ")";
        break;
    default:
        // An unknown operation is logged and yields 1.0 in each component, so the line stays valid
        // GLSL.
        ErrorString(FormatString("Error: Unsupported combiner operation %d\n", operation));
        text += type + "(1.0)";
        break;
    }
    const int scale = int((combiner >> 24) & 0xFF);
    // The scale applies to the whole expression, which is why the sums above carry their own
    // parentheses: an add with scale 2 reads (a + b) * float(2.0).
    if (scale != 1)
        text += " * float(" + N(scale) + ".0)";
    text += ";\n";
}
