// A synthetic photograph for the picture benchmarks: smooth gradients with fine noise on
// top, which compresses and decodes like a detailed camera picture. Header only (every
// .cpp in bench/ is a benchmark of its own).
#pragma once

#include <QImage>
#include <random>

inline QImage MakeTestPhoto(int width, int height, unsigned seed = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(rng() % 48);
            row[x] = qRgb((x * 200 / width + n) & 255, (y * 220 / height + n) & 255, ((x + y) / 50 + n) & 255);
        }
    }
    return image;
}
