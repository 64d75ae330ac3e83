// Halos: the vertex colour added over the scene, faded towards the rim by the
// alpha of the halo falloff texture; tested against the scene's depth.
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "RenderType" = "Overlay" }
        ZWrite Off Cull Off Lighting Off Fog { Mode Off }
        Blend SrcAlpha One
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_HaloFalloff] { combine primary, primary * texture }
        }
    }
}
