#pragma once
// The stand-in for a screen whose route exists before the screen does. Each stands under its final
// class name, in the room that will hold the real screen, and says plainly that it is not built
// yet; a screen takes what its route hands it, so the route table does not change when the real
// screen arrives. Like every screen it is made in its parent and builds its texts there.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/open_external_link.h"

#include <QString>
#include <QWidget>

namespace corvel {

class PlainLabel;

inline constexpr TextPair placeholderNotBuiltText{"Màn này chưa được làm.", "This screen is not built yet."};

class PlaceholderScreen : public QWidget {
  Q_OBJECT
 public:
  // `objectName` is the screen's element key; `title` its name in both languages.
  PlaceholderScreen(const QString& objectName, TextPair title, QWidget* parent);

  QString titleText() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  TextPair title_;
  PlainLabel* titleLabel_;
  PlainLabel* messageLabel_;
};

// A placeholder whose screen opens links (terms, privacy): it takes the link opener.
class LinkPlaceholderScreen : public PlaceholderScreen {
  Q_OBJECT
 public:
  LinkPlaceholderScreen(const QString& objectName, TextPair title, LinkOpener openLink, QWidget* parent)
      : PlaceholderScreen(objectName, title, parent), openLink_(std::move(openLink)) {}
  const LinkOpener& linkOpener() const { return openLink_; }

 private:
  LinkOpener openLink_;
};

// A placeholder that the route builds from nothing but its parent.
#define CORVEL_PLACEHOLDER_SCREEN(Name, key, vi, en)                                                               \
  class Name final : public ::corvel::PlaceholderScreen {                                                          \
   public:                                                                                                         \
    explicit Name(QWidget* parent) : PlaceholderScreen(QStringLiteral(key), ::corvel::TextPair{vi, en}, parent) {} \
  };

}  // namespace corvel
