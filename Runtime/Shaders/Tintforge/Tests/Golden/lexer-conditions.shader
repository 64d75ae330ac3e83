zwrite OFF ZWrite Off
Fog { Mode Off Color (0, 0, 0, 0) Range 1, 2 } Off
Stencil { Pass Zero Comp Equal Ref 1 } Pass Zero
SetTexture [_T] { combine One - texture, previous alpha constantColor (1,1,1,1) }
SetTexture [_T] { combine previous  alpha }
ColorMask RGB ColorMask 0 ColorMask [_Mask] GRAB ColorMask rgb0x
Bind Color Bind Texcoord Bind Texcoord0 Bind ATTR15 Bind Texcoord8
ZTest [_Z] Less AlphaTest Greater 0.5
ColorMaterial junk AmbientAndDiffuse
_T ("t", 2D) = "white" Float Pass
