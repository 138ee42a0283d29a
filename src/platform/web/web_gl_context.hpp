#pragma once
// A WebGL 2 context on a canvas of the page: what the OpenGL device asks of its window. The
// browser shows what was drawn when the program hands it its turn, so swap has nothing to do but
// note the first frame for the page's measures. The browser may take the context away (a GPU
// reset, too many contexts, WEBGL_lose_context) and give it back empty; the device is lost
// meanwhile and makes its objects again once it is back.

#include <emscripten/html5.h>

#include <cstdint>
#include <string>

#include "gl/gl_window.hpp"

namespace rollwisp::web {

class WebGlContext final : public gl::GlWindow {
 public:
  // Takes the context, made on the canvas that selector names.
  WebGlContext(int context, std::string selector);
  ~WebGlContext() override;
  WebGlContext(const WebGlContext&) = delete;
  WebGlContext& operator=(const WebGlContext&) = delete;

  bool makeCurrent() override;
  std::pair<std::int32_t, std::int32_t> drawableSize() const override;
  // The browser presents at its own rhythm, one frame per animation frame.
  void setVerticalSync(bool on) override;
  void swap() override;
  bool contextLost() const override;
  std::uint32_t contextGeneration() const override { return generation_; }

 private:
  static EM_BOOL onLost(int eventType, const void* reserved, void* self);
  static EM_BOOL onRestored(int eventType, const void* reserved, void* self);

  int context_;
  std::string selector_;
  std::uint32_t generation_ = 0;
};

// A WebGL 2 context on the canvas that selector names, without antialiasing, depth or stencil of
// its own (the device draws into buffers of its own and resolves into the canvas); 0 when the
// browser gives none.
int createWebGl2Context(const char* selector);

}  // namespace rollwisp::web
