/*
 * Plays a graphics library for tests and draws nothing. FakeGraphics hands out a system, the
 * system a device, and the device the textures, buffers, meshes, effects and fonts; they all refer
 * back to the one FakeGraphics, which must outlive them. Calls on these objects go through
 * FakeGraphics::called, which logs them as text and returns the result a test has scripted, or
 * success. What an object gives out comes from fields of FakeGraphics, what it receives is
 * recorded there, and its destruction adds its name to the released list.
 */
#include "fakes/fake_graphics.hpp"

#include <cstring>
#include <sstream>

namespace rollwisp {

namespace {

// Used for flags and colours in the log, in lower case and without padding: 255 becomes 0xff and 0
// becomes 0x0.
std::string hex(std::uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// Builds the argument part of a log line. The space is added only once there is some text, so an
// empty first part leaves no leading space, while an empty later one leaves two spaces in a row.
std::string join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) {
      text += ' ';
    }
    text += part;
  }
  return text;
}

// The 64-bit parameter takes signed and unsigned 32-bit values alike without changing them:
// 0xffffffff is logged as 4294967295, not as -1.
std::string number(std::int64_t value) {
  return std::to_string(value);
}

// The vertices that primitiveCount primitives of a type use: points, lines, line strip,
// triangles, triangle strip, triangle fan.
std::size_t verticesOf(std::uint32_t primitiveType, std::uint32_t primitiveCount) {
  // Widened before the arithmetic, so that three times a large count does not wrap at 32 bits. Two
  // primitives need 6 vertices as a triangle list but 4 as a strip or fan, which the default case
  // covers.
  const std::size_t count = primitiveCount;
  switch (primitiveType) {
    case 1:
      return count;
    case 2:
      return 2 * count;
    case 3:
      return count + 1;
    case 4:
      return 3 * count;
    default:
      return count + 2;
  }
}

// Every fake object: a name for the logs, and the release that its destruction stands for.
class FakeObject {
 public:
  FakeObject(FakeGraphics& fake, std::string name) : fake_(fake), name_(std::move(name)) {}
  // The released list thus shows the order in which the program let its objects go.
  ~FakeObject() { fake_.released.push_back(name_); }
  // A copy would report a second release for the same object.
  FakeObject(const FakeObject&) = delete;
  FakeObject& operator=(const FakeObject&) = delete;

  const std::string& name() const { return name_; }

 protected:
  // Puts the object's name before the operation, which gives log lines and script keys such as
  // "surface.unlockRect". Two objects of the same name, for instance two textures of equal size,
  // share their script keys.
  HResult called(const std::string& operation, const std::string& arguments = "") {
    return fake_.called(name_ + "." + operation, arguments);
  }

  FakeGraphics& fake_;

 private:
  std::string name_;
};

// Object is an interface that knows nothing of FakeObject, so the dynamic_cast goes sideways to
// the other base of the same object. It finds none in an object that was not made here, which is
// then called foreign.
template <typename Object>
std::string nameOf(Object* object) {
  if (object == nullptr) {
    return "null";
  }
  const auto* fakeObject = dynamic_cast<const FakeObject*>(object);
  return fakeObject != nullptr ? fakeObject->name() : "foreign";
}

class FakeSurface final : public Surface, public FakeObject {
 public:
  explicit FakeSurface(FakeGraphics& fake) : FakeObject(fake, "surface") {}

  HResult lockRect(LockedRect& locked, std::uint32_t flags) override {
    const HResult result = called("lockRect", number(flags));
    if (!failed(result)) {
      // Room for two rows and the guard bytes behind them: a pitch of 8 with 4 guard bytes makes
      // 20. Each successful lock starts from zeros, so bytes left by an earlier lock cannot be
      // taken for new ones, and a write beyond the two rows shows in the guard. The bytes live in
      // FakeGraphics and can still be read after the surface has gone.
      fake_.surfaceBytes.assign(
          2 * static_cast<std::size_t>(fake_.surfacePitch) + fake_.surfaceGuardBytes, 0);
      locked.pitch = fake_.surfacePitch;
      locked.bits = fake_.surfaceBytes.data();
    }
    return result;
  }
  HResult unlockRect() override { return called("unlockRect"); }
};

class FakeTexture final : public Texture, public FakeObject {
 public:
  FakeTexture(FakeGraphics& fake, std::string name) : FakeObject(fake, std::move(name)) {}

  // Each successful call makes a new surface, whose release is logged on its own.
  HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) override {
    const HResult result = called("getSurfaceLevel", number(level));
    if (!failed(result)) {
      surface = std::make_unique<FakeSurface>(fake_);
    }
    return result;
  }
};

class FakeVertexDeclaration final : public VertexDeclaration, public FakeObject {
 public:
  explicit FakeVertexDeclaration(FakeGraphics& fake) : FakeObject(fake, "declaration") {}
};

class FakeVertexBuffer final : public VertexBuffer, public FakeObject {
 public:
  FakeVertexBuffer(FakeGraphics& fake, std::uint32_t length)
      : FakeObject(fake, "vertexBuffer"), length_(length) {}

  // Offset and size are only logged: a successful lock gives the start of the whole buffer, filled
  // with zeros. All vertex buffers share vertexBufferBytes, so it holds what was written under the
  // latest lock.
  HResult lock(std::uint32_t offset, std::uint32_t size, void** data,
               std::uint32_t flags) override {
    const HResult result = called("lock", join({number(offset), number(size), number(flags)}));
    if (!failed(result)) {
      fake_.vertexBufferBytes.assign(length_, 0);
      *data = fake_.vertexBufferBytes.data();
    }
    return result;
  }
  HResult unlock() override { return called("unlock"); }

 private:
  std::uint32_t length_;
};

class FakeMesh final : public Mesh, public FakeObject {
 public:
  explicit FakeMesh(FakeGraphics& fake) : FakeObject(fake, "mesh") {}

  // The three getters log their call but have no way to report failure, so a result scripted for
  // them is used up without effect.
  std::uint32_t numFaces() override {
    called("numFaces");
    return fake_.meshFaceCount;
  }
  std::uint32_t numVertices() override {
    called("numVertices");
    return fake_.meshVertexCount;
  }
  std::uint32_t numBytesPerVertex() override {
    called("numBytesPerVertex");
    return fake_.meshStride;
  }
  // The pointer leads straight into meshVertexBytes, so setMeshRadius must not be called while the
  // program holds it. With meshLockGivesNull the lock succeeds and yet hands out null, a case the
  // result alone does not reveal.
  HResult lockVertexBuffer(std::uint32_t flags, void** data) override {
    const HResult result = called("lockVertexBuffer", number(flags));
    if (!failed(result)) {
      *data = fake_.meshLockGivesNull ? nullptr : fake_.meshVertexBytes.data();
    }
    return result;
  }
  HResult unlockVertexBuffer() override { return called("unlockVertexBuffer"); }
  HResult drawSubset(std::uint32_t subset) override { return called("drawSubset", number(subset)); }
};

class FakeMessageBuffer final : public MessageBuffer, public FakeObject {
 public:
  // The reported size covers the text alone, while the storage goes on with the trailer and a
  // final zero. With 5 characters of text and a trailer of 3 the size is 5 and the storage 9
  // bytes, so a reader that runs to the zero instead of minding the size picks up the trailer as
  // well.
  FakeMessageBuffer(FakeGraphics& fake, const std::vector<char>& text)
      : FakeObject(fake, "errors"), size_(static_cast<std::uint32_t>(text.size())) {
    storage_.assign(text.begin(), text.end());
    storage_.insert(storage_.end(), fake.effectErrorsTrailer.begin(),
                    fake.effectErrorsTrailer.end());
    storage_.push_back('\0');
  }

  const void* bufferPointer() override {
    called("bufferPointer");
    return storage_.data();
  }
  std::uint32_t bufferSize() override {
    called("bufferSize");
    return size_;
  }

 private:
  std::vector<char> storage_;
  std::uint32_t size_;
};

class FakeEffect final : public Effect, public FakeObject {
 public:
  explicit FakeEffect(FakeGraphics& fake) : FakeObject(fake, "effect") {}

  // Handles, of techniques and parameters alike, point at their names.
  static const std::string& nameOfHandle(EffectHandle handle) {
    // Works only for handles given out by this fake: any other value would be read as the address
    // of a string.
    return *reinterpret_cast<const std::string*>(handle);
  }
  // A call with a null handle fails, unless scripted to fail otherwise.
  HResult failedCall(const std::string& operation, const std::string& arguments) {
    const HResult result = called(operation, arguments);
    // A scripted success does not count here; it turns into invalidCall.
    return failed(result) ? result : invalidCall;
  }

  EffectHandle getTechniqueByName(const char* name) override {
    called("getTechniqueByName", name);
    if (fake_.missingTechniques.count(name) != 0) {
      return nullptr;
    }
    // The handle is the address of the name kept in FakeGraphics. Inserting a name that is already
    // there returns the existing entry, so asking twice gives the same handle.
    return reinterpret_cast<EffectHandle>(&*fake_.techniqueNames.insert(name).first);
  }
  HResult setTechnique(EffectHandle technique) override {
    if (technique == nullptr) {
      return failedCall("setTechnique", "null");
    }
    // Set before the scripted result is known, so begin goes by this technique even after a call
    // that was made to fail.
    current_ = nameOfHandle(technique);
    return called("setTechnique", current_);
  }
  EffectHandle getParameterByName(EffectHandle parent, const char* name) override {
    called("getParameterByName", join({parent == nullptr ? "null" : nameOfHandle(parent), name}));
    // Parameters exist only at the top level: asking for a member of another parameter gives null.
    if (parent != nullptr || fake_.missingParameters.count(name) != 0) {
      return nullptr;
    }
    return reinterpret_cast<EffectHandle>(&*fake_.parameterNames.insert(name).first);
  }
  HResult setMatrix(EffectHandle parameter, const Matrix4& matrix) override {
    if (parameter == nullptr) {
      return failedCall("setMatrix", "null");
    }
    // Recorded before the result is looked up, so a test sees what was passed even when the call
    // is scripted to fail. The other setters do the same, and a later value for the same name
    // replaces the earlier one.
    fake_.effectMatrices[nameOfHandle(parameter)] = matrix;
    return called("setMatrix", nameOfHandle(parameter));
  }
  HResult setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) override {
    if (parameter == nullptr) {
      return failedCall("setValue", join({"null", number(bytes)}));
    }
    // The bytes are copied, so the caller's data need only last for the call.
    const auto* first = static_cast<const std::uint8_t*>(data);
    fake_.effectValues[nameOfHandle(parameter)].assign(first, first + bytes);
    return called("setValue", join({nameOfHandle(parameter), number(bytes)}));
  }
  HResult setFloat(EffectHandle parameter, float value) override {
    if (parameter == nullptr) {
      return failedCall("setFloat", "null");
    }
    fake_.effectFloats[nameOfHandle(parameter)] = value;
    return called("setFloat", nameOfHandle(parameter));
  }
  HResult setTexture(EffectHandle parameter, Texture* texture) override {
    if (parameter == nullptr) {
      return failedCall("setTexture", join({"null", nameOf(texture)}));
    }
    // Keeps the bare pointer, not the texture: once the texture is released it is good for
    // comparison at most.
    fake_.effectTextures[nameOfHandle(parameter)] = texture;
    return called("setTexture", join({nameOfHandle(parameter), nameOf(texture)}));
  }
  // On failure passCount keeps whatever the caller had in it.
  HResult begin(std::uint32_t& passCount, std::uint32_t flags) override {
    const HResult result = called("begin", number(flags));
    if (!failed(result)) {
      passCount = passesOf(current_);
    }
    return result;
  }
  HResult beginPass(std::uint32_t pass) override { return called("beginPass", number(pass)); }
  HResult endPass() override { return called("endPass"); }
  HResult end() override { return called("end"); }
  HResult onLostDevice() override { return called("onLostDevice"); }
  HResult onResetDevice() override { return called("onResetDevice"); }

 private:
  // A technique with an entry of its own in techniquePasses uses that number, any other the common
  // passCount.
  std::uint32_t passesOf(const std::string& technique) const {
    const auto own = fake_.techniquePasses.find(technique);
    return own != fake_.techniquePasses.end() ? own->second : fake_.passCount;
  }

  std::string current_;
};

class FakeFont final : public Font, public FakeObject {
 public:
  explicit FakeFont(FakeGraphics& fake) : FakeObject(fake, "font") {}

  // The log line carries no arguments; they are in textDraws, also for a call that fails. The
  // return value stands for the height of the text, where 0 means failure, so a scripted error
  // becomes 0 and success 1.
  std::int32_t drawText(const char* text, std::int32_t count, Rect& rect, std::uint32_t format,
                        std::uint32_t color) override {
    fake_.textDraws.push_back(FakeGraphics::TextDraw{text, count, rect, format, color});
    return failed(called("drawText")) ? 0 : 1;
  }
  HResult onLostDevice() override { return called("onLostDevice"); }
  HResult onResetDevice() override { return called("onResetDevice"); }
};

class FakeDevice final : public GraphicsDevice, public FakeObject {
 public:
  explicit FakeDevice(FakeGraphics& fake) : FakeObject(fake, "device") {}

  HResult getDeviceCaps(DeviceCaps& caps) override {
    const HResult result = called("getDeviceCaps");
    if (!failed(result)) {
      caps = fake_.caps;
    }
    return result;
  }
  HResult testCooperativeLevel() override { return called("testCooperativeLevel"); }
  HResult reset(PresentParameters& parameters) override {
    // Recorded before fillInClientSize changes the parameters, so a test sees the sizes the
    // program asked for, zeros included. The caller gets the filled-in sizes back only on success.
    fake_.resetParameters.push_back(parameters);
    const HResult result = called("reset");
    if (!failed(result)) {
      fake_.fillInClientSize(parameters);
    }
    return result;
  }
  HResult clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                std::uint32_t color, float z, std::uint32_t stencil) override {
    // A stream writes the depth in its short form, 1 instead of the 1.000000 of std::to_string. A
    // full clear is logged, for example, as "device.clear 0 null 3 0xff000000 1 0".
    std::ostringstream depth;
    depth << z;
    return called("clear", join({number(rectCount), rects == nullptr ? "null" : "rects",
                                 number(flags), hex(color), depth.str(), number(stencil)}));
  }
  HResult beginScene() override { return called("beginScene"); }
  HResult endScene() override { return called("endScene"); }
  HResult present() override { return called("present"); }
  HResult createVertexDeclaration(const VertexElement* elements,
                                  std::unique_ptr<VertexDeclaration>& declaration) override {
    std::vector<VertexElement> list;
    // The array comes without a length: its end is the element with stream 0xFF, which is recorded
    // too. A list without that element would be read past its end.
    for (const VertexElement* element = elements;; ++element) {
      list.push_back(*element);
      if (element->stream == 0xFF) {
        break;
      }
    }
    fake_.declarations.push_back(list);
    const HResult result = called("createVertexDeclaration");
    if (!failed(result)) {
      declaration = std::make_unique<FakeVertexDeclaration>(fake_);
    }
    return result;
  }
  HResult createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                             Pool pool, std::unique_ptr<VertexBuffer>& buffer) override {
    const HResult result =
        called("createVertexBuffer", join({number(length), number(usage), number(fvf),
                                           number(static_cast<std::uint32_t>(pool))}));
    if (!failed(result)) {
      // The length is passed on because the buffer gets its bytes only when it is locked.
      buffer = std::make_unique<FakeVertexBuffer>(fake_, length);
    }
    return result;
  }
  HResult setVertexDeclaration(VertexDeclaration* declaration) override {
    return called("setVertexDeclaration", nameOf(declaration));
  }
  HResult setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                          std::uint32_t stride) override {
    return called("setStreamSource",
                  join({number(stream), nameOf(buffer), number(offset), number(stride)}));
  }
  HResult drawPrimitive(std::uint32_t primitiveType, std::uint32_t startVertex,
                        std::uint32_t primitiveCount) override {
    return called("drawPrimitive",
                  join({number(primitiveType), number(startVertex), number(primitiveCount)}));
  }
  HResult drawPrimitiveUp(std::uint32_t primitiveType, std::uint32_t primitiveCount,
                          const void* vertexData, std::uint32_t vertexStride) override {
    const HResult result =
        called("drawPrimitiveUp",
               join({number(primitiveType), number(primitiveCount), number(vertexStride)}));
    // The vertices are copied whatever the result, as the program may reuse its memory after the
    // call. Their number follows from the primitives: a strip of 2 triangles with a stride of 20
    // bytes is 4 vertices, so 80 bytes are read and vertexData must hold as many.
    const auto* first = static_cast<const std::uint8_t*>(vertexData);
    fake_.userVertexDraws.emplace_back(
        first, first + verticesOf(primitiveType, primitiveCount) * vertexStride);
    return result;
  }
  HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                        std::uint32_t usage, Format format, Pool pool,
                        std::unique_ptr<Texture>& texture) override {
    const HResult result =
        called("createTexture", join({number(width), number(height), number(mipLevels),
                                      number(usage), number(static_cast<std::uint32_t>(format)),
                                      number(static_cast<std::uint32_t>(pool))}));
    if (!failed(result)) {
      texture =
          std::make_unique<FakeTexture>(fake_, "texture" + number(width) + "x" + number(height));
    }
    return result;
  }
  HResult createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) override {
    const HResult result = called("createTextureFromFile", path);
    if (!failed(result)) {
      const std::string file(path);
      // Names the texture after the file without its folders: "a/b/wood.png" gives "wood.png".
      // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
      // path.
      texture = std::make_unique<FakeTexture>(fake_, file.substr(file.find_last_of('/') + 1));
    }
    return result;
  }
  // No file is read: each path gives a mesh with the counts and bytes set in FakeGraphics.
  HResult loadMeshFromX(const char* path, std::uint32_t options,
                        std::unique_ptr<Mesh>& mesh) override {
    const HResult result = called("loadMeshFromX", join({path, hex(options)}));
    if (!failed(result)) {
      mesh = std::make_unique<FakeMesh>(fake_);
    }
    return result;
  }
  HResult createEffectFromFile(const char* path, std::uint32_t flags,
                               std::unique_ptr<Effect>& effect,
                               std::unique_ptr<MessageBuffer>& errors) override {
    const HResult result = called("createEffectFromFile", join({path, hex(flags)}));
    if (!failed(result)) {
      effect = std::make_unique<FakeEffect>(fake_);
    } else if (fake_.effectErrors) {
      errors = std::make_unique<FakeMessageBuffer>(fake_, *fake_.effectErrors);
    }
    return result;
  }
  HResult createFont(std::int32_t height, std::uint32_t width, std::uint32_t weight,
                     std::uint32_t mipLevels, bool italic, std::uint32_t charSet,
                     std::uint32_t outputPrecision, std::uint32_t quality,
                     std::uint32_t pitchAndFamily, const char* faceName,
                     std::unique_ptr<Font>& font) override {
    // The full arguments are kept here, because the log line names the operation alone.
    fake_.fontCreations.push_back(FakeGraphics::FontCreation{height, width, weight, mipLevels,
                                                             italic, charSet, outputPrecision,
                                                             quality, pitchAndFamily, faceName});
    const HResult result = called("createFont");
    if (!failed(result)) {
      font = std::make_unique<FakeFont>(fake_);
    }
    return result;
  }
};

class FakeGraphicsSystem final : public GraphicsSystem, public FakeObject {
 public:
  explicit FakeGraphicsSystem(FakeGraphics& fake) : FakeObject(fake, "system") {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override {
    const HResult result = called("getAdapterDisplayMode", number(adapter));
    if (!failed(result)) {
      mode = fake_.displayMode;
    }
    return result;
  }
  MonitorHandle getAdapterMonitor(std::uint32_t adapter) override {
    called("getAdapterMonitor", number(adapter));
    return fake_.adapterMonitor;
  }
  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                     bool windowed, std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override {
    // The table is keyed by surface format and sample type; adapter, device type and windowed mode
    // are only logged. A pair that is not listed is not available, so a test names just the
    // supported ones.
    const auto entry = fake_.multisampleLevels.find({surfaceFormat, multiSampleType});
    const HResult scripted = called("checkDeviceMultiSampleType",
                                    join({number(adapter), number(static_cast<std::uint32_t>(type)),
                                          number(static_cast<std::uint32_t>(surfaceFormat)),
                                          number(windowed ? 1 : 0), number(multiSampleType)}));
    // A scripted failure goes before the table. In both cases qualityLevels is left untouched.
    if (failed(scripted) || entry == fake_.multisampleLevels.end()) {
      return failed(scripted) ? scripted : notAvailable;
    }
    *qualityLevels = entry->second;
    return scripted;
  }
  HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                       std::uint32_t behaviorFlags, PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override {
    // As in reset, the record shows the parameters before the client size is filled in.
    fake_.createParameters.push_back(parameters);
    const HResult result = called(
        "createDevice", join({number(adapter), number(static_cast<std::uint32_t>(type)),
                              focusWindow == nullptr ? "null" : "window", hex(behaviorFlags)}));
    if (!failed(result)) {
      fake_.fillInClientSize(parameters);
      device = std::make_unique<FakeDevice>(fake_);
    }
    return result;
  }
};

}  // namespace

// Replaces a zero back buffer size by the window's client size, each side on its own: 0 by 600
// with a client of 800 by 480 becomes 800 by 600. In full screen, or when the test gives no
// deviceWindowClient, zeros stay zeros.
void FakeGraphics::fillInClientSize(PresentParameters& parameters) const {
  if (!parameters.windowed || !deviceWindowClient) {
    return;
  }
  const auto [width, height] = deviceWindowClient();
  if (parameters.backBufferWidth == 0) {
    parameters.backBufferWidth = width;
  }
  if (parameters.backBufferHeight == 0) {
    parameters.backBufferHeight = height;
  }
}

FakeGraphics::FakeGraphics() {
  // Gives each fake a usable mesh from the start, so that only tests that care about its size need
  // to set one.
  setMeshRadius(1.0f);
}

// Puts one vertex on each half of the three axes, all at the given distance from the origin, so
// that a radius measured from the vertices comes out as exactly this one. The position lies at the
// start of each vertex and the rest stays zero: with a stride of 32 the positions begin at bytes
// 0, 32 and so on up to 160.
void FakeGraphics::setMeshRadius(float radius, std::uint32_t stride) {
  const Vector3 points[] = {{radius, 0, 0},  {-radius, 0, 0}, {0, radius, 0},
                            {0, -radius, 0}, {0, 0, radius},  {0, 0, -radius}};
  meshStride = stride;
  meshVertexCount = 6;
  meshVertexBytes.assign(static_cast<std::size_t>(stride) * meshVertexCount, 0);
  // With a stride too small for a position nothing is written, since the copy would run into the
  // next vertex and, at the last one, past the end.
  for (std::uint32_t i = 0; i < meshVertexCount && stride >= sizeof(Vector3); ++i) {
    std::memcpy(meshVertexBytes.data() + i * stride, &points[i], sizeof(Vector3));
  }
}

// Logged even when no system is available. Whether there is one depends on systemAvailable alone,
// not on a scripted result.
std::unique_ptr<GraphicsSystem> FakeGraphics::createGraphicsSystem(std::uint32_t version) {
  requestedVersion = version;
  called("platform.createGraphicsSystem", number(version));
  if (!systemAvailable) {
    return nullptr;
  }
  return std::make_unique<FakeGraphicsSystem>(*this);
}

// Results are queued behind those already there, and each matching call takes one. The key is
// either an operation, as "device.present", or a whole log line with its arguments, which singles
// out one particular call.
void FakeGraphics::script(const std::string& key, std::vector<HResult> results) {
  auto& queue = scripted_[key];
  queue.insert(queue.end(), results.begin(), results.end());
}

HResult FakeGraphics::called(const std::string& operation, const std::string& arguments) {
  const std::string call = arguments.empty() ? operation : operation + " " + arguments;
  calls.push_back(call);
  HResult result = okResult;
  // The whole line is tried before the bare operation, so a result for particular arguments wins,
  // and only one queue gives up a result. Once a queue is used up the search goes on to the other,
  // and then the call succeeds.
  for (const std::string& key : {call, operation}) {
    auto entry = scripted_.find(key);
    if (entry != scripted_.end() && !entry->second.empty()) {
      result = entry->second.front();
      entry->second.pop_front();
      break;
    }
  }
  // Runs after the call is logged and its result taken, so the hook finds the call at the end of
  // the list, and results it scripts apply from the next call on.
  if (onCall) {
    onCall(call);
  }
  return result;
}

std::vector<std::string> FakeGraphics::callsStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls) {
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix without looking through the rest of the line.
    if (call.rfind(prefix, 0) == 0) {
      matching.push_back(call);
    }
  }
  return matching;
}

// Gives the first call whose whole line is equal. A missing call gives -1, which is less than any
// real position, so a test that compares the order of two calls must first make sure that both
// were made.
int FakeGraphics::indexOf(const std::string& call) const {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == call) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace rollwisp
