// Our picture drawn by a mature engine, Irrlicht 1.8, for bench/side_by_side.sh and the test that
// compares the two frames: the ball mesh, the two textures with their mip chains and the overlay's
// glyphs of our content (read and rasterised with our own code), the ball resting on the
// 1024-unit floor with the floor texture repeated 4 times along each edge, lit per pixel through
// the engine's shader materials as our effect lights them (a directional light along the view on
// the ball, the spot light above the floor's centre on the floor), the chase camera's view once
// its spring has settled behind the resting ball through the same lens, sampled trilinear and the
// floor with the anisotropy asked for, drawn ball first, then the floor, then the status text,
// without vertical sync:
//   rollwisp_peer_scene [--size WxH] [--samples N] [--anisotropy N] [--ball-anisotropy N]
//                       [--textures-off] [--turning] [seconds]
// The window is 960x540 with 4x multisampling and the floor filtered with the driver's greatest
// anisotropy, as our program does, unless the options say otherwise (--samples 1, --anisotropy 1:
// none); --ball-anisotropy filters the ball's texture with that
// anisotropy too, which our program does not. It stops when the driver does not give the samples
// or the anisotropy asked for. --textures-off samples a white texture instead of both colour maps,
// as the program's T key does; --turning turns the ball in place as D does in the program (120
// degrees a second), under the settled camera. It prints the frames per second over the given time
// after a half-second warm-up; without seconds (or 0) it draws until its window is closed. Run it
// from the folder that holds Content/.

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "peer_content.hpp"

#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace {

using namespace irr;
using Clock = std::chrono::steady_clock;

constexpr float floorSize = 1024.0f;
constexpr float floorRepeat = 4.0f;
constexpr float farPlane = 2 * floorSize;
constexpr float nearPlane = 1.0f;
constexpr float degreesToRadians = 3.14159265f / 180.0f;

// The scene's material and spot light, as the program's constants give them.
constexpr float materialAmbient = 0.2f;
constexpr float materialDiffuse = 0.8f;
const core::vector3df spotPosition(0, floorSize * 0.5f, 0);
const core::vector3df spotDirection(0, -1, 0);
constexpr float spotInnerCone = 30 * degreesToRadians;
constexpr float spotOuterCone = 100 * degreesToRadians;
constexpr float spotRadius = floorSize;

// Shared by both materials: positions and normals to the world, the texture coordinate along.
const char* const vertexShader = R"(#version 120
uniform mat4 world;
varying vec3 worldPos;
varying vec3 worldNormal;
varying vec2 uv;
void main() {
  worldPos = (world * gl_Vertex).xyz;
  worldNormal = mat3(world) * gl_Normal;
  uv = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// What both fragment stages read. Blinn-Phong without the highlight, which the material's black
// specular colour and zero shininess leave out; the terms that stay the same over a draw come in
// computed once.
const char* const fragmentInputs = R"(#version 120
uniform sampler2D colorMap;
uniform vec3 lightDir;
uniform vec4 ambient;
uniform vec4 diffuse;
varying vec3 worldPos;
varying vec3 worldNormal;
varying vec2 uv;
)";

const char* const directionalShader = R"(
void main() {
  vec3 n = normalize(worldNormal);
  float nDotL = clamp(dot(n, -lightDir), 0.0, 1.0);
  vec4 tex = texture2D(colorMap, uv);
  gl_FragColor = vec4(((ambient + diffuse * nDotL) * tex).rgb, diffuse.a * tex.a);
}
)";

const char* const spotShader = R"(
uniform vec3 lightPos;
uniform vec2 spotCosines;
uniform float inverseRadiusSquared;
void main() {
  vec3 toLight = lightPos - worldPos;
  float squared = dot(toLight, toLight);
  vec3 l = toLight * inversesqrt(squared);
  vec3 n = normalize(worldNormal);
  float nDotL = clamp(dot(n, l), 0.0, 1.0);
  float spot = smoothstep(spotCosines.x, spotCosines.y, dot(-l, lightDir));
  float attenuation = spot * clamp(1.0 - squared * inverseRadiusSquared, 0.0, 1.0);
  vec4 tex = texture2D(colorMap, uv);
  gl_FragColor =
      vec4(((ambient + diffuse * (nDotL * attenuation)) * tex).rgb, diffuse.a * tex.a);
}
)";

enum Lit : s32 { litBall, litFloor };

class Lighting final : public video::IShaderConstantSetCallBack {
 public:
  explicit Lighting(const core::vector3df& viewDir) : viewDir_(viewDir) {}

  void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override {
    const core::matrix4& world = services->getVideoDriver()->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("world", world.pointer(), 16);
    const s32 colorMap = 0;
    services->setPixelShaderConstant("colorMap", &colorMap, 1);
    // Emissive (black) plus the material's ambient lit by the global (black) and the light's
    // (white) ambient; the material's diffuse in the light's white.
    const f32 ambient[] = {materialAmbient, materialAmbient, materialAmbient, 1};
    const f32 diffuse[] = {materialDiffuse, materialDiffuse, materialDiffuse, 1};
    services->setPixelShaderConstant("ambient", ambient, 4);
    services->setPixelShaderConstant("diffuse", diffuse, 4);
    if (userData == litBall) {
      services->setPixelShaderConstant("lightDir", &viewDir_.X, 3);
      return;
    }
    services->setPixelShaderConstant("lightPos", &spotPosition.X, 3);
    services->setPixelShaderConstant("lightDir", &spotDirection.X, 3);
    // Full light inside half the inner cone, none outside half the outer one.
    const f32 cosines[] = {std::cos(spotOuterCone * 0.5f), std::cos(spotInnerCone * 0.5f)};
    services->setPixelShaderConstant("spotCosines", cosines, 2);
    const f32 inverseRadiusSquared = 1.0f / (spotRadius * spotRadius);
    services->setPixelShaderConstant("inverseRadiusSquared", &inverseRadiusSquared, 1);
  }

 private:
  core::vector3df viewDir_;
};

// An image of Content/ as an engine texture, with the file's own mip chain.
video::ITexture* loadTexture(video::IVideoDriver& driver, const char* path) {
  std::optional<rollwisp::peer::Image> image = rollwisp::peer::readImage(path);
  if (!image) {
    return nullptr;
  }
  // B, G, R, A bytes are the engine's A8R8G8B8 on a little-endian machine.
  video::IImage* engineImage = driver.createImageFromData(
      video::ECF_A8R8G8B8, core::dimension2d<u32>(image->width, image->height), image->bgra.data(),
      false, false);
  video::ITexture* texture = driver.addTexture(path, engineImage, image->lowerLevels.data());
  engineImage->drop();
  return texture;
}

// Stands in for the colour maps with --textures-off, as the program's 2x2 white texture does.
video::ITexture* whiteTexture(video::IVideoDriver& driver) {
  video::IImage* image = driver.createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(2, 2));
  image->fill(video::SColor(255, 255, 255, 255));
  video::ITexture* texture = driver.addTexture("white", image);
  image->drop();
  return texture;
}

// The overlay's glyph coverage as the alpha of a white texture, drawn tinted and unfiltered.
video::ITexture* glyphTexture(video::IVideoDriver& driver, const rollwisp::FontAtlas& atlas) {
  const auto width = static_cast<u32>(atlas.width);
  const auto height = static_cast<u32>(atlas.height);
  video::IImage* image =
      driver.createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(width, height));
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      image->setPixel(x, y, video::SColor(atlas.coverage[y * width + x], 255, 255, 255));
    }
  }
  driver.setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  video::ITexture* texture = driver.addTexture("glyphs", image);
  driver.setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
  image->drop();
  return texture;
}

// The ball mesh of Content/ as an engine mesh buffer; its radius through radius.
scene::SMeshBuffer* loadBall(float& radius) {
  const std::optional<rollwisp::peer::Mesh> ball =
      rollwisp::peer::readMesh("Content/Models/ball.x");
  if (!ball || ball->vertices.size() > 65535) {
    return nullptr;
  }
  auto* buffer = new scene::SMeshBuffer();
  for (const rollwisp::peer::Vertex& v : ball->vertices) {
    buffer->Vertices.push_back(video::S3DVertex(
        v.position[0], v.position[1], v.position[2], v.normal[0], v.normal[1], v.normal[2],
        video::SColor(255, 255, 255, 255), v.texCoord[0], v.texCoord[1]));
  }
  for (std::uint32_t index : ball->indices) {
    buffer->Indices.push_back(static_cast<u16>(index));
  }
  buffer->recalculateBoundingBox();
  radius = ball->radius;
  return buffer;
}

// The floor as the program builds it: one quad in the plane y = 0, two triangles.
scene::SMeshBuffer* makeFloor() {
  auto* buffer = new scene::SMeshBuffer();
  const float half = floorSize * 0.5f;
  const float corners[4][4] = {{-half, half, 0, 0},
                               {half, half, floorRepeat, 0},
                               {-half, -half, 0, floorRepeat},
                               {half, -half, floorRepeat, floorRepeat}};
  for (const auto& c : corners) {
    buffer->Vertices.push_back(
        video::S3DVertex(c[0], 0, c[1], 0, 1, 0, video::SColor(255, 255, 255, 255), c[2], c[3]));
  }
  for (u16 index : {0, 1, 2, 2, 1, 3}) {
    buffer->Indices.push_back(index);
  }
  buffer->recalculateBoundingBox();
  return buffer;
}

video::SMaterial litMaterial(s32 type, video::ITexture* texture, u8 anisotropy) {
  video::SMaterial material;
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(type);
  material.Lighting = false;
  material.setTexture(0, texture);
  material.TextureLayer[0].BilinearFilter = false;
  material.TextureLayer[0].TrilinearFilter = true;
  material.TextureLayer[0].AnisotropicFilter = anisotropy;
  return material;
}

// The status text laid out as the program lays it out: lines from the top left, each glyph's
// image placed from the pen on the line's baseline.
void drawText(video::IVideoDriver& driver, video::ITexture* glyphs,
              const rollwisp::FontAtlas& atlas, const std::string& text, s32 left, s32 top,
              core::array<core::position2d<s32>>& positions,
              core::array<core::rect<s32>>& sources) {
  positions.set_used(0);
  sources.set_used(0);
  s32 penX = left;
  s32 lineTop = top;
  for (char c : text) {
    if (c == '\n') {
      penX = left;
      lineTop += atlas.lineHeight;
      continue;
    }
    const rollwisp::GlyphInfo& glyph = atlas.glyphOf(c);
    if (glyph.width > 0 && glyph.height > 0) {
      positions.push_back(
          core::position2d<s32>(penX + glyph.left, lineTop + atlas.ascent + glyph.top));
      sources.push_back(core::rect<s32>(glyph.atlasX, glyph.atlasY, glyph.atlasX + glyph.width,
                                        glyph.atlasY + glyph.height));
    }
    penX += glyph.advance;
  }
  driver.draw2DImageBatch(glyphs, positions, sources, nullptr, video::SColor(255, 255, 255, 0),
                          true);
}

std::string statusText(int framesPerSecond, int samples, int anisotropy) {
  return "FPS: " + std::to_string(framesPerSecond) +
         "\nMultisample anti-aliasing: " + std::to_string(samples) +
         "x\nAnisotropic filtering: " + std::to_string(anisotropy) +
         "x\n\nCamera\n  Spring enabled\n  Spring constant: 16.00\n  Damping constant: 8.00\n\n"
         "Press H to display help";
}

struct Options {
  u32 width = 960;
  u32 height = 540;
  int samples = 4;
  // 0: the driver's greatest.
  int anisotropy = 0;
  int ballAnisotropy = 1;
  bool texturesOff = false;
  bool turning = false;
  double seconds = 0.0;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  bool timed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--size" && i + 1 < argc) {
      char end = 0;
      if (std::sscanf(argv[++i], "%ux%u%c", &options.width, &options.height, &end) != 2 ||
          options.width == 0 || options.height == 0) {
        return std::nullopt;
      }
    } else if (argument == "--samples" && i + 1 < argc) {
      options.samples = std::atoi(argv[++i]);
      if (options.samples < 1 || options.samples > 16) {
        return std::nullopt;
      }
    } else if ((argument == "--anisotropy" || argument == "--ball-anisotropy") && i + 1 < argc) {
      int& anisotropy = argument == "--anisotropy" ? options.anisotropy : options.ballAnisotropy;
      anisotropy = std::atoi(argv[++i]);
      if (anisotropy < 1 || anisotropy > 16) {
        return std::nullopt;
      }
    } else if (argument == "--textures-off") {
      options.texturesOff = true;
    } else if (argument == "--turning") {
      options.turning = true;
    } else if (!timed && argument.find_first_not_of("0123456789.") == std::string::npos) {
      options.seconds = std::atof(argv[i]);
      timed = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The samples of the window's framebuffer, where the engine draws; 1 without multisampling.
int windowSamples() {
  GLint buffers = 0;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
  glGetIntegerv(GL_SAMPLES, &samples);
  return buffers > 0 && samples > 1 ? samples : 1;
}

int driverAnisotropy() {
  GLfloat most = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
  return glGetError() == GL_NO_ERROR ? static_cast<int>(most) : 1;
}

// The screen's vertical density as SDL reads it for our program on X: pixels over millimetres.
int screenDpiY(const video::SExposedVideoData& video) {
  auto* display = static_cast<Display*>(video.OpenGLLinux.X11Display);
  const int screen = DefaultScreen(display);
  const int millimetres = DisplayHeightMM(display, screen);
  if (millimetres <= 0) {
    return 96;
  }
  return static_cast<int>(std::lround(DisplayHeight(display, screen) * 25.4 / millimetres));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: rollwisp_peer_scene [--size WxH] [--samples N] [--anisotropy N] "
                 "[--ball-anisotropy N] [--textures-off] [--turning] [seconds]\n");
    return 2;
  }
  const double seconds = options->seconds;
  const u32 windowWidth = options->width;
  const u32 windowHeight = options->height;
  SIrrlichtCreationParameters parameters;
  parameters.DriverType = video::EDT_OPENGL;
  parameters.WindowSize = core::dimension2d<u32>(windowWidth, windowHeight);
  parameters.Bits = 32;
  parameters.ZBufferBits = 24;
  parameters.AntiAlias = static_cast<u8>(options->samples > 1 ? options->samples : 0);
  parameters.Vsync = false;
  IrrlichtDevice* device = createDeviceEx(parameters);
  if (device == nullptr) {
    std::fprintf(stderr, "cannot create the engine's device\n");
    return 1;
  }
  const int samples = windowSamples();
  if (samples != options->samples) {
    std::fprintf(stderr, "the driver gives %dx multisampling, not %dx\n", samples,
                 options->samples);
    device->drop();
    return 1;
  }
  const int anisotropy = options->anisotropy > 0 ? options->anisotropy : driverAnisotropy();
  if (std::max(anisotropy, options->ballAnisotropy) > driverAnisotropy()) {
    std::fprintf(stderr, "the driver filters at most %dx anisotropically, not %dx\n",
                 driverAnisotropy(), std::max(anisotropy, options->ballAnisotropy));
    device->drop();
    return 1;
  }
  device->setWindowCaption(L"Rollwisp peer");
  video::IVideoDriver* driver = device->getVideoDriver();

  float radius = 0.0f;
  scene::SMeshBuffer* ball = loadBall(radius);
  scene::SMeshBuffer* floor = makeFloor();
  video::ITexture* ballTexture = loadTexture(*driver, "Content/Textures/ball_decal_map.dds");
  video::ITexture* floorTexture = loadTexture(*driver, "Content/Textures/floor_decal_map.dds");
  const std::optional<rollwisp::FontAtlas> atlas =
      rollwisp::peer::overlayFont(screenDpiY(driver->getExposedVideoData()));
  if (ball == nullptr || ballTexture == nullptr || floorTexture == nullptr || !atlas) {
    std::fprintf(stderr, "cannot load the content\n");
    device->drop();
    return 1;
  }
  if (options->texturesOff) {
    ballTexture = floorTexture = whiteTexture(*driver);
  }
  video::ITexture* glyphs = glyphTexture(*driver, *atlas);
  std::printf("window %ux%u, multisampling %d, anisotropy %d, ball's anisotropy %d\n", windowWidth,
              windowHeight, samples, anisotropy, options->ballAnisotropy);
  std::fflush(stdout);

  // The chase camera once settled behind the resting ball: aimed at the origin from
  // (0, 3r, -7r), then carried along with its target to the ball's centre.
  const core::vector3df ballCentre(0, radius + 1, 0);
  const core::vector3df eye = ballCentre + core::vector3df(0, 3 * radius, -7 * radius);
  const core::vector3df viewDir = (ballCentre - eye).normalize();
  core::matrix4 view;
  view.buildCameraLookAtMatrixLH(eye, ballCentre, core::vector3df(0, 1, 0));
  // Our lens, given 80 degrees across and the aspect a, scales x by a / tan(40 degrees) and y by
  // a times that: the engine's lens of that vertical field and aspect.
  const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
  const float fovy = 2 * std::atan(std::tan(40 * degreesToRadians) / (aspect * aspect));
  core::matrix4 projection;
  projection.buildProjectionMatrixPerspectiveFovLH(fovy, aspect, nearPlane, farPlane);
  core::matrix4 ballWorld;
  ballWorld.setTranslation(ballCentre);

  auto* lighting = new Lighting(viewDir);
  video::IGPUProgrammingServices* shaders = driver->getGPUProgrammingServices();
  const std::string directional = std::string(fragmentInputs) + directionalShader;
  const std::string spot = std::string(fragmentInputs) + spotShader;
  const s32 ballType = shaders->addHighLevelShaderMaterial(vertexShader, directional.c_str(),
                                                           lighting, video::EMT_SOLID, litBall);
  const s32 floorType = shaders->addHighLevelShaderMaterial(vertexShader, spot.c_str(), lighting,
                                                            video::EMT_SOLID, litFloor);
  lighting->drop();
  if (ballType < 0 || floorType < 0) {
    std::fprintf(stderr, "the engine did not build the lighting shaders\n");
    device->drop();
    return 1;
  }
  const video::SMaterial ballMaterial =
      litMaterial(ballType, ballTexture, static_cast<u8>(options->ballAnisotropy));
  const video::SMaterial floorMaterial =
      litMaterial(floorType, floorTexture, static_cast<u8>(anisotropy));

  core::array<core::position2d<s32>> positions;
  core::array<core::rect<s32>> sources;
  std::string status = statusText(0, samples, anisotropy);
  long frames = 0;
  long framesThisSecond = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point measured = start;
  Clock::time_point second = start;
  const double warmUp = 0.5;
  bool measuring = false;
  double slowestFrame = 0;
  Clock::time_point frameStart = start;
  while (device->run()) {
    if (options->turning) {
      const double turned = std::chrono::duration<double>(Clock::now() - start).count() * 120.0;
      ballWorld.setRotationDegrees(
          core::vector3df(0, static_cast<f32>(std::fmod(turned, 360.0)), 0));
    }
    driver->beginScene(true, true, video::SColor(0, 0, 0, 0));
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, view);
    driver->setTransform(video::ETS_WORLD, ballWorld);
    driver->setMaterial(ballMaterial);
    driver->drawMeshBuffer(ball);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(floorMaterial);
    driver->drawMeshBuffer(floor);
    drawText(*driver, glyphs, *atlas, status, 4, 2, positions, sources);
    driver->endScene();

    const Clock::time_point now = Clock::now();
    if (measuring) {
      slowestFrame =
          std::max(slowestFrame, std::chrono::duration<double>(now - frameStart).count());
    }
    frameStart = now;
    ++framesThisSecond;
    if (now - second >= std::chrono::seconds(1)) {
      status = statusText(static_cast<int>(framesThisSecond), samples, anisotropy);
      framesThisSecond = 0;
      second = now;
    }
    if (seconds == 0) {
      continue;
    }
    if (!measuring && std::chrono::duration<double>(now - start).count() >= warmUp) {
      measuring = true;
      measured = now;
      frames = 0;
      continue;
    }
    ++frames;
    const double elapsed = std::chrono::duration<double>(now - measured).count();
    if (measuring && elapsed >= seconds) {
      std::printf("peer frame: %.1f fps (%ld frames in %.2f s), slowest frame: %.1f ms\n",
                  frames / elapsed, frames, elapsed, slowestFrame * 1000.0);
      break;
    }
  }
  ball->drop();
  floor->drop();
  device->drop();
  return 0;
}
