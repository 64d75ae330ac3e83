// The main directional light's shadow map compared by hand at each pixel's
// world position, rebuilt from the scene's depth and the ray in the normal, into
// a screen-space shadow texture: 1 lit, the light's shadow strength shadowed.
Shader "Hidden/Internal-PrePassCollectShadows" {
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { "!!GLES
varying highp vec2 vUV;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vUV = _glesMultiTexCoord0.xy; vRay = _glesNormal; }
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
void main() {
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, vUV).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec4 world = _CameraToWorld * vec4(ray * depth, 1.0);
    highp vec4 coord = _World2Shadow * world;
    highp float shadow = coord.z / coord.w > texture2D(_ShadowMapTexture, coord.xy / coord.w).r ? _LightShadowData.x : 1.0;
    gl_FragColor = vec4(shadow);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_ShadowMapTexture] 2D }
            }
        }
    }
}
