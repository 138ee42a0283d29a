/*
 * Declares two owning wrappers over D3DX objects. Each holds a single COM reference in a
 * ComHandle, which also makes it impossible to copy, and releases it on destruction.
 */
#pragma once
// ID3DXEffect behind the portable effect, and ID3DXBuffer for the compiler's messages.

#include <d3dx9.h>

#include "com_handle.hpp"
#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

// Pointer and size describe the same block, so a reader needs both and must copy what it wants to
// keep beyond this object's life.
class D3dxMessageBuffer final : public MessageBuffer {
 public:
  explicit D3dxMessageBuffer(ID3DXBuffer* buffer) : buffer_(buffer) {}
  const void* bufferPointer() override;
  std::uint32_t bufferSize() override;

 private:
  ComHandle<ID3DXBuffer> buffer_;
};

class D3dxEffect final : public Effect {
 public:
  // Takes over the caller's reference without adding one; the caller must not release it as well.
  explicit D3dxEffect(ID3DXEffect* effect) : effect_(effect) {}
  EffectHandle getTechniqueByName(const char* name) override;
  EffectHandle getParameterByName(EffectHandle parent, const char* name) override;
  HResult setTechnique(EffectHandle technique) override;
  HResult setMatrix(EffectHandle parameter, const Matrix4& matrix) override;
  HResult setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) override;
  HResult setFloat(EffectHandle parameter, float value) override;
  HResult setTexture(EffectHandle parameter, Texture* texture) override;
  HResult begin(std::uint32_t& passCount, std::uint32_t flags) override;
  // Passes count from 0, so with a passCount of 2 the valid values are 0 and 1.
  HResult beginPass(std::uint32_t pass) override;
  HResult endPass() override;
  HResult end() override;
  HResult onLostDevice() override;
  HResult onResetDevice() override;

 private:
  ComHandle<ID3DXEffect> effect_;
};

}  // namespace rollwisp::win32_d3d9
