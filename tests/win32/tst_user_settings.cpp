/*
 * Checks how two Windows user settings become decisions in the application. The first test
 * constructs a ScratchUserHive for each row, stores the registry value the row describes and
 * compares what darkModeFromSettings() answers. The second switches a live system parameter both
 * ways, so it saves the old value first and puts it back last.
 */
#include "platform/win32/dark_mode.h"
#include "platform/win32/reduced_motion.h"
#include "tests/win32/scratch_user_hive.h"
#include "tests/win32/test_main.h"

#include <optional>

using namespace corvel::platform::win32;
using corvel::test::win32::Row;
using corvel::test::win32::ScratchUserHive;

namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::string describeDecision(std::optional<bool> dark) { return dark ? (*dark ? "dark" : "light") : "none"; }

}  // namespace

WIN32_TEST(darkModeFollowsAppsUseLightTheme) {
  const struct {
    const char* name;
    int value;  // -1: missing, -2: stored as a string
    std::optional<bool> dark;
  } rows[] = {
      {"light theme off", 0, true},  {"light theme on", 1, false},      {"any other number", 2, false},
      {"missing", -1, std::nullopt}, {"not a DWORD", -2, std::nullopt},
  };
  for (const auto& row : rows) {
    Row scope(row.name);
    ScratchUserHive hive;
    REQUIRE(hive.ready());
    if (row.value >= 0) REQUIRE(hive.setDword(kPersonalize, L"AppsUseLightTheme", static_cast<DWORD>(row.value)));
    // Four bytes hold the character 0 and its terminator, at two bytes per wchar_t. As a DWORD, 0
    // means dark, so this row shows that the stored type matters as well as the content.
    if (row.value == -2) REQUIRE(hive.setValue(kPersonalize, L"AppsUseLightTheme", REG_SZ, L"0", 4));
    CHECK_EQ(describeDecision(darkModeFromSettings()), describeDecision(row.dark));
  }
}

WIN32_TEST(reducedMotionFollowsClientAreaAnimation) {
  BOOL original = TRUE;
  REQUIRE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &original, 0));
  for (const BOOL animations : {FALSE, TRUE}) {
    Row scope(animations ? "animations on" : "animations off");
    // Not written to the user's profile: the change lasts for this session only.
    REQUIRE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                  reinterpret_cast<void*>(static_cast<INT_PTR>(animations)), 0));
    CHECK_EQ(systemAsksForReducedMotion(), !animations);
  }
  // The SET call takes the value itself in the pointer argument, where the GET call above takes
  // the address of a BOOL.
  SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(original)), 0);
}
