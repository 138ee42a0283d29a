/*
 * Wraps Direct3D 9's root object behind the portable graphics interface. Queries and device
 * creation are forwarded with the arguments cast to Direct3D's types, and its result codes go back
 * unchanged. Objects that Direct3D creates pass at once into owning wrappers, so no raw reference
 * is left for a caller to release.
 */
#include "d3d9_graphics_platform.hpp"

#include <d3d9.h>

#include "com_handle.hpp"
#include "d3d9_device.hpp"
#include "d3d9_present_parameters.hpp"
#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

class D3d9GraphicsSystem final : public GraphicsSystem {
 public:
  explicit D3d9GraphicsSystem(IDirect3D9* direct3d) : direct3d_(direct3d) {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override {
    // Filled locally and copied out only on success, so a failed query leaves the caller's mode as
    // it was.
    D3DDISPLAYMODE d3dMode{};
    const HRESULT result = direct3d_->GetAdapterDisplayMode(adapter, &d3dMode);
    if (SUCCEEDED(result)) {
      mode = DisplayMode{d3dMode.Width, d3dMode.Height, d3dMode.RefreshRate,
                         static_cast<Format>(d3dMode.Format)};
    }
    return result;
  }

  MonitorHandle getAdapterMonitor(std::uint32_t adapter) override {
    return reinterpret_cast<MonitorHandle>(direct3d_->GetAdapterMonitor(adapter));
  }

  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                     bool windowed, std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override {
    // Starts from the caller's value, so the copy back below changes nothing when the call fails
    // without writing a level count. A null qualityLevels stays null for Direct3D and asks only
    // whether the type is supported.
    DWORD levels = qualityLevels == nullptr ? 0 : *qualityLevels;
    const HRESULT result = direct3d_->CheckDeviceMultiSampleType(
        adapter, static_cast<D3DDEVTYPE>(type), static_cast<D3DFORMAT>(surfaceFormat),
        windowed ? TRUE : FALSE, static_cast<D3DMULTISAMPLE_TYPE>(multiSampleType),
        qualityLevels == nullptr ? nullptr : &levels);
    if (qualityLevels != nullptr) {
      *qualityLevels = levels;
    }
    return result;
  }

  HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                       std::uint32_t behaviorFlags, PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override {
    D3DPRESENT_PARAMETERS d3dParameters = toD3d(parameters);
    IDirect3DDevice9* created = nullptr;
    const HRESULT result =
        direct3d_->CreateDevice(adapter, static_cast<D3DDEVTYPE>(type), toHwnd(focusWindow),
                                behaviorFlags, &d3dParameters, &created);
    // Copied back before the result is looked at, so the caller's parameters are rewritten after a
    // failure too.
    parameters = fromD3d(d3dParameters);
    // The pointer decides, not the result: without a new device the caller's pointer keeps what it
    // held.
    if (created != nullptr) {
      device = std::make_unique<D3d9Device>(created);
    }
    return result;
  }

 private:
  // Takes over the reference that Direct3DCreate9 returned, without an AddRef, and gives it back
  // with this object.
  ComHandle<IDirect3D9> direct3d_;
};

}  // namespace

std::unique_ptr<GraphicsSystem> D3d9GraphicsPlatform::createGraphicsSystem(std::uint32_t version) {
  IDirect3D9* direct3d = Direct3DCreate9(version);
  // Direct3DCreate9 reports failure only by null, for instance for a version the runtime does not
  // support. The null goes on to the caller, since the system's methods use the pointer unchecked.
  if (direct3d == nullptr) {
    return nullptr;
  }
  return std::make_unique<D3d9GraphicsSystem>(direct3d);
}

}  // namespace rollwisp::win32_d3d9
