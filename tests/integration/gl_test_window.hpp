#pragma once
// A hidden SDL window with a device on it, for the tests that need a GL context.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "gfx/graphics.hpp"
#include "sdl/opengl_window.hpp"
#include "sdl/sdl_graphics_platform.hpp"

namespace rollwisp::gl {

class GlDeviceFixture : public ::testing::Test {
 protected:
  static constexpr int windowWidth = 320;
  static constexpr int windowHeight = 180;

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    system_ = sdl::SdlGraphicsPlatform().createGraphicsSystem(sdkVersion);
    ASSERT_NE(system_, nullptr);
    // As the program's window system makes its windows.
    window_ =
        sdl::createGlWindow("Rollwisp test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            windowWidth, windowHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    params_.backBufferFormat = Format::x8r8g8b8;
    params_.backBufferCount = 1;
    params_.swapEffect = swapEffectDiscard;
    params_.deviceWindow = reinterpret_cast<WindowHandle>(window_);
    params_.windowed = true;
    params_.enableAutoDepthStencil = true;
    params_.autoDepthStencilFormat = Format::d24s8;
    params_.flags = presentFlagDiscardDepthStencil;
    params_.presentationInterval = presentIntervalImmediate;
  }

  // Creates the device with the given multisample type.
  void createDevice(std::uint32_t multiSampleType) {
    params_.multiSampleType = multiSampleType;
    ASSERT_EQ(system_->createDevice(defaultAdapter, DeviceType::hal, params_.deviceWindow, 0x50,
                                    params_, device_),
              okResult);
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    releaseObjects();
    device_.reset();
    system_.reset();
    if (window_ != nullptr) {
      SDL_DestroyWindow(window_);
    }
    SDL_Quit();
  }

  // Resizes the window and waits, pumping SDL's events, until its drawable has the new size.
  bool resizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      SDL_PumpEvents();
      int drawableWidth = 0;
      int drawableHeight = 0;
      SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
      if (drawableWidth == width && drawableHeight == height) {
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Objects made from the device go before it.
  virtual void releaseObjects() {}

  std::unique_ptr<GraphicsSystem> system_;
  std::unique_ptr<GraphicsDevice> device_;
  SDL_Window* window_ = nullptr;
  PresentParameters params_;
};

}  // namespace rollwisp::gl
