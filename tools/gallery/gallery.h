#pragma once
// The frame of the UI gallery: the variants it renders (language × motion), the pictures of single
// components in a state, and the sheets that lay those pictures out and save them as PNG files.
//
// A section is one family of components (buttons, fields, …) in a file of its own
// (section_<family>.cpp); sections.cpp lists them.

#include <QColor>
#include <QList>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QAbstractAnimation;
class QVBoxLayout;
class QWidget;

namespace corvel {
class FlowLayout;
class PressableInkTile;
}  // namespace corvel

namespace corvel::gallery {

// One rendering of the whole gallery: a language and the motion setting.
struct Variant {
  QLocale locale;
  bool reducedMotion = false;
  QString name;  // part of the file names: "vi", "en_reduced_motion", …

  bool isVietnamese() const { return locale.language() == QLocale::Vietnamese; }
  // The Vietnamese or the English text (UTF-8 literals).
  QString text(const char* vi, const char* en) const;
};

// The interaction states a picture can show.
enum class State { resting, hovered, pressed, focused, disabled };
QString stateName(State state);
inline constexpr State allStates[] = {State::resting, State::hovered, State::pressed, State::focused, State::disabled};

// Runs the event loop for `time` (layouts, deferred updates, running animations).
void settle(std::chrono::milliseconds time);

// Synthetic pointer input at the centre of a widget.
void hoverOver(QWidget* target);
void pressOn(QWidget* target);
void releaseOn(QWidget* target);

// Puts a tile into the state: hover, press (left held until the picture is taken), keyboard focus,
// or no action.
void applyState(PressableInkTile* tile, State state);

// Holds a running animation at `time` from its start, so that a picture shows that moment. An
// animation that does not run (reduced motion, say) is left alone.
void freezeAt(QAbstractAnimation* animation, std::chrono::milliseconds time);

// Builds the component inside the host (already in the variant's language and motion setting).
using Make = std::function<QWidget*(QWidget* host)>;
// Puts the shown component into the state to picture.
using Apply = std::function<void(QWidget* component)>;

struct ShotOptions {
  int width = 300;
  // How long to let the component move after `apply` (a press scaling down, say).
  std::chrono::milliseconds wait{20};
  // The background behind the component; invalid keeps white.
  QColor background = QColor();
};

// One picture of one component, taken in a window of its own (so that it can hold the keyboard
// focus). The window is gone when this returns.
QPixmap shoot(const Variant& variant, const Make& make, const Apply& apply = {}, ShotOptions options = {});

// A page of pictures under a title, in sections of captioned cells that wrap at the page's width.
class Sheet {
 public:
  static constexpr int pageWidth = 1400;

  Sheet(const Variant& variant, const QString& title);
  ~Sheet();

  const Variant& variant() const { return variant_; }
  QString text(const char* vi, const char* en) const { return variant_.text(vi, en); }

  void section(const QString& name);
  void cell(const QString& caption, const QPixmap& picture);
  // Shorthand: a cell with a picture of `make`.
  void shot(const QString& caption, const Make& make, const Apply& apply = {}, ShotOptions options = {});

  // Renders the page to a PNG file; false when it could not be written.
  bool save(const QString& path);
  int cellCount() const { return cellCount_; }

 private:
  Variant variant_;
  std::unique_ptr<QWidget> root_;
  QVBoxLayout* column_;
  FlowLayout* cells_ = nullptr;
  int cellCount_ = 0;
};

// One page of the gallery: a family of components.
struct Page {
  const char* file;  // "buttons" gives buttons_vi.png, buttons_en_reduced_motion.png, …
  const char* vi;
  const char* en;
  void (*build)(Sheet& sheet);
};

// Every page, in the order they are rendered (sections.cpp).
const QList<Page>& pages();

}  // namespace corvel::gallery
