// The Win32 + Direct3D 9 backend against the real platform (Wine on this machine): each wrapper
// must hand over its arguments and results unchanged, including what the platform writes back.
// Runs with the package's Content folder as working directory.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "win32_d3d9/d3d9_graphics_platform.hpp"
#include "win32_d3d9/d3d9_resources.hpp"
#include "win32_d3d9/dinput_keyboard.hpp"
#include "win32_d3d9/win32_clock.hpp"
#include "win32_d3d9/win32_window_system.hpp"

namespace rollwisp::win32_d3d9 {
namespace {

// Drives the window, clock, Direct3D 9 and DirectInput wrappers against the live platform and
// checks what comes back, often by asking Win32 directly as a second opinion. The fixture
// registers a class and creates a window of no size for each test, and the tests that need a
// client area size it themselves. The window's procedure writes each message it gets into one
// global list, which tests clear before a step and search after it. Teardown destroys the window,
// empties the queue and frees the class name, in that order, so that the next test can start
// afresh.
constexpr char className[] = "RollwispBackendTest";
// Creation and the frame calculation in placeWindow must use the same style, since the thickness
// of the frame depends on it.
constexpr std::uint32_t styleCaptionedFixed = 0x06CA0000;
constexpr std::uint32_t exStyleOverlapped = 0x300;

// The window handle is not kept, so the list cannot tell two windows apart; the fixture has one
// window at a time.
struct Seen {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};
// Global because the procedure is a plain function with no pointer to the fixture, and because
// messages already arrive while createWindow is still running.
std::vector<Seen> seenMessages;

// Records first and handles afterwards, so the destroy message is in the list too. Destroying the
// window posts a quit message with exit code 7, a value the closing test looks for; all else goes
// to the default procedure, which also turns a close into a destroy.
std::intptr_t recordingProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  seenMessages.push_back(Seen{message, wParam, lParam});
  if (message == messageDestroy) {
    PostQuitMessage(7);
    return 0;
  }
  return DefWindowProcA(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

// Looks through everything recorded since the list was last cleared, so a clear before the step
// under test decides what an answer of true proves.
bool saw(std::uint32_t message) {
  for (const Seen& seen : seenMessages) {
    if (seen.message == message) {
      return true;
    }
  }
  return false;
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the window is made, not after, because one test looks for the creation
    // messages.
    seenMessages.clear();
    WindowClass record;
    record.style = 0x23;
    record.procedure = recordingProcedure;
    record.instance = reinterpret_cast<InstanceHandle>(GetModuleHandleA(nullptr));
    record.stockIcon = 32512;
    record.stockCursor = 32512;
    record.className = className;
    ASSERT_NE(windows.registerClass(record), 0);
    // The window starts with no size, and placeWindow gives it one where a test needs it.
    window = windows.createWindow(exStyleOverlapped, className, "Backend test", styleCaptionedFixed,
                                  0, 0, 0, 0, record.instance);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    // The test that closes its window has already destroyed it by now.
    if (IsWindow(reinterpret_cast<HWND>(window))) {
      DestroyWindow(reinterpret_cast<HWND>(window));
    }
    WindowMessage message;
    // Destroying the window posts a quit message to this thread, which outlives the window. Left
    // in the queue, it would turn up in the next test's message loop.
    while (windows.peekMessage(message)) {
    }
    // A class can be unregistered only once its windows are gone, and registering the same name in
    // the next SetUp would fail if it were still taken.
    windows.unregisterClass(className, reinterpret_cast<InstanceHandle>(GetModuleHandleA(nullptr)));
  }

  // Places the window with a client area of the given size, as the shell does.
  void placeWindow(std::int32_t width, std::int32_t height) {
    // The rectangle starts as the wanted client area and is grown outwards by the frame. For 320 x
    // 200 it is 100, 80, 420, 280 before the adjustment, so the client area ends up at 100, 80 on
    // the screen and the window itself starts further up and left.
    Rect rect{100, 80, 100 + width, 80 + height};
    ASSERT_TRUE(windows.adjustWindowRect(rect, styleCaptionedFixed, false, exStyleOverlapped));
    // The move takes a width and a height, not a right and bottom edge, hence the subtractions.
    ASSERT_TRUE(windows.moveWindow(window, rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top, true));
  }

  Win32WindowSystem windows;
  WindowHandle window = nullptr;
};

TEST_F(BackendTest, WindowMessagesReachThePortableProcedureWithTheirArguments) {
  // Messages sent from inside CreateWindowExA already arrived.
  EXPECT_TRUE(saw(WM_NCCREATE));
  EXPECT_TRUE(saw(WM_CREATE));

  placeWindow(320, 200);
  Rect client;
  ASSERT_TRUE(windows.clientRect(window, client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
  bool sizedTo320x200 = false;
  for (const Seen& seen : seenMessages) {
    // A size message packs the client width into the low 16 bits of lParam and the height into the
    // high 16: 200 * 65536 + 320 = 13107520.
    sizedTo320x200 |= seen.message == messageSize && seen.lParam == ((200 << 16) | 320);
  }
  EXPECT_TRUE(sizedTo320x200);

  Rect outer;
  ASSERT_TRUE(windows.windowRect(window, outer));
  // The outer rectangle includes the frame, so it must be wider than the client area that was
  // asked for.
  EXPECT_GT(outer.right - outer.left, 320);
  // Compares just the frame bits, 0x00CA0000 of the requested style, and leaves aside the bits
  // outside the mask.
  EXPECT_EQ(windows.getWindowLong(window, windowLongStyle) & 0x00CF0000,
            static_cast<std::int32_t>(styleCaptionedFixed & 0x00CF0000));

  // A posted message comes back out of the queue and is dispatched unchanged.
  seenMessages.clear();
  // The negative lParam shows that the sign survives the trip through the wrapper's own message
  // type.
  ASSERT_TRUE(windows.postMessage(window, WM_USER + 5, 0x1234, -42));
  WindowMessage message;
  bool dispatched = false;
  // Other queued messages are taken out but not dispatched, so that they do not reach the recorder
  // and spoil the count of one below.
  while (windows.peekMessage(message)) {
    if (message.message == WM_USER + 5) {
      EXPECT_EQ(message.window, window);
      EXPECT_EQ(message.wParam, 0x1234u);
      EXPECT_EQ(message.lParam, -42);
      windows.translateMessage(message);
      windows.dispatchMessage(message);
      dispatched = true;
    }
  }
  ASSERT_TRUE(dispatched);
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].message, WM_USER + 5u);
  EXPECT_EQ(seenMessages[0].lParam, -42);

  // Closing through the default procedure destroys the window; the quit message then carries
  // the exit code.
  ASSERT_TRUE(windows.postMessage(window, messageClose, 0, 0));
  bool quit = false;
  // The close leads to a destroy, and that to the quit message, which Windows hands out after the
  // other posted messages. The limit of 100 passes makes a quit that never comes a failed
  // expectation instead of a hang.
  for (int pass = 0; pass < 100 && !quit; ++pass) {
    while (windows.peekMessage(message)) {
      if (message.message == messageQuit) {
        EXPECT_EQ(message.wParam, 7u);
        quit = true;
        // A quit message belongs to no window, so there is nothing to dispatch it to.
        break;
      }
      windows.dispatchMessage(message);
    }
  }
  EXPECT_TRUE(quit);
  EXPECT_TRUE(saw(messageDestroy));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(window)));
}

TEST_F(BackendTest, FullScreenIsATopmostPopupOverTheScreenAndComesBack) {
  placeWindow(320, 200);
  windows.showWindow(window, SW_SHOWNORMAL);
  const HWND hwnd = reinterpret_cast<HWND>(window);
  // Read after the window is shown, so that the saved style has the visible bit and can be
  // compared whole after the return.
  const std::int32_t style = GetWindowLongA(hwnd, GWL_STYLE);
  const std::int32_t exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  Rect outer;
  ASSERT_TRUE(windows.windowRect(window, outer));
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

  // One monitor here: the window's is the whole screen, and it is the primary.
  MonitorInfo monitor;
  ASSERT_TRUE(
      windows.monitorInfo(windows.monitorFromWindow(window, monitorDefaultToNearest), monitor));
  EXPECT_EQ(monitor.monitor.left, 0);
  EXPECT_EQ(monitor.monitor.top, 0);
  EXPECT_EQ(monitor.monitor.right, screenWidth);
  EXPECT_EQ(monitor.monitor.bottom, screenHeight);
  EXPECT_EQ(monitor.flags & monitorInfoPrimary, monitorInfoPrimary);

  // Drops the size messages of placing and showing the window, which must not count for the
  // full-screen step.
  seenMessages.clear();
  windows.enterFullScreen(window, monitor.monitor);
  // WS_POPUP is the top bit, which makes the signed result negative; as an unsigned value it
  // compares directly with the flag.
  const auto newStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  EXPECT_EQ(newStyle & WS_POPUP, static_cast<DWORD>(WS_POPUP));
  // WS_CAPTION is made of two bits, and both must be gone.
  EXPECT_EQ(newStyle & WS_CAPTION, 0u);
  EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT covered{};
  ASSERT_TRUE(GetWindowRect(hwnd, &covered));
  EXPECT_EQ(covered.left, 0);
  EXPECT_EQ(covered.top, 0);
  EXPECT_EQ(covered.right, screenWidth);
  EXPECT_EQ(covered.bottom, screenHeight);
  // The size message of the screen's size arrived before the call returned.
  ASSERT_FALSE(seenMessages.empty());
  bool sizedToTheScreen = false;
  // On a 1024 x 768 screen, for example, the expected lParam is 768 * 65536 + 1024 = 50332672.
  for (const Seen& seen : seenMessages) {
    sizedToTheScreen |=
        seen.message == messageSize && seen.lParam == ((screenHeight << 16) | screenWidth);
  }
  EXPECT_TRUE(sizedToTheScreen);

  // The window gets back the styles and outer rectangle saved before the switch; the checks below
  // compare against those same values.
  windows.leaveFullScreen(window, style, exStyle, outer);
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE), style);
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  Rect restored;
  ASSERT_TRUE(windows.windowRect(window, restored));
  EXPECT_EQ(restored.left, outer.left);
  EXPECT_EQ(restored.top, outer.top);
  EXPECT_EQ(restored.right, outer.right);
  EXPECT_EQ(restored.bottom, outer.bottom);
  Rect client;
  // The client size depends on the frame as well as on the outer rectangle, so this also shows
  // that the caption and borders are really back.
  ASSERT_TRUE(windows.clientRect(window, client));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
}

TEST_F(BackendTest, ProcessServicesReportThePlatformsValues) {
  std::uintptr_t processMask = 0;
  std::uintptr_t systemMask = 0;
  ASSERT_TRUE(windows.processAffinityMask(processMask, systemMask));
  ASSERT_NE(processMask, 0u);
  // A process may run only on processors the system has, so its mask has no bit outside the
  // system's.
  EXPECT_EQ(processMask & ~systemMask, 0u);
  // Keeps the lowest set bit: for 1100 in binary, the complement plus one ends in 0100, and the
  // two share just 0100. That gives one processor the process is allowed to use. The direct call
  // below sets the thread back to the whole process mask.
  const std::uintptr_t lowest = processMask & (~processMask + 1);
  windows.setThreadAffinityMask(lowest);
  // Setting it again returns the mask set before.
  EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), processMask), lowest);

  const std::uint32_t version = windows.version();
  // The low byte is the major version number.
  EXPECT_GE(version & 0xFF, 5u);
  EXPECT_GT(windows.screenDpiY(), 0);
  EXPECT_EQ(windows.systemMetric(metricScreenWidth), GetSystemMetrics(SM_CXSCREEN));

  // Nothing queued: the timed wait comes back after its time, with nothing to say.
  MSG pending{};
  // Any message still waiting could end the timed wait early.
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE) != FALSE) {
  }
  EXPECT_EQ(windows.waitMessageTimeout(50), waitTimeout);
  // Posted before the wait begins, so the wait must report it instead of running out its five
  // seconds.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  EXPECT_EQ(windows.waitMessageTimeout(5000), waitObject0);

  Win32Clock clock;
  EXPECT_GT(clock.frequency(), 0);
  const std::int64_t first = clock.counter();
  // Gives the counter time to move on, because two readings in a row could be equal.
  Sleep(2);
  EXPECT_GT(clock.counter(), first);
}

// The presentation parameters of a windowed device with a depth-stencil buffer.
PresentParameters windowedParameters(WindowHandle window, Format format) {
  // The back-buffer width and height are not set here; the device test relies on their being zero.
  PresentParameters parameters;
  parameters.backBufferFormat = format;
  parameters.backBufferCount = 1;
  parameters.swapEffect = swapEffectDiscard;
  parameters.deviceWindow = window;
  parameters.windowed = true;
  parameters.enableAutoDepthStencil = true;
  parameters.autoDepthStencilFormat = Format::d24s8;
  parameters.flags = presentFlagDiscardDepthStencil;
  // Presenting does not wait for the screen's vertical retrace.
  parameters.presentationInterval = presentIntervalImmediate;
  return parameters;
}

TEST_F(BackendTest, DeviceAndContentObjectsWorkThroughTheWrappers) {
  placeWindow(256, 128);
  D3d9GraphicsPlatform platform;
  std::unique_ptr<GraphicsSystem> system = platform.createGraphicsSystem(sdkVersion);
  ASSERT_NE(system, nullptr);

  DisplayMode mode;
  ASSERT_FALSE(failed(system->getAdapterDisplayMode(defaultAdapter, mode)));
  EXPECT_EQ(static_cast<std::int32_t>(mode.width), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(static_cast<std::int32_t>(mode.height), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_NE(mode.format, Format::unknown);

  // The default adapter shows full screen on the primary monitor, the screen of the metrics.
  const MonitorHandle adapterMonitor = system->getAdapterMonitor(defaultAdapter);
  ASSERT_NE(adapterMonitor, nullptr);
  MonitorInfo info;
  ASSERT_TRUE(windows.monitorInfo(adapterMonitor, info));
  EXPECT_EQ(info.flags & monitorInfoPrimary, monitorInfoPrimary);
  EXPECT_EQ(info.monitor.right - info.monitor.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.monitor.bottom - info.monitor.top, GetSystemMetrics(SM_CYSCREEN));

  // Some multisample type is accepted for the back buffer; the quality count comes back.
  bool anyAccepted = false;
  // Two samples is the lowest real multisample type, so the loop ends there. Support differs
  // between machines, which is why a refused type is no failure as long as one is accepted.
  for (std::uint32_t type = 16; type >= 2; --type) {
    std::uint32_t levels = 0;
    if (!failed(system->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal, mode.format,
                                                   true, type, &levels))) {
      anyAccepted = true;
      EXPECT_GE(levels, 1u);
    }
  }
  EXPECT_TRUE(anyAccepted);

  // A zero back-buffer size is the client size; Direct3D writes it back.
  PresentParameters parameters = windowedParameters(window, mode.format);
  std::unique_ptr<GraphicsDevice> device;
  ASSERT_FALSE(failed(system->createDevice(defaultAdapter, DeviceType::hal, window,
                                           createSoftwareVertexProcessing, parameters, device)));
  ASSERT_NE(device, nullptr);
  // The client area was placed as 256 x 128, so these values show that the wrapper copies the
  // platform's changes back into the caller's structure.
  EXPECT_EQ(parameters.backBufferWidth, 256u);
  EXPECT_EQ(parameters.backBufferHeight, 128u);
  EXPECT_EQ(parameters.deviceWindow, window);

  DeviceCaps caps;
  ASSERT_FALSE(failed(device->getDeviceCaps(caps)));
  EXPECT_NE(caps.rasterCaps, 0u);
  EXPECT_EQ(device->testCooperativeLevel(), okResult);

  // A 2 x 2 texture whose top level is locked and written.
  std::unique_ptr<Texture> white;
  ASSERT_FALSE(failed(device->createTexture(2, 2, 0, 0, Format::x8r8g8b8, Pool::managed, white)));
  std::unique_ptr<Surface> surface;
  ASSERT_FALSE(failed(white->getSurfaceLevel(0, surface)));
  LockedRect locked;
  ASSERT_FALSE(failed(surface->lockRect(locked, 0)));
  ASSERT_NE(locked.bits, nullptr);
  // A row holds two pixels of four bytes, and the platform may pad it to more than those 8 bytes.
  EXPECT_GE(locked.pitch, 8);
  // Pitch times two rows covers both rows with any padding between them.
  std::memset(locked.bits, 0xFF, static_cast<std::size_t>(locked.pitch) * 2);
  EXPECT_FALSE(failed(surface->unlockRect()));

  // The wrapper holds exactly one reference and gives it back once.
  IDirect3DTexture9* whiteInterface = d3dTexture(white.get());
  // The test's own reference keeps the interface alive after the wrapper is gone, so that the
  // count can still be read.
  whiteInterface->AddRef();
  // The surface is part of the texture and keeps it alive, so both wrappers must go before the
  // count is read. The final Release gives 0 only if the test's reference was the last one.
  surface.reset();
  white.reset();
  EXPECT_EQ(whiteInterface->Release(), 0u);

  std::unique_ptr<Texture> ball;
  EXPECT_FALSE(failed(device->createTextureFromFile("Content/Textures/ball_decal_map.dds", ball)));
  EXPECT_NE(ball, nullptr);
  std::unique_ptr<Texture> missing;
  EXPECT_TRUE(failed(device->createTextureFromFile("Content/Textures/none.dds", missing)));
  // A failed load must leave the caller's pointer empty.
  EXPECT_EQ(missing, nullptr);

  // The mesh's vertices begin with a float3 position.
  std::unique_ptr<Mesh> mesh;
  ASSERT_FALSE(failed(device->loadMeshFromX("Content/Models/ball.x", meshManaged, mesh)));
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->numVertices(), 0u);
  // This is the face count of the model file, so it has to change along with the model.
  EXPECT_EQ(mesh->numFaces(), 960u);
  EXPECT_GE(mesh->numBytesPerVertex(), 12u);
  void* vertices = nullptr;
  ASSERT_FALSE(failed(mesh->lockVertexBuffer(0, &vertices)));
  float position[3];
  // Copied out instead of read through a cast pointer, since the locked memory is untyped bytes.
  std::memcpy(position, vertices, sizeof(position));
  // A position of exactly zero would be the ball's centre, not a point on its surface.
  EXPECT_GT(position[0] * position[0] + position[1] * position[1] + position[2] * position[2],
            0.0f);
  EXPECT_FALSE(failed(mesh->unlockVertexBuffer()));

  // The floor's declaration and a 128-byte vertex buffer.
  const VertexElement elements[] = {
      {0, 0, declTypeFloat3, declMethodDefault, declUsagePosition, 0},
      {0, 12, declTypeFloat2, declMethodDefault, declUsageTexCoord, 0},
      {0, 20, declTypeFloat3, declMethodDefault, declUsageNormal, 0},
      vertexElementEnd,
  };
  std::unique_ptr<VertexDeclaration> declaration;
  ASSERT_FALSE(failed(device->createVertexDeclaration(elements, declaration)));
  std::unique_ptr<VertexBuffer> buffer;
  // A vertex takes 12 + 8 + 12 = 32 bytes, so 128 bytes hold the four vertices that a strip of two
  // triangles needs.
  ASSERT_FALSE(failed(device->createVertexBuffer(128, 0, 0, Pool::managed, buffer)));
  void* data = nullptr;
  // Offset and size zero lock the whole buffer.
  ASSERT_FALSE(failed(buffer->lock(0, 0, &data, 0)));
  ASSERT_NE(data, nullptr);
  std::memset(data, 0, 128);
  EXPECT_FALSE(failed(buffer->unlock()));

  // The lag graph's declaration: a clip-space position and a colour.
  const VertexElement graphElements[] = {
      {0, 0, declTypeFloat2, declMethodDefault, declUsagePosition, 0},
      {0, 8, declTypeFloat4, declMethodDefault, declUsageColor, 0},
      vertexElementEnd,
  };
  std::unique_ptr<VertexDeclaration> graphDeclaration;
  ASSERT_FALSE(failed(device->createVertexDeclaration(graphElements, graphDeclaration)));
  // Each row is one vertex of 2 position and 4 colour floats, 24 bytes, which is the stride passed
  // to the draw call. Three vertices make a line strip of two lines.
  const float strip[3][6] = {{-1, -1, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 1}, {1, -1, 0, 1, 0, 1}};

  std::unique_ptr<Font> font;
  ASSERT_FALSE(failed(device->createFont(-13, 0, 700, 1, false, 1, 0, 5, 0, "Arial", font)));

  // One frame.
  EXPECT_FALSE(failed(device->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0)));
  ASSERT_FALSE(failed(device->beginScene()));
  EXPECT_FALSE(failed(device->setVertexDeclaration(declaration.get())));
  EXPECT_FALSE(failed(device->setStreamSource(0, buffer.get(), 0, 32)));
  // The zeroed vertices all lie on one point, so nothing visible is drawn; what counts is that the
  // calls succeed in a valid order.
  EXPECT_FALSE(failed(device->drawPrimitive(primitiveTriangleStrip, 0, 2)));
  // Vertices from memory need no buffer on the device.
  EXPECT_FALSE(failed(device->setVertexDeclaration(graphDeclaration.get())));
  EXPECT_FALSE(failed(device->drawPrimitiveUp(primitiveLineStrip, 2, strip, sizeof(strip[0]))));
  Rect textArea{4, 2, 256, 128};
  // The result is the height of the drawn text, and zero would mean failure. The length of -1 says
  // that the string ends at its NUL.
  EXPECT_GT(font->drawText("FPS: 60", -1, textArea, textExpandTabs, 0xFFFFFF00), 0);
  EXPECT_FALSE(failed(device->endScene()));
  EXPECT_FALSE(failed(device->present()));

  // A reset with the font released around it, as device recovery does.
  EXPECT_FALSE(failed(font->onLostDevice()));
  // Direct3D 9 refuses a reset while resources in the default pool are alive. The font has to let
  // go of its own first and take them up again afterwards, while the managed texture and buffers
  // may stay.
  EXPECT_FALSE(failed(device->reset(parameters)));
  EXPECT_FALSE(failed(font->onResetDevice()));
  EXPECT_EQ(device->testCooperativeLevel(), okResult);

  // The effect either compiles, with both techniques, or fails with the compiler's text (as Wine's
  // D3DX does, which cannot compile effects).
  std::unique_ptr<Effect> effect;
  std::unique_ptr<MessageBuffer> errors;
  const HResult effectResult = device->createEffectFromFile(
      "Content/Shaders/blinn_phong.fx", effectNotCloneable | shaderNoPreshader, effect, errors);
  if (failed(effectResult)) {
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    // Wine's buffer holds the text without a terminating NUL: only bufferSize bytes are its.
    const char* text = static_cast<const char*>(errors->bufferPointer());
    ASSERT_NE(text, nullptr);
    const std::string message(text, strnlen(text, errors->bufferSize()));
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_NE(message.find("rror"), std::string::npos) << message;
  } else {
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getTechniqueByName("PerPixelDirectionalLighting"), nullptr);
    EXPECT_NE(effect->getTechniqueByName("PerPixelSpotLighting"), nullptr);
    EXPECT_NE(effect->getTechniqueByName("LagGraph"), nullptr);
    // An unknown name must come back as null, not as a handle that fails later.
    EXPECT_EQ(effect->getTechniqueByName("NoSuchTechnique"), nullptr);
  }
}

TEST_F(BackendTest, KeyboardReadsTheKeysDownByTheirKeyCodes) {
  windows.showWindow(window, showNormal);
  // A foreground device can be acquired only while its window is the foreground one.
  SetForegroundWindow(reinterpret_cast<HWND>(window));
  DirectInputKeyboardSource source;
  std::unique_ptr<InputSystem> input;
  ASSERT_FALSE(failed(source.createInput(source.moduleHandle(), directInputVersion, input)));
  ASSERT_NE(input, nullptr);
  std::unique_ptr<KeyboardDevice> keyboard;
  ASSERT_FALSE(failed(input->createKeyboard(keyboard)));
  ASSERT_NE(keyboard, nullptr);
  // The data format and the cooperative level must be set before acquiring; DirectInput refuses to
  // change them on an acquired device.
  ASSERT_FALSE(failed(keyboard->setDataFormat()));
  ASSERT_EQ(source.foregroundWindow(), window);
  ASSERT_FALSE(failed(keyboard->setCooperativeLevel(
      source.foregroundWindow(), cooperativeNonExclusive | cooperativeForeground)));
  ASSERT_FALSE(failed(keyboard->acquire()));

  std::uint8_t state[256] = {};
  // The state has one byte per key code, with the high bit set while the key is down. This first
  // reading shows that W starts out up, so a later change comes from the key sent below.
  ASSERT_FALSE(failed(keyboard->getDeviceState(256, state)));
  EXPECT_EQ(state[0x11] & 0x80, 0);

  // W goes down (scan code 0x11, the same as its DirectInput key code).
  INPUT press{};
  press.type = INPUT_KEYBOARD;
  press.ki.wScan = 0x11;
  press.ki.dwFlags = KEYEVENTF_SCANCODE;
  ASSERT_EQ(SendInput(1, &press, sizeof(press)), 1u);
  bool down = false;
  const DWORD deadline = GetTickCount() + 20000;
  // SendInput returns before the device has necessarily seen the key, so the state is read again
  // and again until W shows, for 20 seconds at most.
  while (!down && GetTickCount() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
    }
    ASSERT_FALSE(failed(keyboard->getDeviceState(256, state)));
    down = (state[0x11] & 0x80) != 0;
    if (!down) {
      Sleep(10);
    }
  }
  // The key is released before the result is checked, so W does not stay down for later tests even
  // when it was never seen.
  press.ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
  SendInput(1, &press, sizeof(press));
  EXPECT_TRUE(down);
  // A key that was not sent must still read as up, which rules out a state with every bit set.
  EXPECT_EQ(state[0x1F] & 0x80, 0);

  EXPECT_FALSE(failed(keyboard->unacquire()));
  // Reading an unacquired device is an error in DirectInput, and the wrapper must pass it on
  // instead of reporting old data as success.
  EXPECT_TRUE(failed(keyboard->getDeviceState(256, state)));

  // The US layout types + with Shift on the key right of 0, and - on the key before it.
  EXPECT_EQ(source.keyCodeTyping('+'), 0x0D);
  EXPECT_EQ(source.keyCodeTyping('-'), 0x0C);
}

}  // namespace
}  // namespace rollwisp::win32_d3d9
