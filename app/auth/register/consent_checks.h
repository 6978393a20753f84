#pragma once
// The two consent rows of the sign-up forms and of the terms consent page: the terms of service,
// then the privacy policy, each with its Read link to its page. It keeps no value of its own: the
// form holds the values, hears every change and shows the new value through the setters. "enabled"
// holds for the boxes only; the Read links open their pages at any time (a page that does not open
// gives a failure dialog with its address).

#include "app/auth/register/consent_checkbox.h"
#include "app/ui/open_external_link.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class ConsentRow;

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
  static constexpr int rowGap = 6;

  explicit ConsentChecks(ConsentChecksOptions options, QWidget* parent = nullptr);

  void setValues(bool termsAccepted, bool privacyAccepted);
  // Each row shows its error while this is set and its box is unticked.
  void setError(bool error);
  void setBoxesEnabled(bool enabled);
  ConsentCheckbox* termsBox() const;
  ConsentCheckbox* privacyBox() const;
  ConsentRow* termsRow() const { return terms_; }
  ConsentRow* privacyRow() const { return privacy_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void open(const QString& url);

  LinkOpener openLink_;
  QString termsUrl_;
  QString privacyUrl_;
  ConsentRow* terms_;
  ConsentRow* privacy_;
};

}  // namespace corvel
