// Per-pixel Blinn-Phong lighting for the OpenGL backend: a directional light for the ball and a
// spot light for the floor. Matrices are row-major for row vectors, so positions are v * M.
// Vertex inputs: position at location 0, normal at 1, texture coordinate at 2.
//
// Whatever is the same for every pixel of a draw (colour products, the light's unit direction,
// the cone's terms) is worked out per vertex from the parameters and passed flat, and on a plane
// whatever is linear over it is interpolated, so the pixels only do per-pixel work. The
// highlight is built into a second version of each pass, drawn with only while the material has
// a shininess above 0: a software rasterizer runs both sides of every branch, so code that
// cannot contribute would cost it all the same.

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

// The lighting terms that do not change over a draw.
struct DrawTerms {
  vec4 emissiveAmbient;  // emissive + material ambient * (global + light ambient)
  vec4 diffuse;          // material diffuse * light diffuse
  vec4 specular;         // material specular * light specular
  vec3 lightDir;         // unit direction the light shines along
  // The spot's smoothstep from the cosine of half the outer cone (0) to that of half the inner
  // one (1) as scale and offset: smoothstep's own division, done once.
  vec2 spotRamp;
  float inverseRadiusSquared;
};

DrawTerms drawTerms() {
  DrawTerms terms;
  terms.emissiveAmbient = material.emissive + material.ambient * (globalAmbient + light.ambient);
  terms.diffuse = material.diffuse * light.diffuse;
  terms.specular = material.specular * light.specular;
  terms.lightDir = normalize(light.dir);
  float outer = cos(light.spotOuterCone * 0.5);
  float scale = 1.0 / (cos(light.spotInnerCone * 0.5) - outer);
  terms.spotRamp = vec2(scale, -outer * scale);
  terms.inverseRadiusSquared = 1.0 / (light.radius * light.radius);
  return terms;
}

// The lighting both techniques share, once the cosine of the light's angle to the surface
// (nDotL, clamped) and the attenuation are known; the highlight needs the directions as well.
vec4 shade(DrawTerms terms, float nDotL, float attenuation, vec4 tex, vec3 n, vec3 l,
           vec3 toCamera) {
  vec4 color = (terms.emissiveAmbient + terms.diffuse * (nDotL * attenuation)) * tex;
#ifdef HIGHLIGHTS
  if (material.shininess > 0.0 && nDotL > 0.0) {
    vec3 h = normalize(l + normalize(toCamera));
    float nDotH = clamp(dot(n, h), 0.0, 1.0);
    color += terms.specular * (pow(nDotH, material.shininess) * attenuation);
  }
#endif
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
flat out DrawTerms terms;

void main() {
  vec4 objectPos = vec4(position, 1.0);
  worldPos = (objectPos * worldMatrix).xyz;
  worldNormal = normal * mat3(worldInverseTransposeMatrix);
  uv = texCoord;
  terms = drawTerms();
  gl_Position = objectPos * worldViewProjectionMatrix;
}
}

// For a plane, such as the floor: its normal is the same at every vertex, so it is passed flat
// and already of unit length, and the way to the light is linear over the plane, as are its
// products with the normal and with the light's direction (the latter put on the spot's ramp):
// interpolated, they are exact, and only the length of the way is left to every pixel.
vertex PlaneVertex {
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;

out vec3 toLight;
out vec2 lightProducts;  // dot(n, toLight); dot(-toLight, light direction) * ramp scale
flat out vec3 planeNormal;
out vec2 uv;
flat out DrawTerms terms;

void main() {
  vec4 objectPos = vec4(position, 1.0);
  terms = drawTerms();
  planeNormal = normalize(normal * mat3(worldInverseTransposeMatrix));
  toLight = light.pos - (objectPos * worldMatrix).xyz;
  lightProducts = vec2(dot(planeNormal, toLight), -dot(toLight, terms.lightDir) * terms.spotRamp.x);
  uv = texCoord;
  gl_Position = objectPos * worldViewProjectionMatrix;
}
}

fragment DirectionalFragment {
in vec3 worldPos;
in vec3 worldNormal;
in vec2 uv;
flat in DrawTerms terms;

out vec4 fragColor;

void main() {
  vec3 n = normalize(worldNormal);
  vec3 l = -terms.lightDir;
  float nDotL = clamp(dot(n, l), 0.0, 1.0);
  fragColor = shade(terms, nDotL, 1.0, texture(colorMapTexture, uv), n, l, cameraPos - worldPos);
}
}

fragment SpotFragment {
in vec3 toLight;
in vec2 lightProducts;
flat in vec3 planeNormal;
in vec2 uv;
flat in DrawTerms terms;

out vec4 fragColor;

void main() {
  float squared = dot(toLight, toLight);
  float inverseDistance = inversesqrt(squared);
  float nDotL = clamp(lightProducts.x * inverseDistance, 0.0, 1.0);
  float ramp = clamp(lightProducts.y * inverseDistance + terms.spotRamp.y, 0.0, 1.0);
  float spot = ramp * ramp * (3.0 - 2.0 * ramp);
  float attenuation = spot * clamp(1.0 - squared * terms.inverseRadiusSquared, 0.0, 1.0);
  vec3 l = toLight * inverseDistance;
  fragColor = shade(terms, nDotL, attenuation, texture(colorMapTexture, uv), planeNormal, l,
                    cameraPos - light.pos + toLight);
}
}

// The floor, seen at a grazing angle over much of the window, samples with the device's
// anisotropy; the ball only trilinear. A sphere shows its texture at a grazing angle only along
// its rim, and where its texture coordinates fold within a pixel (seams, poles, rim) Mesa 22's
// software anisotropic filter spent up to seconds on a frame (docs/performance.md).
technique PerPixelDirectionalLighting {
  pass p0 {
    vertex = LitVertex;
    fragment = DirectionalFragment;
    switch = HIGHLIGHTS;
    switchParameter = material.shininess;
    depthFunc = lessEqual;
    depthWrite = true;
    cull = counterClockwise;
    blend = false;
  }
}

technique PerPixelSpotLighting {
  pass p0 {
    vertex = PlaneVertex;
    fragment = SpotFragment;
    switch = HIGHLIGHTS;
    switchParameter = material.shininess;
    anisotropyParameter = maxAnisotropy;
    depthFunc = lessEqual;
    depthWrite = true;
    cull = counterClockwise;
    blend = false;
  }
}

// The camera's lag graph: a panel and lines given in clip space, each vertex with its own colour,
// blended over everything drawn before.
vertex LagGraphVertex {
layout(location = 0) in vec2 position;
layout(location = 3) in vec4 color;

out vec4 vertexColor;

void main() {
  vertexColor = color;
  gl_Position = vec4(position, 0.0, 1.0);
}
}

fragment LagGraphFragment {
in vec4 vertexColor;

out vec4 fragColor;

void main() {
  fragColor = vertexColor;
}
}

technique LagGraph {
  pass p0 {
    vertex = LagGraphVertex;
    fragment = LagGraphFragment;
    depthFunc = always;
    depthWrite = false;
    cull = none;
    blend = true;
  }
}
