// Font: a typeface at a size in world units (a size of 18 under the identity transform is
// 18 pixels; under a view's zoom it scales with the drawing), with the text layout rules of
// the drawing layer. A value type; StringFormat tells how text sits in a layout rectangle.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

enum class StringAlignment { Near, Center, Far };

struct StringFormat {
    StringAlignment alignment = StringAlignment::Near;      // across the lines
    StringAlignment lineAlignment = StringAlignment::Near;  // down the block of lines
};

class Font {
public:
    // `emSize` is the em height in world units. Families are matched by the system's font
    // configuration ("Arial" and "Times New Roman" resolve to metric-compatible faces).
    Font(const QString& family, double emSize, FontStyle style = FontStyle::Regular);

    double GetSize() const { return size_; }
    // Distance between the tops of two lines, in world units.
    double GetHeight() const;

    // Text is laid out line by line ('\n' or "\r\n" break lines; nothing wraps): each line
    // box is GetHeight() tall with a padding of 1/6 em before and after the text.
    double Padding() const { return size_ / 6.0; }
    double Ascent() const;
    // Advance width of one line without its trailing spaces.
    double LineWidth(const QString& line) const;
    static QStringList SplitLines(const QString& text);
    // The text's box: the widest line plus padding on both sides, by the line count times
    // GetHeight(), placed in `layout` by `format` (a zero-size layout is a point: Near puts
    // the box's top-left corner there). Empty text has an empty box at the layout corner.
    QRectF Measure(const QString& text, const QRectF& layout, const StringFormat& format = {}) const;
    // The lines of `text` as Measure places them, each with the left end of its baseline.
    struct LaidLine {
        QString text;
        QPointF baseline;
    };
    std::vector<LaidLine> Layout(const QString& text, const QRectF& layout, const StringFormat& format = {}) const;

    // Text is shaped and drawn at a fixed pixel size and scaled by ReferenceScale() into
    // world units, so fractional and tiny sizes keep their proportions.
    const QFont& ReferenceFont() const { return reference_; }
    double ReferenceScale() const;

private:
    double size_;
    QFont reference_;
    QFontMetricsF metrics_;
};
