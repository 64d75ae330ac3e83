// The terrain demo's solid things (the trees' trunks and crowns, the ball): "_Color" shaded by a light
// from above and behind the viewer on the mesh's own facets (their normal from the screen derivatives
// of the view position), so that meshes without normals show their faces. Other devices than OpenGL
// ES 3.0 draw the flat colour. Trees far away turn into billboards of the terrain's billboard shader.
Shader "Demo/Lit Colour" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) _Cutoff ("Cutoff", Range(0, 1)) = 0.5 _MainTex ("Base", 2D) = "white" {} }
    Dependency "BillboardShader" = "Hidden/TerrainEngine/BillboardTree"
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass { Cull Off Lighting Off
            Program "vp" { SubProgram "gles " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec3 vView;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vView = (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
in highp vec3 vView;
uniform lowp vec4 _Color;
out lowp vec4 _glesFragColor;
void main() {
    highp vec3 normal = normalize(cross(dFdx(vView), dFdy(vView)));
    if (normal.z < 0.0) normal = -normal;
    highp float light = 0.45 + 0.55 * max(dot(normal, normalize(vec3(0.35, 0.75, 0.55))), 0.0);
    _glesFragColor = vec4(_Color.rgb * light, 1.0);
}
#endif
" } }
        }
    }
    SubShader { Tags { "Queue" = "Geometry" } Pass { Cull Off Lighting Off Color [_Color] } }
}
