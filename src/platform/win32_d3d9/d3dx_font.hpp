/*
 * Declares the owner of a D3DX font, which draws text and has to be told before and after a device
 * reset.
 */
#pragma once
// ID3DXFont behind the portable font.

#include <d3dx9.h>

#include "com_handle.hpp"
#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

class D3dxFont final : public Font {
 public:
  explicit D3dxFont(ID3DXFont* font) : font_(font) {}
  std::int32_t drawText(const char* text, std::int32_t count, Rect& rect, std::uint32_t format,
                        std::uint32_t color) override;
  // Call before the reset; the font holds device resources that would otherwise block it.
  HResult onLostDevice() override;
  HResult onResetDevice() override;

 private:
  ComHandle<ID3DXFont> font_;
};

}  // namespace rollwisp::win32_d3d9
