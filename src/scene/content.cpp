#include "scene/content.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/unusable_content.hpp"
#include "base/window_state.hpp"
#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "scene/lag_graph.hpp"
#include "scene/lens.hpp"
#include "scene/lighting_parameters.hpp"
#include "scene/scene_constants.hpp"

namespace rollwisp {

std::unique_ptr<Texture> whiteTexture;
std::unique_ptr<Texture> ballTexture;
std::unique_ptr<Texture> floorTexture;
std::unique_ptr<Mesh> ballMesh;
std::unique_ptr<VertexDeclaration> floorDeclaration;
std::unique_ptr<VertexBuffer> floorVertices;

namespace {

constexpr char effectPath[] = "Content/Shaders/blinn_phong.fx";
constexpr char meshPath[] = "Content/Models/ball.x";
constexpr char ballTexturePath[] = "Content/Textures/ball_decal_map.dds";
constexpr char floorTexturePath[] = "Content/Textures/floor_decal_map.dds";

// ANTIALIASED_QUALITY and CLEARTYPE_QUALITY; 0 until the first font is made.
constexpr std::uint32_t antialiasedQuality = 4;
constexpr std::uint32_t clearTypeQuality = 5;
std::uint32_t fontQuality = 0;

constexpr std::uint32_t fontWeightBold = 700;
constexpr std::uint32_t defaultCharSet = 1;
constexpr std::uint32_t outDefaultPrecision = 0;
constexpr std::uint32_t defaultPitchAndFamily = 0;
// Points of the overlay text; the height in pixels follows the screen's density.
constexpr std::int32_t fontPoints = 10;
constexpr std::int32_t pointsPerInch = 72;

constexpr std::uint32_t whiteTextureSize = 2;
constexpr std::int32_t packedWhitePitch = 8;

constexpr std::uint32_t floorVertexCount = 4;
constexpr std::uint32_t floorBufferBytes = floorVertexCount * sizeof(FloorVertex);

// The least a vertex must hold: its float3 position.
constexpr std::uint32_t positionBytes = 3 * sizeof(float);

// ClearType needs Windows XP (5.1) or any version from 6 on; 5.0 and 5.2 get antialiasing.
std::uint32_t chooseFontQuality(std::uint32_t version) {
  const std::uint32_t major = version & 0xFFu;
  const std::uint32_t minor = (version >> 8) & 0xFFu;
  return major >= 6 || (major == 5 && minor == 1) ? clearTypeQuality : antialiasedQuality;
}

// The compiler's text, up to its NUL or the end of the buffer, whichever comes first.
std::string messageText(MessageBuffer& buffer) {
  const char* text = static_cast<const char*>(buffer.bufferPointer());
  const char* end = text + buffer.bufferSize();
  return std::string(text, std::find(text, end, '\0'));
}

// Why the vertices cannot make a ball of the measured radius; null when they can.
const char* unusableGeometry(const void* vertices, std::uint32_t count, std::uint32_t stride,
                             float radius) {
  if (count == 0) {
    return "it has no vertices, so there is no ball to draw";
  }
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  float first[3];
  std::memcpy(first, bytes, sizeof(first));
  bool onePoint = true;
  for (std::uint32_t i = 0; i < count; ++i) {
    float xyz[3];
    std::memcpy(xyz, bytes + static_cast<std::size_t>(i) * stride, sizeof(xyz));
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(xyz[axis])) {
        return "its positions are not all finite numbers";
      }
      onePoint = onePoint && xyz[axis] == first[axis];
    }
  }
  if (radius > 0.0f && std::isfinite(radius)) {
    return nullptr;
  }
  return onePoint ? "its vertices all lie at one point, so the ball has no size"
                  : "its positions lie too far apart for a float to hold the ball's size";
}

void fillWhite(const LockedRect& locked) {
  auto* bits = static_cast<std::uint8_t*>(locked.bits);
  if (locked.pitch == packedWhitePitch) {
    std::memset(bits, 0xFF, whiteTextureSize * whiteTextureSize * sizeof(std::uint32_t));
    return;
  }
  // Padded rows: the whole pitch of each row, padding included.
  for (std::uint32_t row = 0; row < whiteTextureSize; ++row) {
    std::memset(bits + row * locked.pitch, 0xFF, static_cast<std::size_t>(locked.pitch));
  }
}

}  // namespace

bool createOverlayFont() {
  if (fontQuality == 0) {
    fontQuality = chooseFontQuality(windowSystem().version());
  }
  const std::int32_t dpiY = windowSystem().screenDpiY();
  const std::int32_t height = (dpiY * fontPoints) / -pointsPerInch;
  return !failed(device->createFont(height, 0, fontWeightBold, 1, false, defaultCharSet,
                                    outDefaultPrecision, fontQuality, defaultPitchAndFamily,
                                    "Arial", overlayFont));
}

bool createWhiteTexture() {
  if (failed(device->createTexture(whiteTextureSize, whiteTextureSize, 0, 0, Format::x8r8g8b8,
                                   Pool::managed, whiteTexture))) {
    return false;
  }
  std::unique_ptr<Surface> surface;
  if (failed(whiteTexture->getSurfaceLevel(0, surface))) {
    whiteTexture.reset();
    return false;
  }
  LockedRect locked;
  if (failed(surface->lockRect(locked, 0))) {
    surface.reset();
    whiteTexture.reset();
    return false;
  }
  // Only the top level is written; the texture stands in for colour maps that are sampled there.
  fillWhite(locked);
  surface->unlockRect();
  return true;
}

bool loadLightingEffect() {
  std::unique_ptr<MessageBuffer> errors;
  const HResult result = device->createEffectFromFile(
      effectPath, effectNotCloneable | shaderNoPreshader, lightingEffect, errors);
  if (failed(result) && errors) {
    const std::string text = messageText(*errors);
    errors.reset();
    throw std::runtime_error(text);
  }
  // Warnings of a successful compile are dropped with the buffer.
  if (lightingEffect == nullptr) {
    return false;
  }
  lightingParameters = findLightingParameters(*lightingEffect);
  return true;
}

void buildFloor(float width, float depth, float uRepeat, float vRepeat) {
  const VertexElement elements[] = {
      {0, 0, declTypeFloat3, declMethodDefault, declUsagePosition, 0},
      {0, 12, declTypeFloat2, declMethodDefault, declUsageTexCoord, 0},
      {0, 20, declTypeFloat3, declMethodDefault, declUsageNormal, 0},
      vertexElementEnd,
  };
  if (failed(device->createVertexDeclaration(elements, floorDeclaration))) {
    throw std::runtime_error("Failed to create floor vertex declaration.");
  }
  if (failed(device->createVertexBuffer(floorBufferBytes, 0, 0, Pool::managed, floorVertices))) {
    throw std::runtime_error("Failed to create floor vertex buffer.");
  }
  void* data = nullptr;
  if (failed(floorVertices->lock(0, 0, &data, 0))) {
    throw std::runtime_error("Failed to lock floor vertex buffer.");
  }

  // A strip whose first three vertices run clockwise seen from above.
  const float halfW = width * 0.5f;
  const float halfD = depth * 0.5f;
  const Vector3 up{0.0f, 1.0f, 0.0f};
  const FloorVertex quad[floorVertexCount] = {
      {{-halfW, 0.0f, halfD}, {0.0f, 0.0f}, up},
      {{halfW, 0.0f, halfD}, {uRepeat, 0.0f}, up},
      {{-halfW, 0.0f, -halfD}, {0.0f, vRepeat}, up},
      {{halfW, 0.0f, -halfD}, {uRepeat, vRepeat}, up},
  };
  std::memcpy(data, quad, sizeof(quad));
  floorVertices->unlock();
}

void loadContent() {
  if (!createOverlayFont()) {
    throw std::runtime_error("Failed to create font.");
  }
  if (!createWhiteTexture()) {
    throw std::runtime_error("Failed to create null texture.");
  }
  if (failed(device->createTextureFromFile(ballTexturePath, ballTexture))) {
    throw std::runtime_error("Failed to load texture: ball_decal_map.dds.");
  }
  if (failed(device->createTextureFromFile(floorTexturePath, floorTexture))) {
    throw std::runtime_error("Failed to load texture: floor_decal_map.dds.");
  }
  // An effect that lacks a technique, or whose technique has no pass, still loads: the object
  // it cannot draw is skipped every frame.
  if (!loadLightingEffect()) {
    throw std::runtime_error("Failed to load shader: blinn_phong.fx.");
  }
  setTextureFiltering(*lightingEffect);
  buildFloor(floorSize, floorSize, 4.0f, 4.0f);
  if (failed(device->loadMeshFromX(meshPath, meshManaged, ballMesh)) || ballMesh == nullptr) {
    throw std::runtime_error("Failed to load mesh: ball.x.");
  }
  if (ballMesh->numFaces() == 0) {
    reportUnusableContent(meshPath, "it holds no faces, so there is no ball to draw");
    throw std::runtime_error("Failed to load mesh: ball.x.");
  }

  void* vertices = nullptr;
  const HResult locked = ballMesh->lockVertexBuffer(0, &vertices);
  const std::uint32_t stride = ballMesh->numBytesPerVertex();
  // Without room for a position per vertex the sphere would be measured past the buffer.
  if (failed(locked) || vertices == nullptr || stride < positionBytes) {
    if (!failed(locked)) {
      ballMesh->unlockVertexBuffer();
    }
    reportUnusableContent(meshPath, failed(locked) || vertices == nullptr
                                        ? "the device gives no access to its vertices"
                                        : "its vertices are too small to hold a position");
    throw std::runtime_error("Failed to lock ball mesh vertex buffer.");
  }
  Vector3 center;
  float radius = 0.0f;
  computeBoundingSphere(vertices, ballMesh->numVertices(), stride, center, radius);
  // A ball without a size, or without a finite one, can neither be placed nor seen: the camera
  // would stand at the point it looks at, and rolling divides by the radius.
  const char* unusable = unusableGeometry(vertices, ballMesh->numVertices(), stride, radius);
  ballMesh->unlockVertexBuffer();
  if (unusable != nullptr) {
    reportUnusableContent(meshPath, unusable);
    throw std::runtime_error("Failed to load mesh: ball.x.");
  }
  ballRadius = radius;
  if (!createLagGraphDeclaration()) {
    throw std::runtime_error("Failed to create lag graph vertex declaration.");
  }

  ball.position = Vector3{0.0f, ballRadius + 1.0f, 0.0f};
  ball.turnAboutWorldUp = true;
  fitLensToClient(clientWidth, clientHeight);
  camera.aim(Vector3{0.0f, 3.0f * ballRadius, -7.0f * ballRadius}, Vector3{0.0f, 0.0f, 0.0f},
             Vector3{0.0f, 1.0f, 0.0f});
}

void resetContentState() {
  lagGraphDeclaration.reset();
  floorVertices.reset();
  floorDeclaration.reset();
  ballMesh.reset();
  lightingEffect.reset();
  lightingParameters = {};
  floorTexture.reset();
  ballTexture.reset();
  whiteTexture.reset();
  overlayFont.reset();
  ballRadius = 0.0f;
  fontQuality = 0;
}

}  // namespace rollwisp
