// Packs the light pre-pass's depth and normals into one texture as the camera's
// depth-normals texture encodes them: view normal x and y mapped to 0..1 in red
// and green, linear depth over the far plane in blue + alpha / 255.
Shader "Hidden/Internal-CombineDepthNormals" {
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
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
void main() {
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, vUV).r + _ZBufferParams.y);
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, vUV).xyz * 2.0 - 1.0);
    highp vec2 parts = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
    parts.x -= parts.y / 255.0;
    gl_FragColor = vec4(normal.xy * 0.5 + 0.5, parts);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D }
            }
        }
    }
}
