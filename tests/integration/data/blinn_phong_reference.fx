// The reference for the picture comparison in gl_render_test.cpp: the effect as it was shipped
// before its per-draw terms moved out of the pixels, kept unchanged. Every term is computed for
// every pixel here.
// Per-pixel Blinn-Phong lighting for the OpenGL backend: a directional light for the ball and a
// spot light for the floor. Matrices are row-major for row vectors, so positions are v * M.
// Vertex inputs: position at location 0, normal at 1, texture coordinate at 2.

shared {
struct Light {
  vec3 dir;
  vec3 pos;
  vec4 ambient;
  vec4 diffuse;
  vec4 specular;
  float spotInnerCone;
  float spotOuterCone;
  float radius;
};

struct Material {
  vec4 ambient;
  vec4 diffuse;
  vec4 emissive;
  vec4 specular;
  float shininess;
};

uniform mat4 worldMatrix;
uniform mat4 worldInverseTransposeMatrix;
uniform mat4 worldViewProjectionMatrix;
uniform vec3 cameraPos;
uniform vec4 globalAmbient;
uniform Light light;
uniform Material material;
uniform sampler2D colorMapTexture;

// The lighting both techniques share, once the light direction and attenuation are known.
vec4 shade(vec3 n, vec3 l, vec3 v, float attenuation, vec4 tex) {
  vec3 h = normalize(l + v);
  float nDotL = clamp(dot(n, l), 0.0, 1.0);
  float nDotH = clamp(dot(n, h), 0.0, 1.0);
  float specPower =
      (material.shininess > 0.0 && nDotL > 0.0) ? pow(nDotH, material.shininess) : 0.0;
  vec4 ambient = material.ambient * (globalAmbient + light.ambient);
  vec4 diffuse = material.diffuse * light.diffuse * nDotL * attenuation;
  vec4 specular = material.specular * light.specular * specPower * attenuation;
  vec4 color = (material.emissive + ambient + diffuse) * tex + specular;
  return vec4(color.rgb, material.diffuse.a * tex.a);
}
}

vertex LitVertex {
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;

out vec3 worldPos;
out vec3 worldNormal;
out vec2 uv;

void main() {
  vec4 objectPos = vec4(position, 1.0);
  worldPos = (objectPos * worldMatrix).xyz;
  worldNormal = normal * mat3(worldInverseTransposeMatrix);
  uv = texCoord;
  gl_Position = objectPos * worldViewProjectionMatrix;
}
}

fragment DirectionalFragment {
in vec3 worldPos;
in vec3 worldNormal;
in vec2 uv;

out vec4 fragColor;

void main() {
  vec3 n = normalize(worldNormal);
  vec3 v = normalize(cameraPos - worldPos);
  vec3 l = normalize(-light.dir);
  fragColor = shade(n, l, v, 1.0, texture(colorMapTexture, uv));
}
}

fragment SpotFragment {
in vec3 worldPos;
in vec3 worldNormal;
in vec2 uv;

out vec4 fragColor;

void main() {
  vec3 n = normalize(worldNormal);
  vec3 v = normalize(cameraPos - worldPos);
  vec3 toLight = light.pos - worldPos;
  float d = length(toLight);
  vec3 l = toLight / d;
  float spot = smoothstep(cos(light.spotOuterCone * 0.5), cos(light.spotInnerCone * 0.5),
                          dot(-l, normalize(light.dir)));
  float falloff = d / light.radius;
  float attenuation = spot * clamp(1.0 - falloff * falloff, 0.0, 1.0);
  fragColor = shade(n, l, v, attenuation, texture(colorMapTexture, uv));
}
}

technique PerPixelDirectionalLighting {
  pass p0 {
    vertex = LitVertex;
    fragment = DirectionalFragment;
    depthFunc = lessEqual;
    depthWrite = true;
    cull = counterClockwise;
    blend = false;
  }
}

technique PerPixelSpotLighting {
  pass p0 {
    vertex = LitVertex;
    fragment = SpotFragment;
    depthFunc = lessEqual;
    depthWrite = true;
    cull = counterClockwise;
    blend = false;
  }
}
