#include "app/ui/layout_boundary.h"
#include "tests/support/test_main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace corvel;

namespace {

// Counts the layout requests that reach the watched widget.
class LayoutRequests final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

void settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// A window whose column holds a row: a label of a fixed size inside a widget with a layout, with
// or without a boundary around it.
struct Window {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLabel* label = nullptr;
  QWidget* row = nullptr;  // what the window's column holds
  LayoutRequests requests;

  explicit Window(bool bounded) {
    auto* column = new QVBoxLayout(window.get());
    auto* body = new QWidget;
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(QStringLiteral("PENDING"), body);
    label->setFixedSize(80, 20);
    line->addWidget(label);
    row = bounded ? static_cast<QWidget*>(new LayoutBoundary(body)) : body;
    column->addWidget(row);
    column->addStretch(1);
    window->resize(300, 200);
    window->show();
    settle();
    window->installEventFilter(&requests);
  }
};

}  // namespace

class LayoutBoundaryTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aChangeThatKeepsTheSizeStopsAtTheBoundary_data() {
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<int>("requests");
    // Without the frame the window lays itself out again for a text that changed no size.
    QTest::newRow("without a boundary") << false << 1;
    QTest::newRow("with a boundary") << true << 0;
  }
  void aChangeThatKeepsTheSizeStopsAtTheBoundary() {
    QFETCH(bool, bounded);
    QFETCH(int, requests);
    Window w(bounded);
    // The row's layout settles again with the same size, as after a chip or a text of a row changed.
    w.label->setText(QStringLiteral("READY"));
    w.label->parentWidget()->layout()->invalidate();
    settle();
    QCOMPARE(w.requests.count > 0, requests > 0);
    QCOMPARE(w.row->height(), 20);
  }

  void aNewSizeReachesTheParent() {
    Window w(true);
    QCOMPARE(w.row->height(), 20);
    w.label->setFixedSize(80, 44);
    settle();
    QVERIFY(w.requests.count > 0);
    QCOMPARE(w.row->height(), 44);
    QCOMPARE(w.label->parentWidget()->geometry(), w.row->rect());
  }

  void aSizeChangedWhileHiddenCountsOnceShown() {
    Window w(true);
    w.row->hide();
    settle();
    w.label->setFixedSize(80, 36);
    settle();
    w.row->show();
    settle();
    QCOMPARE(w.row->height(), 36);
    QCOMPARE(w.label->parentWidget()->height(), 36);
  }

  // The frame keeps the heights it measured at each width until its child changes.
  void aWrappedTextThatGrowsIsMeasuredAgainAtEveryWidth() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Bàn 5"));
    label->setWordWrap(true);
    auto* frame = new LayoutBoundary(label);
    column->addWidget(frame);
    column->addStretch(1);
    window.resize(260, 400);
    window.show();
    settle();
    const int narrow = frame->heightForWidth(90);
    const int wide = frame->heightForWidth(240);
    label->setText(QString(QStringLiteral("Phở bò tái nạm, ít hành. ")).repeated(6));
    settle();
    QVERIFY(frame->heightForWidth(90) > narrow);
    QVERIFY(frame->heightForWidth(240) > wide);
    QCOMPARE(frame->heightForWidth(240), label->heightForWidth(240));
    QCOMPARE(frame->height(), label->heightForWidth(frame->width()));
  }

  void theFrameTakesItsChildsSizePolicy() {
    auto* child = new QWidget;
    child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LayoutBoundary frame(child);
    QCOMPARE(frame.child(), child);
    QCOMPARE(child->parentWidget(), &frame);
    QCOMPARE(frame.sizePolicy(), child->sizePolicy());
  }
};

CORVEL_TEST(LayoutBoundaryTest);

#include "tst_layout_boundary.moc"
