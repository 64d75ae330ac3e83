Shader "Structure" {
    Properties {
        [HideInInspector] [PerRendererData] [Header(Top)] _Color ("Tint", Color) = (1, 0.5, 0, 1)
        _Vec ("Vector", Vector) = (1, 2, 3)
        _FloatVec ("Float as vector", Float) = (1, 2, 3)
        _Int ("Int", Int) = 2
        _Range ("Range", Range(0.1, 8)) = 1.5
        _MainTex ("Main", 2D) = "white" { TexGen SphereMap 3D Matrix [_TexMatrix] LightmapMode }
    }
    Category {
        Cull Off Tags { "RenderType" = "Opaque" } LOD 300
        SubShader {
            Tags { "Queue" = "Transparent" }
            Name "base"
            Pass { }
            Pass { Name "Own" Tags { "RenderType" = "Other" "LightMode" = "ForwardBase" } Cull Back }
            UsePass "Other/SHADOWCASTER"
            GrabPass { Name "grab" "_Grabbed" Tags { "A" = "B" } }
        }
    }
    Dependency "BaseMap" = "Hidden/Base"
    CustomEditor "MyEditor"
    Fallback "Diffuse", 2
}
