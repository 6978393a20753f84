/*
 * Builds the form that adds or edits an option group and carries its values to the menu's
 * provider. openOptionGroupEditor() captures the provider container, buildOptionGroupEditor()
 * chooses the add or the edit write, and the dialog runs that write from saveOptionGroup() without
 * knowing which one it holds. group_ keeps the group as it was opened, while updateView() moves
 * shown_ along with the provider's list, so option rows change without disturbing the fields being
 * typed in. Writes are coroutines that can outlast the dialog or the container, which is why both
 * are held through QPointer and tested again after a wait.
 */
#include "app/features/menu/option_group_editor_dialog.h"

#include "app/core/config/state_error.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/labeled_switch_row.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_section_header.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_editor_dialog.h"
#include "app/features/menu/option_row.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/form_factor.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>

namespace corvel {
namespace {

const QString groupEditorTag = QStringLiteral("[menu] ");

MenuEditorFrame::Options groupEditorOptions(const AppLocalizations& l10n, bool wide, bool adding) {
  MenuEditorFrame::Options options;
  options.wide = wide;
  options.title = l10n.text(adding ? menu_texts::addOptionGroup : menu_texts::editOptionGroup);
  options.saveLabel = l10n.text(menu_texts::save);
  options.cancelLabel = l10n.text(menu_texts::cancel);
  options.maxWidth = OptionGroupEditorDialog::maxWidth;
  return options;
}

AppTextField* countField(const QString& label, const QString& key, qint64 value, QWidget* parent) {
  auto* field = new AppTextField(parent);
  field->setObjectName(key);
  field->setLabel(label);
  field->setAccessibleName(label);
  field->setKeyboardType(KeyboardType::number);
  field->setInputFormatters({std::make_shared<DigitsOnlyFormatter>()});
  field->setText(QString::number(value));
  return field;
}

// A free coroutine with its arguments by value: they are copied into its frame, so it does not
// lean on the button's handler, and the QPointer shows whether the dialog is still there when it
// starts.
QCoro::Task<> addOptionFromEditor(QPointer<QWidget> editor, QString groupId) {
  if (!editor) co_return;
  QCoro::Task<> adding = openOptionEditor(editor, std::move(groupId), std::nullopt);
  co_await std::move(adding);
}

}  // namespace

// The C locale keeps the reading independent of the app's language. "007" gives 7, while "", "-1"
// and "99999999999999999999" give the fallback: the first and last do not convert, and the
// negative one is refused by the range test.
qint64 selectCountOf(const QString& text, qint64 fallback) {
  bool ok = false;
  const qint64 value = QLocale::c().toLongLong(text.trimmed(), &ok);
  return ok && value >= 0 ? value : fallback;
}

// The base is initialised before the members, so its options can still look at `group`. After that
// group_ takes the value over, and shown_ must copy group_, because the parameter has been moved
// from. This relies on group_ being declared before shown_.
OptionGroupEditorDialog::OptionGroupEditorDialog(ModalRoute* route, bool wide, std::optional<OptionGroup> group,
                                                 OptionGroupSave save, QWidget* parent)
    : MenuEditorFrame(route,
                      [&] {
                        MenuEditorFrame::Options options =
                            groupEditorOptions(l10nOf(parent ? parent : route), wide, !group.has_value());
                        // Captures this while the derived members do not exist yet, so the frame
                        // must not call it before construction is complete.
                        options.save = [this] { platform::spawn(saveOptionGroup(), groupEditorTag); };
                        return options;
                      }(),
                      parent),
      group_(std::move(group)),
      shown_(group_),
      write_(std::move(save)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("option-group-editor"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 10);
  nameField_ = new AppTextField(content);
  nameField_->setObjectName(QStringLiteral("option-group-name-field"));
  nameField_->setLabel(l10n.text(menu_texts::groupName));
  nameField_->setLiveCharLimit(maxNameLength);
  nameField_->setAutofocus(true);
  if (group_) nameField_->setText(group_->name);
  column->addWidget(nameField_);

  auto* counts = new QHBoxLayout;
  counts->setContentsMargins(0, 0, 0, 0);
  counts->setSpacing(12);
  // A new group starts at 0 and 1, a pair that already passes the range test in saveOptionGroup().
  minField_ = countField(l10n.text(menu_texts::minSelect), QStringLiteral("option-group-min-field"),
                         group_ ? group_->minSelect : 0, content);
  maxField_ = countField(l10n.text(menu_texts::maxSelect), QStringLiteral("option-group-max-field"),
                         group_ ? group_->maxSelect : 1, content);
  counts->addWidget(minField_, 1);
  counts->addWidget(maxField_, 1);
  column->addLayout(counts);

  required_ = new LabeledSwitchRow(l10n.text(menu_texts::customerMustChoose), group_ && group_->required, {}, content);
  required_->setObjectName(QStringLiteral("option-group-required"));
  column->addWidget(required_);

  // Options are added by group id, which a new group does not have yet. While adding, these
  // widgets therefore stay null, and code that uses them has to test the pointer or group_ first,
  // as rowFor(), updateView() and saveOptionGroup() do.
  if (group_) {
    inUse_ = new LabeledSwitchRow(l10n.text(menu_texts::inUse), group_->isActive(), {}, content);
    inUse_->setObjectName(QStringLiteral("option-group-in-use"));
    column->addWidget(inUse_);
    auto* header = new MenuSectionHeader(l10n.text(menu_texts::optionsInGroup), content);
    header->setObjectName(QStringLiteral("option-group-options-header"));
    column->addSpacing(4);
    column->addWidget(header);
    rows_ = new KeyedList(content);
    rows_->setObjectName(QStringLiteral("option-group-options"));
    rows_->buildOnlyInView();
    rows_->setSpacing(0, 8);
    column->addWidget(rows_);
    noOptions_ = new PlainLabel(l10n.text(menu_texts::groupHasNoOptions), appFont(13, 500), palette::mutedText, content);
    noOptions_->setObjectName(QStringLiteral("option-group-editor-no-options"));
    column->addWidget(noOptions_);
    addOption_ = new SecondaryButton(l10n.text(menu_texts::addOption), content);
    addOption_->setObjectName(QStringLiteral("option-group-add-option"));
    addOption_->setIconName(QStringLiteral("add"));
    addOption_->setAccessibleName(addOption_->text());
    const QString groupId = group_->id;
    addOption_->setOnPressed([this, groupId] { platform::spawn(addOptionFromEditor(this, groupId), groupEditorTag); });
    column->addWidget(addOption_, 0, Qt::AlignLeft);
  }
  setContent(content);
  connect(nameField_, &AppTextField::submitted, this, [this] { platform::spawn(saveOptionGroup(), groupEditorTag); });
  // Comes last because it uses rows_ and noOptions_, and because its first watch is what ties the
  // dialog to later changes of the list.
  updateView();
}

OptionRow* OptionGroupEditorDialog::rowFor(const QString& optionId) const {
  return rows_ ? qobject_cast<OptionRow*>(rows_->childFor(optionId)) : nullptr;
}

void OptionGroupEditorDialog::updateView() {
  if (!group_) return;
  // When the provider has no value, or its list does not hold this id, shown_ keeps its previous
  // copy, so the rows stay as they were instead of emptying.
  const platform::AsyncValue<QList<OptionGroup>> groups = consumer_.watch(optionGroupsProvider);
  if (groups.hasValue()) {
    for (const OptionGroup& group : groups.value()) {
      if (group.id == group_->id) shown_ = group;
    }
  }
  const QList<MenuOption>& options = shown_->options;
  noOptions_->setVisible(options.isEmpty());
  rows_->setVisible(!options.isEmpty());
  const QString groupId = group_->id;
  // The option id pairs a row with its option from one update to the next: the first widget
  // callback makes a row, the second gives a kept row its new values. The static_cast holds as
  // long as OptionRow is the only type made here.
  setKeyedValues(
      *rows_, options, [](const MenuOption& option) { return option.id; },
      [this, groupId](const MenuOption& option, int) -> QWidget* {
        auto* row = new OptionRow(groupId, option, rows_);
        row->setObjectName(QStringLiteral("option-row-") + option.id);
        return row;
      },
      [](QWidget* child, const MenuOption& option, int) { static_cast<OptionRow*>(child)->setOption(option); });
}

QCoro::Task<> OptionGroupEditorDialog::saveOptionGroup() {
  // Both the Save button and submitting the name field lead here, so a call made during a running
  // save has to stop, or the group would be written twice.
  if (isSaving()) co_return;
  // The dialog can be destroyed while the write is awaited. After the await this guard has to be
  // tested before any member is used.
  const QPointer<OptionGroupEditorDialog> self(this);
  const QString name = nameField_->text().trimmed();
  if (name.isEmpty()) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  if (const std::optional<QString> tooLong = tooLongError(l10n, name, maxNameLength)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  // A cleared Min is sent as 0 and a cleared Max as 1. While adding there is no "In use" switch,
  // so the draft says true.
  OptionGroupDraft draft{.name = name,
                         .required = required_->isChecked(),
                         .minSelect = selectCountOf(minField_->text(), 0),
                         .maxSelect = selectCountOf(maxField_->text(), 1),
                         .inUse = inUse_ ? inUse_->isChecked() : true};
  // Min 3 with Max 2 is refused, and so is 0 with 0; 0 with 1 passes. The fallbacks take part too:
  // Min 2 with an empty Max becomes 2 and 1, and is refused.
  if (draft.maxSelect < draft.minSelect || draft.maxSelect < 1) {
    showToast(this, l10n.text(menu_texts::selectRangeError), false);
    co_return;
  }
  // Copied into the coroutine's frame so that the callable lives through the await even if the
  // dialog, and write_ with it, is gone.
  const OptionGroupSave write = write_;
  const bool saved = co_await runSave(write(std::move(draft)));
  if (saved && self) closeSaved();
}

namespace {

// A lost container throws instead of returning quietly, because a normal return would count as a
// finished save. The draft's inUse is not passed on when adding.
QCoro::Task<> addGroupFromDraft(QPointer<platform::ProviderContainer> container, OptionGroupDraft draft) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while an option group was being added"));
  QCoro::Task<> adding = container->notifier(optionGroupsProvider)
                             .addOptionGroup(draft.name, draft.required, draft.minSelect, draft.maxSelect);
  co_await std::move(adding);
}

// The group update, then, only when "In use" changed, the status: one request after the other,
// each through the container (the notifier may have been rebuilt by the first one's reload).
QCoro::Task<> editGroupFromDraft(QPointer<platform::ProviderContainer> container, OptionGroup opened,
                                 OptionGroupDraft draft) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while an option group was being edited"));
  QCoro::Task<> editing = container->notifier(optionGroupsProvider)
                              .editOptionGroup(opened.id, draft.name, draft.required, draft.minSelect, draft.maxSelect);
  co_await std::move(editing);
  // Compares with the group as opened: "ACTIVE" with the switch left on ends here after one
  // request, while switching it off goes on to the second. If that one fails, the changes of the
  // first remain written.
  if (draft.inUse == opened.isActive()) co_return;
  // Tested again because the container may have been destroyed during the first request.
  if (!container) throw StateError(QStringLiteral("the menu was closed while an option group was being edited"));
  QCoro::Task<> toggling = container->notifier(optionGroupsProvider).toggleOptionGroupStatus(opened);
  co_await std::move(toggling);
}

QWidget* buildOptionGroupEditor(ModalRoute* route, bool wide, const std::optional<OptionGroup>& group,
                                const QPointer<platform::ProviderContainer>& container) {
  OptionGroupSave save;
  if (group) {
    const OptionGroup opened = *group;
    // Holds a copy of the group, since the write runs long after this function has returned. The
    // lambda is not a coroutine itself; it passes its captures by value to one, so a running write
    // does not depend on the lambda's lifetime.
    save = [container, opened](OptionGroupDraft draft) { return editGroupFromDraft(container, opened, std::move(draft)); };
  } else {
    save = [container](OptionGroupDraft draft) { return addGroupFromDraft(container, std::move(draft)); };
  }
  return new OptionGroupEditorDialog(route, wide, group, std::move(save), route);
}

}  // namespace

// The width class and the container are read from `context` before the wait and kept by value for
// the builder. The sheet's result is dropped, so a caller learns that the editor closed, not
// whether anything was saved.
QCoro::Task<> openOptionGroupEditor(QWidget* context, std::optional<OptionGroup> group) {
  const bool wide = isWide(context);
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  ModalBuilder builder = [wide, group, container](ModalRoute* route) {
    return buildOptionGroupEditor(route, wide, group, container);
  };
  QCoro::Task<std::optional<bool>> closed = showAdaptiveSheet<bool>(context, std::move(builder));
  co_await std::move(closed);
}

}  // namespace corvel
