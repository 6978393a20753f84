/*
 * Checks how a second start of the program notices the first and hands over to it. This process
 * plays the running instance by holding the mutex and the beacon window, while second_start.exe
 * runs as a real second process whose exit code tells what it found. Its request waits in this
 * thread's message queue, so the order is always to run it, then call dispatchPending(), then
 * check the windows.
 */
#include "platform/win32/instance_beacon.h"
#include "platform/win32/single_instance.h"
#include "tests/win32/test_main.h"

#include <memory>
#include <optional>
#include <string>

using namespace corvel::platform::win32;
using corvel::test::win32::Row;

namespace {

constexpr int kFirstInstance = 2;  // exit code of programs/second_start when no instance ran

std::wstring programFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Runs programs/second_start with the given argument text and returns its exit code (-1: did not end).
// program: the file name of the program, next to this one.
int runSecondStart(const std::wstring& arguments, const std::wstring& program = L"second_start.exe") {
  // The path is quoted because it may contain spaces. The arguments are appended as they are, so
  // quotes in a table row reach the second process unchanged.
  std::wstring commandLine = L"\"" + programFolder() + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  // Remains -1 on a timeout, which matches neither of the expected codes, 0 and 2.
  DWORD exitCode = static_cast<DWORD>(-1);
  // This thread handles no messages while it waits, so a posted request stays queued. A process
  // that hangs is ended, as it could otherwise disturb the cases that follow.
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &exitCode);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}

// Dispatches what has been posted to this thread; a finished second start has posted all it will.
void dispatchPending() {
  MSG message;
  // Takes messages for any window of this thread, beacon and main window alike, and returns at
  // once when none is left, where GetMessageW would block.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Stands in for the toolkit's main window: an ordinary top-level window of another class.
HWND createMainWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CorvelStaffTests.MainWindow";
  // From the second call on, the class is already registered and this call fails. That does no
  // harm, as CreateWindowExW only needs the class name.
  RegisterClassW(&windowClass);
  // Created without WS_VISIBLE, so the window starts hidden; the rows for a hidden window rely on
  // that.
  return CreateWindowExW(0, windowClass.lpszClassName, L"Corvel Staff", WS_OVERLAPPEDWINDOW, 10, 10, 640, 360, nullptr,
                         nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

// Blanks and tabs before the arguments are dropped, but those at the end stay. A closing quote
// ends the program name even with no space after it, and an unterminated quote takes in the whole
// line.
WIN32_TEST(argumentTextFollowsTheProgramName) {
  const struct {
    const wchar_t* commandLine;
    std::wstring argumentText;
  } rows[] = {
      {L"app.exe", L""},
      {L"app.exe --hidden", L"--hidden"},
      {L"app.exe \t  a  b ", L"a  b "},
      {L"\"C:\\Program Files\\x--hidden\\app.exe\" --start", L"--start"},
      {L"\"C:\\Program Files\\app.exe\"--hidden", L"--hidden"},
      {L"C:\\x--hidden\\app.exe", L""},
      {L"\"unterminated --hidden", L""},
      {L"", L""},
  };
  for (const auto& row : rows) {
    Row scope(corvel::test::win32::describe(row.commandLine));
    CHECK_EQ(std::wstring(argumentTextOf(row.commandLine)), row.argumentText);
  }
}

WIN32_TEST(mutexTellsSecondStartFromFirst) {
  CHECK_EQ(runSecondStart(L""), kFirstInstance);
  {
    InstanceMutex first;
    CHECK(!first.anotherInstanceRuns());
    // Another instance holds the mutex but has no beacon yet (still starting): exit 0, nothing else.
    CHECK_EQ(runSecondStart(L""), 0);
    CHECK_EQ(runSecondStart(L"--hidden"), 0);
  }
  // Released when the first instance ends.
  CHECK_EQ(runSecondStart(L""), kFirstInstance);
}

// The text --hidden keeps the window where it is wherever it stands in the arguments, even inside
// a longer word or quotes. Case counts, so --Hidden does bring the window forward, and the
// program's own path is not searched.
WIN32_TEST(secondStartBringsTheMainWindowForward) {
  const struct {
    const char* name;
    bool minimised;  // else hidden
    const wchar_t* arguments;
    bool broughtForward;
    // Used by the rows that name no program; only the last one starts the renamed copy.
    const wchar_t* program = L"second_start.exe";
  } rows[] = {
      {"minimised, no arguments", true, L"", true},
      {"hidden, no arguments", false, L"", true},
      {"other arguments", true, L"--Hidden \"C:\\hidden\"", true},
      {"--hidden", true, L"--hidden", false},
      {"--hidden among others", false, L"--autostart --hidden", false},
      {"--hidden inside a longer argument", true, L"x--hiddenness", false},
      {"--hidden inside a quoted argument", true, L"\"a b--hidden\"", false},
      {"--hidden in the program's path only", true, L"", true, L"second_start--hidden.exe"},
  };
  const std::wstring folder = programFolder();
  // FALSE lets the copy overwrite one left by an earlier run.
  REQUIRE(CopyFileW((folder + L"second_start.exe").c_str(), (folder + L"second_start--hidden.exe").c_str(), FALSE));
  for (const auto& row : rows) {
    Row scope(row.name);
    // Mutex and beacon are made anew for each row and end with it, so no request carries over into
    // the next.
    InstanceMutex mutex;
    InstanceBeacon beacon;
    REQUIRE(beacon.window());
    const HWND mainWindow = createMainWindow();
    REQUIRE(mainWindow);
    int requests = 0;
    beacon.onActivateRequested = [&] {
      ++requests;
      bringWindowForward(mainWindow);
    };
    // Minimises without activating the window. The other rows leave it hidden, as it was created.
    if (row.minimised) ShowWindow(mainWindow, SW_SHOWMINNOACTIVE);
    dispatchPending();
    // Confirms the starting state; without it, a window that was never minimised would look as if
    // it had been restored.
    CHECK_EQ(IsIconic(mainWindow) != FALSE, row.minimised);

    // The exit code is 0 in both cases, as it only says that another instance was found. Whether a
    // request came is seen from the counter below.
    CHECK_EQ(runSecondStart(row.arguments, row.program), 0);
    dispatchPending();

    CHECK_EQ(requests, row.broughtForward ? 1 : 0);
    CHECK_EQ(IsIconic(mainWindow) != FALSE, row.minimised && !row.broughtForward);
    // Windows counts a minimised window as visible, so only a hidden window that was not brought
    // forward is still invisible here.
    CHECK_EQ(IsWindowVisible(mainWindow) != FALSE, row.minimised || row.broughtForward);
    DestroyWindow(mainWindow);
  }
}

WIN32_TEST(beaconIsFoundAndHearsColorizationChanges) {
  InstanceBeacon beacon;
  REQUIRE(beacon.window());
  // The main window in these tests has the same title, so the class name is what singles out the
  // beacon.
  CHECK(FindWindowW(kInstanceBeaconClass, L"Corvel Staff") == beacon.window());
  CHECK(!IsWindowVisible(beacon.window()));
  int changes = 0;
  beacon.onColorizationChanged = [&] { ++changes; };
  // Sending to a window of the same thread calls its procedure directly, so the count is right at
  // once, without dispatchPending().
  SendMessageW(beacon.window(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  CHECK_EQ(changes, 1);
}
