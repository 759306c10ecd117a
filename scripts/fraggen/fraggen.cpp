// fraggen: builds the data folder's vehicle templates ("шаблоны") and library fragments
// ("библиотека") from our own drawings: each SVG is rendered at 5 mm per pixel, vehicles
// are cut into their front, centre and rear pieces, and every piece goes through the
// program's own fragment writer, then is read back and checked.
//   fraggen <drawings folder> <data folder>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "platform/host/HostServices.h"
#include "project/ManagS.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMmPerPixel = 5.0;

// std::exit runs neither the destructors of locals nor the clean-up at the end of main, so a
// failed run leaves the work folder behind.
[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "fraggen: %s\n", text.c_str());
    std::exit(1);
}

// Any message the program's code would show ends the run.
class StderrHost final : public HostServices {
public:
    // Needs no return value because Fail does not come back.
    MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons, MsgIcon) override { Fail(text); }
    // Both file dialogs answer as if cancelled; the paths of this run come from the arguments and
    // the JSON.
    std::optional<fs::path> ChooseOpenFile(const std::string&, const std::string&, const fs::path&,
                                           const std::string&) override {
        return std::nullopt;
    }
    std::optional<fs::path> ChooseSaveFile(const std::string&, const std::string&, const fs::path&,
                                           const std::string&) override {
        return std::nullopt;
    }
    void ProgressBegin(const std::string&, int) override {}
    void ProgressStep(int) override {}
    void ProgressEnd() override {}
    void PumpMessages() override {}
    bool ShellOpen(const std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void RequestRedraw(unsigned) override {}
};

fs::path Utf8Path(const QString& s) {
    const QByteArray b = s.toUtf8();
    // A char8_t string is read as UTF-8 by std::filesystem::path, so the Cyrillic names do not
    // depend on the locale.
    return fs::path(std::u8string(b.begin(), b.end()));
}

QImage Render(const fs::path& svg) {
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    if (!renderer.isValid()) Fail("cannot read " + svg.string());
    // View box units count as millimetres: a box of 4500 x 1800 gives an image of 900 x 360
    // pixels.
    const QRectF box = renderer.viewBoxF();
    QImage image(static_cast<int>(std::lround(box.width() / kMmPerPixel)),
                 static_cast<int>(std::lround(box.height() / kMmPerPixel)), QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, and the drawing need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// FNV-1a (32 bits) of the bytes: changed art gets a new picture key.
std::uint32_t Fnv1a(const QByteArray& bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes) {
        // The cast keeps a signed char from being sign-extended: byte 0xE9 would otherwise become
        // 0xFFFFFFE9 and flip the upper 24 bits as well.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Writes the piece as "<keyName>.png" in `work`, stamped with its FNV-1a as modification
// time, and the fragment file `target` from it, as the creation sheet writes one.
void WriteFragment(const QImage& piece, const fs::path& work, const std::string& keyName, const fs::path& target,
                   double lengthMm, double widthMm) {
    const fs::path png = work / (keyName + ".png");
    if (!piece.save(QString::fromStdString(png.string()), "PNG")) Fail("cannot write " + png.string());
    QFile file(QString::fromStdString(png.string()));
    if (!file.open(QIODevice::ReadOnly)) Fail("cannot read " + png.string());
    const std::uint32_t stamp = Fnv1a(file.readAll());
    // The hash serves as seconds since 1970 for both access and modification time, so the same PNG
    // bytes get the same time on every run. It is set before the picture is loaded below, so the
    // loader meets the file with its final time.
    const timespec times[2] = {{static_cast<time_t>(stamp), 0}, {static_cast<time_t>(stamp), 0}};
    if (utimensat(AT_FDCWD, png.c_str(), times, 0) != 0) Fail("cannot stamp " + png.string());

    fs::create_directories(target.parent_path());
    ManagS manag;
    auto frag = std::make_unique<BmpRectFrag>();
    if (!frag->LoadPictureFile(png.string())) Fail("cannot decode " + png.string());
    manag.AddShape(std::move(frag));
    manag.SetFragSize(lengthMm, widthMm);
    manag.SaveAs(target.string());
    manag.WriteContent();

    // Read back: the sizes as written.
    ManagS check;
    // A second manager reads the file, so the check covers what was written and not what is still
    // in memory.
    check.ReadXml(target.string());
    const std::unique_ptr<BmpRectFrag> read = check.GetFrag();
    // A positive width must come back within 1e-9. A width of 0 or less means the default, which
    // must read back as exactly 1.0: length 1200 with width 0 has to give 1200 and 1.0.
    if (!read || std::fabs(read->GetLengthMm() - lengthMm) > 1e-9 ||
        (widthMm > 0 && std::fabs(read->width - widthMm) > 1e-9) || (widthMm <= 0 && read->width != 1.0))
        Fail("size mismatch in " + target.string());
}

// The columns [from, to) mm of a drawing, at least one pixel wide.
QImage Cut(const QImage& image, double fromMm, double toMm) {
    // Both edges are rounded, not the width, so cuts that share an edge in mm share it in pixels.
    // From 5 to 12 mm gives columns 1 to 2, one pixel wide. Where a cut passes the image's edge,
    // QImage::copy fills in transparent pixels.
    const int x0 = static_cast<int>(std::lround(fromMm / kMmPerPixel));
    const int x1 = static_cast<int>(std::lround(toMm / kMmPerPixel));
    return image.copy(x0, 0, std::max(1, x1 - x0), image.height());
}

// Builds six fragment files for one body, three pieces for each of two views, and loads each view
// as a vehicle once its three pieces exist. View 1 is the top, measured across by the width; view
// 2 is the side, measured by the height.
void BuildBody(const QJsonObject& b, const fs::path& drawings, const fs::path& data, const fs::path& work) {
    const fs::path folder = data / u8"шаблоны" / Utf8Path(b["category"].toString()) / Utf8Path(b["body"].toString());
    const std::string code = b["code"].toString().toStdString();
    const double pered = b["pered"].toDouble(), center = b["center"].toDouble(), zad = b["zad"].toDouble();
    const double length = pered + center + zad;
    const char* views[2] = {"top", "side"};
    const double across[2] = {b["width"].toDouble(), b["height"].toDouble()};
    for (int v = 0; v < 2; ++v) {
        const QImage drawing = Render(drawings / b[views[v]].toString().toStdString());
        const std::string n = std::to_string(v + 1);
        // The cuts overlap as the vehicle lays its pieces (5 mm each).
        const QImage pieces[3] = {Cut(drawing, 0, pered), Cut(drawing, pered - 5, pered - 5 + center),
                                  Cut(drawing, pered + center - 10, length - 10)};
        // With pered 1000, center 2000 and zad 900, the cuts are 0 to 1000, 995 to 2995 and 2990
        // to 3890. Each piece keeps its full length, and the drawing is used up to 10 mm less than
        // their sum.
        const char* names[3] = {"pered", "center", "zad"};
        const double lengths[3] = {pered, center, zad};
        // The PNG names carry the body's code because all bodies share one work folder; the
        // fragment names need none, as the target folder already names category and body.
        for (int k = 0; k < 3; ++k)
            WriteFragment(pieces[k], work, code + "_" + names[k] + n, folder / (std::string(names[k]) + n + ".frag"),
                          lengths[k], across[v]);
        CarFrag car;
        if (!car.LoadTemplate(v + 1, folder)) Fail("cannot load the templates of " + folder.string());
        // The loaded length must equal the plain sum of the pieces, 3900 in the example above, not
        // the 3890 the cuts cover.
        if (std::fabs(car.dlina - length) > 1e-9 || std::fabs(car.shirina - across[v]) > 1e-9)
            Fail("template size mismatch in " + folder.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: fraggen <drawings folder> <data folder>");
    // Must precede the QGuiApplication, which picks its platform plugin while being constructed;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    StderrHost host;
    // Installed before any fragment work, so a message from that code ends the run.
    SetHost(&host);
    const fs::path drawings = argv[1], data = argv[2];
    const fs::path work = data / ".fraggen";
    fs::create_directories(work);

    QFile json(QString::fromStdString((drawings / "fragments.json").string()));
    if (!json.open(QIODevice::ReadOnly)) Fail("cannot read fragments.json");
    const QJsonObject root = QJsonDocument::fromJson(json.readAll()).object();
    for (const QJsonValue& b : root["bodies"].toArray()) BuildBody(b.toObject(), drawings, data, work);
    // Numbers the library pictures lib_1, lib_2 and so on in list order, keeping their PNG names
    // distinct; reordering the list changes the names.
    int n = 1;
    for (const QJsonValue& value : root["library"].toArray()) {
        // A missing "width" reads as 0, which WriteFragment takes as the default width.
        const QJsonObject e = value.toObject();
        const QImage drawing = Render(drawings / e["svg"].toString().toStdString());
        WriteFragment(drawing, work, "lib_" + std::to_string(n++), data / u8"библиотека" / Utf8Path(e["file"].toString()),
                      e["length"].toDouble(), e["width"].toDouble());
    }
    fs::remove_all(work);
    // The host is a local of main, so its pointer is withdrawn before the object goes.
    SetHost(nullptr);
    return 0;
}
