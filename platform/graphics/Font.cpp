/*
 * Measures and places text from one set of metrics taken at 256 pixels and scaled to the font's
 * world size. Layout starts from the box that Measure returns and sets each line inside it, so
 * both have to treat padding, trailing spaces and line breaks alike. No painter is needed for
 * this, only the text, the layout rectangle and the format.
 */
#include "platform/graphics/Font.h"

#include <algorithm>

namespace {

constexpr int kReferencePixels = 256;

// The room may be negative: with a zero-size layout and a box 40 wide, Center gives -20 and Far
// -40, which centres the box on the point or ends it there.
double Offset(StringAlignment alignment, double room) {
    switch (alignment) {
    case StringAlignment::Near: return 0.0;
    case StringAlignment::Center: return room / 2;
    case StringAlignment::Far: return room;
    }
    return 0.0;
}

QFont MakeReferenceFont(const QString& family, FontStyle style) {
    QFont font(family);
    font.setPixelSize(kReferencePixels);
    font.setBold(style == FontStyle::Bold || style == FontStyle::BoldItalic);
    font.setItalic(style == FontStyle::Italic || style == FontStyle::BoldItalic);
    // Unhinted outlines keep the advances proportional to the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

Font::Font(const QString& family, double emSize, FontStyle style)
    : size_(emSize), reference_(MakeReferenceFont(family, style)), metrics_(reference_) {}

double Font::ReferenceScale() const { return size_ / kReferencePixels; }

double Font::GetHeight() const { return metrics_.lineSpacing() * ReferenceScale(); }

double Font::Ascent() const { return metrics_.ascent() * ReferenceScale(); }

double Font::LineWidth(const QString& line) const {
    // Only spaces are dropped, so a line of nothing but spaces has width 0.
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u' ') --end;
    return metrics_.horizontalAdvance(line.left(end)) * ReferenceScale();
}

QStringList Font::SplitLines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return unified.split(u'\n');
}

QRectF Font::Measure(const QString& text, const QRectF& layout, const StringFormat& format) const {
    if (text.isEmpty()) return QRectF(layout.topLeft(), QSizeF(0, 0));
    const QStringList lines = SplitLines(text);
    double widest = 0.0;
    for (const QString& line : lines) widest = std::max(widest, LineWidth(line));
    const QSizeF box(widest + 2 * Padding(), lines.size() * GetHeight());
    const double x = layout.left() + Offset(format.alignment, layout.width() - box.width());
    const double y = layout.top() + Offset(format.lineAlignment, layout.height() - box.height());
    return QRectF(QPointF(x, y), box);
}

std::vector<Font::LaidLine> Font::Layout(const QString& text, const QRectF& layout, const StringFormat& format) const {
    std::vector<LaidLine> laid;
    if (text.isEmpty()) return laid;
    const QRectF box = Measure(text, layout, format);
    const double room = box.width() - 2 * Padding();
    double top = box.top();
    for (const QString& line : SplitLines(text)) {
        const double x = box.left() + Padding() + Offset(format.alignment, room - LineWidth(line));
        laid.push_back({line, QPointF(x, top + Ascent())});
        top += GetHeight();
    }
    return laid;
}
