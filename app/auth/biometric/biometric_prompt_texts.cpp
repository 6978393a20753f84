/*
 * Picks the prompt's texts from Vietnamese and English pairs by a single language test, so one
 * prompt cannot mix languages.
 */
#include "app/auth/biometric/biometric_prompt_texts.h"

#include "app/auth/biometric/biometric_texts.h"

namespace corvel {

BiometricPromptTexts biometricPromptTexts(bool enabling, const std::optional<QLocale>& savedLocale) {
  // Only the language is compared, not the region, so en_GB counts as English just like en_US.
  const bool english = savedLocale && savedLocale->language() == QLocale::English;
  const auto text = [english](const TextPair& pair) { return QString::fromUtf8(english ? pair.en : pair.vi); };
  return BiometricPromptTexts{
      .reason = text(enabling ? biometric_texts::reasonEnabling : biometric_texts::reasonOpening),
      .title = text(biometric_texts::promptTitle),
      .hint = text(biometric_texts::promptHint),
      .cancelLabel = text(biometric_texts::promptCancel),
  };
}

}  // namespace corvel
