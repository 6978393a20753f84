/*
 * Builds the dialog's fixed parts once, then switches between loader, error, empty note and rows
 * as the provider's value changes. updateView asks the subclass for the current lines through the
 * consumer, whose callback runs it again on a change. The constructor makes no first call to
 * updateView, since the pure virtual methods it uses have no override yet at that point; a
 * subclass makes that call once it is built. Presses on the add and remove controls go back to the
 * subclass.
 */
#include "app/features/menu/recipe_sheet.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"

#include <QVBoxLayout>

namespace corvel {

RecipeSheet::RecipeSheet(ModalRoute* route, const QString& title, MenuIconButton::Look removeLook,
                         QWidget* parent)
    : AppDialog(parent), route_(route), removeLook_(std::move(removeLook)), consumer_(this, [this] { updateView(); }) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setConstraints(maxWidth);
  setTitle(title);

  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("recipe-sheet-box"));
  box_->setMaximumWidth(contentWidth);
  QVBoxLayout* column = makeColumn(box_);
  loader_ = new CenteredLoader(24, box_);
  loader_->setObjectName(QStringLiteral("recipe-sheet-loading"));
  column->addWidget(loader_);
  empty_ = new PlainLabel(l10n.text(menu_texts::noIngredientsYet), appFont(14, 500), palette::mutedText, box_);
  empty_->setObjectName(QStringLiteral("recipe-sheet-empty"));
  empty_->setAlignment(Qt::AlignHCenter);
  empty_->setContentsMargins(0, 16, 0, 16);
  column->addWidget(empty_);
  rows_ = new KeyedList(box_);
  rows_->setObjectName(QStringLiteral("recipe-sheet-rows"));
  rows_->buildOnlyInView();
  rows_->setSpacing(0, rowGap);
  column->addWidget(rows_);
  column->addSpacing(rowGap);
  add_ = new SecondaryButton(l10n.text(menu_texts::addIngredient), box_);
  add_->setObjectName(QStringLiteral("recipe-sheet-add"));
  add_->setIconName(QStringLiteral("add"));
  add_->setAccessibleName(add_->text());
  add_->setOnPressed([this] { addLine(); });
  column->addWidget(add_, 0, Qt::AlignLeft);
  setContent(box_);

  close_ = new PrimaryButton(l10n.text(menu_texts::close));
  close_->setObjectName(QStringLiteral("recipe-sheet-close"));
  close_->setOnPressed([this] {
    // route_ turns null when the route is destroyed, and a press then does nothing.
    if (route_) route_->dismiss();
  });
  setActions({close_});
}

ErrorRetryView* RecipeSheet::errorView() const { return error_; }

RecipeLineRow* RecipeSheet::rowFor(const QString& lineId) const {
  return qobject_cast<RecipeLineRow*>(rows_->childFor(lineId));
}

void RecipeSheet::updateView() {
  const Lines lines = watchLines(consumer_);
  shown_ = lines.shown;
  const bool withRetry = static_cast<bool>(retryAction());
  loader_->setVisible(shown_ == Shown::loader);
  if (shown_ == Shown::error) {
    showError(lines.error);
  } else if (error_) {
    // deleteLater keeps the view alive until control is back in the event loop, so it is hidden at
    // once and error_ is cleared by hand. Otherwise the pointer would stay set and the next update
    // could take the dying view for a usable one.
    error_->hide();
    error_->deleteLater();
    error_ = nullptr;
    shownError_ = nullptr;
  }
  const bool showLines = shown_ == Shown::lines;
  empty_->setVisible(showLines && lines.rows.isEmpty());
  rows_->setVisible(showLines && !lines.rows.isEmpty());
  add_->setVisible(showLines || (shown_ == Shown::error && withRetry));
  if (!showLines) return;
  // Rows are matched by line id: a row already built gets its new texts through setRow, and the
  // factory makes the others.
  setKeyedValues(
      *rows_, lines.rows, [](const RecipeSheetRow& row) { return row.id; },
      [this](const RecipeSheetRow& line, int) -> QWidget* {
        auto* row = new RecipeLineRow(
            line, removeLook_, [this](const QString& lineId) { removeLine(lineId); }, rows_);
        row->setObjectName(QStringLiteral("recipe-line-") + line.id);
        return row;
      },
      [](QWidget* child, const RecipeSheetRow& line, int) { static_cast<RecipeLineRow*>(child)->setRow(line); });
}

void RecipeSheet::showError(std::exception_ptr error) {
  // Exception pointers are equal when they refer to the same exception object, so repeated updates
  // with one failure keep the current view, while a new failure replaces it even if its message is
  // the same.
  if (error_ && error == shownError_) return;
  if (error_) {
    error_->hide();
    error_->deleteLater();
  }
  const AppLocalizations& l10n = l10nOf(this);
  error_ = new ErrorRetryView(errorMessage(error, l10n), retryAction(), l10n.text(menu_texts::retry), box_);
  error_->setObjectName(QStringLiteral("recipe-sheet-error"));
  // Inside the dialog's own scrolling body the view takes the height of what it shows.
  error_->setMinimumHeight(error_->widget()->sizeHint().height());
  // Index 1 is just below the loader, which was added first, and above the empty note.
  static_cast<QVBoxLayout*>(box_->layout())->insertWidget(1, error_);
  shownError_ = error;
}

}  // namespace corvel
