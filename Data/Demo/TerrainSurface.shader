// The terrain's surface strip: up to four layers blended by the control texture's channels, one
// control pixel per node. Along the strip a layer repeats every 1 / "_LayerParamsN".x units of the
// line's length; across it the texture runs from the outer edge (v 0) to the node line (v 1), which
// the strip's vertex colour red gives. The layers are premultiplied and blend over the fill. Other
// devices than OpenGL ES 3.0 draw the first layer alone.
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
            Program "vp" { SubProgram "gles " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 vAlong;
out lowp float vAcross;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vAlong = _glesMultiTexCoord0.xy;
    vAcross = _glesColor.r;
}
#endif
#ifdef FRAGMENT
in highp vec2 vAlong;
in lowp float vAcross;
out lowp vec4 _glesFragColor;
uniform sampler2D _Control;
uniform sampler2D _Layer0;
uniform sampler2D _Layer1;
uniform sampler2D _Layer2;
uniform sampler2D _Layer3;
uniform highp vec4 _LayerParams0;
uniform highp vec4 _LayerParams1;
uniform highp vec4 _LayerParams2;
uniform highp vec4 _LayerParams3;
uniform highp float _ControlInvWidth;
uniform highp float _ControlHalfTexel;
void main() {
    lowp vec4 weights = texture(_Control, vec2(vAlong.y * _ControlInvWidth + _ControlHalfTexel, 0.5));
    // Short of the texture's top and bottom rows, which a repeating texture would blend together.
    highp float across = clamp(vAcross, 0.02, 0.98);
    _glesFragColor = weights.r * texture(_Layer0, vec2(vAlong.x * _LayerParams0.x, across)) +
                     weights.g * texture(_Layer1, vec2(vAlong.x * _LayerParams1.x, across)) +
                     weights.b * texture(_Layer2, vec2(vAlong.x * _LayerParams2.x, across)) +
                     weights.a * texture(_Layer3, vec2(vAlong.x * _LayerParams3.x, across));
}
#endif
" SetTexture [_Control] 2D SetTexture [_Layer0] 2D SetTexture [_Layer1] 2D SetTexture [_Layer2] 2D SetTexture [_Layer3] 2D } }
        }
    }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha ColorMask RGB
            SetTexture [_Layer0] { combine texture }
        }
    }
}
