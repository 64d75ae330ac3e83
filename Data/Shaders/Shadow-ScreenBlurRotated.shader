// Softens the screen-space shadow texture like the plain blur, with the kernel
// turned a quarter turn on every other pixel so that its pattern does not show.
Shader "Hidden/Shadow-ScreenBlurRotated" {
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
highp vec2 Turn(highp vec2 offset) {
    bool odd = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) > 0.5;
    return odd ? vec2(-offset.y, offset.x) : offset;
}
void main() {
    lowp vec4 sum = texture2D(_MainTex, vUV);
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets0.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets1.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets2.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets3.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets4.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets5.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets6.xy));
    sum += texture2D(_MainTex, vUV + Turn(_BlurOffsets7.xy));
    gl_FragColor = sum / 9.0;
}
#endif
" SetTexture [_MainTex] 2D }
            }
        }
    }
}
