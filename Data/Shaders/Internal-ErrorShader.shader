// Stands in for every shader that cannot draw here: one fixed-function pass in
// a flat magenta that no scene uses otherwise.
Shader "Hidden/Internal-ErrorShader" {
    SubShader {
        Pass {
            Lighting Off
            Color (1, 0, 1, 1)
        }
    }
}
