/*
 * Reads back what the resource script put into resource_probe.exe: the version block, the icon
 * group and the manifest. DataModule opens the probe as plain data for the icon and manifest
 * checks, and the manifest test also starts it as a program. The last test loads the icon files
 * straight from the source tree.
 */
#include "tests/win32/test_main.h"

#include <windows.h>

#include <string>
#include <vector>

using corvel::test::win32::Row;

namespace {

// Keeps the last separator, so a file name can be appended directly: "C:\t\a.exe" gives "C:\t\".
// The null module stands for the running program.
std::wstring programFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// resource_probe.exe is linked with the program's resource script.
const std::wstring kProbe = programFolder() + L"resource_probe.exe";

#pragma pack(push, 2)
// One image in the group resource, 14 bytes long. The packing of 2 matters: with default alignment
// the struct would be padded to 16 bytes, and each entry after the first would be read from the
// wrong place.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;
};
struct GroupIcon {
  WORD reserved;
  WORD type;
  WORD count;
  // Stands for as many entries as count says. Check the size of the resource before indexing past
  // the first.
  GroupIconEntry entries[1];
};
#pragma pack(pop)

class DataModule {
 public:
  // Both flags map the file for its resources only; none of its code runs. A failed load leaves a
  // null handle, which the tests rule out with REQUIRE.
  explicit DataModule(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~DataModule() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }
  // The bytes of a resource, empty when it is missing.
  std::string resource(LPCWSTR type, LPCWSTR name) const {
    HRSRC found = FindResourceW(module_, name, type);
    if (!found) return {};
    // LockResource returns a pointer into the mapped module, so the bytes are copied and stay
    // valid after the module is freed.
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return data ? std::string(data, SizeofResource(module_, found)) : std::string();
  }

 private:
  HMODULE module_;
};

}  // namespace

WIN32_TEST(versionBlockReadsBack) {
  const DWORD size = GetFileVersionInfoSizeW(kProbe.c_str(), nullptr);
  REQUIRE(size > 0);
  std::vector<char> block(size);
  REQUIRE(GetFileVersionInfoW(kProbe.c_str(), 0, size, block.data()));

  void* translation = nullptr;
  UINT length = 0;
  // Four bytes are a single pair of WORDs, first the language and then the code page.
  REQUIRE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translation, &length) && length == 4);
  // 1033 is 0x0409 and 1200 is 0x04b0. Together they spell the block name 040904b0 used in the
  // string paths below, so the two must change together.
  CHECK_EQ(static_cast<const WORD*>(translation)[0], WORD(1033));
  CHECK_EQ(static_cast<const WORD*>(translation)[1], WORD(1200));

  const struct {
    const wchar_t* key;
    std::wstring expected;
  } rows[] = {
      {L"CompanyName", L"Pemdax"},
      {L"FileDescription", L"Corvel Staff"},
      {L"InternalName", L"Corvel Staff"},
      {L"ProductName", L"Corvel Staff"},
      {L"OriginalFilename", L"corvel_staff_app.exe"},
      {L"FileVersion", L"1.0.4+5"},
      {L"ProductVersion", L"1.0.4+5"},
  };
  for (const auto& row : rows) {
    // Copying wide characters into a narrow string works because the keys are plain ASCII.
    Row scope(std::string(row.key, row.key + wcslen(row.key)));
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + row.key;
    void* text = nullptr;
    UINT units = 0;
    CHECK(VerQueryValueW(block.data(), path.c_str(), &text, &units));
    // A missing string leaves the null pointer, which is compared as empty text, so the loop goes
    // on to the remaining keys.
    CHECK_EQ(std::wstring(text ? static_cast<const wchar_t*>(text) : L""), row.expected);
  }
}

WIN32_TEST(iconGroupHoldsTenSizes) {
  const DataModule probe(kProbe);
  REQUIRE(probe.get());
  const std::string group = probe.resource(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
  // The header is 6 bytes long and must be there before count may be read.
  REQUIRE(group.size() >= 6);
  const auto* icon = reinterpret_cast<const GroupIcon*>(group.data());
  // Ten entries need 6 + 10 * 14 = 146 bytes. This has to hold before the loop reads them.
  REQUIRE(icon->count == 10 && group.size() >= 6 + 10 * sizeof(GroupIconEntry));
  const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
  for (int i = 0; i < 10; ++i) {
    const GroupIconEntry& entry = icon->entries[i];
    Row scope("image " + std::to_string(i));
    // A byte cannot hold 256, so the format writes 0 for that size.
    CHECK_EQ(entry.width ? int(entry.width) : 256, sizes[i]);
    CHECK_EQ(entry.height ? int(entry.height) : 256, sizes[i]);
    CHECK_EQ(entry.bitCount, WORD(32));
    // The entry's id names the RT_ICON resource that holds its pixels. A missing image has size 0
    // and fails here too.
    CHECK_EQ(probe.resource(RT_ICON, MAKEINTRESOURCEW(entry.id)).size(), size_t(entry.bytes));
  }
  // Windows can make an icon of it at a size it does not hold.
  HICON loaded = static_cast<HICON>(LoadImageW(probe.get(), MAKEINTRESOURCEW(101), IMAGE_ICON, 36, 36, 0));
  CHECK(loaded != nullptr);
  if (loaded) DestroyIcon(loaded);
}

WIN32_TEST(manifestAsksForInvokerAndPerMonitorDpi) {
  const DataModule probe(kProbe);
  REQUIRE(probe.get());
  const std::string manifest = probe.resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
  // The manifest is searched as text, so a change of quoting or spacing in it fails the test even
  // where the meaning stays the same.
  for (const char* part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2</dpiAwareness>",
                           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
    Row scope(part);
    CHECK(manifest.find(part) != std::string::npos);
  }
  // The loader accepts the manifest: the program starts and ends normally.
  std::wstring commandLine = L"\"" + kProbe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, which is why it gets a std::wstring's own
  // buffer and not a literal.
  REQUIRE(
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // Starts at 1, so a program that has not ended after 30 seconds fails the last check.
  DWORD exitCode = 1;
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CHECK_EQ(exitCode, DWORD(0));
}

WIN32_TEST(iconFilesLoad) {
  const struct {
    const char* name;
    const wchar_t* file;
    int sizes[3];
  } rows[] = {
      {"application icon", L"assets/desktop/corvel_staff.ico", {16, 48, 256}},
      {"tray icon", L"assets/desktop/tray.ico", {16, 20, 32}},
  };
  for (const auto& row : rows) {
    Row scope(row.name);
    const std::wstring path = std::wstring(CORVEL_WIN32_SOURCE_DIR) + L"/" + row.file;
    for (const int size : row.sizes) {
      // Windows scales another image when the requested size is missing, so a null result means
      // that the file could not be read as an icon.
      HICON icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
      CHECK(icon != nullptr);
      if (icon) DestroyIcon(icon);
    }
  }
}
