// The terrain fill of the demo: unlit, the fill texture "_MainTex" times the fill colour "_Color".
// The fill's texture coordinates come from its position, so a repeating texture tiles the ground.
Shader "Terrain/Fill" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) _MainTex ("Fill", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass {
            Cull Off Lighting Off
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
}
