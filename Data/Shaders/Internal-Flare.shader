// Lens flares: each element's image from the flare texture times the vertex
// colour (light colour and brightness), added over the scene without depth.
Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "RenderType" = "Overlay" }
        ZWrite Off ZTest Always Cull Off Lighting Off Fog { Mode Off }
        Blend One One
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_FlareTexture] { combine previous * texture }
        }
    }
}
