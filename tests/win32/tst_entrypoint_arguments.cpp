/*
 * Checks the conversion of UTF-16 arguments to UTF-8 and the splitting of a command line into
 * arguments without the program name. Text that is not valid UTF-16 becomes an empty string, and
 * text beyond kMaxArgumentUnits is cut without splitting a surrogate pair.
 */
#include "platform/win32/entrypoint_arguments.h"
#include "tests/win32/test_main.h"

#include <vector>

// Narrow literals are UTF-8 (GCC's execution character set), wide ones UTF-16.

using namespace corvel::platform::win32;

WIN32_TEST(convertsToUtf8) {
  // Exceeds the limit of 32767 by 7233 units. A pointer that far into it leaves exactly 32767 up
  // to the terminator, which makes the row at the limit.
  const std::wstring longAscii(40000, L'a');
  // 32766 units, then a surrogate pair that the cut at 32767 would split.
  const std::wstring pairAtCut = std::wstring(kMaxArgumentUnits - 1, L'b') + L"\U0001F600";
  // 32765 units and a pair make exactly 32767, so the pair must survive and only the tail is lost.
  const std::wstring pairBeforeCut = std::wstring(kMaxArgumentUnits - 2, L'c') + L"\U0001F600" + L"tail";
  // The high surrogate is the last unit before the cut, but an ordinary letter follows it. It must
  // count as invalid text, which empties the result, and not as half of a pair to be dropped.
  const std::wstring loneHighAtCut = std::wstring(kMaxArgumentUnits - 1, L'd') + L"\xD83D" + L"e";
  const struct {
    const char* name;
    const wchar_t* input;
    std::string expected;
  } rows[] = {
      {"null", nullptr, ""},
      {"empty", L"", ""},
      {"ascii", L"--hidden", "--hidden"},
      {"vietnamese", L"Nguyễn Thị Ánh – bàn số 5", "Nguyễn Thị Ánh – bàn số 5"},
      {"astral", L"\U0001F600", "\xf0\x9f\x98\x80"},
      {"unpaired high surrogate",
       L"ab\xD800"
       L"cd",
       ""},
      {"unpaired low surrogate", L"\xDC00", ""},
      {"longer than the limit", longAscii.c_str(), std::string(kMaxArgumentUnits, 'a')},
      {"exactly the limit", longAscii.c_str() + (40000 - kMaxArgumentUnits), std::string(kMaxArgumentUnits, 'a')},
      {"pair across the cut", pairAtCut.c_str(), std::string(kMaxArgumentUnits - 1, 'b')},
      {"pair ending at the cut", pairBeforeCut.c_str(), std::string(kMaxArgumentUnits - 2, 'c') + "\xf0\x9f\x98\x80"},
      {"lone surrogate at the cut", loneHighAtCut.c_str(), ""},
  };
  for (const auto& row : rows) {
    corvel::test::win32::Row scope(row.name);
    CHECK_EQ(Utf16ToUtf8(row.input), row.expected);
  }
}

WIN32_TEST(splitsTheCommandLine) {
  using Arguments = std::vector<std::string>;
  // An invalid argument leaves an empty string in its place, so the arguments after it keep their
  // positions.
  const struct {
    const char* name;
    const wchar_t* commandLine;
    Arguments expected;
  } rows[] = {
      {"program only", L"corvel_staff_app.exe", {}},
      {"quoted program path", L"\"C:\\Program Files\\Corvel Staff\\corvel_staff_app.exe\" --hidden", {"--hidden"}},
      {"order and quoting kept", L"app.exe --Hidden \"two words\" --hidden=1", {"--Hidden", "two words", "--hidden=1"}},
      {"non-ASCII", L"app.exe Bếp", {"Bếp"}},
      {"empty argument", L"app.exe \"\" x", {"", "x"}},
      {"invalid argument stays in place", L"app.exe a \xD800 b", {"a", "", "b"}},
  };
  for (const auto& row : rows) {
    corvel::test::win32::Row scope(row.name);
    const Arguments actual = entrypointArgumentsOf(row.commandLine);
    CHECK_EQ(actual.size(), row.expected.size());
    // CHECK_EQ goes on after a failure, so the sizes may differ here and the loop has to stop at
    // the shorter list.
    for (size_t i = 0; i < actual.size() && i < row.expected.size(); ++i) CHECK_EQ(actual[i], row.expected[i]);
  }
}
