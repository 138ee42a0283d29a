/*
 * Makes a WebGL 2 context on a canvas and owns it until destruction, following its loss and return
 * through browser events. The events reach the object through its own address, so it must stay in
 * place while registered. After a restore the extensions are enabled again first, and then the
 * generation counter rises.
 */
#include "web_gl_context.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace rollwisp::web {

namespace {

// clang-format off
// A User Timing mark, so that DevTools and the page's measures see when the first frame was done.
EM_JS(void, jsMarkFirstFrame, (), {
  performance.mark('rollwisp-first-frame');
});

// A context given back has none of the extensions enabled before its loss.
EM_JS(void, jsEnableExtensionsAgain, (int context), {
  const record = GL.contexts[context];
  if (record) {
    // initExtensions returns at once while this flag is set, so it must be cleared first.
    record.initExtensionsDone = false;
    GL.initExtensions(record);
  }
});
// clang-format on

}  // namespace

int createWebGl2Context(const char* selector) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  // The canvas needs no depth, stencil or multisampling of its own where the scene is drawn into a
  // separate framebuffer and copied here resolved.
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector, &attributes);
  // Emscripten reports failure as zero or a negative result; both become 0.
  return context > 0 ? static_cast<int>(context) : 0;
}

WebGlContext::WebGlContext(int context, std::string selector)
    : context_(context), selector_(std::move(selector)) {
  emscripten_set_webglcontextlost_callback(selector_.c_str(), this, true, onLost);
  emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, true, onRestored);
}

WebGlContext::~WebGlContext() {
  // Unregistered before the context goes, so that no later event is handed a dead object.
  emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, true, nullptr);
  emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, true, nullptr);
  // Another context that is current stays so.
  if (emscripten_webgl_get_current_context() ==
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_)) {
    emscripten_webgl_make_context_current(0);
  }
  emscripten_webgl_destroy_context(context_);
}

bool WebGlContext::makeCurrent() {
  return emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

std::pair<std::int32_t, std::int32_t> WebGlContext::drawableSize() const {
  int width = 0;
  int height = 0;
  if (emscripten_get_canvas_element_size(selector_.c_str(), &width, &height) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    return {0, 0};
  }
  return {width, height};
}

void WebGlContext::setVerticalSync(bool) {}

bool WebGlContext::contextLost() const {
  return emscripten_is_webgl_context_lost(context_) != 0;
}

// Handled, so that the browser gives the context back when it can.
EM_BOOL WebGlContext::onLost(int, const void*, void*) {
  return EM_TRUE;
}

EM_BOOL WebGlContext::onRestored(int, const void*, void* self) {
  auto& context = *static_cast<WebGlContext*>(self);
  jsEnableExtensionsAgain(context.context_);
  // GL objects made before the loss do not survive it, so a changed count marks them as stale.
  ++context.generation_;
  return EM_TRUE;
}

void WebGlContext::swap() {
  // Shared by all contexts, so a second one sets no new mark.
  static bool marked = false;
  if (!marked) {
    marked = true;
    jsMarkFirstFrame();
  }
}

}  // namespace rollwisp::web
