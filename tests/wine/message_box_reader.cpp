// Looks, the way a person would, at the message box a program shows under Wine: waits for a
// dialog with the given caption that belongs to a process of the given executable name, then
// prints its text (line ends escaped as \n), the screen
// position of its button's centre (to click it), and whether the program's main window exists and
// is visible. Exit code 0 when the box was found, 1 when it did not appear within the deadline.

#include <windows.h>

#include <tlhelp32.h>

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

// The executable name of a process, empty when it has gone.
std::string processName(DWORD processId) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return {};
  }
  std::string name;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == processId) {
      name = entry.szExeFile;
      break;
    }
  }
  CloseHandle(snapshot);
  return name;
}

struct BoxSearch {
  const char* caption;
  const char* program;
  HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM search) {
  BoxSearch& wanted = *reinterpret_cast<BoxSearch*>(search);
  char className[32] = {};
  GetClassNameA(window, className, sizeof(className));
  if (lstrcmpA(className, "#32770") != 0 || windowText(window) != wanted.caption) {
    return TRUE;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (lstrcmpiA(processName(processId).c_str(), wanted.program) != 0) {
    return TRUE;
  }
  wanted.found = window;
  return FALSE;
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
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: message_box_reader CAPTION PROGRAM_EXE SECONDS MAIN_WINDOW_CLASS "
                 "MAIN_WINDOW_TITLE\n");
    return 2;
  }
  BoxSearch search{argv[1], argv[2]};
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[3])) * 1000;

  while (search.found == nullptr && GetTickCount() < deadline) {
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
      Sleep(100);
    }
  }
  const HWND box = search.found;
  if (box == nullptr) {
    std::printf("no message box\n");
    return 1;
  }
  // The box exists, and fills its controls, before it is shown: wait until a person can see it,
  // with its button laid out inside it (under Wine 8 a visible box's button sometimes still has
  // an empty rectangle, and a click at its centre went to the screen's corner).
  BoxContents contents;
  RECT button{};
  const auto buttonPlaced = [&] {
    RECT frame{};
    if (contents.button == nullptr || !GetWindowRect(contents.button, &button) ||
        !GetWindowRect(box, &frame)) {
      return false;
    }
    return button.right > button.left && button.bottom > button.top && button.left >= frame.left &&
           button.right <= frame.right && button.top >= frame.top && button.bottom <= frame.bottom;
  };
  const auto ready = [&] {
    return !contents.text.empty() && IsWindowVisible(box) && buttonPlaced();
  };
  while (!ready() && GetTickCount() < deadline) {
    contents = BoxContents{};
    EnumChildWindows(box, collectContents, reinterpret_cast<LPARAM>(&contents));
    if (!ready()) {
      Sleep(100);
    }
  }
  const HWND mainWindow = FindWindowA(argv[4], argv[5]);
  std::printf("text: %s\n", escaped(contents.text).c_str());
  std::printf("box visible: %s\n", IsWindowVisible(box) ? "yes" : "no");
  std::printf("button: %ld %ld\n", (button.left + button.right) / 2,
              (button.top + button.bottom) / 2);
  std::printf("main window: %s\n", mainWindow == nullptr
                                       ? "absent"
                                       : (IsWindowVisible(mainWindow) ? "visible" : "hidden"));
  return 0;
}
