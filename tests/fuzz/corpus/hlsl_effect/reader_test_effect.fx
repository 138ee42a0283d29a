// two structs, one of them only for shader code
struct Light { float3 dir; float4 colour; float range; };
struct Inputs { float4 position : POSITION; Light notAParameter; };

float4x4 transform;
float2 offset = float2(0.5f, -2);
int count = {3};
uint mask = 0xFFu;
bool enabled = true;
half level = 1;
Light light = { 0, -1, 0,  1, 1, 1, 1,  1e2 };
static const float shaderOnly[2] = { 1, 2 };  /* no parameter */
texture image;
sampler2D imageSampler = sampler_state {
  Texture = <image>;
  minfilter = LINEAR;
  MaxAnisotropy = <count>;
  AddressU = 3;
};

float4 shade(float4 p : POSITION) : COLOR0;
float4 vertexMain(float4 p : POSITION) : POSITION { if (p.x > 0) { return p; } return -p; }
float4 shade(float4 p : POSITION) : COLOR0 { return tex2D(imageSampler, p.xy); }

technique Draw {
  pass First {
    VertexShader = compile vs_3_0 vertexMain();
    PixelShader = compile ps_2_0 shade();
    ZFunc = LessEqual;
    CullMode = ccw;
    ZWriteEnable = FALSE;
    AlphaRef = -1;
  }
  pass { AlphaBlendEnable = <enabled>; }
}
technique Empty { }
