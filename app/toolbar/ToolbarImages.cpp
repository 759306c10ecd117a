/*
 * Draws the toolbar's pictures into one long image and later adapts that image to a theme.
 * ToolbarStrip calls one drawing function per cell, each given the left edge of its cell.
 * RecolorStrip then makes a stretched copy and swaps four exact greys for palette colours. The two
 * halves share the colour constants, so a grey drawn here is found again only while its pixels
 * keep their exact value.
 */
#include "app/toolbar/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// These four are the keys RecolorStrip looks for; the colours on the next line are not in its map
// and look the same in every theme.
const QColor kBlack(0, 0, 0), kShadow(128, 128, 128), kFace(192, 192, 192), kWhite(255, 255, 255);
const QColor kBlue(0, 0, 160), kYellow(240, 200, 40), kRed(200, 0, 0), kGreen(0, 128, 0);

// Drawn without smoothing: the four greys must stay exact to be recoloured.
void Page(QPainter& p, int x) {
    // x is the left edge of the cell. This function and the others stay within x to x + 23 and
    // rows 0 to 23, as anything wider would run into the next picture.
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon({{x + 5, 2}, {x + 15, 2}, {x + 19, 6}, {x + 19, 21}, {x + 5, 21}}));
    p.drawLine(x + 15, 2, x + 15, 6);
    p.drawLine(x + 15, 6, x + 19, 6);
}

void Open(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{x + 2, 7}, {x + 8, 7}, {x + 10, 9}, {x + 18, 9}, {x + 18, 20}, {x + 2, 20}}));
    // The front flap is drawn last so that it covers the lower part of the yellow back.
    p.setBrush(kShadow);
    p.drawPolygon(QPolygon({{x + 5, 12}, {x + 22, 12}, {x + 18, 20}, {x + 2, 20}}));
}

void Save(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kBlue);
    // With a one-pixel outline drawRect covers one pixel more than the given size: this square
    // runs from x + 3 to x + 20.
    p.drawRect(x + 3, 3, 17, 17);
    p.setBrush(kWhite);
    p.drawRect(x + 6, 3, 11, 7);
    p.setBrush(kShadow);
    p.drawRect(x + 7, 14, 9, 6);
}

void Print(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(x + 7, 2, 10, 7);
    p.setBrush(kShadow);
    p.drawRect(x + 3, 9, 18, 8);
    p.setBrush(kWhite);
    // The lower sheet goes over the grey body, which is drawn first, so it seems to come out of
    // it.
    p.drawRect(x + 7, 14, 10, 7);
    p.setPen(kGreen);
    p.drawPoint(x + 18, 11);
}

void Photos(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kShadow);
    p.drawRect(x + 2, 7, 20, 13);
    p.drawRect(x + 8, 4, 7, 3);
    p.setBrush(kWhite);
    p.drawEllipse(QPoint(x + 12, 13), 4, 4);
    p.setBrush(kBlue);
    p.drawEllipse(QPoint(x + 12, 13), 2, 2);
}

void Triangle(QPainter& p, int x) {
    p.setPen(kRed);
    // Without a brush the inside keeps the face grey of the strip and so follows the theme's
    // button colour.
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({{x + 3, 20}, {x + 21, 20}, {x + 8, 4}}));
    p.setPen(kBlack);
    p.setBrush(kWhite);
    // Size 2 plus the outline gives a 3 x 3 mark centred on each corner, from v - 1 to v + 1.
    for (QPoint v : {QPoint(x + 3, 20), QPoint(x + 21, 20), QPoint(x + 8, 4)}) p.drawRect(v.x() - 1, v.y() - 1, 2, 2);
}

void Stereo(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kShadow);
    p.drawRect(x + 1, 4, 8, 6);
    p.drawRect(x + 15, 4, 8, 6);
    p.setPen(kBlue);
    // Both lines start at the lower edge of a box and meet at (x + 12, 20), where the red dot is
    // put over their ends.
    p.drawLine(x + 5, 10, x + 12, 20);
    p.drawLine(x + 19, 10, x + 12, 20);
    p.setPen(kRed);
    p.setBrush(kRed);
    p.drawEllipse(QPoint(x + 12, 20), 2, 2);
}

void Dimension(QPainter& p, int x) {
    p.setPen(kBlack);
    p.drawLine(x + 3, 6, x + 3, 18);
    p.drawLine(x + 21, 6, x + 21, 18);
    p.setPen(kRed);
    p.drawLine(x + 4, 12, x + 20, 12);
    // The arrow heads go 3 pixels back from each tip, up and down at 45 degrees.
    p.drawLine(x + 4, 12, x + 7, 9);
    p.drawLine(x + 4, 12, x + 7, 15);
    p.drawLine(x + 20, 12, x + 17, 9);
    p.drawLine(x + 20, 12, x + 17, 15);
}

void Properties(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(x + 3, 3, 18, 18);
    p.setBrush(kShadow);
    // Three rows 5 pixels apart: the boxes start at y = 6, 11 and 16, and each line runs one pixel
    // lower than its box's top.
    for (int row = 0; row < 3; ++row) {
        p.drawRect(x + 6, 6 + row * 5, 3, 3);
        p.drawLine(x + 11, 7 + row * 5, x + 18, 7 + row * 5);
    }
}

void Notes(QPainter& p, int x) {
    Page(p, x);
    // Page leaves its own black pen set, so the grey has to be chosen after it. The lines fall at
    // y = 9, 12, 15 and 18, inside the sheet.
    p.setPen(kShadow);
    for (int row = 0; row < 4; ++row) p.drawLine(x + 7, 9 + row * 3, x + 16, 9 + row * 3);
}

void Help(QPainter& p, int x) {
    p.setPen(kBlack);
    p.setBrush(kYellow);
    p.drawEllipse(QPoint(x + 12, 12), 9, 9);
    QFont font("Liberation Sans");
    // A size in pixels keeps the mark inside its cell whatever the screen's resolution.
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRect(x + 3, 3, 18, 18), Qt::AlignCenter, "?");
}

// qRgb gives an alpha of 255, which the comparison in RecolorStrip counts on.
QRgb Exact(const QColor& c) { return qRgb(c.red(), c.green(), c.blue()); }

}  // namespace

QImage ToolbarStrip() {
    // 24 x 11 gives a strip 264 pixels wide and 24 high.
    QImage strip(kToolbarImageSize * kToolbarImageCount, kToolbarImageSize, QImage::Format_RGB32);
    strip.fill(kFace);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // The position in this table is the cell number, and the toolbar hands out cells by position
    // too, so the order must follow the bar's. The table needs exactly kToolbarImageCount entries:
    // a missing one would be a null pointer that the loop calls.
    void (*const draw[kToolbarImageCount])(QPainter&, int) = {Page,       Open,  Save,  Print, Photos, Triangle,
                                                             Stereo,     Dimension, Properties, Notes, Help};
    for (int i = 0; i < kToolbarImageCount; ++i) draw[i](p, i * kToolbarImageSize);
    return strip;
}

QImage RecolorStrip(const QImage& strip, int count, const QPalette& palette) {
    // Fast transformation picks existing pixels, so no mixed colours arise that the map would
    // miss. A count of 11 keeps the drawn width of 264 pixels.
    QImage out = strip.scaled(count * kToolbarImageSize, kToolbarImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    const std::pair<QRgb, QRgb> map[] = {
        {Exact(kBlack), palette.color(QPalette::ButtonText).rgb()},
        {Exact(kShadow), palette.color(QPalette::Dark).rgb()},
        {Exact(kFace), palette.color(QPalette::Button).rgb()},
        {Exact(kWhite), palette.color(QPalette::Light).rgb()},
    };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The top byte of an RGB32 pixel is not part of its colour, so it is set to FF to
            // compare equal with the keys.
            const QRgb pixel = line[x] | 0xFF000000u;
            // The test uses the pixel as it was read, not the value just written: where black
            // becomes a white button text, that white is not then mapped as the highlight.
            for (const auto& [from, to] : map)
                if (pixel == from) {
                    line[x] = to;
                    break;
                }
        }
    }
    return out;
}
