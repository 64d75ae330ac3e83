Shader "Bad" { SubShader { Pass { } } Properties { } }
