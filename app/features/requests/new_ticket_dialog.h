#pragma once
// The dialog that sends a new request: the category (Restock first), a title of at most 120
// characters and details of at most 2000. Every press of "Send request" in one opening carries the
// opening's client request id until a send went through or was refused with a 409. While sending
// every field and button is disabled; a failure leaves what was typed and shows the failure over
// the dialog.

#include "app/core/net/idempotency_key.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class AppDropdownBase;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;
template <typename T>
class AppDropdown;

// Sends the request: (category, trimmed title, trimmed details, client request id).
using TicketSubmit = std::function<QCoro::Task<>(QString category, QString title, QString body, QString requestId)>;

class NewTicketDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 480;
  static constexpr int titleMaxChars = 120;
  static constexpr int detailsMaxChars = 2000;

  NewTicketDialog(ModalRoute* route, TicketSubmit submit, QWidget* parent);

  bool sending() const { return sending_; }
  const IdempotencyKey& key() const { return key_; }
  QString category() const { return category_; }
  void setCategory(const QString& category);
  // Closes with true once the request went through.
  [[nodiscard]] QCoro::Task<> submitNewTicket();

 private:
  void refresh();

  QPointer<ModalRoute> route_;
  TicketSubmit submit_;
  IdempotencyKey key_;
  QString category_ = QStringLiteral("SUPPLY");
  bool sending_ = false;
  AppDropdown<QString>* categoryField_;
  AppTextField* titleField_;
  AppTextField* detailsField_;
  SecondaryButton* cancel_;
  PrimaryButton* send_;
};

// Opens the dialog with a new key (a tap outside does not close it) and, once a request went
// through and the page is still there, tells it in a success dialog.
[[nodiscard]] QCoro::Task<> openNewTicketDialog(QWidget* page, TicketSubmit submit);

}  // namespace corvel
