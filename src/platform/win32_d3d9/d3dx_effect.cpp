/*
 * Passes the portable effect calls to D3DX, converting handles, matrices and textures on the way
 * and returning its result codes unchanged. Drawing runs in a fixed order: choose the technique,
 * call begin for the pass count, wrap each pass in beginPass and endPass, then call end.
 */
#include "d3dx_effect.hpp"

#include <cstring>

#include "d3d9_resources.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

// D3DXHANDLE is a pointer type, so the cast keeps its value and d3dxHandle turns it back into the
// same handle.
EffectHandle handleOf(D3DXHANDLE handle) {
  return reinterpret_cast<EffectHandle>(handle);
}

D3DXHANDLE d3dxHandle(EffectHandle handle) {
  return reinterpret_cast<D3DXHANDLE>(handle);
}

}  // namespace

const void* D3dxMessageBuffer::bufferPointer() {
  // The bytes belong to the buffer, so the pointer is good only while this object lives.
  return buffer_->GetBufferPointer();
}

std::uint32_t D3dxMessageBuffer::bufferSize() {
  return buffer_->GetBufferSize();
}

EffectHandle D3dxEffect::getTechniqueByName(const char* name) {
  return handleOf(effect_->GetTechniqueByName(name));
}

EffectHandle D3dxEffect::getParameterByName(EffectHandle parent, const char* name) {
  // A null parent searches the effect's top-level parameters.
  return handleOf(effect_->GetParameterByName(d3dxHandle(parent), name));
}

HResult D3dxEffect::setTechnique(EffectHandle technique) {
  return effect_->SetTechnique(d3dxHandle(technique));
}

HResult D3dxEffect::setMatrix(EffectHandle parameter, const Matrix4& matrix) {
  // Both are row-major for row vectors, so the sixteen floats go over as they are.
  static_assert(sizeof(D3DXMATRIX) == sizeof(matrix.m));
  D3DXMATRIX d3dx;
  std::memcpy(&d3dx, matrix.m, sizeof(d3dx));
  return effect_->SetMatrix(d3dxHandle(parameter), &d3dx);
}

HResult D3dxEffect::setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) {
  return effect_->SetValue(d3dxHandle(parameter), data, bytes);
}

HResult D3dxEffect::setFloat(EffectHandle parameter, float value) {
  return effect_->SetFloat(d3dxHandle(parameter), value);
}

HResult D3dxEffect::setTexture(EffectHandle parameter, Texture* texture) {
  return effect_->SetTexture(d3dxHandle(parameter), d3dTexture(texture));
}

HResult D3dxEffect::begin(std::uint32_t& passCount, std::uint32_t flags) {
  UINT passes = 0;
  const HRESULT result = effect_->Begin(&passes, flags);
  // Written whatever the result; if Begin fails without storing a count it is 0, and a loop over
  // the passes does nothing.
  passCount = passes;
  return result;
}

HResult D3dxEffect::beginPass(std::uint32_t pass) {
  return effect_->BeginPass(pass);
}

HResult D3dxEffect::endPass() {
  return effect_->EndPass();
}

HResult D3dxEffect::end() {
  return effect_->End();
}

HResult D3dxEffect::onLostDevice() {
  // Has to come before the device is reset, because the effect may hold resources that would make
  // the reset fail; onResetDevice follows once the reset has succeeded.
  return effect_->OnLostDevice();
}

HResult D3dxEffect::onResetDevice() {
  return effect_->OnResetDevice();
}

}  // namespace rollwisp::win32_d3d9
