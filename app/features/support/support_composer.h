#pragma once
// Where the user writes to support: a field of one to five lines that takes at most 4000
// characters (from 3600 on it shows how many there are), and "Send", enabled while the trimmed
// text is not empty and nothing is being sent ("Sending…" then, and the field is disabled).

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class AppTextField;
class PrimaryButton;

// The count from which the field shows the note.
inline constexpr int supportComposerNoteFrom = 3600;

class SupportComposer final : public QWidget {
  Q_OBJECT
 public:
  SupportComposer(std::function<void()> onSend, QWidget* parent);

  QString text() const;
  void clear();
  void setSending(bool sending);
  AppTextField* field() const { return field_; }
  PrimaryButton* sendButton() const { return send_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  AppTextField* field_;
  PrimaryButton* send_;
  bool sending_ = false;
};

}  // namespace corvel
