// A screenshot of KWin's active screen through its D-Bus screenshot interface
// (org.kde.KWin.ScreenShot2), written as a binary PPM to standard output:
//
//   rollwisp_kwin_screenshot > screen.ppm
//
// With DBUS_SESSION_BUS_ADDRESS naming KWin's bus. KWin answers with the image's size and
// format and writes its pixels into a pipe that this passes along with the call. KWin offers
// that interface only while it composites with OpenGL; what it composites with is
//
//   rollwisp_kwin_screenshot --compositing
//
// ("gl2", "gles", "qpainter", "none"; nothing while KWin does not answer).

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// QImage's formats that KWin sends: 32-bit words 0xAARRGGBB (4, 5, 6), bytes R, G, B, A (17, 18).
bool rgbOf(std::uint32_t format, const std::uint8_t* pixel, std::uint8_t* rgb) {
  switch (format) {
    case 4:
    case 5:
    case 6:
      rgb[0] = pixel[2];
      rgb[1] = pixel[1];
      rgb[2] = pixel[0];
      return true;
    case 17:
    case 18:
      rgb[0] = pixel[0];
      rgb[1] = pixel[1];
      rgb[2] = pixel[2];
      return true;
    default:
      return false;
  }
}

std::uint32_t numberOf(GVariant* results, const char* key) {
  std::uint32_t value = 0;
  if (!g_variant_lookup(results, key, "u", &value)) {
    std::int32_t signedValue = 0;
    if (g_variant_lookup(results, key, "i", &signedValue)) {
      value = static_cast<std::uint32_t>(signedValue);
    }
  }
  return value;
}

int printCompositing(GDBusConnection* bus) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.kde.KWin", "/Compositor", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.kwin.Compositing", "compositingType"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "compositingType: %s\n", error != nullptr ? error->message : "");
    return 1;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
    std::printf("%s\n", g_variant_get_string(value, nullptr));
  }
  g_variant_unref(value);
  g_variant_unref(reply);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (argc == 2 && std::string(argv[1]) == "--compositing" && bus != nullptr) {
    return printCompositing(bus);
  }
  int ends[2];
  if (bus == nullptr || pipe(ends) != 0) {
    std::fprintf(stderr, "no session bus or no pipe\n");
    return 1;
  }
  GUnixFDList* fds = g_unix_fd_list_new();
  const int index = g_unix_fd_list_append(fds, ends[1], &error);
  close(ends[1]);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      "CaptureActiveScreen", g_variant_new("(a{sv}h)", &options, index), G_VARIANT_TYPE("(a{sv})"),
      G_DBUS_CALL_FLAGS_NONE, -1, fds, nullptr, nullptr, &error);
  g_object_unref(fds);
  if (reply == nullptr) {
    std::fprintf(stderr, "CaptureActiveScreen: %s\n", error != nullptr ? error->message : "");
    return 1;
  }
  GVariant* results = g_variant_get_child_value(reply, 0);
  const std::uint32_t width = numberOf(results, "width");
  const std::uint32_t height = numberOf(results, "height");
  const std::uint32_t stride = numberOf(results, "stride");
  const std::uint32_t format = numberOf(results, "format");
  g_variant_unref(results);
  g_variant_unref(reply);

  // The pixels follow in the pipe until KWin closes its end.
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof(buffer))) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(ends[0]);
  if (width == 0 || height == 0 || stride < width * 4 ||
      bytes.size() < static_cast<std::size_t>(stride) * height) {
    std::fprintf(stderr, "unexpected image: %ux%u, stride %u, %zu bytes\n", width, height, stride,
                 bytes.size());
    return 1;
  }
  std::printf("P6\n%u %u\n255\n", width, height);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (!rgbOf(format, &bytes[static_cast<std::size_t>(y) * stride + x * 4], &row[x * 3])) {
        std::fprintf(stderr, "image format %u is not known here\n", format);
        return 1;
      }
    }
    std::fwrite(row.data(), 1, row.size(), stdout);
  }
  g_object_unref(bus);
  return 0;
}
