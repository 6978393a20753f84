// Renders every component of the UI kit in its states, in Vietnamese and English, with motion on and
// with reduced motion, to PNG files, so the kit can be looked at without running the app.
//
//   ui_gallery <output folder> [page ...]
//
// Writes <page>_<variant>.png for every page (or only the pages named) and prints each path.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Exits with 1 when a file could not be written.

#include "app/ui/app_theme.h"
#include "tools/gallery/gallery.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

using namespace corvel;
using namespace corvel::gallery;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-'))) {
    std::fprintf(stderr, "usage: ui_gallery <output folder> [page ...]\npages:");
    for (const Page& page : pages()) std::fprintf(stderr, " %s", page.file);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const QDir out(arguments.takeFirst());
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
    return 1;
  }
  appTheme().install();

  const QList<Variant> variants = {{QLocale(QLocale::Vietnamese), false, QStringLiteral("vi")},
                                   {QLocale(QLocale::Vietnamese), true, QStringLiteral("vi_reduced_motion")},
                                   {QLocale(QLocale::English), false, QStringLiteral("en")},
                                   {QLocale(QLocale::English), true, QStringLiteral("en_reduced_motion")}};
  int failures = 0;
  int written = 0;
  for (const Page& page : pages()) {
    if (!arguments.isEmpty() && !arguments.contains(QString::fromLatin1(page.file))) continue;
    for (const Variant& variant : variants) {
      const QString suffix =
          variant.reducedMotion ? variant.text(" · giảm chuyển động", " · reduced motion") : QString();
      Sheet sheet(variant, variant.text(page.vi, page.en) + suffix);
      page.build(sheet);
      const QString path = out.filePath(QStringLiteral("%1_%2.png").arg(QString::fromLatin1(page.file), variant.name));
      if (sheet.cellCount() > 0 && sheet.save(path)) {
        std::printf("%s\n", qPrintable(path));
        ++written;
      } else {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
      }
    }
  }
  if (written == 0) {
    std::fprintf(stderr, "no page matched\n");
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
