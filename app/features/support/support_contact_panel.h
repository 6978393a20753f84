#pragma once
// What the support contact card shows: a white card with the title, a row for each of the
// e-mail, the phone and the chat contact that is set, and the support hours. It watches
// supportContactProvider and takes no space while the contacts load, when they failed, and when
// none of the e-mail, phone and chat contact is set (the hours alone are no way to reach anyone).

#include "app/features/support/support_contact.h"
#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class PlainLabel;
class SupportContactRow;

class SupportContactPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit SupportContactPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void showContact(const SupportContact& contact);

  PlainLabel* title_;
  SupportContactRow* email_;
  SupportContactRow* phone_;
  SupportContactRow* zalo_;
  PlainLabel* hours_;
  SupportContact shown_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
