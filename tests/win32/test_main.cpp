/*
 * Collects test cases, runs them and prints one PASS or FAIL line for each. Cases register while
 * static objects are initialised, before main() runs them in that order, either all or those named
 * on the command line. A failed check adds to the counter of the running case and prints the open
 * row names with its message. These are plain globals without a lock, so checks belong on the
 * thread that runs the case.
 */
#include "tests/win32/test_main.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <vector>

namespace corvel::test::win32 {

namespace {

struct Case {
  const char* name;
  void (*run)();
};

// A static inside the function is built on first use, so a case can register from another source
// file whichever of them is initialised first.
std::vector<Case>& cases() {
  static std::vector<Case> all;
  return all;
}

std::vector<std::string> rows;
int failuresInCase = 0;

std::string narrow(const std::wstring& text) {
  // WideCharToMultiByte reports an error for a length of 0, so empty text returns early. Otherwise
  // the first call measures and the second converts.
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string shortened(std::string text) {
  // A text of 200 bytes prints as its first 120 followed by "... (200 bytes)"; up to 160 bytes it
  // stays whole.
  if (text.size() > 160) text = text.substr(0, 120) + "... (" + std::to_string(text.size()) + " bytes)";
  return "\"" + text + "\"";
}

}  // namespace

int registerCase(const char* name, void (*run)()) {
  cases().push_back({name, run});
  // The result gives the static constant in WIN32_TEST an initialiser, which is what makes the
  // registration run.
  return static_cast<int>(cases().size());
}

void recordFailure(const char* file, int line, const std::string& what) {
  ++failuresInCase;
  std::string where;
  for (const std::string& row : rows) where += " [" + row + "]";
  std::printf("  %s:%d:%s\n    %s\n", file, line, where.c_str(), what.c_str());
}

std::string describe(const std::string& value) { return shortened(value); }
std::string describe(const std::wstring& value) { return "L" + shortened(narrow(value)); }
std::string describe(const char* value) { return value ? shortened(value) : "null"; }
std::string describe(const wchar_t* value) { return value ? describe(std::wstring(value)) : "null"; }
std::string describe(bool value) { return value ? "true" : "false"; }

Row::Row(std::string name) { rows.push_back(std::move(name)); }
// Removes the last name, which is this row's own as long as rows end in the reverse order of their
// creation, as scoped objects do.
Row::~Row() { rows.pop_back(); }

}  // namespace corvel::test::win32

int main(int argc, char** argv) {
  using namespace corvel::test::win32;
  // Unbuffered, so lines already printed survive a crash of the case.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  int passed = 0;
  int failed = 0;
  for (const Case& c : cases()) {
    bool wanted = argc < 2;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::string(argv[i]) == c.name;
    if (!wanted) continue;
    failuresInCase = 0;
    rows.clear();
    try {
      c.run();
    } catch (const CaseAborted&) {
    } catch (const std::exception& e) {
      // The rows of the case were unwound before this handler runs, so the message carries no row
      // name.
      recordFailure(__FILE__, __LINE__, std::string("exception: ") + e.what());
    } catch (...) {
      recordFailure(__FILE__, __LINE__, "unknown exception");
    }
    std::printf("%s %s\n", failuresInCase ? "FAIL" : "PASS", c.name);
    (failuresInCase ? failed : passed) += 1;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
