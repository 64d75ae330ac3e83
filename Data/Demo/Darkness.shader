// The darkness of the demo's dark levels: "_Color" blended over what is behind by the alpha of the
// mesh's vertex colours, so that the mask's soft edge fades; the frame keeps its alpha.
Shader "Demo/Darkness" {
    Properties { _Color ("Darkness", Color) = (0, 0, 0.2, 1) _MainTex ("Unused", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
            BindChannels { Bind "Vertex", vertex Bind "Color", color }
            SetTexture [_MainTex] { constantColor [_Color] combine constant, primary }
        }
    }
}
