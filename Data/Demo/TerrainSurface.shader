// The terrain's surface strip, unlit and premultiplied over the fill: up to four layers blended by
// the control texture, one texel a node, whose red, green, blue and alpha weigh layers 0 to 3. The
// control is sampled at the node index of the first coordinates, (length, node); the layers at the
// second ones, (length along the line, 1 on the line to 0 at the outer edge): the length times the
// layer's 1 / length repeats it along the line, and across it the texture leaves out the top and
// bottom 2 % of its height, which a repeating texture blends together. One program each for OpenGL
// ES 2.0, OpenGL ES 3.0 and Metal in one pass, so every device draws the same subshader.
Shader "Terrain/Surface" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Layer0 ("Layer 0 (R)", 2D) = "white" {}
        _Layer1 ("Layer 1 (G)", 2D) = "white" {}
        _Layer2 ("Layer 2 (B)", 2D) = "white" {}
        _Layer3 ("Layer 3 (A)", 2D) = "white" {}
        _LayerParams0 ("Layer 0 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams1 ("Layer 1 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams2 ("Layer 2 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams3 ("Layer 3 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _ControlWidth ("Control width", Float) = 1
        _ControlInvWidth ("Control inverse width", Float) = 1
        _ControlHalfTexel ("Control half texel", Float) = 0.5
    }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha ColorMask RGB
            Program "vp" {
                SubProgram "gles " { "!!GLES
varying vec2 vControl;
varying vec4 vLayers01;
varying vec4 vLayers23;
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _ControlInvWidth;
uniform highp float _ControlHalfTexel;
uniform highp vec4 _LayerParams0;
uniform highp vec4 _LayerParams1;
uniform highp vec4 _LayerParams2;
uniform highp vec4 _LayerParams3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vControl = vec2(_glesMultiTexCoord0.y * _ControlInvWidth + _ControlHalfTexel, 0.5);
    highp vec2 strip = _glesMultiTexCoord1.xy;
    highp float across = strip.y * 0.96 + 0.02;
    vLayers01 = vec4(strip.x * _LayerParams0.x, across, strip.x * _LayerParams1.x, across);
    vLayers23 = vec4(strip.x * _LayerParams2.x, across, strip.x * _LayerParams3.x, across);
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _Control;
uniform lowp sampler2D _Layer0;
uniform lowp sampler2D _Layer1;
uniform lowp sampler2D _Layer2;
uniform lowp sampler2D _Layer3;
void main()
{
    lowp vec4 weights = texture2D(_Control, vControl);
    gl_FragColor = texture2D(_Layer0, vLayers01.xy) * weights.r + texture2D(_Layer1, vLayers01.zw) * weights.g
        + texture2D(_Layer2, vLayers23.xy) * weights.b + texture2D(_Layer3, vLayers23.zw) * weights.a;
}
#endif
" }
                SubProgram "gles3 " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _ControlInvWidth;
uniform highp float _ControlHalfTexel;
uniform highp vec4 _LayerParams0;
uniform highp vec4 _LayerParams1;
uniform highp vec4 _LayerParams2;
uniform highp vec4 _LayerParams3;
out highp vec2 vControl;
out highp vec4 vLayers01;
out highp vec4 vLayers23;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vControl = vec2(_glesMultiTexCoord0.y * _ControlInvWidth + _ControlHalfTexel, 0.5);
    highp vec2 strip = _glesMultiTexCoord1.xy;
    highp float across = strip.y * 0.96 + 0.02;
    vLayers01 = vec4(strip.x * _LayerParams0.x, across, strip.x * _LayerParams1.x, across);
    vLayers23 = vec4(strip.x * _LayerParams2.x, across, strip.x * _LayerParams3.x, across);
}
#endif
#ifdef FRAGMENT
in highp vec2 vControl;
in highp vec4 vLayers01;
in highp vec4 vLayers23;
uniform lowp sampler2D _Control;
uniform lowp sampler2D _Layer0;
uniform lowp sampler2D _Layer1;
uniform lowp sampler2D _Layer2;
uniform lowp sampler2D _Layer3;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 weights = texture(_Control, vControl);
    _glesFragColor = texture(_Layer0, vLayers01.xy) * weights.r + texture(_Layer1, vLayers01.zw) * weights.g
        + texture(_Layer2, vLayers23.xy) * weights.b + texture(_Layer3, vLayers23.zw) * weights.a;
}
#endif
" }
                SubProgram "metal " {
                    Bind "vertex" Vertex
                    Bind "texcoord" Texcoord0
                    Bind "texcoord1" Texcoord1
                    ConstBuffer "$Globals" 144
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 64 [_LayerParams0]
                    Vector 80 [_LayerParams1]
                    Vector 96 [_LayerParams2]
                    Vector 112 [_LayerParams3]
                    Float 128 [_ControlInvWidth]
                    Float 132 [_ControlHalfTexel]
                    BindCB "$Globals" 0
                    "metal_vs
#include <metal_stdlib>
using namespace metal;
struct StripVertex {
    float4 position [[attribute(0)]];
    float2 node [[attribute(1)]];
    float2 strip [[attribute(2)]];
};
struct StripPoint {
    float4 position [[position]];
    float2 control;
    float4 layers01;
    float4 layers23;
};
struct Globals {
    float4x4 glstate_matrix_mvp;
    float4 _LayerParams0;
    float4 _LayerParams1;
    float4 _LayerParams2;
    float4 _LayerParams3;
    float _ControlInvWidth;
    float _ControlHalfTexel;
};
vertex StripPoint xlatMtlMain(StripVertex v [[stage_in]], constant Globals& u [[buffer(0)]])
{
    StripPoint o;
    o.position = u.glstate_matrix_mvp * v.position;
    o.control = float2(v.node.y * u._ControlInvWidth + u._ControlHalfTexel, 0.5);
    float across = v.strip.y * 0.96 + 0.02;
    o.layers01 = float4(v.strip.x * u._LayerParams0.x, across, v.strip.x * u._LayerParams1.x, across);
    o.layers23 = float4(v.strip.x * u._LayerParams2.x, across, v.strip.x * u._LayerParams3.x, across);
    return o;
}
" }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
                SubProgram "gles3 " { "!!GLES3" }
                SubProgram "metal " {
                    SetTexture 0 [_Control] 2D 0
                    SetTexture 1 [_Layer0] 2D 1
                    SetTexture 2 [_Layer1] 2D 2
                    SetTexture 3 [_Layer2] 2D 3
                    SetTexture 4 [_Layer3] 2D 4
                    "metal_fs
#include <metal_stdlib>
using namespace metal;
struct StripPoint {
    float4 position [[position]];
    float2 control;
    float4 layers01;
    float4 layers23;
};
struct Blended {
    float4 colour [[color(0)]];
};
fragment Blended xlatMtlMain(StripPoint p [[stage_in]],
    texture2d<float> _Control [[texture(0)]], sampler controlSampler [[sampler(0)]],
    texture2d<float> _Layer0 [[texture(1)]], sampler layer0Sampler [[sampler(1)]],
    texture2d<float> _Layer1 [[texture(2)]], sampler layer1Sampler [[sampler(2)]],
    texture2d<float> _Layer2 [[texture(3)]], sampler layer2Sampler [[sampler(3)]],
    texture2d<float> _Layer3 [[texture(4)]], sampler layer3Sampler [[sampler(4)]])
{
    Blended o;
    float4 weights = _Control.sample(controlSampler, p.control);
    o.colour = _Layer0.sample(layer0Sampler, p.layers01.xy) * weights.r
        + _Layer1.sample(layer1Sampler, p.layers01.zw) * weights.g
        + _Layer2.sample(layer2Sampler, p.layers23.xy) * weights.b
        + _Layer3.sample(layer3Sampler, p.layers23.zw) * weights.a;
    return o;
}
" }
            }
        }
    }
}
