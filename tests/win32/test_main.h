#pragma once
// A small test harness for the Win32 pieces (no Qt on that side). Each tst_*.cpp becomes one program;
// its cases register themselves with WIN32_TEST and run in file order. A failed CHECK records the
// failure and goes on; REQUIRE ends the case. Arguments: names of the cases to run (default: all).

#include <sstream>
#include <string>

namespace corvel::test::win32 {

int registerCase(const char* name, void (*run)());
void recordFailure(const char* file, int line, const std::string& what);
// Thrown by REQUIRE to end the current case.
struct CaseAborted {};

std::string describe(const std::string& value);
std::string describe(const std::wstring& value);
std::string describe(const char* value);
std::string describe(const wchar_t* value);
std::string describe(bool value);
template <typename T>
std::string describe(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Names the row of a table that the following checks belong to; printed with each failure.
class Row {
 public:
  explicit Row(std::string name);
  ~Row();
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;
};

}  // namespace corvel::test::win32

#define WIN32_TEST(name)                                                                             \
  static void name();                                                                                \
  static const int win32TestRegistration_##name = ::corvel::test::win32::registerCase(#name, &name); \
  static void name()

#define CHECK(expression)                                                                     \
  do {                                                                                        \
    if (!(expression)) ::corvel::test::win32::recordFailure(__FILE__, __LINE__, #expression); \
  } while (0)

#define CHECK_EQ(actual, expected)                                                                                   \
  do {                                                                                                               \
    const auto& checkActual = (actual);                                                                              \
    const auto& checkExpected = (expected);                                                                          \
    if (!(checkActual == checkExpected))                                                                             \
      ::corvel::test::win32::recordFailure(__FILE__, __LINE__,                                                       \
                                           std::string(#actual " == " #expected "\n    actual:   ") +                \
                                               ::corvel::test::win32::describe(checkActual) +                        \
                                               "\n    expected: " + ::corvel::test::win32::describe(checkExpected)); \
  } while (0)

#define REQUIRE(expression)                                                               \
  do {                                                                                    \
    if (!(expression)) {                                                                  \
      ::corvel::test::win32::recordFailure(__FILE__, __LINE__, "required: " #expression); \
      throw ::corvel::test::win32::CaseAborted{};                                         \
    }                                                                                     \
  } while (0)
