// The terrain fill of the demo: unlit, every pixel in the fill colour "_Color".
Shader "Terrain/Fill" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) _MainTex ("Fill", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass {
            Cull Off Lighting Off
            Color [_Color]
        }
    }
}
