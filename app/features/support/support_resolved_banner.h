#pragma once
// Over a closed session's messages: who closed it, and in how many days its history goes.

#include "app/features/support/support_session.h"

#include <QString>
#include <QWidget>

namespace corvel {

class AppLocalizations;
class PlainLabel;

// "<name> closed support session #N. …" or, without a name, "Support closed session #N. …", with
// the days left before the history is deleted.
QString supportResolvedText(const SupportSession& session, int daysLeft, const AppLocalizations& texts);

class SupportResolvedBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit SupportResolvedBanner(QWidget* parent);

  void setBanner(const SupportSession& session, int daysLeft);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* text_;
};

}  // namespace corvel
