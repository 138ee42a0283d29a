// comment { with a brace
/* block
   comment } */
vertex A { void main() { /* } inside code */ gl_Position = vec4(0.0); } }
fragment B { void main() { } }
fragment C { void main() { if (true) { } } }
technique One { pass a { vertex = A; fragment = B; cull = clockwise; depthFunc = greaterEqual; } pass b { vertex = A; fragment = C; depthFunc = never; } }
technique Two { pass only { vertex = A; fragment = C; depthFunc = notEqual; depthWrite = true; blend = false; cull = counterClockwise; } }
