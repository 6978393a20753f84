/*
 * Checks that XdgAutostart keeps a start-up command as the Exec line of a desktop entry file and
 * reads the same command back. Each test points it at a temporary folder, so the user's own
 * autostart entries are not touched. One test writes, replaces and deletes through the class,
 * while another writes the file by hand, which checks the reader apart from the writer.
 */
#include "platform/desktop/xdg_autostart_linux.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvel;
using platform::XdgAutostart;

namespace {

const QString entryName = QStringLiteral("Pemdax.CorvelStaff");

QString entryText(const XdgAutostart& autostart) {
  QFile file(autostart.entryPath(entryName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// A failed QVERIFY marks the running test as failed but returns from this helper only, so the
// caller goes on to its next line.
void writeEntry(const XdgAutostart& autostart, const QByteArray& text) {
  QFile file(autostart.entryPath(entryName));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

}  // namespace

class XdgAutostartTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The command comes back as written; inside the quotes the Exec line escapes '"', '`', '$' and
  // '\' with a backslash.
  void roundTrip_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("execLine");
    QTest::newRow("plain") << "\"/opt/corvel/corvel_staff_app\" --hidden"
                           << "Exec=\"/opt/corvel/corvel_staff_app\" --hidden";
    QTest::newRow("spaces") << "\"/home/an nguyen/Corvel Staff/corvel_staff_app\" --hidden"
                            << "Exec=\"/home/an nguyen/Corvel Staff/corvel_staff_app\" --hidden";
    QTest::newRow("quotes") << "\"/home/an/the \"best\" build/corvel_staff_app\" --hidden"
                            << "Exec=\"/home/an/the \\\"best\\\" build/corvel_staff_app\" --hidden";
    // After C++ unescaping the command holds a\b with one backslash, and the file must hold a\\b
    // with two; likewise $HOME becomes \$HOME.
    QTest::newRow("dollar, backtick, backslash") << "\"/tmp/$HOME/`id`/a\\b/corvel_staff_app\" --hidden"
                                                 << "Exec=\"/tmp/\\$HOME/\\`id\\`/a\\\\b/corvel_staff_app\" --hidden";
    QTest::newRow("non-Latin") << QStringLiteral("\"/home/bảo/Ứng dụng/corvel_staff_app\" --hidden")
                               << QStringLiteral("Exec=\"/home/bảo/Ứng dụng/corvel_staff_app\" --hidden");
  }
  void roundTrip() {
    QFETCH(QString, command);
    QFETCH(QString, execLine);
    QTemporaryDir home;
    XdgAutostart autostart(QStringLiteral("Corvel Staff"), home.filePath(QStringLiteral("config/autostart")));
    autostart.writeRunValue(entryName, command);  // the folder is made
    QCOMPARE(autostart.readRunValue(entryName), command);
    const QStringList lines = entryText(autostart).split(u'\n', Qt::SkipEmptyParts);
    // The raw lines are compared as well as the value read back: a mistake made alike in escaping
    // and unescaping would still pass the round trip.
    QCOMPARE(lines, (QStringList{"[Desktop Entry]", "Type=Application", "Name=Corvel Staff", execLine}));
    QCOMPARE(autostart.entryPath(entryName),
             home.filePath(QStringLiteral("config/autostart/Pemdax.CorvelStaff.desktop")));

    autostart.writeRunValue(entryName, QStringLiteral("\"/elsewhere/app\" --hidden"));  // replaced
    QCOMPARE(autostart.readRunValue(entryName), QStringLiteral("\"/elsewhere/app\" --hidden"));
    autostart.deleteRunValue(entryName);
    QCOMPARE(autostart.readRunValue(entryName), std::nullopt);
  }

  void missingEntriesAndExecLines() {
    QTemporaryDir home;
    XdgAutostart autostart(QStringLiteral("Corvel Staff"), home.path());
    QCOMPARE(autostart.readRunValue(entryName), std::nullopt);
    autostart.deleteRunValue(entryName);  // nothing to delete: no error

    writeEntry(autostart, "[Desktop Entry]\nType=Application\nName=Corvel Staff\n");
    // An entry without an Exec line reads the same as a missing file.
    QCOMPARE(autostart.readRunValue(entryName), std::nullopt);
    // Only the Exec line of the entry's own group counts.
    writeEntry(autostart, "[Desktop Action x]\nExec=other\n[Desktop Entry]\nExec=\"/a b/app\" --hidden\n");
    // The group before it has an Exec line too, so a reader that took the first one found would
    // return "other".
    QCOMPARE(autostart.readRunValue(entryName), QStringLiteral("\"/a b/app\" --hidden"));
  }

  void aFolderThatCannotBeMadeFails() {
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of the wanted folder is a regular file, so making the folder fails whatever
    // rights the test runs with.
    XdgAutostart autostart(QStringLiteral("Corvel Staff"), home.filePath(QStringLiteral("file/autostart")));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, autostart.writeRunValue(entryName, QStringLiteral("x")));
  }
};
CORVEL_TEST(XdgAutostartTest);

#include "tst_xdg_autostart.moc"
