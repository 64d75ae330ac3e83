// Quad clears: pass n writes the colour (flag 1), depth (flag 2) and stencil
// (flag 4) of clear flags n, the colour taken from the quad's vertex colour.
Shader "Hidden/Internal-Clear" {
    SubShader {
        ZTest Always Cull Off Lighting Off Fog { Mode Off }
        BindChannels { Bind "Vertex", vertex Bind "Color", color }
        Pass { ColorMask 0 ZWrite Off }
        Pass { ColorMask RGBA ZWrite Off }
        Pass { ColorMask 0 ZWrite On }
        Pass { ColorMask RGBA ZWrite On }
        Pass { ColorMask 0 ZWrite Off Stencil { Ref 0 Comp Always Pass Replace } }
        Pass { ColorMask RGBA ZWrite Off Stencil { Ref 0 Comp Always Pass Replace } }
        Pass { ColorMask 0 ZWrite On Stencil { Ref 0 Comp Always Pass Replace } }
        Pass { ColorMask RGBA ZWrite On Stencil { Ref 0 Comp Always Pass Replace } }
    }
}
