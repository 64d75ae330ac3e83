// The camera's depth-normals texture: red and green hold the view-space normal's
// x and y mapped to 0..1, blue and alpha the view depth over the far plane in
// two 8-bit parts (blue + alpha / 255). Cleared to (0.5, 0.5, 1, 1): facing the
// camera at the far plane.
Shader "Hidden/Camera-DepthNormalTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { "!!GLES
varying highp vec4 vNormalDepth;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vNormalDepth.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
    vNormalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
void main() {
    highp vec3 normal = normalize(vNormalDepth.xyz);
    highp float depth = clamp(vNormalDepth.w, 0.0, 0.999);
    highp vec2 parts = fract(vec2(1.0, 255.0) * depth);
    parts.x -= parts.y / 255.0;
    gl_FragColor = vec4(normal.xy * 0.5 + 0.5, parts);
}
#endif
" }
            }
        }
    }
}
