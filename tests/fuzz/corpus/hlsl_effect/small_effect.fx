struct Light { float3 dir; float range; };
float4x4 transform;
Light light;
int filter = 2;
texture image;
sampler2D imageSampler = sampler_state { Texture = <image>; MinFilter = <filter>; };
float4 vertexMain(float4 p : POSITION) : POSITION { return p; }
float4 pixelMain() : COLOR0 { return 1; }
technique A {
  pass P0 { VertexShader = compile vs_3_0 vertexMain(); PixelShader = compile ps_3_0 pixelMain(); }
  pass P1 { VertexShader = compile vs_3_0 vertexMain(); ZEnable = false; }
}
technique B { pass { PixelShader = compile ps_3_0 pixelMain(); CullMode = None; } }
