#pragma once
// What the recipe sheets of a dish and of an option share: a dialog at most 480 wide with a 440 px
// content box and one action, "Close". The content follows the recipe of its dish or option: the
// loader while nothing has loaded, the error after a failure (the option sheet adds Retry and the
// add button under it), "No ingredients yet" for an empty recipe, else one row per line in the
// service's order, 8 px apart, and under them the add button. The sheets hold no lines of their
// own: they show the provider's value as it changes.

#include "app/features/menu/recipe_line_row.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QPointer>
#include <exception>

namespace corvel {

class CenteredLoader;
class ErrorRetryView;
class KeyedList;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

class RecipeSheet : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 480;
  static constexpr int contentWidth = 440;
  static constexpr int rowGap = 8;

  enum class Shown { loader, error, lines };

  Shown shown() const { return shown_; }
  PrimaryButton* closeButton() const { return close_; }
  SecondaryButton* addButton() const { return add_; }
  ErrorRetryView* errorView() const;
  PlainLabel* emptyLabel() const { return empty_; }
  KeyedList* rows() const { return rows_; }
  RecipeLineRow* rowFor(const QString& lineId) const;

 protected:
  // What the sheet shows now of its provider.
  struct Lines {
    Shown shown = Shown::loader;
    QList<RecipeSheetRow> rows;
    std::exception_ptr error;
  };

  RecipeSheet(ModalRoute* route, const QString& title, MenuIconButton::Look removeLook, QWidget* parent);

  // Reads the provider through the consumer (so the sheet follows it).
  virtual Lines watchLines(platform::Consumer& consumer) = 0;
  // The error's Retry; none shows the message alone and no add button under it.
  virtual std::function<void()> retryAction() = 0;
  virtual void addLine() = 0;
  virtual void removeLine(const QString& lineId) = 0;

  // Subclasses call this once they are built.
  void updateView();

  // How a provider value is shown: the loader on a first load, the error once a load failed, else
  // the lines (also while they reload). The lines shown are kept in `shown`, each row made by
  // toRow.
  template <typename Line, typename ToRow>
  static Lines linesOf(const platform::AsyncValue<QList<Line>>& value, QList<Line>& shown, ToRow toRow) {
    Lines lines;
    lines.error = value.error();
    if (value.hasError() && (value.hasValue() || !value.isLoading())) {
      lines.shown = Shown::error;
    } else if (value.hasValue()) {
      lines.shown = Shown::lines;
    }
    if (lines.shown != Shown::lines) return lines;
    shown = value.value();
    for (const Line& line : shown) lines.rows.append(toRow(line));
    return lines;
  }
  // The line with that id among those shown; null when there is none.
  template <typename Line>
  static const Line* lineWithId(const QList<Line>& shown, const QString& lineId) {
    for (const Line& line : shown) {
      if (line.id == lineId) return &line;
    }
    return nullptr;
  }

 private:
  void showError(std::exception_ptr error);

  QPointer<ModalRoute> route_;
  MenuIconButton::Look removeLook_;
  Shown shown_ = Shown::loader;
  QWidget* box_;
  CenteredLoader* loader_;
  QPointer<ErrorRetryView> error_;
  std::exception_ptr shownError_;
  PlainLabel* empty_;
  KeyedList* rows_;
  SecondaryButton* add_;
  PrimaryButton* close_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
