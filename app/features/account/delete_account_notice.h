#pragma once
// A card of the deletion pages: an icon, a bold title and a body that wraps.

#include "app/ui/states/surface_card.h"

#include <QString>

namespace corvel {

class PlainLabel;

class DeleteAccountNotice final : public SurfaceCard {
  Q_OBJECT
 public:
  DeleteAccountNotice(const QString& icon, const QString& title, const QString& body, QWidget* parent = nullptr);

  QString icon() const { return icon_; }
  QString title() const;
  QString body() const;
  void setBody(const QString& body);

 private:
  QString icon_;
  PlainLabel* title_ = nullptr;
  PlainLabel* body_ = nullptr;
};

}  // namespace corvel
