// The yardstick of the keystroke benchmark: a bare QLineEdit window, of the size of kr's
// history field, holding the text given, the cursor at its end. A key typed into it costs what
// any Qt program pays for one: the key's way in, a line edit's paint and the flush.
//   bench_bare_field TEXT
#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLineEdit field(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
  field.setWindowTitle(QStringLiteral("bare field"));
  field.resize(305, 17);
  field.show();
  return QApplication::exec();
}
