// DecodePictureFuzz: decodes arbitrary bytes as a picture in every format the program
// reads (JPEG by its own decoder, BMP, GIF, TIFF and PNG by the image reader; any other
// format the image reader knows is refused).
// The decode must end with a bitmap whose every pixel is defined, or with none, and
// never crash, hang or read outside the bytes.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/picture/PictureDecoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The image readers' complaints about damaged data would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The image format plugins (GIF, TIFF...) are found through the application object. It
    // lives as long as the process: destroyed by the exit handlers, it would outlive the
    // toolkit's own state it tears down.
    static int appArgc = *argc;
    static QGuiApplication* const app = new QGuiApplication(appArgc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedPicture decoded = DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.Loaded() != !decoded.bitmap.isNull()) __builtin_trap();
    if (decoded.Loaded()) {
        // Every pixel is read once: a bitmap holding less memory than its size claims shows
        // as a read outside it.
        std::uint32_t sum = 0;
        const QImage& bitmap = decoded.bitmap;
        const auto rowBytes = static_cast<std::size_t>((static_cast<std::int64_t>(bitmap.width()) * bitmap.depth() + 7) / 8);
        for (int y = 0; y < bitmap.height(); ++y) {
            const uchar* row = bitmap.constScanLine(y);
            for (std::size_t x = 0; x < rowBytes; ++x) sum += row[x];
        }
        volatile std::uint32_t keep = sum;
        (void)keep;
    }
    return 0;
}
