// Renders an SVG icon into square pictures at build time.
//   kr_render_icons INPUT.svg [--png SIZE:FILE]... [--rgba SIZE:FILE]...
// A PNG file for the icon themes and the Windows icon file, which icotool puts together from
// its PNG files; raw pixels for the program, which shows them without decoding: four bytes a
// pixel, red, green, blue and alpha, premultiplied, row by row from the top.
// It needs no window system: the SVG is painted into a QImage, so a cross build can run it
// under an emulator as well.

#include <QBuffer>
#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxSize = 1024;

enum class Format { Png, Rgba };

struct Output {
  Format format;
  int size;
  QString file;
};

struct Request {
  QString svg;
  std::vector<Output> outputs;
};

void Fail(const QString& message) {
  std::fprintf(stderr, "kr_render_icons: %s\n", qPrintable(message));
}

std::optional<Request> ParseArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption png(QStringLiteral("png"),
                               QStringLiteral("Writes the icon, SIZE pixels square, to FILE."),
                               QStringLiteral("SIZE:FILE"));
  const QCommandLineOption rgba(
      QStringLiteral("rgba"),
      QStringLiteral("Writes the icon, SIZE pixels square, to FILE as raw premultiplied RGBA."),
      QStringLiteral("SIZE:FILE"));
  parser.addOption(png);
  parser.addOption(rgba);
  parser.addPositionalArgument(QStringLiteral("INPUT.svg"), QStringLiteral("The icon."));
  const QString usage =
      QStringLiteral("usage: kr_render_icons INPUT.svg [--png SIZE:FILE]... [--rgba SIZE:FILE]...");
  if (!parser.parse(arguments)) {
    Fail(parser.errorText() + QLatin1Char('\n') + usage);
    return std::nullopt;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1 || (!parser.isSet(png) && !parser.isSet(rgba))) {
    Fail(usage);
    return std::nullopt;
  }
  Request request{positional.constFirst(), {}};
  for (const auto& [option, format] :
       {std::pair(&png, Format::Png), std::pair(&rgba, Format::Rgba)})
    for (const QString& value : parser.values(*option)) {
      const qsizetype colon = value.indexOf(QLatin1Char(':'));
      bool number = false;
      const int size = value.left(colon).toInt(&number);
      if (colon < 0 || !number || size < 1 || size > kMaxSize ||
          !value.left(colon).front().isDigit()) {
        Fail(QStringLiteral("bad size in '%1': SIZE:FILE with a whole number from 1 to %2")
                 .arg(value)
                 .arg(kMaxSize));
        return std::nullopt;
      }
      request.outputs.push_back({format, size, value.mid(colon + 1)});
    }
  return request;
}

QImage Render(QSvgRenderer& renderer, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  renderer.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  return image;
}

QByteArray Encode(const QImage& image, Format format) {
  if (format == Format::Rgba) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray bytes;
    for (int y = 0; y < pixels.height(); ++y)
      bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), 4 * pixels.width());
    return bytes;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) return {};
  return bytes;
}

// Written through a temporary file, so that a failed run leaves no half-written output for
// the build to take as up to date.
bool Write(const QString& file, const QByteArray& bytes) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Fail(QStringLiteral("cannot write '%1': %2").arg(file, out.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const std::optional<Request> request = ParseArguments(QCoreApplication::arguments());
  if (!request) return 2;

  QSvgRenderer renderer(request->svg);
  if (!renderer.isValid()) {
    Fail(QStringLiteral("cannot read the SVG image '%1'").arg(request->svg));
    return 1;
  }
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  for (const Output& output : request->outputs) {
    const QByteArray bytes = Encode(Render(renderer, output.size), output.format);
    if (bytes.isEmpty()) {
      Fail(QStringLiteral("cannot encode a picture of %1 pixels").arg(output.size));
      return 1;
    }
    if (!Write(output.file, bytes)) return 1;
  }
  return 0;
}
