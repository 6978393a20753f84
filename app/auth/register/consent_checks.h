#pragma once
// The consent boxes of the sign-up forms. ConsentCheckbox is one tappable box with its label;
// ConsentChecks the two rows of the terms and the privacy policy, each with a link to its page.
// Neither keeps a value of its own: the form holds the values, hears every change and shows the
// new value through the setters.

#include "app/ui/open_external_link.h"
#include "app/ui/pressable_ink_tile.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class PlainLabel;
class TextLinkButton;

class ConsentCheckbox final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int boxSize = 20;

  // `onChanged` gets the value a tap asks for (the opposite of the shown one).
  ConsentCheckbox(bool value, const QString& label, std::function<void(bool)> onChanged, const QString& key,
                  QWidget* parent = nullptr);

  bool value() const { return value_; }
  void setValue(bool value);
  void setLabel(const QString& label);
  QString label() const;
  // An unticked box is drawn in the error colour while set.
  void setError(bool error);
  bool showsError() const { return error_ && !value_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  class Box;
  void refreshLook();

  bool value_;
  bool error_ = false;
  std::function<void(bool)> onChanged_;
  Box* box_;
  PlainLabel* label_;
};

struct ConsentChecksOptions {
  bool termsAccepted = false;
  bool privacyAccepted = false;
  std::function<void(bool)> onTermsChanged;
  std::function<void(bool)> onPrivacyChanged;
  bool error = false;
  bool enabled = true;
  // Opens the terms and privacy pages (the addresses of the app's settings).
  LinkOpener openLink;
  // Element keys: the terms box, the privacy box, the terms link, the privacy link.
  QString termsKey;
  QString privacyKey;
  QString readTermsKey;
  QString readPrivacyKey;
};

class ConsentChecks final : public QWidget {
  Q_OBJECT
 public:
  explicit ConsentChecks(ConsentChecksOptions options, QWidget* parent = nullptr);

  void setValues(bool termsAccepted, bool privacyAccepted);
  void setError(bool error);
  ConsentCheckbox* termsBox() const { return terms_; }
  ConsentCheckbox* privacyBox() const { return privacy_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void open(const QString& url) const;

  LinkOpener openLink_;
  QString termsUrl_;
  QString privacyUrl_;
  ConsentCheckbox* terms_;
  ConsentCheckbox* privacy_;
  TextLinkButton* readTerms_;
  TextLinkButton* readPrivacy_;
};

}  // namespace corvel
