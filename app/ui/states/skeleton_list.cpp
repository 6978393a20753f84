/*
 * Builds a column of three placeholder blocks, passes each fade its index in the sequence, and
 * wraps the column in the scope widget that the caller receives.
 */
#include "app/ui/states/skeleton_list.h"

#include "app/ui/column.h"
#include "app/ui/motion/shimmer_block.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"

#include <QVBoxLayout>

namespace corvel {

QWidget* skeletonList(QWidget* parent) {
  auto* column = new QWidget;
  auto* layout = makeColumn(column);
  for (int index = 0; index < 3; ++index) {
    layout->addWidget(new StaggeredFadeIn(index, new ShimmerBlock(120, 12)));
    layout->addSpacing(12);
  }
  // Takes the spare height, so the blocks stay at the top.
  layout->addStretch(1);
  auto* scope = new StaggerScope(column, parent);
  scope->setObjectName(QStringLiteral("skeleton-list"));
  return scope;
}

}  // namespace corvel
