#include "runner/arguments.h"

#include <QStringDecoder>

namespace corvel::runner {
namespace {

const QString hiddenArgument = QStringLiteral("--hidden");

QString decodeArgument(const char* argument) {
  // A byte-order mark at the start is part of the argument, not a marker to drop.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder(QByteArrayView(argument));
  if (decoder.hasError()) return {};
  return text;
}

}  // namespace

QStringList collectArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(decodeArgument(argv[i]));
  return arguments;
}

bool startsHidden(const QStringList& arguments) { return arguments.contains(hiddenArgument, Qt::CaseSensitive); }

bool mentionsHidden(const QString& argumentText) { return argumentText.contains(hiddenArgument, Qt::CaseSensitive); }

}  // namespace corvel::runner
