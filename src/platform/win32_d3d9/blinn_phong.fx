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

// Whatever is the same for every pixel of a draw (colour products, the light's unit direction,
// the cone cosines) is worked out per vertex from the parameters; interpolating a value that is
// the same at every vertex leaves it unchanged, so the pixels only do per-pixel work.
struct DrawTerms {
  float4 emissiveAmbient : TEXCOORD3;  // emissive + material ambient * (global + light ambient)
  float4 diffuse : TEXCOORD4;          // material diffuse * light diffuse
  float4 specular : TEXCOORD5;         // material specular * light specular
  float3 lightDir : TEXCOORD6;         // unit direction the light shines along
  float3 spot : TEXCOORD7;             // cosines of half the outer and inner cone, 1 / radius
};

struct VertexOutput {
  float4 position : POSITION;
  float3 worldPos : TEXCOORD0;
  float2 texCoord : TEXCOORD1;
  float3 normal : TEXCOORD2;
  DrawTerms terms;
};

struct PixelInput {
  float3 worldPos : TEXCOORD0;
  float2 texCoord : TEXCOORD1;
  float3 normal : TEXCOORD2;
  DrawTerms terms;
};

VertexOutput vertexMain(VertexInput input) {
  VertexOutput output;
  output.position = mul(float4(input.position, 1.0f), worldViewProjectionMatrix);
  output.worldPos = mul(float4(input.position, 1.0f), worldMatrix).xyz;
  output.texCoord = input.texCoord;
  // Of unit length at the vertices: a plane's normal, the same at each, needs nothing more.
  output.normal = normalize(mul(input.normal, (float3x3)worldInverseTransposeMatrix));
  output.terms.emissiveAmbient =
      material.emissive + material.ambient * (globalAmbient + light.ambient);
  output.terms.diffuse = material.diffuse * light.diffuse;
  output.terms.specular = material.specular * light.specular;
  output.terms.lightDir = normalize(light.dir);
  output.terms.spot = float3(cos(light.spotOuterCone * 0.5f), cos(light.spotInnerCone * 0.5f),
                             1.0f / light.radius);
  return output;
}

// The shared Blinn-Phong sum for a light arriving from direction l, scaled by attenuation.
float4 shade(PixelInput input, float3 n, float3 l, float attenuation) {
  float4 texel = tex2D(colorMap, input.texCoord);
  float nDotL = saturate(dot(n, l));
  float4 color =
      (input.terms.emissiveAmbient + input.terms.diffuse * (nDotL * attenuation)) * texel;
  if (material.shininess > 0.0f && nDotL > 0.0f) {
    float3 h = normalize(l + normalize(cameraPos - input.worldPos));
    float nDotH = saturate(dot(n, h));
    color += input.terms.specular * (pow(nDotH, material.shininess) * attenuation);
  }
  color.a = material.diffuse.a * texel.a;
  return color;
}

float4 directionalPixelMain(PixelInput input) : COLOR0 {
  return shade(input, normalize(input.normal), -input.terms.lightDir, 1.0f);
}

// The spot light lights the floor, a plane, whose normal arrives as it left the vertices.
float4 spotPixelMain(PixelInput input) : COLOR0 {
  float3 toLight = light.pos - input.worldPos;
  float d = length(toLight);
  float3 l = toLight / d;

  float spot = smoothstep(input.terms.spot.x, input.terms.spot.y, dot(-l, input.terms.lightDir));
  float distanceRatio = d * input.terms.spot.z;
  float attenuation = spot * saturate(1.0f - distanceRatio * distanceRatio);
  return shade(input, input.normal, l, attenuation);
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
