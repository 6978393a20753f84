// Renders every component of the UI kit in its states, in Vietnamese and English, with motion on
// and with reduced motion, to PNG files, so the kit can be looked at without running the app.
//
//   ui_gallery [output folder]       (default: ./ui-gallery; runs offscreen unless a platform is set)

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/app_theme.h"
#include "app/ui/chip_tone.h"
#include "app/ui/color_for_name.h"
#include "app/ui/elided_label.h"
#include "app/ui/field_box.h"
#include "app/ui/flow_layout.h"
#include "app/ui/gradient_button.h"
#include "app/ui/icons.h"
#include "app/ui/initials_of.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/text_input_formatter.h"
#include "app/ui/toggle_switch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

using namespace corvel;

namespace {

struct Variant {
  QLocale locale;
  bool reducedMotion;
  QString name;
};

enum class State { resting, hovered, pressed, focused, disabled };

const char* stateName(State state) {
  switch (state) {
    case State::resting: return "resting";
    case State::hovered: return "hovered";
    case State::pressed: return "pressed";
    case State::focused: return "focused";
    case State::disabled: return "disabled";
  }
  return "";
}

QString tr2(const Variant& v, const char* vi, const char* en) {
  return QString::fromUtf8(v.locale.language() == QLocale::Vietnamese ? vi : en);
}

// Runs the event loop for a while (animations, deferred layouts).
void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

void hoverOver(QWidget* target) {
  const QPointF inside(target->width() / 2.0, target->height() / 2.0);
  QEnterEvent enter(inside, inside, target->mapToGlobal(inside));
  QApplication::sendEvent(target, &enter);
}

void pressOn(QWidget* target) {
  const QPointF inside(target->width() / 2.0, target->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, inside, target->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

void releaseOn(QWidget* target) {
  const QPointF inside(target->width() / 2.0, target->height() / 2.0);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, target->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// One picture of one component in one state, taken in a window of its own (so that it can hold
// the keyboard focus) inside the variant's language and motion setting.
QPixmap shoot(const Variant& v, int width, const std::function<QWidget*(QWidget*)>& make,
              const std::function<void(QWidget*)>& apply) {
  QWidget host;
  setLocalizationScope(&host, v.locale);
  setAnimationsDisabled(&host, v.reducedMotion);
  host.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(10, 10, 10, 10);
  QWidget* component = make(&host);
  layout->addWidget(component);
  const int height = host.heightForWidth(width);
  host.resize(width, height > 0 ? height : host.sizeHint().height());
  host.show();
  QApplication::setActiveWindow(&host);
  settle(30);
  // Activating the window focuses its first control; only the focused pictures keep a focus.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  if (apply) apply(component);
  settle(v.reducedMotion ? 40 : 420);  // let a press scale down fully
  const QPixmap picture = host.grab();
  if (QWidget* grabber = QWidget::mouseGrabber()) releaseOn(grabber);
  return picture;
}

class Sheet {
 public:
  Sheet(const Variant& variant, const QString& title) : variant_(variant) {
    root_ = std::make_unique<QWidget>();
    setLocalizationScope(root_.get(), variant.locale);
    root_->setAutoFillBackground(true);
    QPalette colors = root_->palette();
    colors.setColor(QPalette::Window, QColor::fromRgb(palette::paleSurface));
    root_->setPalette(colors);
    grid_ = new QGridLayout(root_.get());
    grid_->setContentsMargins(24, 24, 24, 24);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(10);
    auto* heading = new QLabel(title);
    heading->setFont(appFont(22, 800));
    grid_->addWidget(heading, 0, 0, 1, 6);
  }

  void section(const QString& name) {
    auto* label = new QLabel(name);
    label->setFont(appFont(15, 700));
    label->setContentsMargins(0, 14, 0, 0);
    grid_->addWidget(label, ++row_, 0, 1, 6);
    column_ = 0;
    ++row_;
  }

  void cell(const QString& caption, const QPixmap& picture) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* image = new QLabel;
    image->setPixmap(picture);
    auto* text = new QLabel(caption);
    text->setFont(appFont(11, 500));
    QPalette colors = text->palette();
    colors.setColor(QPalette::WindowText, QColor::fromRgb(palette::mutedInk));
    text->setPalette(colors);
    column->addWidget(image);
    column->addWidget(text);
    if (column_ == 6) {
      column_ = 0;
      ++row_;
    }
    grid_->addWidget(box, row_, column_++, Qt::AlignLeft | Qt::AlignTop);
  }

  bool save(const QString& path) {
    root_->adjustSize();
    root_->show();
    settle(30);
    return root_->grab().save(path);
  }

  const Variant& variant() const { return variant_; }

 private:
  Variant variant_;
  std::unique_ptr<QWidget> root_;
  QGridLayout* grid_;
  int row_ = 0;
  int column_ = 0;
};

void applyState(PressableInkTile* tile, State state) {
  switch (state) {
    case State::hovered: hoverOver(tile); break;
    case State::pressed:
      hoverOver(tile);
      pressOn(tile);
      break;
    case State::focused: tile->setFocus(Qt::TabFocusReason); break;
    case State::disabled: tile->setOnPressed({}); break;
    case State::resting: break;
  }
}

const State allStates[] = {State::resting, State::hovered, State::pressed, State::focused, State::disabled};

void buttons(Sheet& sheet) {
  const Variant& v = sheet.variant();
  sheet.section(tr2(v, "Nút chính", "Primary button"));
  for (State state : allStates) {
    sheet.cell(QString::fromLatin1(stateName(state)), shoot(v, 190, [&](QWidget*) {
      auto* button = new PrimaryButton(tr2(v, "Xác nhận", "Confirm"));
      button->setOnPressed([] {});
      return button;
    }, [state](QWidget* w) { applyState(static_cast<PressableInkTile*>(w), state); }));
  }
  sheet.cell(QStringLiteral("icon, danger"), shoot(v, 190, [&](QWidget*) {
    auto* button = new PrimaryButton(tr2(v, "Xoá", "Delete"));
    button->setIconName(QStringLiteral("delete"));
    button->setBackground(QColor::fromRgb(palette::errorInk));
    button->setOnPressed([] {});
    return button;
  }, {}));
  sheet.cell(QStringLiteral("busy"), shoot(v, 190, [&](QWidget*) {
    auto* button = new PrimaryButton(tr2(v, "Tạo tài khoản", "Create account"));
    button->setChild(new ProgressRing(16, 2));
    return button;
  }, {}));

  sheet.section(tr2(v, "Nút viền", "Secondary button"));
  for (State state : allStates) {
    sheet.cell(QString::fromLatin1(stateName(state)), shoot(v, 190, [&](QWidget*) {
      auto* button = new SecondaryButton(tr2(v, "Huỷ", "Cancel"));
      button->setOnPressed([] {});
      return button;
    }, [state](QWidget* w) { applyState(static_cast<PressableInkTile*>(w), state); }));
  }
  sheet.cell(QStringLiteral("tinted, 36 high"), shoot(v, 190, [&](QWidget*) {
    auto* button = new SecondaryButton(tr2(v, "Đổi mật khẩu", "Change password"));
    button->setForeground(QColor::fromRgb(0xFF05767E));
    button->setButtonHeight(36);
    button->setOnPressed([] {});
    return button;
  }, {}));

  sheet.section(tr2(v, "Nút chuyển màu", "Gradient button"));
  for (State state : allStates) {
    sheet.cell(QString::fromLatin1(stateName(state)), shoot(v, 220, [&](QWidget*) {
      auto* button = new GradientButton(tr2(v, "Đăng nhập", "Login"));
      button->setLarge(true);
      button->setOnPressed([] {});
      return button;
    }, [state](QWidget* w) { applyState(static_cast<PressableInkTile*>(w), state); }));
  }
  sheet.cell(QStringLiteral("pill, top to bottom"), shoot(v, 220, [&](QWidget*) {
    auto* button = new GradientButton(tr2(v, "Bắt đầu", "Get started"));
    button->setCornerRadius(999);
    button->setGradient({QColor::fromRgb(0xFF0A6E74), QColor::fromRgb(0xFF045A61), {0, 0}, {0, 1}});
    button->setOnPressed([] {});
    return button;
  }, {}));

  sheet.section(tr2(v, "Nút làm mới", "Refresh button"));
  for (State state : {State::resting, State::hovered, State::focused, State::disabled}) {
    sheet.cell(QString::fromLatin1(stateName(state)), shoot(v, 64, [&](QWidget* host) {
      return new RefreshButton(host);
    }, [state](QWidget* w) { applyState(static_cast<RefreshButton*>(w)->tile(), state); }));
  }
}

void fields(Sheet& sheet) {
  const Variant& v = sheet.variant();
  sheet.section(tr2(v, "Ô nhập", "Text fields"));
  auto field = [&](const QString& caption, const std::function<void(AppTextField*)>& setUp,
                   AppTextFieldOptions options = {}, const std::function<void(QWidget*)>& apply = {}) {
    sheet.cell(caption, shoot(v, 300, [&](QWidget* host) {
      auto* f = new AppTextField(host, options);
      setUp(f);
      return f;
    }, apply));
  };
  const auto focusInput = [](QWidget* w) { static_cast<AppTextField*>(w)->inputWidget()->setFocus(Qt::TabFocusReason); };
  field(QStringLiteral("hint"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setHint(tr2(v, "Nhập email", "Enter your email"));
    f->setPrefixIcon(QStringLiteral("mail"));
  });
  field(QStringLiteral("hovered"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setText(QStringLiteral("an.nguyen@corvel.vn"));
  }, {}, [](QWidget* w) { hoverOver(static_cast<AppTextField*>(w)->box()); });
  field(QStringLiteral("focused"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setText(QStringLiteral("an.nguyen@corvel.vn"));
    f->setHelperText(tr2(v, "Dùng email công việc", "Use your work email"));
  }, {}, focusInput);
  field(QStringLiteral("error"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setText(QStringLiteral("an.nguyen@"));
    f->setErrorText(tr2(v, "Email không hợp lệ", "Invalid email"));
  });
  field(QStringLiteral("too long (live limit 12)"), [&](AppTextField* f) {
    f->setLabel(tr2(v, "Tên bàn", "Table name"));
    f->setLiveCharLimit(12);
    f->setText(tr2(v, "Bàn ngoài sân vườn", "Garden terrace table"));
  });
  field(QStringLiteral("disabled"), [&](AppTextField* f) {
    f->setLabel(tr2(v, "Mã nhân viên", "Staff code"));
    f->setText(QStringLiteral("NV-0042"));
    f->setEnabled(false);
  });
  field(QStringLiteral("money, suffix"), [&](AppTextField* f) {
    f->setLabel(tr2(v, "Số tiền", "Amount"));
    f->setInputFormatters({std::make_shared<MoneyDigitsFormatter>()});
    auto* currency = new QLabel(QStringLiteral("đ"));
    currency->setContentsMargins(0, 0, 12, 0);
    f->setSuffix(currency);
    f->setText(QStringLiteral("1.500.000"));
  });
  field(QStringLiteral("multi-line"), [&](AppTextField* f) {
    f->setLabel(tr2(v, "Ghi chú", "Note"));
    f->setText(tr2(v, "Khách dị ứng đậu phộng.\nKhông cho hành.", "Guest is allergic to peanuts.\nNo onions."));
  }, AppTextFieldOptions{.maxLines = 4, .minLines = 2, .inlineLabel = false});
  field(QStringLiteral("inline label"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setText(QStringLiteral("an.nguyen@corvel.vn"));
    f->setCornerRadius(14);
    f->setFillColor(QColor::fromRgb(palette::paleSurface));
  }, AppTextFieldOptions{.maxLines = 1, .minLines = std::nullopt, .inlineLabel = true});
  field(QStringLiteral("inline, focused"), [&](AppTextField* f) {
    f->setLabel(QStringLiteral("Email"));
    f->setText(QStringLiteral("an.nguyen@corvel.vn"));
    f->setCornerRadius(14);
  }, AppTextFieldOptions{.maxLines = 1, .minLines = std::nullopt, .inlineLabel = true}, focusInput);

  sheet.section(tr2(v, "Mật khẩu và chọn", "Password and drop-down"));
  auto password = [&](const QString& caption, bool inlineLabel, bool revealed, bool enabled) {
    sheet.cell(caption, shoot(v, 300, [&](QWidget* host) {
      auto* f = new AppPasswordField(host, AppPasswordFieldOptions{.inlineLabel = inlineLabel});
      f->setLabel(tr2(v, "Mật khẩu", "Password"));
      f->setHint(tr2(v, "Nhập mật khẩu", "Enter your password"));
      f->setText(QStringLiteral("corvel-2024"));
      f->setRevealed(revealed);
      f->setEnabled(enabled);
      if (inlineLabel) f->setCornerRadius(14);
      return f;
    }, {}));
  };
  password(QStringLiteral("hidden"), false, false, true);
  password(QStringLiteral("revealed"), false, true, true);
  password(QStringLiteral("inline"), true, false, true);
  password(QStringLiteral("disabled"), false, false, false);
  auto dropdown = [&](const QString& caption, bool enabled, bool focused) {
    sheet.cell(caption, shoot(v, 300, [&](QWidget* host) {
      auto* d = new AppDropdown<int>(host);
      d->setLabel(tr2(v, "Loại nghỉ", "Leave type"));
      d->setItems({{1, tr2(v, "Nghỉ phép năm", "Annual leave")}, {2, tr2(v, "Nghỉ ốm", "Sick leave")}});
      d->setValue(1);
      d->setEnabled(enabled);
      return d;
    }, [focused](QWidget* w) {
      if (focused) static_cast<AppDropdownBase*>(w)->picker()->setFocus(Qt::TabFocusReason);
    }));
  };
  dropdown(QStringLiteral("drop-down"), true, false);
  dropdown(QStringLiteral("focused"), true, true);
  dropdown(QStringLiteral("disabled"), false, false);
}

QWidget* swatchRow(const QList<QPair<QString, QColor>>& colors, bool withText = false, const QColor& text = {}) {
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row, 6, 6);
  for (const auto& [name, color] : colors) {
    auto* chip = new QLabel(name);
    chip->setFont(appFont(12, 700));
    chip->setContentsMargins(10, 4, 10, 4);
    chip->setAutoFillBackground(true);
    QPalette p = chip->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::WindowText, withText ? text : (color.lightness() > 150 ? Qt::black : Qt::white));
    chip->setPalette(p);
    flow->addWidget(chip);
  }
  return row;
}

void foundations(Sheet& sheet) {
  const Variant& v = sheet.variant();
  sheet.section(tr2(v, "Màu, sắc thái và chữ", "Colours, tones and type"));
  sheet.cell(QStringLiteral("palette"), shoot(v, 420, [](QWidget*) {
    return swatchRow({{QStringLiteral("brand"), QColor::fromRgb(palette::brand)},
                      {QStringLiteral("ink"), QColor::fromRgb(palette::ink)},
                      {QStringLiteral("muted"), QColor::fromRgb(palette::mutedInk)},
                      {QStringLiteral("line"), QColor::fromRgb(palette::line)},
                      {QStringLiteral("surface"), QColor::fromRgb(palette::mutedSurface)},
                      {QStringLiteral("error"), QColor::fromRgb(palette::errorInk)},
                      {QStringLiteral("teal"), QColor::fromRgb(palette::tealInk)}});
  }, {}));
  sheet.cell(QStringLiteral("accent swatch"), shoot(v, 420, [](QWidget*) {
    QList<QPair<QString, QColor>> colors;
    for (const QString& key : AccentSwatch::keys()) colors << qMakePair(key, *appTheme().accent()[key]);
    return swatchRow(colors);
  }, {}));
  sheet.cell(QStringLiteral("tones: tint and text"), shoot(v, 420, [](QWidget*) {
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 6, 6);
    const QList<QPair<QString, ChipTone>> tones = {{QStringLiteral("primary"), ChipTone::primary},
                                                   {QStringLiteral("success"), ChipTone::success},
                                                   {QStringLiteral("warning"), ChipTone::warning},
                                                   {QStringLiteral("destructive"), ChipTone::destructive},
                                                   {QStringLiteral("neutral"), ChipTone::neutral},
                                                   {QStringLiteral("info"), ChipTone::info}};
    for (const auto& [name, tone] : tones) flow->addWidget(swatchRow({{name, toneTint(tone)}}, true, toneTextColor(tone)));
    return box;
  }, {}));
  sheet.cell(QStringLiteral("type face 500-800"), shoot(v, 420, [&](QWidget*) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(2);
    for (int weight : {500, 600, 700, 800}) {
      auto* line = new QLabel(QStringLiteral("%1 — ").arg(weight) +
                              tr2(v, "Nguyễn Thị Hằng đặt bàn số 12", "Table 12 booked by Nguyễn Thị Hằng"));
      line->setFont(appFont(16, weight));
      column->addWidget(line);
    }
    return box;
  }, {}));
  sheet.cell(QStringLiteral("icons by name"), shoot(v, 420, [](QWidget*) {
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 10, 6);
    for (const char* name : {"refresh", "visibility", "visibility_off", "soup_kitchen", "expand_more", "chevron_right",
                             "error_outline", "delete", "mail", "check_circle", "table_restaurant", "payments"}) {
      flow->addWidget(new IconView(QString::fromLatin1(name), 24, QColor::fromRgb(palette::tealInk)));
    }
    return box;
  }, {}));
  sheet.cell(QStringLiteral("people: colour and initials"), shoot(v, 420, [](QWidget*) {
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 8, 6);
    for (const char* name : {"Nguyễn Văn An", "Trần Thị Bích", "Lê Minh", "an", "  ", "Phạm Quốc Đạt"}) {
      auto* avatar = new QLabel(initialsOf(QString::fromUtf8(name)));
      avatar->setFixedSize(40, 40);
      avatar->setAlignment(Qt::AlignCenter);
      avatar->setFont(appFont(15, 700));
      avatar->setAutoFillBackground(true);
      QPalette p = avatar->palette();
      p.setColor(QPalette::Window, colorForName(QString::fromUtf8(name)));
      p.setColor(QPalette::WindowText, Qt::white);
      avatar->setPalette(p);
      flow->addWidget(avatar);
    }
    return box;
  }, {}));

  sheet.section(tr2(v, "Công tắc, vòng chờ, chữ co giãn", "Switch, ring, fitting text"));
  for (const auto& [caption, on, enabled] : {std::tuple{"switch off", false, true}, {"switch on", true, true},
                                             {"switch on, disabled", true, false}}) {
    const bool checked = on;
    const bool active = enabled;
    sheet.cell(QString::fromLatin1(caption), shoot(v, 80, [checked, active](QWidget*) {
      auto* toggle = new ToggleSwitch;
      toggle->setOnColor(QColor::fromRgb(palette::success));
      toggle->setChecked(checked);
      if (active) toggle->setOnChanged([toggle](bool value) { toggle->setChecked(value); });
      return toggle;
    }, {}));
  }
  sheet.cell(QStringLiteral("progress rings"), shoot(v, 140, [](QWidget*) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    auto* big = new ProgressRing(32, 4.5);
    big->setColor(QColor::fromRgb(palette::brand));
    row->addWidget(big);
    row->addWidget(new ProgressRing(14, 2));
    return box;
  }, {}));
  sheet.cell(QStringLiteral("elided, 2 lines"), shoot(v, 220, [&](QWidget*) {
    auto* label = new ElidedLabel(tr2(v, "Phở bò tái nạm gầu gân, thêm hành phi, không rau mùi, ít bánh",
                                      "Rare beef noodle soup with brisket and tendon, fried shallots, no coriander"));
    label->setMaxLines(2);
    label->setFont(appFont(14, 600));
    return label;
  }, {}));
  sheet.cell(QStringLiteral("shrinks to fit"), shoot(v, 140, [](QWidget*) {
    auto* label = new ShrinkToFitLabel(QStringLiteral("12.450.000đ"));
    label->setFont(appFont(26, 800));
    return label;
  }, {}));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  appTheme().install();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ui-gallery");
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
    return 1;
  }
  const QList<Variant> variants = {{QLocale(QLocale::Vietnamese), false, QStringLiteral("vi")},
                                   {QLocale(QLocale::Vietnamese), true, QStringLiteral("vi_reduced_motion")},
                                   {QLocale(QLocale::English), false, QStringLiteral("en")},
                                   {QLocale(QLocale::English), true, QStringLiteral("en_reduced_motion")}};
  int failures = 0;
  for (const Variant& v : variants) {
    const QString suffix = v.reducedMotion ? tr2(v, " · giảm chuyển động", " · reduced motion") : QString();
    struct Page {
      const char* file;
      const char* vi;
      const char* en;
      void (*build)(Sheet&);
    };
    for (const Page& page : {Page{"buttons", "Nút", "Buttons", &buttons}, Page{"fields", "Ô nhập", "Fields", &fields},
                             Page{"foundations", "Nền tảng", "Foundations", &foundations}}) {
      Sheet sheet(v, tr2(v, page.vi, page.en) + suffix);
      page.build(sheet);
      const QString path = QDir(out).filePath(QStringLiteral("%1_%2.png").arg(QString::fromLatin1(page.file), v.name));
      if (sheet.save(path)) {
        std::printf("%s\n", qPrintable(path));
      } else {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
