// Accumulates one light into the light buffer from the scene's depth and the
// base pass's normals (view normal in rgb, specular power / 128 in alpha).
// Quads carry in their normal the camera-space point at the near plane; volume
// meshes give it from their own position. The light buffer holds diffuse colour
// in rgb and specular in alpha: in low dynamic range as exp2(-light), starting
// at white and multiplied per light; in HDR as the plain sum, starting at black.
// Shadowed variants darken by the light's shadow strength where the shadow
// texture holds something nearer the light, compared by hand: a spot light's
// depth map, a point light's cube of distance / range in red, a directional
// light's screen-space shadows; shadows fade out towards the shadow distance.
Shader "Hidden/Internal-PrePassLighting" {
    Properties {
        _LightTexture0 ("Cookie", 2D) = "white" {}
        _LightTextureB0 ("Attenuation", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZWrite Off Fog { Mode Off }
            Blend DstColor Zero
            Program "vp" {
                SubProgram "gles " { Keywords { "POINT" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp float atten = texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTextureB0] 2D }
                SubProgram "gles " { Keywords { "SPOT" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp vec4 cookieUV = _LightMatrix0 * vec4(world, 1.0);
    highp float atten = texture2DProj(_LightTexture0, cookieUV).a * float(cookieUV.w < 0.0);
    atten *= texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTexture0] 2D SetTexture [_LightTextureB0] 2D }
                SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 lightDir = -_LightDir.xyz;
    highp float atten = 1.0;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp float atten = texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float shadow = length(fromLight) * _LightPositionRange.w > textureCube(_ShadowMapTexture, fromLight).r ? _LightShadowData.x : 1.0;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTextureB0] 2D SetTexture [_ShadowMapTexture] Cube }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp vec4 cookieUV = _LightMatrix0 * vec4(world, 1.0);
    highp float atten = texture2DProj(_LightTexture0, cookieUV).a * float(cookieUV.w < 0.0);
    atten *= texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp float shadow = shadowCoord.z / shadowCoord.w > texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r ? _LightShadowData.x : 1.0;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTexture0] 2D SetTexture [_LightTextureB0] 2D SetTexture [_ShadowMapTexture] 2D }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 lightDir = -_LightDir.xyz;
    highp float atten = 1.0;
    highp float shadow = texture2D(_ShadowMapTexture, uv).r;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = exp2(-vec4(light, spec) * atten);
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_ShadowMapTexture] 2D }
            }
        }
        Pass {
            ZWrite Off Fog { Mode Off }
            Blend One One
            Program "vp" {
                SubProgram "gles " { Keywords { "POINT" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp float atten = texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTextureB0] 2D }
                SubProgram "gles " { Keywords { "SPOT" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp vec4 cookieUV = _LightMatrix0 * vec4(world, 1.0);
    highp float atten = texture2DProj(_LightTexture0, cookieUV).a * float(cookieUV.w < 0.0);
    atten *= texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTexture0] 2D SetTexture [_LightTextureB0] 2D }
                SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 lightDir = -_LightDir.xyz;
    highp float atten = 1.0;
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp float atten = texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float shadow = length(fromLight) * _LightPositionRange.w > textureCube(_ShadowMapTexture, fromLight).r ? _LightShadowData.x : 1.0;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTextureB0] 2D SetTexture [_ShadowMapTexture] Cube }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp vec4 cookieUV = _LightMatrix0 * vec4(world, 1.0);
    highp float atten = texture2DProj(_LightTexture0, cookieUV).a * float(cookieUV.w < 0.0);
    atten *= texture2D(_LightTextureB0, vec2(distanceSq * _LightPos.w, 0.5)).a;
    highp vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp float shadow = shadowCoord.z / shadowCoord.w > texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r ? _LightShadowData.x : 1.0;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_LightTexture0] 2D SetTexture [_LightTextureB0] 2D SetTexture [_ShadowMapTexture] 2D }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES
varying highp vec4 vScreen;
varying highp vec3 vRay;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vScreen = gl_Position;
    vRay = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec3 _WorldSpaceCameraPos;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
void main() {
    highp vec2 uv = vScreen.xy / vScreen.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 ray = vRay * (_ProjectionParams.z / -vRay.z);
    highp vec3 world = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    lowp vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    highp vec3 lightDir = -_LightDir.xyz;
    highp float atten = 1.0;
    highp float shadow = texture2D(_ShadowMapTexture, uv).r;
    atten *= clamp(shadow + clamp(length(world - _WorldSpaceCameraPos) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - world);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.a * 128.0) * diffuse;
    highp vec3 light = _LightColor.rgb * diffuse;
    gl_FragColor = vec4(light, spec) * atten;
}
#endif
" SetTexture [_CameraDepthTexture] 2D SetTexture [_CameraNormalsTexture] 2D SetTexture [_ShadowMapTexture] 2D }
            }
        }
    }
}
