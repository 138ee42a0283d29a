// Per-pixel Blinn-Phong lighting of one textured object: a directional light (the ball, lit along
// the camera's view) or a spot light with a distance fall-off (the floor). Matrices are row-major
// for row vectors, so every transform is mul(row vector, matrix).

struct Light {
  float3 dir;
  float3 pos;
  float4 ambient;
  float4 diffuse;
  float4 specular;
  float spotInnerCone;  // full cone angles in radians
  float spotOuterCone;
  float radius;
};

struct Material {
  float4 ambient;
  float4 diffuse;
  float4 emissive;
  float4 specular;
  float shininess;
};

float4x4 worldMatrix;
float4x4 worldInverseTransposeMatrix;
float4x4 worldViewProjectionMatrix;

float3 cameraPos;
float4 globalAmbient;

Light light;
Material material;

texture colorMapTexture;

// The device's filtering, set by the program once the device exists and after every reset: its
// greatest anisotropy, and the minification filter that goes with it (D3DTEXF_LINEAR, 2, where
// that is 1; D3DTEXF_ANISOTROPIC, 3, above).
int maxAnisotropy = 1;
int minFilter = 2;

sampler2D colorMap = sampler_state {
  Texture = <colorMapTexture>;
  MinFilter = <minFilter>;
  MagFilter = Linear;
  MipFilter = Linear;
  MaxAnisotropy = <maxAnisotropy>;
  AddressU = Wrap;
  AddressV = Wrap;
};

struct VertexInput {
  float3 position : POSITION;
  float2 texCoord : TEXCOORD0;
  float3 normal : NORMAL;
};

struct VertexOutput {
  float4 position : POSITION;
  float3 worldPos : TEXCOORD0;
  float2 texCoord : TEXCOORD1;
  float3 normal : TEXCOORD2;
};

struct PixelInput {
  float3 worldPos : TEXCOORD0;
  float2 texCoord : TEXCOORD1;
  float3 normal : TEXCOORD2;
};

VertexOutput vertexMain(VertexInput input) {
  VertexOutput output;
  output.position = mul(float4(input.position, 1.0f), worldViewProjectionMatrix);
  output.worldPos = mul(float4(input.position, 1.0f), worldMatrix).xyz;
  output.texCoord = input.texCoord;
  output.normal = mul(input.normal, (float3x3)worldInverseTransposeMatrix);
  return output;
}

// The shared Blinn-Phong sum for a light arriving from direction l, scaled by attenuation.
float4 shade(PixelInput input, float3 l, float attenuation) {
  float3 n = normalize(input.normal);
  float3 v = normalize(cameraPos - input.worldPos);
  float3 h = normalize(l + v);
  float4 texel = tex2D(colorMap, input.texCoord);

  float nDotL = saturate(dot(n, l));
  float nDotH = saturate(dot(n, h));
  float specPower = (material.shininess > 0.0f && nDotL > 0.0f) ? pow(nDotH, material.shininess)
                                                                 : 0.0f;

  float4 ambient = material.ambient * (globalAmbient + light.ambient);
  float4 diffuse = material.diffuse * light.diffuse * nDotL * attenuation;
  float4 specular = material.specular * light.specular * specPower * attenuation;

  float4 color = (material.emissive + ambient + diffuse) * texel + specular;
  color.a = material.diffuse.a * texel.a;
  return color;
}

float4 directionalPixelMain(PixelInput input) : COLOR0 {
  return shade(input, normalize(-light.dir), 1.0f);
}

float4 spotPixelMain(PixelInput input) : COLOR0 {
  float3 toLight = light.pos - input.worldPos;
  float d = length(toLight);
  float3 l = toLight / d;

  float spot = smoothstep(cos(light.spotOuterCone * 0.5f), cos(light.spotInnerCone * 0.5f),
                          dot(-l, normalize(light.dir)));
  float distanceRatio = d / light.radius;
  float attenuation = spot * saturate(1.0f - distanceRatio * distanceRatio);
  return shade(input, l, attenuation);
}

technique PerPixelDirectionalLighting {
  pass P0 {
    VertexShader = compile vs_3_0 vertexMain();
    PixelShader = compile ps_3_0 directionalPixelMain();
    ZEnable = true;
    ZWriteEnable = true;
    ZFunc = LessEqual;
    CullMode = CCW;
    AlphaBlendEnable = false;
  }
}

technique PerPixelSpotLighting {
  pass P0 {
    VertexShader = compile vs_3_0 vertexMain();
    PixelShader = compile ps_3_0 spotPixelMain();
    ZEnable = true;
    ZWriteEnable = true;
    ZFunc = LessEqual;
    CullMode = CCW;
    AlphaBlendEnable = false;
  }
}

// The camera's lag graph: a panel and lines given in clip space, each vertex with its own colour,
// blended over everything drawn before.
struct LagGraphVertex {
  float2 position : POSITION;
  float4 color : COLOR0;
};

struct LagGraphOutput {
  float4 position : POSITION;
  float4 color : COLOR0;
};

LagGraphOutput lagGraphVertexMain(LagGraphVertex input) {
  LagGraphOutput output;
  output.position = float4(input.position, 0.0f, 1.0f);
  output.color = input.color;
  return output;
}

float4 lagGraphPixelMain(float4 color : COLOR0) : COLOR0 {
  return color;
}

technique LagGraph {
  pass P0 {
    VertexShader = compile vs_3_0 lagGraphVertexMain();
    PixelShader = compile ps_3_0 lagGraphPixelMain();
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
