/*
 * Turns each call of the portable graphics device into the matching Direct3D 9 or D3DX call and
 * hands the HRESULT back unchanged, so callers judge success by Direct3D's own codes. The creation
 * calls share one pattern: a raw pointer starts null, the library fills it, and a wrapper that
 * takes over its single reference goes into the caller's unique_ptr. When no object comes back,
 * the caller's pointer keeps what it held. Drawing depends on state set on the device beforehand,
 * such as the vertex declaration and stream source, and belongs between beginScene and endScene.
 */
#include "d3d9_device.hpp"

#include <d3dx9.h>

#include <vector>

#include "d3d9_present_parameters.hpp"
#include "d3d9_resources.hpp"
#include "d3dx_effect.hpp"
#include "d3dx_font.hpp"
#include "d3dx_mesh.hpp"

namespace rollwisp::win32_d3d9 {

HResult D3d9Device::getDeviceCaps(DeviceCaps& caps) {
  D3DCAPS9 d3dCaps{};
  const HRESULT result = device_->GetDeviceCaps(&d3dCaps);
  // On failure caps keeps the caller's values instead of taking zeros from the local structure.
  if (SUCCEEDED(result)) {
    caps.rasterCaps = d3dCaps.RasterCaps;
    caps.maxAnisotropy = d3dCaps.MaxAnisotropy;
  }
  return result;
}

// Tells a device that is still lost (D3DERR_DEVICELOST) from one that is ready for reset
// (D3DERR_DEVICENOTRESET); both arrive as failure codes, so the caller has to compare the exact
// value.
HResult D3d9Device::testCooperativeLevel() {
  return device_->TestCooperativeLevel();
}

// Direct3D refuses a reset while resources in the default pool are still alive, so these must be
// released, and onLostDevice called on fonts and effects, before this; onResetDevice follows once
// it succeeds.
HResult D3d9Device::reset(PresentParameters& parameters) {
  D3DPRESENT_PARAMETERS d3dParameters = toD3d(parameters);
  const HRESULT result = device_->Reset(&d3dParameters);
  // Copied back whatever the result, so after a failed reset the caller must not take the
  // parameters for a working mode.
  parameters = fromD3d(d3dParameters);
  return result;
}

HResult D3d9Device::clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                          std::uint32_t color, float z, std::uint32_t stencil) {
  std::vector<D3DRECT> d3dRects;
  if (rects != nullptr) {
    // Direct3D's rectangle is a type of its own with corners x1, y1, x2, y2, so each one is
    // rebuilt: left 10, top 20, right 110, bottom 70 becomes (10, 20)-(110, 70), with right and
    // bottom still edges and not a width and height.
    d3dRects.reserve(rectCount);
    for (std::uint32_t i = 0; i < rectCount; ++i) {
      d3dRects.push_back(D3DRECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
    }
  }
  // Null stays null, which together with a count of 0 means the whole viewport.
  return device_->Clear(rectCount, rects == nullptr ? nullptr : d3dRects.data(), flags, color, z,
                        stencil);
}

HResult D3d9Device::beginScene() {
  return device_->BeginScene();
}

HResult D3d9Device::endScene() {
  return device_->EndScene();
}

// The four nulls present the whole back buffer to the whole client area of the device's own
// window. A lost device shows up here as a failure code, after which testCooperativeLevel tells
// when to reset.
HResult D3d9Device::present() {
  return device_->Present(nullptr, nullptr, nullptr, nullptr);
}

HResult D3d9Device::createVertexDeclaration(const VertexElement* elements,
                                            std::unique_ptr<VertexDeclaration>& declaration) {
  // The element list runs up to and including the end marker (stream 0xFF).
  std::vector<D3DVERTEXELEMENT9> d3dElements;
  // The marker is tested after the copy, because Direct3D needs it in the array too: elements on
  // streams 0, 0 and 0xFF give three entries. The list must hold a marker, since nothing else ends
  // the loop.
  for (const VertexElement* element = elements;; ++element) {
    d3dElements.push_back(D3DVERTEXELEMENT9{element->stream, element->offset, element->type,
                                            element->method, element->usage, element->usageIndex});
    if (element->stream == 0xFF) {
      break;
    }
  }
  IDirect3DVertexDeclaration9* created = nullptr;
  const HRESULT result = device_->CreateVertexDeclaration(d3dElements.data(), &created);
  if (created != nullptr) {
    declaration = std::make_unique<D3d9VertexDeclaration>(created);
  }
  return result;
}

HResult D3d9Device::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       Pool pool, std::unique_ptr<VertexBuffer>& buffer) {
  IDirect3DVertexBuffer9* created = nullptr;
  // The length is in bytes, and the pool's number is passed on as it stands, so the portable
  // enumerators have to equal those of D3DPOOL. The last argument is a reserved one that must be
  // null.
  const HRESULT result = device_->CreateVertexBuffer(length, usage, fvf, static_cast<D3DPOOL>(pool),
                                                     &created, nullptr);
  if (created != nullptr) {
    buffer = std::make_unique<D3d9VertexBuffer>(created);
  }
  return result;
}

HResult D3d9Device::setVertexDeclaration(VertexDeclaration* declaration) {
  return device_->SetVertexDeclaration(d3dDeclaration(declaration));
}

// A null buffer unbinds the stream. The stride is the distance in bytes from one vertex to the
// next and has to agree with the declaration in use.
HResult D3d9Device::setStreamSource(std::uint32_t stream, VertexBuffer* buffer,
                                    std::uint32_t offset, std::uint32_t stride) {
  return device_->SetStreamSource(stream, d3dBuffer(buffer), offset, stride);
}

// Counts primitives, not vertices: two triangles read 6 vertices as a list but 4 as a strip.
HResult D3d9Device::drawPrimitive(std::uint32_t primitiveType, std::uint32_t startVertex,
                                  std::uint32_t primitiveCount) {
  return device_->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(primitiveType), startVertex,
                                primitiveCount);
}

// Draws straight from the caller's memory, which is free for reuse once the call returns. Direct3D
// leaves stream 0 unbound afterwards, so setStreamSource has to come again before the next
// drawPrimitive from a buffer.
HResult D3d9Device::drawPrimitiveUp(std::uint32_t primitiveType, std::uint32_t primitiveCount,
                                    const void* vertexData, std::uint32_t vertexStride) {
  return device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(primitiveType), primitiveCount,
                                  vertexData, vertexStride);
}

HResult D3d9Device::createTexture(std::uint32_t width, std::uint32_t height,
                                  std::uint32_t mipLevels, std::uint32_t usage, Format format,
                                  Pool pool, std::unique_ptr<Texture>& texture) {
  IDirect3DTexture9* created = nullptr;
  // Goes through D3DX, which may adjust the size, format or mip count to what the device supports,
  // so the texture can differ from the request. A mip count of 0 asks for the full chain: 256 by
  // 256 gives nine levels, down to 1 by 1.
  const HRESULT result =
      D3DXCreateTexture(device_.get(), width, height, mipLevels, usage,
                        static_cast<D3DFORMAT>(format), static_cast<D3DPOOL>(pool), &created);
  if (created != nullptr) {
    texture = std::make_unique<D3d9Texture>(created);
  }
  return result;
}

HResult D3d9Device::createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) {
  IDirect3DTexture9* created = nullptr;
  // This short form of the D3DX call puts the texture in the managed pool, so it survives a reset
  // without being loaded again.
  const HRESULT result = D3DXCreateTextureFromFileA(device_.get(), path, &created);
  if (created != nullptr) {
    texture = std::make_unique<D3d9Texture>(created);
  }
  return result;
}

HResult D3d9Device::loadMeshFromX(const char* path, std::uint32_t options,
                                  std::unique_ptr<Mesh>& mesh) {
  ID3DXMesh* created = nullptr;
  // The nulls decline adjacency, materials, effect instances and the material count, so only the
  // geometry reaches the caller.
  const HRESULT result = D3DXLoadMeshFromXA(path, options, device_.get(), nullptr, nullptr, nullptr,
                                            nullptr, &created);
  if (created != nullptr) {
    mesh = std::make_unique<D3dxMesh>(created);
  }
  return result;
}

HResult D3d9Device::createEffectFromFile(const char* path, std::uint32_t flags,
                                         std::unique_ptr<Effect>& effect,
                                         std::unique_ptr<MessageBuffer>& errors) {
  ID3DXEffect* created = nullptr;
  ID3DXBuffer* messages = nullptr;
  const HRESULT result = D3DXCreateEffectFromFileA(device_.get(), path, nullptr, nullptr, flags,
                                                   nullptr, &created, &messages);
  if (created != nullptr) {
    effect = std::make_unique<D3dxEffect>(created);
  }
  // Checked apart from the effect, because the compiler can leave messages with a failure, where
  // there is no effect, and also warnings with a success.
  if (messages != nullptr) {
    errors = std::make_unique<D3dxMessageBuffer>(messages);
  }
  return result;
}

HResult D3d9Device::createFont(std::int32_t height, std::uint32_t width, std::uint32_t weight,
                               std::uint32_t mipLevels, bool italic, std::uint32_t charSet,
                               std::uint32_t outputPrecision, std::uint32_t quality,
                               std::uint32_t pitchAndFamily, const char* faceName,
                               std::unique_ptr<Font>& font) {
  ID3DXFont* created = nullptr;
  const HRESULT result =
      D3DXCreateFontA(device_.get(), height, width, weight, mipLevels, italic ? TRUE : FALSE,
                      charSet, outputPrecision, quality, pitchAndFamily, faceName, &created);
  if (created != nullptr) {
    font = std::make_unique<D3dxFont>(created);
  }
  return result;
}

}  // namespace rollwisp::win32_d3d9
