/*
 * Copies the presentation settings field by field between the portable structure and Direct3D's,
 * so that one set can go into device creation or a reset and come back as Direct3D left it. Both
 * functions have to cover the same fields: one missing from either would be lost on the round
 * trip.
 */
#include "d3d9_present_parameters.hpp"

#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

// Enumerations and formats are cast by number, so the portable values must equal Direct3D's own.
// The structure starts zeroed, and zeros in the caller's size fields pass through for Direct3D to
// fill in.
D3DPRESENT_PARAMETERS toD3d(const PresentParameters& parameters) {
  D3DPRESENT_PARAMETERS d3d{};
  d3d.BackBufferWidth = parameters.backBufferWidth;
  d3d.BackBufferHeight = parameters.backBufferHeight;
  d3d.BackBufferFormat = static_cast<D3DFORMAT>(parameters.backBufferFormat);
  d3d.BackBufferCount = parameters.backBufferCount;
  d3d.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(parameters.multiSampleType);
  d3d.MultiSampleQuality = parameters.multiSampleQuality;
  d3d.SwapEffect = static_cast<D3DSWAPEFFECT>(parameters.swapEffect);
  d3d.hDeviceWindow = toHwnd(parameters.deviceWindow);
  d3d.Windowed = parameters.windowed ? TRUE : FALSE;
  d3d.EnableAutoDepthStencil = parameters.enableAutoDepthStencil ? TRUE : FALSE;
  d3d.AutoDepthStencilFormat = static_cast<D3DFORMAT>(parameters.autoDepthStencilFormat);
  d3d.Flags = parameters.flags;
  d3d.FullScreen_RefreshRateInHz = parameters.fullScreenRefreshRateInHz;
  d3d.PresentationInterval = parameters.presentationInterval;
  return d3d;
}

// The reverse of toD3d, applied to the structure after Direct3D has had it.
PresentParameters fromD3d(const D3DPRESENT_PARAMETERS& d3d) {
  PresentParameters parameters;
  parameters.backBufferWidth = d3d.BackBufferWidth;
  parameters.backBufferHeight = d3d.BackBufferHeight;
  parameters.backBufferFormat = static_cast<Format>(d3d.BackBufferFormat);
  parameters.backBufferCount = d3d.BackBufferCount;
  parameters.multiSampleType = static_cast<std::uint32_t>(d3d.MultiSampleType);
  parameters.multiSampleQuality = d3d.MultiSampleQuality;
  parameters.swapEffect = static_cast<std::uint32_t>(d3d.SwapEffect);
  parameters.deviceWindow = toWindowHandle(d3d.hDeviceWindow);
  // BOOL is an integer in which any nonzero value means true, hence the comparison with FALSE.
  parameters.windowed = d3d.Windowed != FALSE;
  parameters.enableAutoDepthStencil = d3d.EnableAutoDepthStencil != FALSE;
  parameters.autoDepthStencilFormat = static_cast<Format>(d3d.AutoDepthStencilFormat);
  parameters.flags = d3d.Flags;
  parameters.fullScreenRefreshRateInHz = d3d.FullScreen_RefreshRateInHz;
  parameters.presentationInterval = d3d.PresentationInterval;
  return parameters;
}

}  // namespace rollwisp::win32_d3d9
