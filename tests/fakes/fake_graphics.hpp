#pragma once
// A recording fake of the graphics seam. Every call on every object lands, in order, in one log
// as "object.operation args"; results are scripted per operation ("device.reset" and so on) and
// default to success; every object writes its name to the release log when it is destroyed.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/graphics.hpp"

namespace rollwisp {

class FakeGraphics : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;

  FakeGraphics();

  // The next results of a call, used one per call; once they run out it succeeds. key is an
  // operation ("device.reset") or a whole call text ("device.createTextureFromFile PATH"); a
  // script for the whole text goes first.
  void script(const std::string& key, std::vector<HResult> results);
  // Records "operation arguments" and returns its scripted result.
  HResult called(const std::string& operation, const std::string& arguments = "");
  // The calls whose text starts with prefix, in order.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const;
  // Position of the first call equal to call, or -1.
  int indexOf(const std::string& call) const;
  // What creation and reset write back into the presentation (deviceWindowClient).
  void fillInClientSize(PresentParameters& parameters) const;

  std::vector<std::string> calls;
  std::vector<std::string> released;
  // Runs after each call has been recorded, with its text.
  std::function<void(const std::string&)> onCall;

  // Graphics system.
  bool systemAvailable = true;
  std::uint32_t requestedVersion = 0;
  DisplayMode displayMode{1920, 1080, 60, Format::x8r8g8b8};
  // What getAdapterMonitor answers: none, as for a device that follows its window, unless a
  // test gives the adapter a monitor of the fake window system's.
  MonitorHandle adapterMonitor = nullptr;
  // Quality levels that a (format, sample count) pair is accepted with; absent pairs fail.
  std::map<std::pair<Format, std::uint32_t>, std::uint32_t> multisampleLevels;
  std::vector<PresentParameters> createParameters;
  // The client size of the device window, which a windowed presentation with a width or height
  // of 0 takes and gives back at creation and reset, as Direct3D 9 does; unset, it stays 0.
  std::function<std::pair<std::uint32_t, std::uint32_t>()> deviceWindowClient;

  // Device.
  DeviceCaps caps{rasterCapsAnisotropy, 16};
  std::vector<PresentParameters> resetParameters;
  std::vector<std::vector<VertexElement>> declarations;

  // Textures: the top-level surface's pitch; the surface holds two rows of it.
  std::int32_t surfacePitch = 8;
  std::vector<std::uint8_t> surfaceBytes;
  std::size_t surfaceGuardBytes = 16;

  // The floor's vertex buffer as last written, sized as created.
  std::vector<std::uint8_t> vertexBufferBytes;
  // The vertices of every drawPrimitiveUp, as many as its primitives use.
  std::vector<std::vector<std::uint8_t>> userVertexDraws;

  // Mesh: its face count, vertex bytes, vertex count and stride (see setMeshRadius); a lock may
  // hand out a null pointer.
  std::vector<std::uint8_t> meshVertexBytes;
  std::uint32_t meshFaceCount = 8;
  std::uint32_t meshVertexCount = 0;
  std::uint32_t meshStride = 0;
  bool meshLockGivesNull = false;
  // Six vertices of the given stride at radius along each axis: bounding radius = radius.
  void setMeshRadius(float radius, std::uint32_t stride = 32);

  // Effect: techniques that are missing, passes per technique (passCount unless techniquePasses
  // names the technique), compiler text on failure.
  std::set<std::string> missingTechniques;
  std::uint32_t passCount = 1;
  std::map<std::string, std::uint32_t> techniquePasses;
  std::optional<std::vector<char>> effectErrors;
  // Bytes after the compiler text in the same allocation: a reader that overruns the buffer's
  // size finds them.
  std::string effectErrorsTrailer = "#overrun#";
  std::set<std::string> techniqueNames;  // storage of the handles given out
  // Parameters the effect does not declare; every other name is found.
  std::set<std::string> missingParameters;
  std::set<std::string> parameterNames;  // storage of the handles given out
  std::map<std::string, std::vector<std::uint8_t>> effectValues;
  std::map<std::string, Matrix4> effectMatrices;
  std::map<std::string, float> effectFloats;
  std::map<std::string, Texture*> effectTextures;

  // Font: the arguments of the last creation and of every drawText.
  struct FontCreation {
    std::int32_t height = 0;
    std::uint32_t width = 0;
    std::uint32_t weight = 0;
    std::uint32_t mipLevels = 0;
    bool italic = false;
    std::uint32_t charSet = 0;
    std::uint32_t outputPrecision = 0;
    std::uint32_t quality = 0;
    std::uint32_t pitchAndFamily = 0;
    std::string faceName;
  };
  std::vector<FontCreation> fontCreations;
  struct TextDraw {
    std::string text;
    std::int32_t count = 0;
    Rect rect;
    std::uint32_t format = 0;
    std::uint32_t color = 0;
  };
  std::vector<TextDraw> textDraws;

 private:
  std::map<std::string, std::deque<HResult>> scripted_;
};

}  // namespace rollwisp
