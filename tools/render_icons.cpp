// Renders an SVG icon into square PNG files and a Windows icon file, at build time.
//   kr_render_icons INPUT.svg [--png SIZE FILE]... [--ico FILE]
// It needs no window system: the SVG is painted into a QImage, so a cross build can run it
// under an emulator as well.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The sizes Windows picks from for the taskbar, the title bar, Explorer's views and the
// high-resolution tiles.
constexpr std::array<int, 6> kIcoSizes = {16, 24, 32, 48, 64, 256};
constexpr int kMaxSize = 1024;

struct PngRequest {
  int size;
  QString file;
};

struct Request {
  QString svg;
  std::vector<PngRequest> pngs;
  std::optional<QString> ico;
};

void Fail(const std::string& message) {
  std::fprintf(stderr, "kr_render_icons: %s\n", message.c_str());
}

std::optional<int> ParseSize(std::string_view text) {
  int size = 0;
  if (text.empty() || text.size() > 4) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + (c - '0');
  }
  if (size < 1 || size > kMaxSize) return std::nullopt;
  return size;
}

std::optional<Request> ParseArguments(int argc, char** argv) {
  Request request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--png" && i + 2 < argc) {
      const std::optional<int> size = ParseSize(argv[i + 1]);
      if (!size) {
        Fail("bad size '" + std::string(argv[i + 1]) + "': a whole number from 1 to " +
             std::to_string(kMaxSize));
        return std::nullopt;
      }
      request.pngs.push_back({*size, QString::fromLocal8Bit(argv[i + 2])});
      i += 2;
    } else if (arg == "--ico" && i + 1 < argc) {
      request.ico = QString::fromLocal8Bit(argv[++i]);
    } else if (!arg.starts_with("-") && request.svg.isEmpty()) {
      request.svg = QString::fromLocal8Bit(argv[i]);
    } else {
      Fail("unexpected argument '" + std::string(arg) + "'");
      return std::nullopt;
    }
  }
  if (request.svg.isEmpty() || (request.pngs.empty() && !request.ico)) {
    Fail("usage: kr_render_icons INPUT.svg [--png SIZE FILE]... [--ico FILE]");
    return std::nullopt;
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
  return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

// A Windows icon file whose images are stored as PNG, as Windows Vista and later read them.
QByteArray Ico(const std::vector<QByteArray>& pngs) {
  constexpr int kHeaderSize = 6;
  constexpr int kEntrySize = 16;
  QByteArray ico(kHeaderSize + kEntrySize * static_cast<int>(pngs.size()), '\0');
  auto put16 = [&ico](int at, std::uint16_t value) {
    qToLittleEndian(value, ico.data() + at);
  };
  auto put32 = [&ico](int at, std::uint32_t value) {
    qToLittleEndian(value, ico.data() + at);
  };
  put16(2, 1);  // type: icon
  put16(4, static_cast<std::uint16_t>(pngs.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(ico.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    const int entry = kHeaderSize + kEntrySize * static_cast<int>(i);
    const int size = kIcoSizes[i];
    // Width and height are one byte each; 0 stands for 256.
    ico[entry] = static_cast<char>(size % 256);
    ico[entry + 1] = static_cast<char>(size % 256);
    put16(entry + 4, 1);   // colour planes
    put16(entry + 6, 32);  // bits per pixel
    put32(entry + 8, static_cast<std::uint32_t>(pngs[i].size()));
    put32(entry + 12, offset);
    offset += static_cast<std::uint32_t>(pngs[i].size());
  }
  for (const QByteArray& png : pngs) ico += png;
  return ico;
}

// Written through a temporary file, so that a failed run leaves no half-written output for
// the build to take as up to date.
bool Write(const QString& file, const QByteArray& bytes) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Fail("cannot write '" + file.toStdString() + "': " + out.errorString().toStdString());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Request> request = ParseArguments(argc, argv);
  if (!request) return 2;

  QSvgRenderer renderer(request->svg);
  if (!renderer.isValid()) {
    Fail("cannot read the SVG image '" + request->svg.toStdString() + "'");
    return 1;
  }
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);

  auto encode = [&renderer](int size) {
    const QByteArray png = Png(Render(renderer, size));
    if (png.isEmpty()) Fail("cannot encode a PNG image of " + std::to_string(size) + " pixels");
    return png;
  };
  for (const PngRequest& png : request->pngs) {
    const QByteArray bytes = encode(png.size);
    if (bytes.isEmpty() || !Write(png.file, bytes)) return 1;
  }
  if (request->ico) {
    std::vector<QByteArray> pngs;
    for (const int size : kIcoSizes) {
      pngs.push_back(encode(size));
      if (pngs.back().isEmpty()) return 1;
    }
    if (!Write(*request->ico, Ico(pngs))) return 1;
  }
  return 0;
}
