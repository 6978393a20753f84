#pragma once
// The staff member's payslips at "/me/payslips": one payslip in full (at first the latest) with its
// lines, the other periods to switch to, and a note that the figures are for reference.

#include "app/features/payroll/payslip.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace corvel {

class OtherPeriodsList;
class PageStateStack;
class PayslipBreakdown;
class PayslipHeroCard;
class PlainLabel;

// The title, larger on desktop, with the refresh button; the subtitle on wide pages.
class PayslipsHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipsHeader(QWidget* parent);
  void setWidths(bool desktop, bool wide);

 private:
  PlainLabel* title_;
  PlainLabel* subtitle_;
};

// A payments icon over the centred text that there are no payslips yet.
class PayslipsEmptyView final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipsEmptyView(QWidget* parent);
};

// The amber note that the figures are for reference.
class PayslipReferenceNote final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipReferenceNote(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class PayslipsScreen final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipsScreen(QWidget* parent);
  PageStateStack* page() const { return page_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showPayslips(const QList<Payslip>& payslips);
  void pick(const QString& pickKey);

  PageStateStack* page_;
  QVBoxLayout* column_;
  PayslipsHeader* header_;
  PayslipsEmptyView* empty_;
  QWidget* block_;
  QBoxLayout* blockLayout_;
  PayslipHeroCard* hero_;
  PayslipBreakdown* breakdown_;
  OtherPeriodsList* others_;
  PayslipReferenceNote* note_;
  std::optional<QString> picked_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
