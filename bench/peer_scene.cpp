// The comparable scene drawn by a mature engine, Irrlicht 1.8, for bench/side_by_side.sh: the
// ball mesh and the two textures of Content/ (read with our own readers), the ball over a
// 1024-unit floor with the floor texture repeated 4 times along each edge, one spot light above
// the floor's centre, the chase camera's starting view, the status text in the engine's own font,
// at 960x540 with 4x multisampling and no vertical sync:
//   rollwisp_peer_scene [seconds]
// prints the frames per second over the given time after a half-second warm-up; without seconds
// (or 0) it draws until its window is closed. Run it from the folder that holds Content/.

#include <irrlicht.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "peer_content.hpp"

namespace {

using namespace irr;
using Clock = std::chrono::steady_clock;

constexpr u32 windowWidth = 960;
constexpr u32 windowHeight = 540;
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

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  if (argc > 2 || seconds < 0) {
    std::fprintf(stderr, "usage: rollwisp_peer_scene [seconds]\n");
    return 2;
  }
  SIrrlichtCreationParameters parameters;
  parameters.DriverType = video::EDT_OPENGL;
  parameters.WindowSize = core::dimension2d<u32>(windowWidth, windowHeight);
  parameters.Bits = 32;
  parameters.ZBufferBits = 24;
  parameters.AntiAlias = 4;
  parameters.Vsync = false;
  IrrlichtDevice* device = createDeviceEx(parameters);
  if (device == nullptr) {
    std::fprintf(stderr, "cannot create the engine's device\n");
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

  // The chase camera's start: behind and above the ball, 80 degrees across.
  const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
  scene::ICameraSceneNode* camera = scene->addCameraSceneNode(
      nullptr, core::vector3df(0, 3 * radius, -7 * radius), core::vector3df(0, 0, 0));
  camera->setFOV(2 * std::atan(std::tan(40 / degrees) / aspect));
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
