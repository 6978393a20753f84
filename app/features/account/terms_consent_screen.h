#pragma once
// The "/consent" page: while the service waits for the staff member to accept new terms of service
// and a new privacy policy, the router keeps them here. Two tick boxes with their Read links,
// "Accept and continue" (both ticked, or the tick-both message and the red boxes), and the ways out
// that need no consent: sign out, support, deleting the account and the deletion guide. On success
// the session is established again and the router leaves the page by itself.

#include "app/ui/open_external_link.h"

#include <QCoroTask>
#include <QWidget>
#include <exception>

class QVBoxLayout;

namespace corvel {

class ConsentChecks;
class ConsentLinkRow;
class FormErrorBanner;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

class TermsConsentScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int maxColumnWidth = 560;
  static constexpr int cardRadius = 20;
  static constexpr int tabletPadding = 28;
  static constexpr int desktopPadding = 36;
  static constexpr int buttonHeight = 48;

  TermsConsentScreen(LinkOpener openLink, QWidget* parent);
  const LinkOpener& linkOpener() const { return openLink_; }

  bool termsTicked() const { return termsTicked_; }
  bool privacyTicked() const { return privacyTicked_; }
  bool showsErrors() const { return showErrors_; }
  bool isBusy() const { return busy_; }
  // Whether the page stands in a card (tablet and desktop).
  bool inCard() const { return inCard_; }

  // "Accept and continue".
  [[nodiscard]] QCoro::Task<> submitConsent();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Card;

  void updateView();
  void applyLayout();
  void retranslate();
  void goTo(const QString& location);

  LinkOpener openLink_;
  bool termsTicked_ = false;
  bool privacyTicked_ = false;
  bool showErrors_ = false;
  bool busy_ = false;
  std::exception_ptr error_;
  bool inCard_ = false;

  QVBoxLayout* outer_;
  Card* card_;
  PlainLabel* title_;
  PlainLabel* body_;
  ConsentChecks* checks_;
  FormErrorBanner* tickBoth_;
  FormErrorBanner* errorBanner_;
  PrimaryButton* accept_;
  SecondaryButton* logout_;
  ConsentLinkRow* support_;
  ConsentLinkRow* delete_;
  ConsentLinkRow* guide_;
};

}  // namespace corvel
