/*
 * Checks how a text value under the user's Run key is read, written and deleted. ScratchUserHive
 * redirects HKEY_CURRENT_USER for the whole process, so each test creates one before it calls the
 * functions under test. A missing value or one that is not text reads as nothing, while a failing
 * registry call arrives as a Win32Error with the Windows code.
 */
#include "platform/win32/run_value.h"
#include "platform/win32/win32_error.h"
#include "tests/win32/scratch_user_hive.h"
#include "tests/win32/test_main.h"

#include <optional>

using namespace corvel::platform::win32;
using corvel::test::win32::Row;
using corvel::test::win32::ScratchUserHive;

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kName[] = L"Pemdax.CorvelStaff";
const std::wstring kCommand = L"\"C:\\Program Files\\Corvel Staff\\corvel_staff_app.exe\" --hidden";

// Keeps a missing value apart from an empty one: the first gives "none", the second "text: ". As
// plain text, both can be printed by CHECK_EQ.
std::wstring describeRead(const std::optional<std::wstring>& text) { return text ? L"text: " + *text : L"none"; }

}  // namespace

WIN32_TEST(runValueRoundTrip) {
  ScratchUserHive hive;
  REQUIRE(hive.ready());
  // The Run key does not exist yet in the scratch hive: reading creates it and finds nothing.
  CHECK_EQ(describeRead(readRunValue(kName)), std::wstring(L"none"));

  writeRunValue(kName, kCommand);
  CHECK_EQ(describeRead(readRunValue(kName)), L"text: " + kCommand);

  const std::wstring moved = L"\"D:\\Ứng dụng\\corvel_staff_app.exe\" --hidden";
  // The second write must replace the first; its path also takes letters outside ASCII through the
  // round trip.
  writeRunValue(kName, moved);
  CHECK_EQ(describeRead(readRunValue(kName)), L"text: " + moved);

  DWORD type = 0;
  // Asks the registry directly for the type alone, without data, because readRunValue() accepts
  // expandable strings as well and would not show the difference.
  CHECK(RegGetValueW(HKEY_CURRENT_USER, kRunKey, kName, RRF_RT_ANY, &type, nullptr, nullptr) == ERROR_SUCCESS);
  CHECK_EQ(type, static_cast<DWORD>(REG_SZ));

  deleteRunValue(kName);
  CHECK_EQ(describeRead(readRunValue(kName)), std::wstring(L"none"));
  deleteRunValue(kName);  // a missing value is no error
}

WIN32_TEST(runValueReadsOnlyText) {
  const DWORD number = 1;
  // Stored as 6 bytes without a terminator. The odd row passes only 5, which is two units and a
  // half; the half is dropped and "ab" remains.
  const wchar_t unterminated[] = {L'a', L'b', L'c'};
  // sizeof covers all 8 units, so the text after the inner null is stored too, and reading has to
  // stop at that null.
  const wchar_t embeddedTerminator[] = L"abc\0def";
  // The literal's own terminator adds the second null that ends a multi-string.
  const wchar_t multiString[] = L"a\0b\0";
  // Has to come back as written, with the variable not expanded.
  const wchar_t expandable[] = L"%ProgramFiles%\\x.exe";
  const struct {
    const char* name;
    DWORD type;
    const void* data;
    DWORD size;
    std::wstring expected;
  } rows[] = {
      {"a number", REG_DWORD, &number, sizeof number, L"none"},
      {"binary", REG_BINARY, "abc", 3, L"none"},
      {"multi-string", REG_MULTI_SZ, multiString, sizeof multiString, L"none"},
      {"expandable string", REG_EXPAND_SZ, expandable, sizeof expandable, L"text: %ProgramFiles%\\x.exe"},
      {"no terminator", REG_SZ, unterminated, sizeof unterminated, L"text: abc"},
      {"odd byte count", REG_SZ, unterminated, sizeof unterminated - 1, L"text: ab"},
      {"embedded terminator", REG_SZ, embeddedTerminator, sizeof embeddedTerminator, L"text: abc"},
      {"empty", REG_SZ, L"", 2, L"text: "},
  };
  for (const auto& row : rows) {
    Row scope(row.name);
    // A new hive for each row deletes the key of the one before, so no row can read an earlier
    // value.
    ScratchUserHive hive;
    REQUIRE(hive.ready());
    REQUIRE(hive.setValue(kRunKey, kName, row.type, row.data, row.size));
    CHECK_EQ(describeRead(readRunValue(kName)), row.expected);
  }
}

WIN32_TEST(runValueFailuresCarryTheWindowsCode) {
  // Under a volatile root no lasting Run key can be created, so opening it fails.
  ScratchUserHive hive(true);
  REQUIRE(hive.ready());
  const struct {
    const char* name;
    void (*operation)();
  } rows[] = {
      {"read", [] { readRunValue(kName); }},
      {"write", [] { writeRunValue(kName, kCommand); }},
      {"delete", [] { deleteRunValue(kName); }},
  };
  for (const auto& row : rows) {
    Row scope(row.name);
    // Stays 0 when nothing is thrown, so an operation that wrongly succeeds fails the comparison.
    unsigned long code = 0;
    try {
      row.operation();
    } catch (const Win32Error& error) {
      code = error.code();
    }
    CHECK_EQ(code, static_cast<unsigned long>(ERROR_CHILD_MUST_BE_VOLATILE));
  }
}
