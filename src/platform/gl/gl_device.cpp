/*
 * Carries out Direct3D 9 style device calls on an OpenGL context. create() builds the back buffer;
 * a frame then runs through clear, beginScene, the draws, endScene and present, which resolves to
 * the window and swaps. Draws use the declaration and stream that earlier set calls left in the
 * device and check them before touching GL. Loss is found by polling: testCooperativeLevel
 * compares context generations and the requested with the built parameters, and a successful reset
 * makes them agree again. The methods that create GL objects pass restorables_ along, so that
 * reset can restore them in a new context.
 */
#include "gl_device.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/start_up_phases.hpp"
#include "base/unusable_content.hpp"
#include "formats/effect_parser.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_reader.hpp"
#include "gl_effect.hpp"
#include "gl_font.hpp"
#include "gl_mesh.hpp"
#include "gl_message_buffer.hpp"
#include "gl_texture.hpp"
#include "gl_vertex_buffer.hpp"
#include "gl_vertex_layout.hpp"

namespace rollwisp::gl {

namespace {

// Shares clear()'s flags word with clearTarget and clearZBuffer, so its bit must stay distinct
// from theirs.
constexpr std::uint32_t clearStencil = 0x4;

// testCooperativeLevel relies on this to notice a reset that did not go through. A field left out
// of the comparison could differ between request and back buffer without the device asking for a
// reset.
bool samePresentation(const PresentParameters& a, const PresentParameters& b) {
  return a.backBufferWidth == b.backBufferWidth && a.backBufferHeight == b.backBufferHeight &&
         a.backBufferFormat == b.backBufferFormat && a.backBufferCount == b.backBufferCount &&
         a.multiSampleType == b.multiSampleType && a.multiSampleQuality == b.multiSampleQuality &&
         a.swapEffect == b.swapEffect && a.deviceWindow == b.deviceWindow &&
         a.windowed == b.windowed && a.enableAutoDepthStencil == b.enableAutoDepthStencil &&
         a.autoDepthStencilFormat == b.autoDepthStencilFormat && a.flags == b.flags &&
         a.fullScreenRefreshRateInHz == b.fullScreenRefreshRateInHz &&
         a.presentationInterval == b.presentationInterval;
}

// Two samples and more multisample; none (0) and non-maskable (1) render single-sampled.
std::uint32_t samplesOf(std::uint32_t multiSampleType) {
  // For example, 4 gives 4 samples, while 0 and 1 both give 0, which create() words as 1 sample
  // per pixel in its error message.
  return multiSampleType >= 2 ? multiSampleType : 0;
}

// GL takes the first vertex and the count of a draw as signed 32-bit values; within them no byte
// offset of a vertex overflows 64 bits.
constexpr std::uint64_t maxDrawVertices = std::numeric_limits<GLint>::max();

// Vertex counts in 64 bits: three times a 32-bit primitive count does not fit in 32.
struct Primitive {
  GLenum mode;
  std::uint64_t vertices;
};

// Turns a Direct3D 9 primitive type and count into a GL mode and vertex count. Lists multiply and
// strips and fans add: 2 triangles take 6 vertices as a list but 4 as a strip, and 2 joined lines
// take 3. An unknown type returns false and leaves primitive as it was, so callers must not use it
// then.
bool primitiveOf(std::uint32_t type, std::uint32_t primitiveCount, Primitive& primitive) {
  const std::uint64_t count = primitiveCount;
  switch (type) {
    case 1:
      primitive = {GL_POINTS, count};
      return true;
    case 2:
      primitive = {GL_LINES, count * 2};
      return true;
    case 3:
      primitive = {GL_LINE_STRIP, count + 1};
      return true;
    case 4:
      primitive = {GL_TRIANGLES, count * 3};
      return true;
    case primitiveTriangleStrip:
      primitive = {GL_TRIANGLE_STRIP, count + 2};
      return true;
    case 6:
      primitive = {GL_TRIANGLE_FAN, count + 2};
      return true;
    default:
      return false;
  }
}

// The font asked for and why it cannot be had: the box says only "Failed to create font.".
void reportUnusableFont(const char* faceName, std::int32_t height, std::uint32_t weight,
                        const std::string& cause) {
  // Weights from 700 up print as "bold", others as a number. With a height of -16 and a weight of
  // 400 the message reads "weight 400, 16 pixels", as the sign only selects how the height is
  // measured.
  const std::string style = weight >= 700 ? "bold" : "weight " + std::to_string(weight);
  std::fprintf(stderr, "Rollwisp cannot make its font \"%s\" (%s, %d pixels): %s\n", faceName,
               style.c_str(), static_cast<int>(std::abs(std::int64_t{height})), cause.c_str());
  std::fflush(stderr);
}

}  // namespace

std::unique_ptr<GlDevice> GlDevice::create(std::unique_ptr<GlWindow> window,
                                           PresentParameters& parameters, GlDisplay& display,
                                           const GlFeatures& features, std::string& cause) {
  window->setVerticalSync(parameters.presentationInterval != presentIntervalImmediate);
  // The phase is a named local so that it lasts until create() returns; an unnamed temporary would
  // end on this same line.
  const StartUpPhase phase("back buffer");
  std::unique_ptr<GlDevice> device(new GlDevice(std::move(window), parameters, display, features));
  if (!device->buildTargets(parameters)) {
    // The window has moved into the device by now, so its size is read through the device.
    // Returning null then destroys the device, and the window and context with it.
    const auto [width, height] = device->window_->drawableSize();
    cause = "the driver cannot make a back buffer for the " + std::to_string(width) + "x" +
            std::to_string(height) + " window with " +
            std::to_string(std::max(1u, samplesOf(parameters.multiSampleType))) +
            " samples per pixel";
    return nullptr;
  }
  // buildTargets has written the real size into the parameters, so the copies the constructor took
  // may still hold a size of 0. Both are refreshed together, as a difference between them means
  // that a reset is due.
  device->built_ = parameters;
  device->requested_ = parameters;
  return device;
}

// Members are initialised in the order they are declared, not in the order listed here. window_
// must stay declared before generation_, which reads it, and window_ and targets_ before frame_,
// which is given both.
GlDevice::GlDevice(std::unique_ptr<GlWindow> window, const PresentParameters& parameters,
                   GlDisplay& display, const GlFeatures& features)
    : window_(std::move(window)),
      display_(display),
      features_(features),
      generation_(window_->contextGeneration()),
      built_(parameters),
      requested_(parameters),
      frame_(*window_, targets_) {
  makeContextObjects();
}

// Runs in the constructor and again when reset finds a renewed context. The old names are
// overwritten without being deleted, since their objects went with the lost context.
void GlDevice::makeContextObjects() {
  // The projection maps depth to 0..1 with y up, as in Direct3D; GL 4.5 or the extension lets the
  // clip volume match. Without it depth still orders correctly, only with less precision.
  if (features_.clipControl) {
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  }
  glGenVertexArrays(1, &streamArray_);
  glGenBuffers(1, &userVertices_);
  // clear() without rectangles counts on the scissor test being off, or it would fill just a part
  // of the buffer. clear() turns the test off again after using it.
  glDisable(GL_SCISSOR_TEST);
}

bool GlDevice::contextRenewed() const {
  return window_->contextGeneration() != generation_;
}

GlDevice::~GlDevice() {
  glDeleteBuffers(1, &userVertices_);
  glDeleteVertexArrays(1, &streamArray_);
  // Members are destroyed after this body has run, when the context is already gone, so the
  // targets have to be released by hand here.
  targets_.release();
  // The context goes last, after everything made in it.
  window_.reset();
}

bool GlDevice::minimised() const {
  const auto [width, height] = window_->drawableSize();
  return width <= 0 || height <= 0;
}

// The size in use is written back on success; on failure the parameters keep what the caller
// passed. With a windowed request of 0x0 and an 800x600 window, they return as 800x600. Passing
// them in again therefore asks for a fixed 800x600; a caller that wants to follow the window must
// set the sizes to 0 again.
bool GlDevice::buildTargets(PresentParameters& parameters) {
  const auto [drawableWidth, drawableHeight] = window_->drawableSize();
  auto width = drawableWidth;
  auto height = drawableHeight;
  // A windowed back buffer of size 0 follows the window; full screen takes the given size.
  if (!parameters.windowed || parameters.backBufferWidth != 0) {
    width = static_cast<std::int32_t>(parameters.backBufferWidth);
  }
  if (!parameters.windowed || parameters.backBufferHeight != 0) {
    height = static_cast<std::int32_t>(parameters.backBufferHeight);
  }
  // New buffers hold nothing anyone set.
  stencilUndefined_ = (parameters.flags & presentFlagDiscardDepthStencil) != 0;
  if (!targets_.rebuild(width, height, samplesOf(parameters.multiSampleType), windowColorFormat(),
                        width == drawableWidth && height == drawableHeight)) {
    return false;
  }
  parameters.backBufferWidth = static_cast<std::uint32_t>(width);
  parameters.backBufferHeight = static_cast<std::uint32_t>(height);
  return true;
}

HResult GlDevice::getDeviceCaps(DeviceCaps& caps) {
  caps = {};
  caps.maxAnisotropy = static_cast<std::uint32_t>(features_.maxAnisotropy);
  // A limit of 1 means no anisotropic filtering, so the capability bit stays clear, as the reset
  // of caps above left it.
  if (features_.maxAnisotropy > 1.0f) {
    caps.rasterCaps |= rasterCapsAnisotropy;
  }
  return okResult;
}

HResult GlDevice::testCooperativeLevel() {
  // Loss is tested first because reset would refuse in the same state. deviceNotReset tells the
  // caller that a reset is now worth trying, deviceLost that it has to wait.
  if (minimised() || window_->contextLost()) {
    return deviceLost;
  }
  // A new client size is not looked for here: the shell sees it and resets the device for it, as
  // a Direct3D 9 program does. A context given back after a loss holds none of the objects.
  if (contextRenewed() || !targets_.valid() || !samePresentation(requested_, built_)) {
    return deviceNotReset;
  }
  return okResult;
}

HResult GlDevice::reset(PresentParameters& parameters) {
  // Stored before anything can fail: if this reset does not go through and the request differs
  // from built_, testCooperativeLevel goes on answering deviceNotReset once the window is usable.
  requested_ = parameters;
  if (inScene_) {
    return invalidCall;
  }
  if (minimised() || window_->contextLost()) {
    return deviceLost;
  }
  if (contextRenewed()) {
    // Everything made in the lost context is gone: the device's own objects, the back buffer and
    // every object made on the device, which each keep what they need to be made again.
    generation_ = window_->contextGeneration();
    // The names in targets_ belong to the lost context and mean nothing in the new one, so they
    // are dropped here and buildTargets makes new ones below. generation_ has already moved on, so
    // if that fails, the next reset does not restore everything a second time.
    targets_.forget();
    makeContextObjects();
    restorables_.restoreAll();
  }
  if (!buildTargets(parameters)) {
    return deviceLost;
  }
  // Taken again because buildTargets has replaced sizes of 0 with real ones; the copy made on
  // entry would differ from built_ and ask for another reset.
  requested_ = parameters;
  built_ = parameters;
  window_->setVerticalSync(parameters.presentationInterval != presentIntervalImmediate);
  return okResult;
}

HResult GlDevice::clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                        std::uint32_t color, float z, std::uint32_t stencil) {
  if (rectCount > 0 && rects == nullptr) {
    return invalidCall;
  }
  if (!frame_.drawable()) {
    return okResult;
  }
  targets_.bindForDrawing();
  GLbitfield mask = 0;
  if (flags & clearTarget) {
    mask |= GL_COLOR_BUFFER_BIT;
    // Colour writes that are masked off would also limit the clear. The full mask stays in force
    // afterwards, as do the depth and stencil masks set below.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF336699 gives red
    // 0.2, green 0.4, blue 0.6 and alpha 1.
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f,
                 static_cast<float>((color >> 24) & 0xFF) / 255.0f);
  }
  if (flags & clearZBuffer) {
    mask |= GL_DEPTH_BUFFER_BIT;
    // A pass may have left depth writes off, which would also stop the clear.
    glDepthMask(GL_TRUE);
    if (features_.es) {
      glClearDepthf(z);
    } else {
      glClearDepth(z);
    }
  }
  if (flags & clearStencil) {
    stencilUndefined_ = false;
  } else if ((flags & clearZBuffer) && stencilUndefined_) {
    // Depth and stencil share their words: depth alone is cleared word by word around the
    // stencil bits, both together by a plain fill. Until a stencil value is set, the stencil
    // that present discarded may take any, so it is filled too.
    flags |= clearStencil;
    // stencilUndefined_ stays true on this path, so further depth clears fill the stencil with 0
    // as well, until a caller clears the stencil itself.
    stencil = 0;
  }
  if (flags & clearStencil) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil));
  }
  if (rectCount == 0) {
    glClear(mask);
    return okResult;
  }
  glEnable(GL_SCISSOR_TEST);
  for (std::uint32_t i = 0; i < rectCount; ++i) {
    // For example, in a target 600 rows high, a rectangle with left 10, top 100, right 60 and
    // bottom 200 becomes a scissor box at x 10, y 400, 50 wide and 100 high.
    const Rect& rect = rects[i];
    // Rectangles count rows from the top; GL's from the bottom.
    glScissor(rect.left, targets_.height() - rect.bottom, rect.right - rect.left,
              rect.bottom - rect.top);
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
  return okResult;
}

HResult GlDevice::beginScene() {
  if (inScene_) {
    return invalidCall;
  }
  inScene_ = true;
  // The draw methods do not bind the back buffer themselves; they rely on this call or on clear()
  // having done it. The scene still opens when nothing can be drawn, so that endScene finds its
  // match.
  if (frame_.drawable()) {
    targets_.bindForDrawing();
  }
  return okResult;
}

HResult GlDevice::endScene() {
  if (!inScene_) {
    return invalidCall;
  }
  inScene_ = false;
  return okResult;
}

HResult GlDevice::present() {
  const StartUpPhase phase("present");
  // The draws report success while nothing can be drawn, so this is where a frame loop learns of
  // it and turns to testCooperativeLevel.
  if (!frame_.drawable()) {
    return deviceLost;
  }
  const auto [width, height] = window_->drawableSize();
  {
    // The inner block ends this phase before the swap phase starts. The resolve has to come before
    // the swap, which shows what is then in the window's framebuffer.
    const StartUpPhase resolving("resolve");
    targets_.resolveToWindow(width, height);
  }
  stencilUndefined_ = (built_.flags & presentFlagDiscardDepthStencil) != 0;
  const StartUpPhase swapping("swap");
  window_->swap();
  return okResult;
}

HResult GlDevice::createVertexDeclaration(const VertexElement* elements,
                                          std::unique_ptr<VertexDeclaration>& declaration) {
  std::vector<VertexElement> list;
  if (!readVertexElements(elements, list)) {
    return invalidCall;
  }
  declaration = std::make_unique<GlVertexDeclaration>(std::move(list));
  return okResult;
}

HResult GlDevice::createVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool,
                                     std::unique_ptr<VertexBuffer>& buffer) {
  if (length == 0) {
    return invalidCall;
  }
  buffer = std::make_unique<GlVertexBuffer>(length, restorables_);
  return okResult;
}

HResult GlDevice::setVertexDeclaration(VertexDeclaration* declaration) {
  // The device keeps a plain pointer and owns nothing, so the declaration must stay alive while
  // draws use it. Null unsets it and succeeds; an object of another class also leaves none set but
  // returns invalidCall.
  declaration_ = dynamic_cast<GlVertexDeclaration*>(declaration);
  return declaration != nullptr && declaration_ == nullptr ? invalidCall : okResult;
}

HResult GlDevice::setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                  std::uint32_t stride) {
  if (stream != 0) {
    return invalidCall;
  }
  // Held without ownership, like the declaration. Offset and stride are not checked here but in
  // drawPrimitive, where the vertex size and the range drawn are known.
  stream_ = dynamic_cast<GlVertexBuffer*>(buffer);
  streamOffset_ = offset;
  streamStride_ = stride;
  return buffer != nullptr && stream_ == nullptr ? invalidCall : okResult;
}

HResult GlDevice::drawPrimitive(std::uint32_t primitiveType, std::uint32_t startVertex,
                                std::uint32_t primitiveCount) {
  Primitive primitive{};
  if (declaration_ == nullptr || stream_ == nullptr || streamStride_ == 0 ||
      !primitiveOf(primitiveType, primitiveCount, primitive)) {
    return invalidCall;
  }
  // Every attribute of the last vertex must lie inside the buffer.
  const std::uint32_t bytes = vertexBytes(declaration_->elements());
  // One past the last index, in 64 bits so that the sum cannot wrap. Two listed triangles from
  // vertex 3 give 3 + 6 = 9; with a stride of 32, 24 bytes per vertex and no offset, the buffer
  // must hold 8 * 32 + 24 = 280 bytes. The last vertex need not fill its stride.
  const std::uint64_t lastVertex = std::uint64_t{startVertex} + primitive.vertices;
  // The test for zero vertices has to come first: with startVertex 0 as well, lastVertex - 1 would
  // wrap around.
  if (primitive.vertices == 0 || bytes > streamStride_ || lastVertex > maxDrawVertices ||
      streamOffset_ + (lastVertex - 1) * streamStride_ + bytes > stream_->size()) {
    return invalidCall;
  }
  // Comes after the checks, so a wrong call fails in the same way whether or not the window can be
  // drawn to.
  if (!frame_.drawable()) {
    return okResult;
  }
  glBindVertexArray(streamArray_);
  // A GL attribute pointer refers to the buffer bound at the moment it is set, so the buffer is
  // bound before the attributes. They start at streamOffset_ alone, because glDrawArrays adds
  // startVertex itself.
  glBindBuffer(GL_ARRAY_BUFFER, stream_->name());
  bindVertexAttributes(declaration_->elements(), streamStride_, streamOffset_);
  glDrawArrays(primitive.mode, static_cast<GLint>(startVertex),
               static_cast<GLsizei>(primitive.vertices));
  glBindVertexArray(0);
  return okResult;
}

HResult GlDevice::drawPrimitiveUp(std::uint32_t primitiveType, std::uint32_t primitiveCount,
                                  const void* vertexData, std::uint32_t vertexStride) {
  Primitive primitive{};
  if (declaration_ == nullptr || vertexData == nullptr || vertexStride == 0 ||
      !primitiveOf(primitiveType, primitiveCount, primitive) || primitive.vertices == 0 ||
      primitive.vertices > maxDrawVertices ||
      vertexBytes(declaration_->elements()) > vertexStride) {
    return invalidCall;
  }
  // As in Direct3D 9, drawing from user memory unsets the stream, so drawPrimitive fails until
  // setStreamSource is called again. This happens before the drawable test, which keeps the
  // device's state independent of the window, but a rejected call leaves the stream alone.
  stream_ = nullptr;
  streamOffset_ = 0;
  streamStride_ = 0;
  if (!frame_.drawable()) {
    return okResult;
  }
  glBindVertexArray(streamArray_);
  glBindBuffer(GL_ARRAY_BUFFER, userVertices_);
  // New storage every draw: the driver orphans the last one instead of waiting for its draw.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(std::uint64_t{primitive.vertices} * vertexStride),
               vertexData, GL_STREAM_DRAW);
  bindVertexAttributes(declaration_->elements(), vertexStride, 0);
  glDrawArrays(primitive.mode, 0, static_cast<GLsizei>(primitive.vertices));
  glBindVertexArray(0);
  return okResult;
}

HResult GlDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                std::uint32_t, Format format, Pool,
                                std::unique_ptr<Texture>& texture) {
  if (format != Format::x8r8g8b8 && format != Format::a8r8g8b8) {
    return invalidCall;
  }
  // The fifth argument tells whether the texture has alpha, which is so for a8r8g8b8 but not for
  // x8r8g8b8. The usage and pool arguments are ignored.
  std::unique_ptr<GlTexture> created = createBlankTexture(
      width, height, mipLevels, format == Format::a8r8g8b8, features_, restorables_);
  if (!created) {
    return invalidCall;
  }
  texture = std::move(created);
  return okResult;
}

HResult GlDevice::createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) {
  const StartUpPhase phase("texture", path);
  std::string cause;
  const std::optional<std::vector<std::uint8_t>> bytes =
      readFileBytes(path, maxContentFileBytes, &cause);
  if (!bytes) {
    reportUnusableContent(path, cause);
    return failResult;
  }
  // Built in a local and moved out last, so a failure leaves the caller's texture untouched.
  std::unique_ptr<GlTexture> created = createDdsTexture(*bytes, features_, restorables_);
  if (!created) {
    reportUnusableContent(path, "not a .dds texture that this program and the OpenGL driver take");
    return failResult;
  }
  texture = std::move(created);
  return okResult;
}

HResult GlDevice::loadMeshFromX(const char* path, std::uint32_t, std::unique_ptr<Mesh>& mesh) {
  const StartUpPhase phase("mesh", path);
  std::string cause;
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path, maxXFileBytes, &cause);
  if (!bytes) {
    reportUnusableContent(path, cause);
    return failResult;
  }
  std::optional<MeshData> data = readXMesh(*bytes);
  if (!data) {
    reportUnusableContent(path, "not a .x mesh with triangles that this program reads");
    return failResult;
  }
  // The parsed data moves into the mesh, so data must not be read after this.
  mesh = std::make_unique<GlMesh>(frame_, std::move(*data), restorables_);
  return okResult;
}

HResult GlDevice::createEffectFromFile(const char* path, std::uint32_t,
                                       std::unique_ptr<Effect>& effect,
                                       std::unique_ptr<MessageBuffer>& errors) {
  const StartUpPhase phase("effect", path);
  // A missing file comes back without messages, as there is nothing to compile.
  std::string cause;
  const std::optional<std::vector<std::uint8_t>> bytes =
      readFileBytes(path, maxEffectFileBytes, &cause);
  if (!bytes) {
    reportUnusableContent(path, cause);
    return failResult;
  }
  const std::string text(bytes->begin(), bytes->end());
  const EffectParseResult parsed = parseEffect(text, path);
  // errors is filled when parsing or building fails, and not when the file cannot be read. A
  // caller must therefore allow for a failure that brings no messages.
  if (!parsed.effect) {
    reportUnusableContent(path, "does not parse as an effect");
    errors = std::make_unique<GlMessageBuffer>(parsed.error);
    return failResult;
  }
  EffectBuildResult built = buildEffect(*parsed.effect, path, features_.language, restorables_);
  if (!built.effect) {
    reportUnusableContent(path, "does not compile as an effect");
    errors = std::make_unique<GlMessageBuffer>(built.errors);
    return failResult;
  }
  effect = std::move(built.effect);
  return okResult;
}

HResult GlDevice::createFont(std::int32_t height, std::uint32_t, std::uint32_t weight,
                             std::uint32_t, bool italic, std::uint32_t, std::uint32_t,
                             std::uint32_t, std::uint32_t, const char* faceName,
                             std::unique_ptr<Font>& font) {
  const StartUpPhase phase("font", faceName);
  if (faceName == nullptr) {
    return failResult;
  }
  std::string cause;
  // The atlas comes from the display and the shader from createGlFont, so the two failures are
  // reported with different causes. Of the many font arguments, height, weight, italic and the
  // face name take effect; the unnamed ones are ignored.
  std::optional<FontAtlas> atlas = display_.fontAtlas(faceName, height, weight, italic, cause);
  if (!atlas) {
    reportUnusableFont(faceName, height, weight, cause);
    return failResult;
  }
  std::unique_ptr<GlFont> created =
      createGlFont(frame_, std::move(*atlas), features_.language, restorables_);
  if (!created) {
    reportUnusableFont(faceName, height, weight, "the driver does not build the text shader");
    return failResult;
  }
  font = std::move(created);
  return okResult;
}

}  // namespace rollwisp::gl
