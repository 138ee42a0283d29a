#pragma once
// The graphics operations the scene uses, shaped like Direct3D 9 and D3DX so that the Direct3D 9
// backend only passes them on: same operations, same argument meanings, same result codes
// (negative = failure). Objects are owned through std::unique_ptr; destroying one releases it.
// The D3DX creation functions that take a device are operations of GraphicsDevice here.

#include <cstdint>
#include <memory>

#include "base/math.hpp"
#include "base/platform_types.hpp"
#include "base/window_system.hpp"

namespace rollwisp {

// Result codes that callers test for.
inline constexpr HResult deviceLost = static_cast<HResult>(0x88760868);
inline constexpr HResult deviceNotReset = static_cast<HResult>(0x88760869);
inline constexpr HResult invalidCall = static_cast<HResult>(0x8876086C);
inline constexpr HResult notAvailable = static_cast<HResult>(0x8876091A);
inline constexpr HResult outOfMemory = static_cast<HResult>(0x8007000E);

inline constexpr std::uint32_t sdkVersion = 32;
inline constexpr std::uint32_t defaultAdapter = 0;

enum class DeviceType : std::uint32_t { hal = 1, reference = 2, software = 3 };

enum class Format : std::uint32_t {
  unknown = 0,
  r8g8b8 = 20,
  a8r8g8b8 = 21,
  x8r8g8b8 = 22,
  d24s8 = 75,
};

enum class Pool : std::uint32_t { defaultPool = 0, managed = 1, systemMemory = 2 };

// Multisample types are sample counts from 2 to 16; 0 is none, 1 non-maskable.
inline constexpr std::uint32_t multisampleNone = 0;

inline constexpr std::uint32_t swapEffectDiscard = 1;
inline constexpr std::uint32_t presentFlagDiscardDepthStencil = 0x2;
inline constexpr std::uint32_t presentIntervalDefault = 0;
inline constexpr std::uint32_t presentIntervalImmediate = 0x80000000u;
inline constexpr std::uint32_t presentRateDefault = 0;

inline constexpr std::uint32_t createSoftwareVertexProcessing = 0x20;
inline constexpr std::uint32_t createHardwareVertexProcessing = 0x40;
inline constexpr std::uint32_t createPureDevice = 0x10;

inline constexpr std::uint32_t rasterCapsAnisotropy = 0x20000;

// Texture filter types.
inline constexpr std::uint32_t textureFilterLinear = 2;
inline constexpr std::uint32_t textureFilterAnisotropic = 3;

inline constexpr std::uint32_t clearTarget = 0x1;
inline constexpr std::uint32_t clearZBuffer = 0x2;

inline constexpr std::uint32_t primitiveLineStrip = 3;
inline constexpr std::uint32_t primitiveTriangleStrip = 5;

inline constexpr std::uint32_t meshManaged = 0x220;

inline constexpr std::uint32_t effectNotCloneable = 0x800;
inline constexpr std::uint32_t shaderNoPreshader = 0x100;

inline constexpr std::uint32_t textExpandTabs = 0x40;

// Vertex declaration element types, methods and usages.
inline constexpr std::uint8_t declTypeFloat2 = 1;
inline constexpr std::uint8_t declTypeFloat3 = 2;
inline constexpr std::uint8_t declTypeFloat4 = 3;
inline constexpr std::uint8_t declTypeUnused = 17;
inline constexpr std::uint8_t declMethodDefault = 0;
inline constexpr std::uint8_t declUsagePosition = 0;
inline constexpr std::uint8_t declUsageNormal = 3;
inline constexpr std::uint8_t declUsageTexCoord = 5;
inline constexpr std::uint8_t declUsageColor = 10;

struct DisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t refreshRate = 0;
  Format format = Format::unknown;
};

// D3DPRESENT_PARAMETERS. Device creation and reset take them in and give them back as the device
// took them: a windowed back buffer of width or height 0 comes back with the window's client size.
struct PresentParameters {
  std::uint32_t backBufferWidth = 0;
  std::uint32_t backBufferHeight = 0;
  Format backBufferFormat = Format::unknown;
  std::uint32_t backBufferCount = 0;
  std::uint32_t multiSampleType = multisampleNone;
  std::uint32_t multiSampleQuality = 0;
  std::uint32_t swapEffect = 0;
  WindowHandle deviceWindow = nullptr;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  Format autoDepthStencilFormat = Format::unknown;
  std::uint32_t flags = 0;
  std::uint32_t fullScreenRefreshRateInHz = 0;
  std::uint32_t presentationInterval = 0;
};

// The two capabilities the program reads.
struct DeviceCaps {
  std::uint32_t rasterCaps = 0;
  std::uint32_t maxAnisotropy = 0;
};

struct LockedRect {
  std::int32_t pitch = 0;
  void* bits = nullptr;
};

// D3DVERTEXELEMENT9; a list ends with the element whose stream is 0xFF.
struct VertexElement {
  std::uint16_t stream = 0;
  std::uint16_t offset = 0;
  std::uint8_t type = 0;
  std::uint8_t method = 0;
  std::uint8_t usage = 0;
  std::uint8_t usageIndex = 0;
};
inline constexpr VertexElement vertexElementEnd{0xFF, 0, declTypeUnused, 0, 0, 0};

class Surface {
 public:
  virtual ~Surface() = default;
  // Locks the whole surface.
  virtual HResult lockRect(LockedRect& locked, std::uint32_t flags) = 0;
  virtual HResult unlockRect() = 0;
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) = 0;
};

class VertexDeclaration {
 public:
  virtual ~VertexDeclaration() = default;
};

class VertexBuffer {
 public:
  virtual ~VertexBuffer() = default;
  // Size 0 locks the whole buffer.
  virtual HResult lock(std::uint32_t offset, std::uint32_t size, void** data,
                       std::uint32_t flags) = 0;
  virtual HResult unlock() = 0;
};

// ID3DXMesh.
class Mesh {
 public:
  virtual ~Mesh() = default;
  virtual std::uint32_t numFaces() = 0;
  virtual std::uint32_t numVertices() = 0;
  virtual std::uint32_t numBytesPerVertex() = 0;
  virtual HResult lockVertexBuffer(std::uint32_t flags, void** data) = 0;
  virtual HResult unlockVertexBuffer() = 0;
  // Draws one subset with the current effect pass.
  virtual HResult drawSubset(std::uint32_t subset) = 0;
};

// ID3DXBuffer.
class MessageBuffer {
 public:
  virtual ~MessageBuffer() = default;
  virtual const void* bufferPointer() = 0;
  virtual std::uint32_t bufferSize() = 0;
};

// D3DXHANDLE of a technique or a parameter; null when absent. Of its own pointer type, so that a
// name cannot stand in for a handle by mistake.
struct EffectHandleTarget;
using EffectHandle = const EffectHandleTarget*;

// ID3DXEffect. Parameters are looked up by name once, then set through their handles, which
// stay valid for the effect's life, device resets included.
class Effect {
 public:
  virtual ~Effect() = default;
  virtual EffectHandle getTechniqueByName(const char* name) = 0;
  // parent null: a parameter of the effect; members of a record by dotted name ("light.dir").
  virtual EffectHandle getParameterByName(EffectHandle parent, const char* name) = 0;
  // Fails for a null handle.
  virtual HResult setTechnique(EffectHandle technique) = 0;
  // Each fails for a null handle.
  virtual HResult setMatrix(EffectHandle parameter, const Matrix4& matrix) = 0;
  virtual HResult setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) = 0;
  virtual HResult setFloat(EffectHandle parameter, float value) = 0;
  virtual HResult setTexture(EffectHandle parameter, Texture* texture) = 0;
  virtual HResult begin(std::uint32_t& passCount, std::uint32_t flags) = 0;
  virtual HResult beginPass(std::uint32_t pass) = 0;
  virtual HResult endPass() = 0;
  virtual HResult end() = 0;
  virtual HResult onLostDevice() = 0;
  virtual HResult onResetDevice() = 0;
};

// ID3DXFont.
class Font {
 public:
  virtual ~Font() = default;
  // DrawTextA without a sprite; count -1 for NUL-terminated text. Returns the text height, 0 on
  // failure.
  virtual std::int32_t drawText(const char* text, std::int32_t count, Rect& rect,
                                std::uint32_t format, std::uint32_t color) = 0;
  virtual HResult onLostDevice() = 0;
  virtual HResult onResetDevice() = 0;
};

// IDirect3DDevice9 with the D3DX creation functions that take it.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual HResult getDeviceCaps(DeviceCaps& caps) = 0;
  virtual HResult testCooperativeLevel() = 0;
  virtual HResult reset(PresentParameters& parameters) = 0;
  virtual HResult clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                        std::uint32_t color, float z, std::uint32_t stencil) = 0;
  virtual HResult beginScene() = 0;
  virtual HResult endScene() = 0;
  // Present(NULL, NULL, NULL, NULL).
  virtual HResult present() = 0;
  virtual HResult createVertexDeclaration(const VertexElement* elements,
                                          std::unique_ptr<VertexDeclaration>& declaration) = 0;
  virtual HResult createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                     Pool pool, std::unique_ptr<VertexBuffer>& buffer) = 0;
  virtual HResult setVertexDeclaration(VertexDeclaration* declaration) = 0;
  virtual HResult setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                  std::uint32_t stride) = 0;
  virtual HResult drawPrimitive(std::uint32_t primitiveType, std::uint32_t startVertex,
                                std::uint32_t primitiveCount) = 0;
  // DrawPrimitiveUP: draws vertices read from the caller's memory through the current
  // declaration and effect pass, so nothing has to be made on the device for them; stream 0 is
  // unset afterwards, as on the platform.
  virtual HResult drawPrimitiveUp(std::uint32_t primitiveType, std::uint32_t primitiveCount,
                                  const void* vertexData, std::uint32_t vertexStride) = 0;

  // D3DXCreateTexture.
  virtual HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                std::uint32_t usage, Format format, Pool pool,
                                std::unique_ptr<Texture>& texture) = 0;
  // D3DXCreateTextureFromFileA: managed pool, full mip chain.
  virtual HResult createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) = 0;
  // D3DXLoadMeshFromXA without adjacency, materials or effect instances.
  virtual HResult loadMeshFromX(const char* path, std::uint32_t options,
                                std::unique_ptr<Mesh>& mesh) = 0;
  // D3DXCreateEffectFromFileA without macros, include handler or pool. On a compile failure
  // errors may receive the compiler's NUL-terminated text.
  virtual HResult createEffectFromFile(const char* path, std::uint32_t flags,
                                       std::unique_ptr<Effect>& effect,
                                       std::unique_ptr<MessageBuffer>& errors) = 0;
  // D3DXCreateFontA.
  virtual HResult createFont(std::int32_t height, std::uint32_t width, std::uint32_t weight,
                             std::uint32_t mipLevels, bool italic, std::uint32_t charSet,
                             std::uint32_t outputPrecision, std::uint32_t quality,
                             std::uint32_t pitchAndFamily, const char* faceName,
                             std::unique_ptr<Font>& font) = 0;
};

// IDirect3D9.
class GraphicsSystem {
 public:
  virtual ~GraphicsSystem() = default;
  virtual HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) = 0;
  virtual HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type,
                                             Format surfaceFormat, bool windowed,
                                             std::uint32_t multiSampleType,
                                             std::uint32_t* qualityLevels) = 0;
  virtual HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                               std::uint32_t behaviorFlags, PresentParameters& parameters,
                               std::unique_ptr<GraphicsDevice>& device) = 0;
  // GetAdapterMonitor: the monitor on which the adapter's device shows exclusive full screen.
  // Null for a system whose device presents wherever its window is (the default).
  virtual MonitorHandle getAdapterMonitor(std::uint32_t /*adapter*/) { return nullptr; }
};

// Direct3DCreate9: what the platform gives the device module.
class GraphicsPlatform {
 public:
  virtual ~GraphicsPlatform() = default;
  // Null when no graphics system can be had.
  virtual std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) = 0;
};

}  // namespace rollwisp
