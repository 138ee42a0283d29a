shared { uniform float x; }
vertex V { void main() { gl_Position = vec4(x); } }
fragment F { out vec4 c; void main() { c = vec4(1.0); } }
technique T {
  pass p {
    vertex = V; fragment = F;
    depthFunc = always; depthWrite = false; cull = none; blend = true;
  }
}
