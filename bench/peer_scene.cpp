// The comparable scene drawn by a mature engine, Irrlicht 1.8, for bench/side_by_side.sh: the
// ball mesh and the two textures of Content/ (read with our own readers), the ball resting on a
// 1024-unit floor with the floor texture repeated 4 times along each edge, one spot light above
// the floor's centre, the chase camera's view once it has settled behind the resting ball, the
// status text in the engine's own font, without vertical sync:
//   rollwisp_peer_scene [--size WxH] [--samples N] [seconds]
// The window is 960x540 with 4x multisampling unless --size and --samples say otherwise
// (--samples 1: none); it stops when the driver does not give the samples asked for. It prints
// the frames per second over the given time after a half-second warm-up; without seconds (or 0)
// it draws until its window is closed. Run it from the folder that holds Content/.

#include <GL/gl.h>
#include <irrlicht.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "peer_content.hpp"

namespace {

using namespace irr;
using Clock = std::chrono::steady_clock;

constexpr float floorSize = 1024.0f;
constexpr u32 floorTiles = 32;
constexpr float degrees = 180.0f / 3.14159265f;

// An image of Content/ as an engine texture; the engine makes the mip chain.
video::ITexture* loadTexture(video::IVideoDriver& driver, const char* path) {
  std::optional<rollwisp::peer::Image> image = rollwisp::peer::readImage(path);
  if (!image) {
    return nullptr;
  }
  // B, G, R, A bytes are the engine's A8R8G8B8 on a little-endian machine.
  video::IImage* engineImage = driver.createImageFromData(
      video::ECF_A8R8G8B8, core::dimension2d<u32>(image->width, image->height), image->bgra.data(),
      false, false);
  video::ITexture* texture = driver.addTexture(path, engineImage);
  engineImage->drop();
  return texture;
}

// The ball mesh of Content/ as an engine mesh; its radius through radius.
scene::SMesh* loadBall(float& radius) {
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
  auto* mesh = new scene::SMesh();
  mesh->addMeshBuffer(buffer);
  buffer->drop();
  mesh->recalculateBoundingBox();
  radius = ball->radius;
  return mesh;
}

void setMaterial(video::SMaterial& material, video::ITexture* texture) {
  material.setTexture(0, texture);
  material.Lighting = true;
  material.AmbientColor = video::SColor(255, 51, 51, 51);
  material.DiffuseColor = video::SColor(255, 204, 204, 204);
  material.setFlag(video::EMF_TRILINEAR_FILTER, true);
}

struct Options {
  u32 width = 960;
  u32 height = 540;
  int samples = 4;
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

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: rollwisp_peer_scene [--size WxH] [--samples N] [seconds]\n");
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
  if (windowSamples() != options->samples) {
    std::fprintf(stderr, "the driver gives %dx multisampling, not %dx\n", windowSamples(),
                 options->samples);
    device->drop();
    return 1;
  }
  device->setWindowCaption(L"Rollwisp peer");
  video::IVideoDriver* driver = device->getVideoDriver();
  scene::ISceneManager* scene = device->getSceneManager();

  float radius = 0.0f;
  scene::SMesh* ballMesh = loadBall(radius);
  video::ITexture* ballTexture = loadTexture(*driver, "Content/Textures/ball_decal_map.dds");
  video::ITexture* floorTexture = loadTexture(*driver, "Content/Textures/floor_decal_map.dds");
  if (ballMesh == nullptr || ballTexture == nullptr || floorTexture == nullptr) {
    std::fprintf(stderr, "cannot load the content\n");
    device->drop();
    return 1;
  }
  scene::IMeshSceneNode* ball =
      scene->addMeshSceneNode(ballMesh, nullptr, -1, core::vector3df(0, radius + 1, 0));
  ballMesh->drop();
  setMaterial(ball->getMaterial(0), ballTexture);

  // The engine lights per vertex: the floor is made of tiles so that the spot light shows on it.
  scene::IMesh* floorMesh = scene->getGeometryCreator()->createPlaneMesh(
      core::dimension2d<f32>(floorSize / floorTiles, floorSize / floorTiles),
      core::dimension2d<u32>(floorTiles, floorTiles), nullptr, core::dimension2d<f32>(4, 4));
  scene::IMeshSceneNode* floor = scene->addMeshSceneNode(floorMesh);
  floorMesh->drop();
  setMaterial(floor->getMaterial(0), floorTexture);

  // Above the floor's centre, shining down (the node's +z turned to -y), 100 degrees across.
  scene::ILightSceneNode* light = scene->addLightSceneNode(
      nullptr, core::vector3df(0, floorSize * 0.5f, 0), video::SColorf(1, 1, 1), floorSize);
  light->setLightType(video::ELT_SPOT);
  light->setRotation(core::vector3df(90, 0, 0));
  video::SLight& spot = light->getLightData();
  spot.AmbientColor = video::SColorf(1, 1, 1);
  spot.InnerCone = 15;
  spot.OuterCone = 50;
  scene->setAmbientLight(video::SColorf(0, 0, 0));

  // The chase camera once settled behind the resting ball: aimed at the origin from
  // (0, 3r, -7r), then carried along with its target to the ball's centre. Its lens, given 80
  // degrees and the aspect a, scales x by a / tan(40 degrees) and y by a times that, so the
  // vertical field is 2 atan(tan(40 degrees) / a^2).
  const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
  const core::vector3df ballCentre(0, radius + 1, 0);
  scene::ICameraSceneNode* camera = scene->addCameraSceneNode(
      nullptr, ballCentre + core::vector3df(0, 3 * radius, -7 * radius), ballCentre);
  camera->setFOV(2 * std::atan(std::tan(40 / degrees) / (aspect * aspect)));
  camera->setAspectRatio(aspect);
  camera->setNearValue(1.0f);
  camera->setFarValue(2 * floorSize);

  gui::IGUIFont* font = device->getGUIEnvironment()->getBuiltInFont();
  const wchar_t* status =
      L"FPS: 100\nMultisample anti-aliasing: 4x\nAnisotropic filtering: 1x\n\nCamera\n"
      L"  Spring enabled\n  Spring constant: 16.00\n  Damping constant: 8.00\n\n"
      L"Press H to display help";

  long frames = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point measured = start;
  const double warmUp = 0.5;
  bool measuring = false;
  while (device->run()) {
    driver->beginScene(true, true, video::SColor(0, 0, 0, 0));
    scene->drawAll();
    font->draw(status, core::rect<s32>(4, 2, windowWidth, windowHeight),
               video::SColor(255, 255, 255, 0));
    driver->endScene();
    const Clock::time_point now = Clock::now();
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
      std::printf("peer frame: %.1f fps (%ld frames in %.2f s)\n", frames / elapsed, frames,
                  elapsed);
      break;
    }
  }
  device->drop();
  return 0;
}
