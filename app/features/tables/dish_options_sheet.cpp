/*
 * Builds and runs the options dialog for one dish, plus the pure functions that price and order
 * the choices. The group list comes from a watched provider through updateView, which builds the
 * pills. Taps, quantity changes and failed confirmations alter plain members (chosen_, quantity_,
 * errorText_), and refresh then copies those members into the widgets, so the widgets hold no
 * choice of their own except the note text. confirmDishOptions checks that state and pops the
 * route with a CartLine. The constructor must create every widget before its first updateView,
 * because refresh touches nearly all of them.
 */
#include "app/features/tables/dish_options_sheet.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/splash/bouncing_dots.h"
#include "app/ui/too_long_error.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair sheetRequiredText{"Bắt buộc", "Required"};
constexpr TextPair sheetOptionalText{"Tuỳ chọn", "Optional"};
// The trailing space matters: buildGroups appends the number directly, giving "Optional · up to
// 3".
constexpr TextPair sheetOptionalUpToText{"Tuỳ chọn · tối đa ", "Optional · up to "};
constexpr TextPair sheetQuantityText{"Số lượng", "Quantity"};
constexpr TextPair sheetNoteHint{"Ghi chú cho bếp...", "Note for the kitchen..."};
constexpr TextPair sheetCancelText{"Huỷ", "Cancel"};
constexpr TextPair sheetAddText{"Thêm · ", "Add · "};
// This text and the next wrap a group's name in the error message, so they carry the spaces
// themselves: a group "Size" gives "Choose Size first."
constexpr TextPair sheetChooseText{"Chọn ", "Choose "};
constexpr TextPair sheetFirstText{" trước đã.", " first."};

constexpr int sheetTitleGap = 4;
constexpr int sheetGroupGap = 16;
constexpr int sheetHeaderGap = 10;
constexpr int sheetTitlePixelSize = 19;
constexpr int sheetPricePixelSize = 15;
constexpr int sheetGroupNamePixelSize = 15;
constexpr int sheetPillPixelSize = 13;
constexpr int sheetButtonHeight = 44;
constexpr int sheetCancelMinWidth = 96;

QFont sheetSized(QFont font, int pixelSize, QFont::Weight weight) {
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

}  // namespace

// Walks the groups rather than the hash, so the result follows the menu's order and not the order
// of the taps. An id whose group or option is no longer in the list finds no match and drops out,
// which lets chosen_ keep old ids across a reload without their reaching the total or the cart
// line.
QList<MenuOption> chosenOptions(const QList<OptionGroup>& shownGroups, const ChosenOptionIds& chosen) {
  QList<MenuOption> options;
  for (const OptionGroup& group : shownGroups) {
    const auto ids = chosen.constFind(group.id);
    if (ids == chosen.constEnd()) continue;
    for (const MenuOption& option : group.options) {
      if (ids->contains(option.id)) options.push_back(option);
    }
  }
  return options;
}

// A dish at 45000 with chosen deltas of 5000 and 10000 has a unit price of 60000, so quantity 2
// gives 120000. Deltas are cut one by one before the sum, not after it, and the product is taken
// in 64 bits. With nothing chosen it is just price times quantity.
qint64 optionsSheetTotal(qint64 dishPrice, const QList<MenuOption>& chosen, int quantity) {
  qint64 unit = dishPrice;
  for (const MenuOption& option : chosen) unit += wholeDelta(option.priceDelta);
  return unit * quantity;
}

// The list runs from oldest to newest, so its front is the choice to give up. With maxSelect 2 and
// [a, b], tapping c gives [b, c], while tapping a gives [b]. A maxSelect of 0 or less sets no
// limit. The list is taken by value, so the caller's own list changes only when the result is
// stored.
QStringList optionalGroupChoice(QStringList chosen, const QString& optionId, qint64 maxSelect) {
  if (chosen.removeAll(optionId) > 0) return chosen;
  if (maxSelect > 0 && chosen.size() >= maxSelect) chosen.removeFirst();
  chosen.push_back(optionId);
  return chosen;
}

QString optionPillText(const MenuOption& option, bool showPrice) {
  const qint64 delta = wholeDelta(option.priceDelta);
  // The comparison uses the cut delta, so a fraction below 1 counts as 0 and shows no price
  // either.
  if (!showPrice || delta <= 0) return option.name;
  return option.name + QStringLiteral(" +") + formatMoney(delta);
}

// ---- header, pills, wrap --------------------------------------------------------------------

OptionGroupHeader::OptionGroupHeader(const QString& name, const QString& label, ChipTone tone, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(sheetHeaderGap);
  auto* title = new ElidedLabel(name, this);
  title->setObjectName(QStringLiteral("option-group-name"));
  title->setMaxLines(2);
  title->setFont(sheetSized(title->font(), sheetGroupNamePixelSize, QFont::Bold));
  title->setColor(QColor::fromRgb(palette::text));
  row->addWidget(title, 1);
  auto* chip = new StatusChip(label, tone, {}, false, this);
  chip->setObjectName(QStringLiteral("option-group-chip"));
  row->addWidget(chip, 0, Qt::AlignTop);
}

// A tap only reports through onTap; the pill doesn't flip its own state. The owner decides what
// the tap means and calls setChosen, which is how a required group can keep its pill chosen on a
// second tap.
OptionChoicePill::OptionChoicePill(const QString& text, bool chosen, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), chosen_(chosen), onTap_(std::move(onTap)) {
  setText(text);
  setFont(sheetSized(font(), sheetPillPixelSize, QFont::DemiBold));
  setCursor(Qt::PointingHandCursor);
  // Focus comes by the Tab key and not by a click, so the focus ring in paintEvent does not appear
  // after a mouse tap.
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onTap_) onTap_();
  });
}

void OptionChoicePill::setChosen(bool chosen) {
  // The sheet's refresh calls this for every pill after each change, so the early return keeps
  // repaints to the pills that really changed.
  if (chosen_ == chosen) return;
  chosen_ = chosen;
  update();
}

// A text 60 px wide asks for 60 + 2 * 14 + 2 = 90 px by 36. The minimum size hint is the same.
QSize OptionChoicePill::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2 * padding + 2, height}; }

void OptionChoicePill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel inward on each side centres the 1 px outline on whole pixels; on the bare rect
  // half of it would be clipped at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = box.height() / 2;
  QColor fill = QColor::fromRgb(chosen_ ? palette::accent : palette::surface);
  if (isDown()) fill = compositeOver(withOpacity(palette::shade, 0.1), fill);
  painter.setBrush(fill);
  painter.setPen(chosen_ ? QPen(Qt::NoPen) : QPen(QColor::fromRgb(palette::outline), 1));
  painter.drawRoundedRect(box, radius, radius);
  // Drawn after the fill and with no brush, so the ring lies over the pill without covering its
  // colour.
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(palette::text), 2));
    painter.drawRoundedRect(box, radius, radius);
  }
  painter.setPen(QColor::fromRgb(chosen_ ? palette::onAccent : palette::text));
  const QRect textBox = rect().adjusted(padding, 0, -padding, 0);
  // Elides when the layout gives less width than sizeHint asked for; otherwise the text would run
  // past the rounded ends.
  painter.drawText(textBox, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

// Builds one pill per option in the given order and keeps each beside its id, so setChosenIds can
// update the same pills later instead of rebuilding them. The caller has already left out the
// options it doesn't offer.
OptionChoiceWrap::OptionChoiceWrap(const QList<MenuOption>& options, const QStringList& chosenIds,
                                   std::function<void(const QString&)> onTap, bool showPrice, QWidget* parent)
    : QWidget(parent) {
  auto* flow = new FlowLayout(this, gap, gap);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const MenuOption& option : options) {
    const QString id = option.id;
    auto* pill = new OptionChoicePill(
        optionPillText(option, showPrice), chosenIds.contains(id), [onTap, id] { onTap(id); }, this);
    pill->setObjectName(QStringLiteral("option-pill-") + id);
    flow->addWidget(pill);
    pills_.push_back({id, pill});
  }
}

void OptionChoiceWrap::setChosenIds(const QStringList& chosenIds) {
  for (const auto& [id, pill] : pills_) pill->setChosen(chosenIds.contains(id));
}

// ---- the sheet ------------------------------------------------------------------------------

DishOptionsSheet::DishOptionsSheet(ModalRoute* route, Dish dish, QWidget* parent)
    : AppDialog(parent), route_(route), dish_(std::move(dish)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("dish-options-sheet"));
  setConstraints(maxWidth, maxHeight);

  auto* heading = new QWidget(this);
  auto* headingColumn = new QVBoxLayout(heading);
  headingColumn->setContentsMargins(0, 0, 0, 0);
  headingColumn->setSpacing(sheetTitleGap);
  auto* name = new ElidedLabel(dish_.name, heading);
  name->setObjectName(QStringLiteral("dish-options-name"));
  name->setMaxLines(4);
  name->setFont(sheetSized(name->font(), sheetTitlePixelSize, QFont::Bold));
  name->setColor(QColor::fromRgb(palette::text));
  headingColumn->addWidget(name);
  auto* price = new PlainLabel(formatMoney(dish_.price), heading);
  price->setObjectName(QStringLiteral("dish-options-price"));
  price->setFont(sheetSized(price->font(), sheetPricePixelSize, QFont::Bold));
  price->setColor(QColor::fromRgb(palette::accent));
  headingColumn->addWidget(price);
  setTitleWidget(heading);

  auto* content = new QWidget(this);
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  // The loader and the form sit in the same column, and refresh shows exactly one of them,
  // depending on loaded_.
  loader_ = new QWidget(content);
  loader_->setObjectName(QStringLiteral("dish-options-loading"));
  auto* loaderRow = new QHBoxLayout(loader_);
  loaderRow->setContentsMargins(0, sheetGroupGap, 0, sheetGroupGap);
  loaderRow->addWidget(new BouncingDots(loaderSize, QColor::fromRgb(palette::accent)), 0, Qt::AlignCenter);
  contentColumn->addWidget(loader_);

  form_ = new QWidget(content);
  form_->setObjectName(QStringLiteral("dish-options-form"));
  formColumn_ = new QVBoxLayout(form_);
  formColumn_->setContentsMargins(0, 0, 0, 0);
  formColumn_->setSpacing(sheetGroupGap);

  auto* quantityRow = new QHBoxLayout;
  auto* quantityLabel = new PlainLabel(l10n.text(sheetQuantityText), form_);
  quantityLabel->setFont(sheetSized(quantityLabel->font(), sheetGroupNamePixelSize, QFont::Bold));
  quantityRow->addWidget(quantityLabel, 1);
  stepper_ = new QuantityStepper(
      quantity_,
      [this](int value) {
        // Clamped to at least 1, so the total and the cart line never work with zero portions;
        // refresh then writes the kept value back to the stepper.
        quantity_ = std::max(1, value);
        refresh();
      },
      1, form_);
  stepper_->setObjectName(QStringLiteral("dish-options-quantity"));
  quantityRow->addWidget(stepper_);
  formColumn_->addLayout(quantityRow);

  note_ = new AppTextField(form_);
  note_->setObjectName(QStringLiteral("dish-options-note"));
  note_->setHint(l10n.text(sheetNoteHint));
  note_->setLiveCharLimit(noteLimit);
  formColumn_->addWidget(note_);

  errorLabel_ = new PlainLabel(QString(), form_);
  errorLabel_->setObjectName(QStringLiteral("dish-options-error"));
  errorLabel_->setWordWrap(true);
  errorLabel_->setFont(sheetSized(errorLabel_->font(), sheetPillPixelSize, QFont::Bold));
  errorLabel_->setColor(QColor::fromRgb(palette::dangerText));
  formColumn_->addWidget(errorLabel_);
  contentColumn->addWidget(form_);
  setContent(content);

  // Both buttons start without a parent; adding them to the row's layout below gives them to the
  // actions widget, which then owns them.
  cancel_ = new SecondaryButton(l10n.text(sheetCancelText));
  cancel_->setObjectName(QStringLiteral("dish-options-cancel"));
  cancel_->setButtonHeight(sheetButtonHeight);
  cancel_->setOnPressed([this] {
    if (route_) route_->dismiss();
  });
  add_ = new PrimaryButton(QString());
  add_->setObjectName(QStringLiteral("dish-options-add"));
  add_->setButtonHeight(sheetButtonHeight);
  add_->setOnPressed([this] { confirmDishOptions(); });
  // Cancel at its natural width, the growing total on the rest of the row.
  auto* actions = new QWidget(this);
  auto* actionRow = new QHBoxLayout(actions);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->setSpacing(AppDialog::actionGap);
  cancel_->setMinimumWidth(sheetCancelMinWidth);
  actionRow->addWidget(cancel_);
  actionRow->addWidget(add_, 1);
  setActions({actions});
  setPrimaryAction(add_);

  // Must stay the last step: it starts the watch on the dish's groups and runs refresh, which uses
  // the loader, form, stepper, error label and add button created above.
  updateView();
}

// Runs once from the constructor and again whenever consumer_ reports a change. While there is no
// value, the state stays as it was: the loader before the first list arrives, the last list after
// that.
void DishOptionsSheet::updateView() {
  const platform::AsyncValue<QList<OptionGroup>> groups = consumer_.watch(dishOptionGroupsProvider(dish_.id));
  if (groups.hasValue()) {
    QList<OptionGroup> shown;
    for (const OptionGroup& group : groups.value()) {
      // Inactive groups are dropped here, so the pills, the required check and the total all work
      // from shownGroups_ without testing for it again.
      if (group.isActive()) shown.push_back(group);
    }
    // Rebuilds only on the first list or a real change, so a repeated equal value leaves the pills
    // alone. The loaded_ test is needed for a dish without active groups: its empty list equals
    // the initial shownGroups_, and on the comparison alone the loader would never give way to the
    // form.
    if (!loaded_ || shown != shownGroups_) {
      shownGroups_ = std::move(shown);
      loaded_ = true;
      buildGroups();
    }
  }
  refresh();
}

// Replaces the whole block of groups. The choices survive because chosen_ is keyed by group id
// outside the widgets, and each new wrap starts from the ids stored for its group.
void DishOptionsSheet::buildGroups() {
  const AppLocalizations& l10n = l10nOf(this);
  if (groupsBox_) groupsBox_->deleteLater();
  // deleteLater frees the old box only once control is back in the event loop, but its wraps must
  // leave this list now, or refresh would later call into deleted widgets.
  wraps_.clear();
  groupsBox_ = new QWidget(form_);
  groupsBox_->setObjectName(QStringLiteral("dish-options-groups"));
  auto* column = new QVBoxLayout(groupsBox_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(sheetGroupGap);
  // The required groups first, then the optional ones, each in the provider's order.
  for (const bool required : {true, false}) {
    // Two passes over the same list: one takes the groups whose required flag is true, the other
    // the rest, which keeps the provider's order within each part without sorting.
    for (const OptionGroup& group : shownGroups_) {
      if (group.required != required) continue;
      auto* section = new QWidget(groupsBox_);
      section->setObjectName(QStringLiteral("option-group-") + group.id);
      auto* sectionColumn = new QVBoxLayout(section);
      sectionColumn->setContentsMargins(0, 0, 0, 0);
      sectionColumn->setSpacing(sheetHeaderGap);
      QString label;
      if (required) {
        label = l10n.text(sheetRequiredText);
      } else if (group.maxSelect < 1) {
        label = l10n.text(sheetOptionalText);
      } else {
        label = l10n.text(sheetOptionalUpToText) + QString::number(group.maxSelect);
      }
      sectionColumn->addWidget(
          new OptionGroupHeader(group.name, label, required ? ChipTone::warning : ChipTone::neutral, section));
      QList<MenuOption> offered;
      for (const MenuOption& option : group.options) {
        // An inactive option gets no pill, so it can't be tapped.
        if (option.isActive()) offered.push_back(option);
      }
      // Copied for the lambda, because `group` refers into shownGroups_, which the next changed
      // list replaces.
      const QString groupId = group.id;
      auto* wrap = new OptionChoiceWrap(
          offered, chosen_.value(groupId), [this, groupId](const QString& optionId) { tapOption(groupId, optionId); },
          !required, section);
      sectionColumn->addWidget(wrap);
      wraps_.push_back({groupId, wrap});
      column->addWidget(section);
    }
  }
  // Position 0 keeps the groups above the quantity row, the note and the error, which the
  // constructor has already added.
  formColumn_->insertWidget(0, groupsBox_);
}

// Looks the group up in the current list, so a tap that names a group no longer shown changes
// nothing. The group's own required flag picks the rule: a required group holds one id, an
// optional one follows optionalGroupChoice.
void DishOptionsSheet::tapOption(const QString& groupId, const QString& optionId) {
  const auto group = std::find_if(shownGroups_.cbegin(), shownGroups_.cend(),
                                  [&groupId](const OptionGroup& shown) { return shown.id == groupId; });
  if (group == shownGroups_.cend()) return;
  if (group->required) {
    // Replaces the whole list, so the earlier choice goes, and a second tap on the same option
    // keeps it. A required group once answered can't be emptied by tapping.
    chosen_.insert(groupId, QStringList{optionId});
    // Any choice in a required group clears the message, whichever group it named; the next "Add"
    // runs the checks again.
    errorText_.reset();
  } else {
    chosen_.insert(groupId, optionalGroupChoice(chosen_.value(groupId), optionId, group->maxSelect));
  }
  refresh();
}

void DishOptionsSheet::confirmDishOptions() {
  // Ignores "Add" before the groups have arrived, when a required group couldn't be checked yet,
  // and while the route is already closing, so that a second press doesn't pop it twice.
  if (!loaded_ || !route_ || route_->isClosing()) return;
  const AppLocalizations& l10n = l10nOf(this);
  for (const OptionGroup& group : shownGroups_) {
    // value() gives an empty list for a group never tapped, so a missing entry and an empty one
    // are treated alike. The loop stops at the first such group in the provider's order.
    if (group.required && chosen_.value(group.id).isEmpty()) {
      errorText_ = l10n.text(sheetChooseText) + group.name + l10n.text(sheetFirstText);
      refresh();
      return;
    }
  }
  const QString note = note_->text();
  // The check gets the text as typed, while the cart line takes it trimmed.
  if (const std::optional<QString> tooLong = tooLongError(l10n, note, noteLimit)) {
    errorText_ = *tooLong;
    refresh();
    return;
  }
  route_->pop(CartLine{dish_, quantity_, chosenOptions(shownGroups_, chosen_), note.trimmed()});
}

// The one place that copies state into the widgets. Code that changes chosen_, quantity_,
// errorText_ or loaded_ has to call it afterwards, or the pills, the total and the message would
// show old values.
void DishOptionsSheet::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  loader_->setVisible(!loaded_);
  form_->setVisible(loaded_);
  for (const auto& [groupId, wrap] : wraps_) wrap->setChosenIds(chosen_.value(groupId));
  stepper_->setValue(quantity_);
  errorLabel_->setVisible(errorText_.has_value());
  errorLabel_->setText(errorText_.value_or(QString()));
  // Uses the same chosenOptions call as the cart line, so the amount on the button covers exactly
  // the options that "Add" hands over.
  add_->setText(l10n.text(sheetAddText) +
                formatMoney(optionsSheetTotal(dish_.price, chosenOptions(shownGroups_, chosen_), quantity_)));
  add_->setEnabled(loaded_);
}

namespace {

// The route is both the handle the sheet closes itself with and its parent widget.
QWidget* buildDishOptionsSheet(ModalRoute* route, const Dish& dish) { return new DishOptionsSheet(route, dish, route); }

}  // namespace

// The dish is taken by value and copied again into the builder, so the dialog doesn't depend on
// the caller's object while the coroutine is suspended.
QCoro::Task<std::optional<CartLine>> showDishOptionsSheet(QWidget* context, Dish dish) {
  ModalBuilder builder = [dish](ModalRoute* route) { return buildDishOptionsSheet(route, dish); };
  QCoro::Task<std::optional<CartLine>> pending = showAppDialog<CartLine>(context, std::move(builder));
  co_return co_await std::move(pending);
}

}  // namespace corvel
