/*
 * Draws and measures text through ID3DXFont, converting the rectangle both ways.
 */
#include "d3dx_font.hpp"

namespace rollwisp::win32_d3d9 {

std::int32_t D3dxFont::drawText(const char* text, std::int32_t count, Rect& rect,
                                std::uint32_t format, std::uint32_t color) {
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  // No sprite is given, so the font uses its own. A count of -1 means that the text ends at its
  // null character.
  const INT height = font_->DrawTextA(nullptr, text, count, &area, format, color);
  // DT_CALCRECT and friends write the rectangle back.
  rect = Rect{area.left, area.top, area.right, area.bottom};
  return height;
}

HResult D3dxFont::onLostDevice() {
  return font_->OnLostDevice();
}

HResult D3dxFont::onResetDevice() {
  return font_->OnResetDevice();
}

}  // namespace rollwisp::win32_d3d9
