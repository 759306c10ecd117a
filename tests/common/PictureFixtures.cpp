#include "common/PictureFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "project/ProjectFile.h"

QImage GradientBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1), 90));
    return image;
}

bool SavePicture(const QImage& image, const std::filesystem::path& file, const char* format, int quality) {
    return image.save(QString::fromStdString(file.string()), format, quality);
}

std::string ForgedJpeg(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GradientBitmap(8, 8).save(&buffer, "JPEG");
    std::string jpeg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 9 > jpeg.size()) return {};
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GifScreenWithOnePixel(int width, int height) {
    std::string b = "GIF89a";
    const auto le16 = [&](int value) {
        b += static_cast<char>(value & 0xFF);
        b += static_cast<char>((value >> 8) & 0xFF);
    };
    le16(width);
    le16(height);
    b += std::string("\x80\x00\x00", 3);  // a global colour table of two colours
    b += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    b += '\x2C';  // the image: at 0, 0, of 1 x 1, no table of its own
    le16(0);
    le16(0);
    le16(1);
    le16(1);
    b += '\x00';
    b += std::string("\x02\x02\x44\x01\x00", 5);  // code size 2; clear, index 0, end
    return b + ";";
}

int RunPythonScript(const std::filesystem::path& folder, const std::string& script, const std::string& argument,
                    std::string& output) {
    const auto scriptFile = folder / "fixture.py";
    WriteFileBytes(scriptFile, script);
    return RunCommand(std::string(ZKV_PYTHON) + " '" + scriptFile.string() + "' '" + argument + "'", output);
}

void SaveTwoPhotoProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& photo,
                         const std::string& second) {
    FakeHost host;
    const auto a = dir / "a.jpg", b = dir / "b.jpg";
    WriteFileBytes(a, photo);
    WriteFileBytes(b, photo);
    std::string key;
    {
        ManagList photos;
        ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(a.string()));
        ASSERT_TRUE(photos.At(1)->picture->LoadPhotoBitmap(b.string()));
        key = photos.At(1)->picture->GetPictureKey();
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
    }
    ASSERT_EQ(second.size(), photo.size());
    const auto secondFile = dir / "second.jpg";
    WriteFileBytes(secondFile, second);
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "ole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
                              "ole.write_stream('" + key + "', open('" + secondFile.string() + "', 'rb').read())\n"
                              "ole.close()\n",
                              file.string(), output),
              0)
        << output;
}
