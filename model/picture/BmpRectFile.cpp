/*
 * Runs the host's file chooser while the object is being built and passes the chosen path to the
 * inherited loader, so IsLoaded tells afterwards whether a picture came of it.
 */
#include "model/picture/BmpRectFile.h"

#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPictureFilter =
    "JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*.JPE;*.JFIF|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|"
    "GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|";

}  // namespace

BmpRectFile::BmpRectFile() {
    const std::optional<std::filesystem::path> chosen =
        Host().ChooseOpenFile(kPictureFilter, "", "", "Укажите файл рисунка");
    if (!chosen) return;
    if (chosen->empty()) {
        Host().MessageBox("Неправильный путь");
        return;
    }
    LoadPhotoBitmap(chosen->string());
}
