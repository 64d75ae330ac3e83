// Softens the screen-space shadow texture: the average of the texel and eight
// neighbours at the kernel offsets the render loop scales for the light.
Shader "Hidden/Shadow-ScreenBlur" {
    Properties { _MainTex ("Screen shadows", 2D) = "white" {} }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { "!!GLES
varying highp vec2 vUV;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vUV = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
void main() {
    lowp vec4 sum = texture2D(_MainTex, vUV);
    sum += texture2D(_MainTex, vUV + _BlurOffsets0.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets1.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets2.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets3.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets4.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets5.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets6.xy);
    sum += texture2D(_MainTex, vUV + _BlurOffsets7.xy);
    gl_FragColor = sum / 9.0;
}
#endif
" SetTexture [_MainTex] 2D }
            }
        }
    }
}
