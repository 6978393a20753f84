#pragma once
// The card with the service's support contacts, under a locked account's message (and wherever
// else in-app support cannot help). What it shows comes from the support room, which sets the
// card's content at start-up; until then the card keeps its place and shows nothing.

#include <QWidget>
#include <functional>

namespace corvel {

// Makes the card's content in `parent`; the content loads the contacts and hides itself while it
// has none to show.
using SupportContactCardContent = std::function<QWidget*(QWidget* parent)>;
// Set once at start-up (initSupport); an empty function leaves new cards empty again.
void setSupportContactCardContent(SupportContactCardContent make);

class SupportContactCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SupportContactCard(QWidget* parent = nullptr);
};

}  // namespace corvel
