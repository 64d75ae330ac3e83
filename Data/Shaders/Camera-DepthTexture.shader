// The camera's depth texture: opaque geometry writes only its depth, drawn in
// place of the objects' own shaders for those whose "RenderType" is "Opaque".
Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Lighting Off Fog { Mode Off }
            ColorMask 0
        }
    }
}
