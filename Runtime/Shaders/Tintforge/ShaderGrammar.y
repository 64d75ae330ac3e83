%{
// The shader-language grammar. Generated into the build directory by bison.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLexer.h"
#include "Runtime/Shaders/Tintforge/ShaderParserState.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"

using namespace Tintforge;

namespace
{

// Takes the token string: its text, and the string goes back to the allocator.
std::string TakeString(char* text)
{
    std::string result = text != nullptr ? text : "";
    FreeTokenString(text);
    return result;
}

std::string UpperCased(char* text)
{
    std::string result = TakeString(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

ParserValue* NewValue(float value)
{
    ParserValue* result = new ParserValue();
    result->value = value;
    return result;
}

ParserValue* NewPropertyValue(char* name)
{
    ParserValue* result = new ParserValue();
    result->property = GetPropertyID(TakeString(name).c_str());
    return result;
}

ParserValue TakeValue(ParserValue* value)
{
    ParserValue result = *value;
    delete value;
    return result;
}

ParserColor* NewColor(ParserValue* r, ParserValue* g, ParserValue* b, ParserValue* a)
{
    ParserColor* color = new ParserColor();
    color->components[0] = TakeValue(r);
    color->components[1] = TakeValue(g);
    color->components[2] = TakeValue(b);
    color->components[3] = a != nullptr ? TakeValue(a) : MakeParserValue(1.0f);
    return color;
}

ParserColor TakeColor(ParserColor* color)
{
    ParserColor result = *color;
    delete color;
    return result;
}

void AddProperty(std::vector<ParserProperty>* list, std::vector<std::string>* attributes, char* name,
                 char* description, int type, float x, float y, float z, float w)
{
    ParserProperty property;
    property.name = TakeString(name);
    property.description = TakeString(description);
    property.SetAttributes(*attributes);
    delete attributes;
    property.type = type;
    property.defaultValue = {x, y, z, w};
    list->push_back(std::move(property));
}

void InsertTags(ShaderTagMap& into, ShaderTagMap* tags)
{
    for (const auto& tag : *tags)
        into.insert(tag);
    delete tags;
}

// Numbers come from outside data: NaN counts as 0 and values saturate, so that no conversion to an
// integer is undefined.
int NumberToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int(value);
}

void AddValueParam(ParserSubProgram* sub, int kind, float index, char* name, int dimension)
{
    const std::string text = TakeString(name);
    if (sub != nullptr)
        sub->AddValueParam(text, kind, NumberToInt(index), dimension);
}

void AddMatrixParam(ParserSubProgram* sub, int kind, float index, char* name, int dimension)
{
    const std::string text = TakeString(name);
    if (sub != nullptr)
        sub->AddMatrixParam(text, kind, NumberToInt(index), dimension);
}

void AddTextureParam(ParserSubProgram* sub, int index, char* name, int dimension, int sampler)
{
    const std::string text = TakeString(name);
    if (sub != nullptr)
        sub->AddTextureParam(text, index, sampler, dimension);
}

int ProgramTypeOf(const std::string& text)
{
    static const char* const kNames[] = {"vp", "fp", "gp", "hp", "dp"};
    for (int i = 0; i < 5; ++i)
        if (text == kNames[i])
            return i + 1;
    return 0;
}

void StoreProgram(char* typeText, ParserProgram* program)
{
    const std::string text = TakeString(typeText);
    const int type = ProgramTypeOf(text);
    ShaderErrorList* errors = GetParseErrorList();
    if (type == 0)
    {
        if (errors != nullptr)
            errors->Add("Shader program had errors", GetLexerLine(), false, false);
        delete program;
        return;
    }
    std::unique_ptr<ParserProgram>& slot = GetShaderParserState().pendingPrograms[type];
    if (slot != nullptr && errors != nullptr)
        errors->Add(FormatString("Shader program of type '%s' already exists", text.c_str()), GetLexerLine(), false,
                    false);
    slot.reset(program);
}

void BindChannel(ParserChannelBinding& binding, char* sourceName, int target, bool validate)
{
    const std::string name = TakeString(sourceName);
    binding.Bind(VertexChannelFromName(name.c_str()), target, validate, validate ? GetParseErrorList() : nullptr);
}

void CopyStencil(ParserPassState& to, const ParserPassState& from)
{
    to.stencilOp = from.stencilOp;
    to.stencilOpFront = from.stencilOpFront;
    to.stencilOpBack = from.stencilOpBack;
    to.stencilReadMask = from.stencilReadMask;
    to.stencilWriteMask = from.stencilWriteMask;
    to.stencilRef = from.stencilRef;
}

uint32_t Combiner(int scale, int a, int op, int b)
{
    return (uint32_t(scale) << 24) | (uint32_t(a) << 16) | (uint32_t(op) << 8) | uint32_t(b);
}
}

%}

%code requires {
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/Tintforge/ParserShader.h"

namespace Tintforge
{
// The temporary records of the grammar's semantic values.
struct TextureOptions
{
    std::string matrixName;
    std::string defaultName;
    int32_t dimension = 5;
    int32_t texGen = 0;
};

typedef std::vector<ParserBasePass*> PassList;
typedef std::vector<ParserTextureStage> StageList;
}
}

%code {
static int tfparse_lex(TFPARSE_STYPE* value);
static void tfparse_error(const char* message);
}

%define api.prefix {tfparse_}
%define api.pure full
%token-table
%expect 0

%union {
    int32_t integer;
    float number;
    char* string;
    std::vector<Tintforge::ParserProperty>* properties;
    std::vector<std::string>* strings;
    float* floats;
    Tintforge::TextureOptions* textureOptions;
    Tintforge::ParserSubShader* subShader;
    Tintforge::PassList* passes;
    Tintforge::ParserBasePass* pass;
    Tintforge::ParserGrabPass* grabPass;
    Tintforge::ParserPassState* state;
    Tintforge::ShaderTagMap* tags;
    Tintforge::ParserChannelBinding* binding;
    Tintforge::ParserProgram* program;
    Tintforge::ParserSubProgram* subProgram;
    Tintforge::ParserValue* value;
    Tintforge::ParserColor* color;
    Tintforge::StageList* stages;
    Tintforge::ParserTextureStage* stage;
    uint32_t combiner;
}

%token SHADER SUBSHADER PROPERTIES CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR LOD TAGS NAME PASS GRABPASS
%token USEPASS PROGRAM SUBPROGRAM GPUPROGRAMID KEYWORDS RANGE FLOAT VECTOR MATRIX MATRIXHALF VECTORINT
%token SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT CONSTBUFFER BINDCB
%token SETBUFFER SETTEXTURE BIND BINDCHANNELS ON OFF ZTEST ZWRITE ALPHATEST ALPHATOMASK CULL OFFSET BLEND
%token BLENDOP COLORMASK COLOR LIGHTING SEPARATESPECULAR COLORMATERIAL MATERIAL AMBIENT DIFFUSE SPECULAR
%token EMISSION SHININESS FOG MODE DENSITY STENCIL REF READMASK WRITEMASK COMP COMPFRONT COMPBACK
%token STENCILPASS FAIL ZFAIL PASSFRONT FAILFRONT ZFAILFRONT PASSBACK FAILBACK ZFAILBACK CONSTANTCOLOR
%token COMBINE COMBINERONE LERP DOT3 DOT3RGBA DOUBLE QUAD TEXGEN LIGHTMAPMODE
%token <integer> CULLMODE BLENDFACTOR BLENDOPERATION COMPAREFUNCTION STENCILOPERATION FOGMODE TEXGENMODE
%token <integer> TEXTUREDIMENSION COMBINERSOURCE COLORMATERIALMODE CHANNEL COLORMASKBITS
%token <number> NUMBER
%token <string> STRING PROPERTYREF IDENTIFIER

%type <properties> properties property_list
%type <strings> attributes keyword_list
%type <floats> vector_literal
%type <textureOptions> texture_options
%type <subShader> subshader
%type <passes> pass_list
%type <pass> pass
%type <grabPass> grab_items
%type <state> state_list fog_items material_items stencil_items
%type <tags> tag_list
%type <binding> bind_list
%type <program> program
%type <subProgram> subprogram_items
%type <value> value blend_factor blend_operation color_mask compare stencil_operation cull switch
%type <integer> on_off combiner_arg combiner_scale combiner_op
%type <color> color
%type <stages> stage_list
%type <stage> texture_stage stage_items
%type <combiner> combiner

%destructor { Tintforge::FreeTokenString($$); } <string>
%destructor { delete $$; } <properties> <strings> <textureOptions> <subShader> <tags> <binding> <program>
%destructor { delete $$; } <subProgram> <value> <color> <stages> <stage> <grabPass> <pass>
%destructor { delete[] $$; } <floats>
%destructor { if ($$ != nullptr) for (ParserBasePass* p : *$$) delete p; delete $$; } <passes>

%%

shader:
    SHADER STRING
        {
            // Taken values are cleared: a later syntax error runs the destructors
            // over every value still on the stack.
            GetShaderParserState().shader->name = TakeString($2);
            $2 = nullptr;
            SetCurrentShaderName(GetShaderParserState().shader->name);
        }
    '{' properties
        {
            if ($5 != nullptr)
            {
                for (ParserProperty& property : *$5)
                    GetShaderParserState().shader->properties.push_back(std::move(property));
                delete $5;
                $5 = nullptr;
            }
        }
    shader_body '}'
    ;

shader_body:
    %empty
  | shader_body category
  | shader_body subshader { GetShaderParserState().shader->subShaders.emplace_back($2); }
  | shader_body shader_item
  | shader_body custom_editor
  ;

category:
    CATEGORY '{' { PushPassState(); } state_list shader_body '}' { PopPassState(); }
    ;

subshader:
    SUBSHADER '{' { PushPassState(); } pass_list '}'
        {
            ParserSubShader* sub = new ParserSubShader();
            sub->tags = TopPassState().tags;
            sub->lod = TopPassState().lod;
            for (ParserBasePass* p : *$4)
                sub->passes.emplace_back(p);
            delete $4;
            PopPassState();
            $$ = sub;
        }
    ;

shader_item:
    FALLBACK STRING { GetShaderParserState().shader->fallbackName = TakeString($2); }
  | FALLBACK STRING ',' NUMBER { GetShaderParserState().shader->fallbackName = TakeString($2); }
  | FALLBACK OFF { GetShaderParserState().shader->fallbackOff = true; }
  | DEPENDENCY STRING '=' STRING
        {
            std::string first = TakeString($2);
            GetShaderParserState().shader->dependencies.emplace_back(first, TakeString($4));
        }
  ;

custom_editor:
    CUSTOMEDITOR STRING { GetShaderParserState().shader->customEditorName = TakeString($2); }
    ;

pass_list:
    state_list pass { $$ = new PassList(); $$->push_back($2); }
  | pass_list state_list pass { $$ = $1; $$->push_back($3); }
  ;

pass:
    PASS '{'
        {
            PushPassState();
            for (auto& program : GetShaderParserState().pendingPrograms)
                program.reset();
        }
    state_list stage_list '}'
        {
            ParserPass* p = new ParserPass(TopPassState());
            for (int i = 0; i < kProgramTypeCount; ++i)
                p->programs[i] = std::move(GetShaderParserState().pendingPrograms[i]);
            p->textureStages = std::move(*$5);
            delete $5;
            PopPassState();
            $$ = p;
        }
  | GRABPASS '{' grab_items '}' { $$ = $3; }
  | USEPASS STRING { $$ = new ParserUsePass(TakeString($2)); }
  ;

grab_items:
    %empty { $$ = new ParserGrabPass(); }
  | grab_items TAGS '{' tag_list '}' { $$ = $1; InsertTags($$->tags, $4); }
  | grab_items NAME STRING { $$ = $1; $$->name = UpperCased($3); }
  | grab_items STRING { $$ = $1; $$->textureName = TakeString($2); }
  ;

properties:
    %empty { $$ = nullptr; }
  | PROPERTIES '{' property_list '}' { $$ = $3; }
  ;

property_list:
    %empty { $$ = new std::vector<ParserProperty>(); }
  | property_list attributes IDENTIFIER '(' STRING ',' COLOR ')' '=' vector_literal
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyColor, $10[0], $10[1], $10[2], $10[3]);
            delete[] $10;
        }
  | property_list attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' vector_literal
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyVector, $10[0], $10[1], $10[2], $10[3]);
            delete[] $10;
        }
  | property_list attributes IDENTIFIER '(' STRING ',' VECTOR ')' '=' vector_literal
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyVector, $10[0], $10[1], $10[2], $10[3]);
            delete[] $10;
        }
  | property_list attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyFloat, $10, 0.0f, 0.0f, 0.0f);
        }
  | property_list attributes IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyRange, $15, $9, $11, 0.0f);
        }
  | property_list attributes IDENTIFIER '(' STRING ',' TEXTUREDIMENSION ')' '=' STRING
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyTexture, 0.0f, 0.0f, 0.0f, 0.0f);
            $$->back().textureDefault = TakeString($10);
            $$->back().textureDimension = $7;
        }
  | property_list attributes IDENTIFIER '(' STRING ',' TEXTUREDIMENSION ')' '=' STRING '{' texture_options '}'
        {
            $$ = $1;
            AddProperty($$, $2, $3, $5, kParserPropertyTexture, 0.0f, 0.0f, 0.0f, 0.0f);
            $$->back().textureMatrix = $12->matrixName;
            $$->back().texGenMode = $12->texGen;
            $$->back().textureDefault = TakeString($10);
            $$->back().textureDimension = $7;
            delete $12;
        }
  ;

attributes:
    %empty { $$ = new std::vector<std::string>(); }
  | attributes PROPERTYREF { $$ = $1; $$->push_back(TakeString($2)); }
  ;

texture_options:
    %empty { $$ = new TextureOptions(); }
  | texture_options TEXTUREDIMENSION { $$ = $1; $$->dimension = $2; }
  | texture_options TEXGEN TEXGENMODE { $$ = $1; $$->texGen = $3; }
  | texture_options MATRIX PROPERTYREF { $$ = $1; $$->matrixName = TakeString($3); }
  | texture_options LIGHTMAPMODE { $$ = $1; }
  ;

vector_literal:
    '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = new float[4]{$2, $4, $6, $8}; }
  | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = new float[4]{$2, $4, $6, 1.0f}; }
  ;

state_list:
    %empty { $$ = &TopPassState(); }
  | state_list LOD NUMBER { $$ = $1; $$->lod = NumberToInt($3); }
  | state_list NAME STRING { $$ = $1; $$->name = UpperCased($3); }
  | state_list TAGS '{' tag_list '}' { $$ = $1; InsertTags($$->tags, $4); }
  | state_list BINDCHANNELS '{' bind_list '}' { $$ = $1; $$->channels.Merge(*$4); delete $4; }
  | state_list GPUPROGRAMID NUMBER { $$ = $1; $$->gpuProgramID = NumberToInt($3); }
  | state_list PROGRAM STRING '{' program '}' { $$ = $1; StoreProgram($3, $5); }
  | state_list COLOR color { $$ = $1; $$->color = TakeColor($3); }
  | state_list LIGHTING on_off { $$ = $1; $$->lighting = $3 != 0; }
  | state_list SEPARATESPECULAR on_off { $$ = $1; $$->separateSpecular = $3 != 0; }
  | state_list ALPHATOMASK switch { $$ = $1; $$->alphaToMask = TakeValue($3); }
  | state_list ZTEST compare { $$ = $1; $$->zTest = TakeValue($3); }
  | state_list ZTEST ON { $$ = $1; $$->zTest = MakeParserValue(4.0f); }
  | state_list ZTEST OFF { $$ = $1; $$->zTest = MakeParserValue(0.0f); }
  | state_list ZWRITE switch { $$ = $1; $$->zWrite = TakeValue($3); }
  | state_list COLORMATERIAL COLORMATERIALMODE { $$ = $1; $$->colorMaterial = $3; }
  | state_list COLORMASK color_mask { $$ = $1; $$->colorMask = TakeValue($3); }
  | state_list ALPHATEST compare value
        {
            $$ = $1;
            $$->alphaTest = TakeValue($3);
            $$->alphaTestRef = TakeValue($4);
        }
  | state_list ALPHATEST ON value
        {
            $$ = $1;
            $$->alphaTest = MakeParserValue(4.0f);
            $$->alphaTestRef = TakeValue($4);
        }
  | state_list ALPHATEST OFF { $$ = $1; $$->alphaTest = MakeParserValue(0.0f); }
  | state_list CULL cull { $$ = $1; $$->cull = TakeValue($3); }
  | state_list CULL OFF { $$ = $1; $$->cull = MakeParserValue(0.0f); }
  | state_list BLEND blend_factor blend_factor ',' blend_factor blend_factor
        {
            $$ = $1;
            $$->srcBlend = TakeValue($3);
            $$->dstBlend = TakeValue($4);
            $$->srcBlendAlpha = TakeValue($6);
            $$->dstBlendAlpha = TakeValue($7);
        }
  | state_list BLEND blend_factor blend_factor
        {
            $$ = $1;
            $$->srcBlend = $$->srcBlendAlpha = TakeValue($3);
            $$->dstBlend = $$->dstBlendAlpha = TakeValue($4);
        }
  | state_list BLEND OFF
        {
            $$ = $1;
            $$->srcBlend = $$->srcBlendAlpha = MakeParserValue(1.0f);
            $$->dstBlend = $$->dstBlendAlpha = MakeParserValue(0.0f);
        }
  | state_list BLENDOP blend_operation ',' blend_operation
        {
            $$ = $1;
            $$->blendOp = TakeValue($3);
            $$->blendOpAlpha = TakeValue($5);
        }
  | state_list BLENDOP blend_operation { $$ = $1; $$->blendOp = $$->blendOpAlpha = TakeValue($3); }
  | state_list OFFSET value ',' value
        {
            $$ = $1;
            $$->offsetFactor = TakeValue($3);
            $$->offsetUnits = TakeValue($5);
        }
  | state_list FOG '{' fog_items '}'
        {
            $$ = $1;
            const ParserPassState& block = *$4;
            ParserPassState& below = *GetShaderParserState().stateStack[GetShaderParserState().stateStack.size() - 2];
            below.fogColor = block.fogColor;
            below.fogMode = block.fogMode;
            below.fogDensity = block.fogDensity;
            below.fogStart = block.fogStart;
            below.fogEnd = block.fogEnd;
            PopPassState();
        }
  | state_list MATERIAL '{' material_items '}'
        {
            $$ = $1;
            const ParserPassState& block = *$4;
            ParserPassState& below = *GetShaderParserState().stateStack[GetShaderParserState().stateStack.size() - 2];
            below.diffuse = block.diffuse;
            below.ambient = block.ambient;
            below.specular = block.specular;
            below.emission = block.emission;
            below.shininess = block.shininess;
            PopPassState();
        }
  | state_list STENCIL '{' stencil_items '}'
        {
            $$ = $1;
            ParserPassState& below = *GetShaderParserState().stateStack[GetShaderParserState().stateStack.size() - 2];
            CopyStencil(below, *$4);
            PopPassState();
        }
  ;

tag_list:
    %empty { $$ = new ShaderTagMap(); }
  | tag_list IDENTIFIER '=' IDENTIFIER
        {
            $$ = $1;
            const int valueID = GetShaderTagID(TakeString($4));
            const int nameID = GetShaderTagID(TakeString($2));
            (*$$)[nameID] = valueID;
        }
  | tag_list STRING '=' STRING
        {
            $$ = $1;
            const int valueID = GetShaderTagID(TakeString($4));
            const int nameID = GetShaderTagID(TakeString($2));
            (*$$)[nameID] = valueID;
        }
  ;

bind_list:
    BIND STRING ',' CHANNEL { $$ = new ParserChannelBinding(); BindChannel(*$$, $2, $4, true); }
  | bind_list BIND STRING ',' CHANNEL { $$ = $1; BindChannel(*$$, $3, $5, true); }
  ;

program:
    %empty { $$ = new ParserProgram(); }
  | program SUBPROGRAM STRING '{'
        {
            const std::string platform = TakeString($3);
            $3 = nullptr;
            GetShaderParserState().skipSubProgram =
                IsSubProgramForOtherPlatform(GetShaderParserState().platform, platform.c_str());
        }
    subprogram_items '}'
        {
            $$ = $1;
            if ($6 != nullptr)
                $$->subPrograms.emplace_back($6);
            GetShaderParserState().skipSubProgram = false;
        }
  | program SUBPROGRAM '{' subprogram_items '}'
        {
            $$ = $1;
            GetShaderParserState().skipSubProgram = false;
            if ($4 != nullptr)
                $$->subPrograms.emplace_back($4);
        }
  ;

subprogram_items:
    %empty
        {
            $$ = nullptr;
            if (!GetShaderParserState().skipSubProgram)
            {
                $$ = new ParserSubProgram();
                $$->valueParams.reserve(8);
                $$->matrixParams.reserve(4);
                $$->textureParams.reserve(4);
            }
        }
  | subprogram_items STRING
        {
            $$ = $1;
            std::string text = TakeString($2);
            if ($$ != nullptr)
                $$->programText = std::move(text);
        }
  | subprogram_items BIND STRING CHANNEL
        {
            $$ = $1;
            if ($$ != nullptr)
                BindChannel($$->channels, $3, $4, false);
            else
                FreeTokenString($3);
        }
  | subprogram_items FLOAT NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamFloat, $3, $4, 1); }
  | subprogram_items VECTOR NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamFloat, $3, $4, 4); }
  | subprogram_items VECTOR NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddValueParam($$, kParserParamFloat, $3, $4, NumberToInt($5)); }
  | subprogram_items SCALARINT NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamInt, $3, $4, 1); }
  | subprogram_items VECTORINT NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddValueParam($$, kParserParamInt, $3, $4, NumberToInt($5)); }
  | subprogram_items SCALARBOOL NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamBool, $3, $4, 1); }
  | subprogram_items VECTORBOOL NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddValueParam($$, kParserParamBool, $3, $4, NumberToInt($5)); }
  | subprogram_items SCALARHALF NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamHalf, $3, $4, 1); }
  | subprogram_items VECTORHALF NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddValueParam($$, kParserParamHalf, $3, $4, NumberToInt($5)); }
  | subprogram_items SCALARSHORT NUMBER PROPERTYREF { $$ = $1; AddValueParam($$, kParserParamShort, $3, $4, 1); }
  | subprogram_items VECTORSHORT NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddValueParam($$, kParserParamShort, $3, $4, NumberToInt($5)); }
  | subprogram_items MATRIX NUMBER PROPERTYREF { $$ = $1; AddMatrixParam($$, kParserParamFloat, $3, $4, 4); }
  | subprogram_items MATRIX NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddMatrixParam($$, kParserParamFloat, $3, $4, NumberToInt($5)); }
  | subprogram_items MATRIXHALF NUMBER PROPERTYREF { $$ = $1; AddMatrixParam($$, kParserParamHalf, $3, $4, 4); }
  | subprogram_items MATRIXHALF NUMBER PROPERTYREF NUMBER
        { $$ = $1; AddMatrixParam($$, kParserParamHalf, $3, $4, NumberToInt($5)); }
  | subprogram_items SETTEXTURE NUMBER PROPERTYREF TEXTUREDIMENSION NUMBER
        { $$ = $1; AddTextureParam($$, NumberToInt($3), $4, $5, NumberToInt($6)); }
  | subprogram_items SETTEXTURE NUMBER PROPERTYREF TEXTUREDIMENSION
        { $$ = $1; AddTextureParam($$, NumberToInt($3), $4, $5, NumberToInt($3)); }
  | subprogram_items SETTEXTURE PROPERTYREF TEXTUREDIMENSION
        {
            $$ = $1;
            const int index = $$ != nullptr ? int($$->textureParams.size()) : 0;
            AddTextureParam($$, index, $3, $4, index);
        }
  | subprogram_items KEYWORDS '{' keyword_list '}'
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->SetKeywords(*$4);
            delete $4;
        }
  | subprogram_items CONSTBUFFER STRING NUMBER
        {
            $$ = $1;
            std::string name = TakeString($3);
            if ($$ != nullptr)
                $$->OpenConstantBuffer(name, NumberToInt($4));
        }
  | subprogram_items BINDCB STRING NUMBER
        {
            $$ = $1;
            std::string name = TakeString($3);
            if ($$ != nullptr)
                $$->AddConstantBufferBinding(name, NumberToInt($4));
        }
  | subprogram_items SETBUFFER NUMBER PROPERTYREF
        {
            $$ = $1;
            std::string name = TakeString($4);
            if ($$ != nullptr)
                $$->AddBufferParam(name, NumberToInt($3));
        }
  ;

keyword_list:
    %empty { $$ = new std::vector<std::string>(); }
  | keyword_list STRING { $$ = $1; $$->push_back(TakeString($2)); }
  ;

value:
    NUMBER { $$ = NewValue($1); }
  | PROPERTYREF { $$ = NewPropertyValue($1); }
  ;

blend_factor:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | BLENDFACTOR { $$ = NewValue(float($1)); }
  ;

blend_operation:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | BLENDOPERATION { $$ = NewValue(float($1)); }
  ;

color_mask:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | COLORMASKBITS { $$ = NewValue(float($1)); }
  | OFF { $$ = NewValue(0.0f); }
  ;

compare:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | COMPAREFUNCTION { $$ = NewValue(float($1)); }
  ;

stencil_operation:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | STENCILOPERATION { $$ = NewValue(float($1)); }
  ;

cull:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | CULLMODE { $$ = NewValue(float($1)); }
  ;

switch:
    PROPERTYREF { $$ = NewPropertyValue($1); }
  | ON { $$ = NewValue(1.0f); }
  | OFF { $$ = NewValue(0.0f); }
  ;

on_off:
    ON { $$ = 1; }
  | OFF { $$ = 0; }
  ;

color:
    '(' value ',' value ',' value ',' value ')' { $$ = NewColor($2, $4, $6, $8); }
  | '(' value ',' value ',' value ')' { $$ = NewColor($2, $4, $6, nullptr); }
  | PROPERTYREF
        {
            $$ = new ParserColor();
            $$->vectorProperty = GetPropertyID(TakeString($1).c_str());
        }
  ;

fog_items:
    %empty { PushPassState(); $$ = &TopPassState(); }
  | fog_items COLOR color { $$ = $1; $$->fogColor = TakeColor($3); }
  | fog_items MODE FOGMODE { $$ = $1; $$->fogMode = $3; }
  | fog_items DENSITY value { $$ = $1; $$->fogDensity = TakeValue($3); }
  | fog_items RANGE value ',' value
        {
            $$ = $1;
            $$->fogStart = TakeValue($3);
            $$->fogEnd = TakeValue($5);
        }
  ;

material_items:
    %empty { PushPassState(); $$ = &TopPassState(); }
  | material_items DIFFUSE color { $$ = $1; $$->diffuse = TakeColor($3); }
  | material_items AMBIENT color { $$ = $1; $$->ambient = TakeColor($3); }
  | material_items SPECULAR color { $$ = $1; $$->specular = TakeColor($3); }
  | material_items EMISSION color { $$ = $1; $$->emission = TakeColor($3); }
  | material_items SHININESS value { $$ = $1; $$->shininess = TakeValue($3); }
  ;

stencil_items:
    %empty { PushPassState(); $$ = &TopPassState(); }
  | stencil_items REF value { $$ = $1; $$->stencilRef = TakeValue($3); }
  | stencil_items READMASK value { $$ = $1; $$->stencilReadMask = TakeValue($3); }
  | stencil_items WRITEMASK value { $$ = $1; $$->stencilWriteMask = TakeValue($3); }
  | stencil_items COMP compare { $$ = $1; $$->stencilOp.comp = TakeValue($3); }
  | stencil_items STENCILPASS stencil_operation { $$ = $1; $$->stencilOp.pass = TakeValue($3); }
  | stencil_items FAIL stencil_operation { $$ = $1; $$->stencilOp.fail = TakeValue($3); }
  | stencil_items ZFAIL stencil_operation { $$ = $1; $$->stencilOp.zFail = TakeValue($3); }
  | stencil_items COMPFRONT compare { $$ = $1; $$->stencilOpFront.comp = TakeValue($3); }
  | stencil_items PASSFRONT stencil_operation { $$ = $1; $$->stencilOpFront.pass = TakeValue($3); }
  | stencil_items FAILFRONT stencil_operation { $$ = $1; $$->stencilOpFront.fail = TakeValue($3); }
  | stencil_items ZFAILFRONT stencil_operation { $$ = $1; $$->stencilOpFront.zFail = TakeValue($3); }
  | stencil_items COMPBACK compare { $$ = $1; $$->stencilOpBack.comp = TakeValue($3); }
  | stencil_items PASSBACK stencil_operation { $$ = $1; $$->stencilOpBack.pass = TakeValue($3); }
  | stencil_items FAILBACK stencil_operation { $$ = $1; $$->stencilOpBack.fail = TakeValue($3); }
  | stencil_items ZFAILBACK stencil_operation { $$ = $1; $$->stencilOpBack.zFail = TakeValue($3); }
  ;

stage_list:
    %empty { $$ = new StageList(); }
  | stage_list texture_stage { $$ = $1; $$->push_back(*$2); delete $2; }
  ;

texture_stage:
    SETTEXTURE PROPERTYREF
        {
            $$ = new ParserTextureStage();
            $$->textureProperty = GetPropertyID(TakeString($2).c_str());
        }
  | SETTEXTURE PROPERTYREF '{' stage_items '}'
        {
            $$ = $4;
            $$->textureProperty = GetPropertyID(TakeString($2).c_str());
        }
  ;

stage_items:
    %empty { $$ = new ParserTextureStage(); }
  | stage_items CONSTANTCOLOR color
        {
            $$ = $1;
            $$->constantColor = TakeColor($3);
            $$->hasConstantColor = true;
        }
  | stage_items COMBINE combiner { $$ = $1; $$->colorCombiner = $$->alphaCombiner = $3; }
  | stage_items COMBINE combiner ',' combiner
        {
            $$ = $1;
            $$->colorCombiner = $3;
            $$->alphaCombiner = $5 + 0x00040004u;
        }
  | stage_items MATRIX PROPERTYREF
        {
            $$ = $1;
            $$->matrixProperty = GetPropertyID(TakeString($3).c_str());
        }
  ;

combiner:
    combiner_arg combiner_scale { $$ = Combiner($2, $1, 0, 0); }
  | combiner_arg combiner_op combiner_arg combiner_scale { $$ = Combiner($4, $1, $2, $3); }
  | combiner_arg '*' combiner_arg combiner_scale { $$ = Combiner($4, $1, 1, $3); }
  | combiner_arg '*' combiner_arg '+' combiner_arg combiner_scale { $$ = Combiner($6, $1, 160 + $3, $5); }
  | combiner_arg '*' combiner_arg '+' '-' combiner_arg combiner_scale { $$ = Combiner($7, $1, 192 + $3, $6); }
  | combiner_arg '*' combiner_arg '-' combiner_arg combiner_scale { $$ = Combiner($6, $1, 224 + $3, $5); }
  ;

combiner_arg:
    COMBINERSOURCE { $$ = $1; }
  | COMBINERONE '-' COMBINERSOURCE { $$ = $3 + 8; }
  ;

combiner_scale:
    %empty { $$ = 1; }
  | DOUBLE { $$ = 2; }
  | QUAD { $$ = 4; }
  ;

combiner_op:
    '+' { $$ = 2; }
  | '+' '-' { $$ = 3; }
  | '-' { $$ = 4; }
  | DOT3 { $$ = 6; }
  | DOT3RGBA { $$ = 7; }
  | LERP '(' COMBINERSOURCE ')' { $$ = 128 + $3; }
  ;

%%

static int tfparse_lex(TFPARSE_STYPE* value)
{
    static_assert(sizeof(TokenValue) == sizeof(TFPARSE_STYPE), "token values fill one slot");
    TokenValue token;
    token.pointer = nullptr;
    const int code = NextToken(token);
    std::memcpy(static_cast<void*>(value), &token, sizeof(token));
    return code;
}

static void tfparse_error(const char* message)
{
    ReportParseError(message);
}

namespace Tintforge
{
int ParseShaderTokens()
{
    return tfparse_parse();
}

const char* GetTokenName(int code)
{
    return yysymbol_name(YYTRANSLATE(code));
}
}
