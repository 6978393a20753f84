#pragma once
// One guest's rating of a dish: the dish and its stars, when it was given, the comment and the
// tags as chips, on a white card.

#include "app/ui/chip_tone.h"
#include "app/ui/palette.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace corvel {

// The rounded frame of a card over the whole view: `fill` inside a `borderWidth` line of `border`.
void paintCardFrame(QWidget* view, qreal radius, QRgb border, qreal borderWidth, QRgb fill);

// A wrap of dense chips 8 apart in both directions, one per (label, tone) in order.
QWidget* makeChipWrap(const QList<std::pair<QString, ChipTone>>& chips, QWidget* parent);

// The white card of one review or rating (border, corner radius 20, padding 16), whose content is
// built afresh for each new value it shows.
class FeedbackCard : public QWidget {
  Q_OBJECT
 protected:
  // `key` becomes the element key.
  FeedbackCard(const QString& key, QWidget* parent);
  // Drops the content shown and gives the column of a new one, its rows 10 px apart.
  QVBoxLayout* freshContent();
  QWidget* content() const { return content_; }
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_ = nullptr;
};

class DishRatingCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 20;
  static constexpr int padding = 16;
  static constexpr QRgb borderColor = palette::outline;
  static constexpr double starSize = 16;

  struct Fields {
    QString itemName;
    qint64 score = 0;
    QStringList tags;
    QString comment;
    std::optional<QDateTime> createdAt;
    friend bool operator==(const Fields&, const Fields&) = default;
  };

  // `key` becomes the element key; "dish-rating-card" without one. Build it with a parent inside
  // the app's text scope.
  DishRatingCard(Fields fields, const QString& key, QWidget* parent);
  // Shows other fields in place.
  void setFields(Fields fields);
  const Fields& fields() const { return fields_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();

  Fields fields_;
  QWidget* content_ = nullptr;
};

}  // namespace corvel
