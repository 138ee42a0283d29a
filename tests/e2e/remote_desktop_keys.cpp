// Keys through GNOME's remote desktop interface on the session bus
// (org.gnome.Mutter.RemoteDesktop): the first line it writes is "ready" once its session has
// started, which gives the compositor's seat a keyboard; then each line "down <evdev code>" or "up
// <evdev code>" on standard input presses or releases that key and is answered with "ok". The
// session lasts as long as this process, which ends at the end of its input.

#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char service[] = "org.gnome.Mutter.RemoteDesktop";

GVariant* call(GDBusConnection* bus, const std::string& path, const char* interface,
               const char* method, GVariant* arguments, const GVariantType* replyType) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, service, path.c_str(), interface, method, arguments,
                                  replyType, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "%s: %s\n", method, error != nullptr ? error->message : "failed");
    if (error != nullptr) {
      g_error_free(error);
    }
  }
  return reply;
}

}  // namespace

int main() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error != nullptr ? error->message : "");
    return 1;
  }
  // mutter takes its names on the bus a moment after its display is up: wait for it, for 30 s
  // at most.
  bool owned = false;
  for (int attempt = 0; attempt < 1500 && !owned; ++attempt) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", service), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) {
      gboolean has = FALSE;
      g_variant_get(reply, "(b)", &has);
      owned = has != FALSE;
      g_variant_unref(reply);
    }
    if (!owned) {
      g_usleep(20000);
    }
  }
  GVariant* created = call(bus, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession",
                           nullptr, G_VARIANT_TYPE("(o)"));
  if (created == nullptr) {
    return 1;
  }
  const gchar* path = nullptr;
  g_variant_get(created, "(&o)", &path);
  const std::string session = path;
  g_variant_unref(created);
  const std::string sessionInterface = std::string(service) + ".Session";
  GVariant* started = call(bus, session, sessionInterface.c_str(), "Start", nullptr, nullptr);
  if (started == nullptr) {
    return 1;
  }
  g_variant_unref(started);
  std::printf("ready\n");
  std::fflush(stdout);

  char line[64];
  while (std::fgets(line, sizeof(line), stdin) != nullptr) {
    char action[8] = {};
    unsigned code = 0;
    if (std::sscanf(line, "%7s %u", action, &code) != 2 ||
        (std::strcmp(action, "down") != 0 && std::strcmp(action, "up") != 0)) {
      std::printf("bad\n");
      std::fflush(stdout);
      continue;
    }
    GVariant* done = call(bus, session, sessionInterface.c_str(), "NotifyKeyboardKeycode",
                          g_variant_new("(ub)", code, std::strcmp(action, "down") == 0), nullptr);
    std::printf(done != nullptr ? "ok\n" : "failed\n");
    std::fflush(stdout);
    if (done != nullptr) {
      g_variant_unref(done);
    }
  }
  g_object_unref(bus);
  return 0;
}
