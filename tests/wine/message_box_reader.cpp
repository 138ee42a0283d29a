// Looks, the way a person would, at the message box a program shows under Wine: waits for a
// dialog with the given caption, then prints its text (line ends escaped as \n), the screen
// position of its button's centre (to click it), and whether the program's main window exists and
// is visible. Exit code 0 when the box was found, 1 when it did not appear within the deadline.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string windowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

struct BoxContents {
  std::string text;
  HWND button = nullptr;
};

// The message text is the one static control of the box that has text (the icon's has none).
BOOL CALLBACK collectContents(HWND child, LPARAM contents) {
  BoxContents& found = *reinterpret_cast<BoxContents*>(contents);
  char className[32] = {};
  GetClassNameA(child, className, sizeof(className));
  if (lstrcmpiA(className, "Static") == 0 && found.text.empty()) {
    found.text = windowText(child);
  } else if (lstrcmpiA(className, "Button") == 0 && found.button == nullptr) {
    found.button = child;
  }
  return TRUE;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: message_box_reader CAPTION SECONDS MAIN_WINDOW_CLASS MAIN_WINDOW_TITLE\n");
    return 2;
  }
  const char* caption = argv[1];
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;

  HWND box = nullptr;
  while (box == nullptr && GetTickCount() < deadline) {
    box = FindWindowA("#32770", caption);
    if (box == nullptr) {
      Sleep(100);
    }
  }
  if (box == nullptr) {
    std::printf("no message box\n");
    return 1;
  }
  // The box fills its controls while it is being shown; wait until they are there.
  BoxContents contents;
  while ((contents.text.empty() || contents.button == nullptr) && GetTickCount() < deadline) {
    contents = BoxContents{};
    EnumChildWindows(box, collectContents, reinterpret_cast<LPARAM>(&contents));
    if (contents.text.empty() || contents.button == nullptr) {
      Sleep(100);
    }
  }
  RECT button{};
  if (contents.button != nullptr) {
    GetWindowRect(contents.button, &button);
  }
  const HWND mainWindow = FindWindowA(argv[3], argv[4]);
  std::printf("text: %s\n", escaped(contents.text).c_str());
  std::printf("box visible: %s\n", IsWindowVisible(box) ? "yes" : "no");
  std::printf("button: %ld %ld\n", (button.left + button.right) / 2,
              (button.top + button.bottom) / 2);
  std::printf("main window: %s\n", mainWindow == nullptr
                                       ? "absent"
                                       : (IsWindowVisible(mainWindow) ? "visible" : "hidden"));
  return 0;
}
