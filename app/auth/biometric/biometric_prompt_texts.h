#pragma once
// The four texts of a local biometric prompt, in the app's saved language.

#include <QLocale>
#include <QString>
#include <optional>

namespace corvel {

struct BiometricPromptTexts {
  QString reason;
  QString title;
  QString hint;
  QString cancelLabel;

  friend bool operator==(const BiometricPromptTexts&, const BiometricPromptTexts&) = default;
};

// In English when the saved language (the value of localeProvider) is English, in Vietnamese
// otherwise, whatever view asks. `enabling`: the prompt that turns biometric sign-in on.
BiometricPromptTexts biometricPromptTexts(bool enabling, const std::optional<QLocale>& savedLocale);

}  // namespace corvel
