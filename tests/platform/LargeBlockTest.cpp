#include <gtest/gtest.h>

#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/mman.h>

#include "platform/graphics/LargeBitmap.h"
#include "platform/host/LargeBlock.h"
#include "platform/storage/ByteBlock.h"

namespace {

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps; empty when none
// holds it.
std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inside = at >= begin && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8) + " ";
    }
    return {};
}

// Whether this kernel marks a mapping for huge pages when asked. Where it has none built in,
// or a sandbox refuses the advice, no block can be marked whatever the program does.
bool KernelMarksHugePages() {
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled")) return false;
    const std::size_t length = 2 * kHugePageBytes;
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return false;
    const bool marked = ::madvise(mapping, length, MADV_HUGEPAGE) == 0 &&
                        MappingFlags(mapping).find(" hg ") != std::string::npos;
    ::munmap(mapping, length);
    return marked;
}

// While it lives, the kernel is stood in for by one that refuses huge pages, and the
// requests are counted.
class RefusingKernel {
public:
    RefusingKernel() { previous_ = SetHugePageAdvice(Refuse); asked_ = 0; }
    ~RefusingKernel() { SetHugePageAdvice(previous_); }
    RefusingKernel(const RefusingKernel&) = delete;
    RefusingKernel& operator=(const RefusingKernel&) = delete;
    static int Asked() { return asked_; }

private:
    static int Refuse(void*, std::size_t) {
        ++asked_;
        errno = EINVAL;
        return -1;
    }
    static inline int asked_ = 0;
    HugePageAdvice previous_ = nullptr;
};

constexpr std::size_t kEightMb = std::size_t{8} << 20;

}  // namespace

// Every kind of large buffer (raw block, bitmap, stream bytes) is aligned to a huge page
// and its mapping is marked for huge pages before anything touches it.
TEST(LargeBlock, BlocksOfTwoMegabytesAndMoreAskForHugePages) {
    if (!KernelMarksHugePages()) GTEST_SKIP() << "this kernel marks no memory for transparent huge pages";
    const LargeBlock block = AllocateLargeBlock(kEightMb + 123);
    const QImage bitmap = AllocateLargeBitmap(2000, 1500, QImage::Format_RGB32);
    ByteBlock bytes(kHugePageBytes);
    ASSERT_TRUE(block);
    ASSERT_FALSE(bitmap.isNull());
    const std::pair<const char*, const void*> cases[] = {
        {"block", block.get()}, {"bitmap", bitmap.constBits()}, {"stream bytes", bytes.data()}};
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(address) % kHugePageBytes, 0u);
        EXPECT_NE(MappingFlags(address).find(" hg "), std::string::npos) << MappingFlags(address);
    }
}

// A kernel that refuses huge pages changes nothing a caller sees: the blocks are there,
// hold what is written, and a bitmap fills and turns as ever. Small blocks do not ask.
TEST(LargeBlock, AKernelThatRefusesHugePagesLeavesTheBlocksUsable) {
    const RefusingKernel kernel;
    {
        const LargeBlock small = AllocateLargeBlock(kHugePageBytes - 1);
        ASSERT_TRUE(small);
        EXPECT_EQ(RefusingKernel::Asked(), 0);
    }
    const LargeBlock block = AllocateLargeBlock(kEightMb);
    ASSERT_TRUE(block);
    EXPECT_EQ(RefusingKernel::Asked(), 1);
    std::memset(block.get(), 0xA5, kEightMb);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[kEightMb - 1], 0xA5);

    const std::string text(kEightMb + 7, 'z');
    const ByteBlock bytes = ByteBlock::CopyOf(text);
    EXPECT_EQ(bytes, text);

    QImage bitmap = AllocateLargeBitmap(3001, 1000, QImage::Format_RGB32);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(RefusingKernel::Asked(), 3);
    bitmap.fill(QColor(10, 20, 30));
    bitmap.setPixel(3000, 999, qRgb(1, 2, 3));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(10, 20, 30));
    const QImage turned = TurnedLargeBitmap(bitmap, 1);
    ASSERT_EQ(turned.size(), QSize(1000, 3001));
    EXPECT_EQ(turned.pixel(0, 3000), qRgb(1, 2, 3));
    EXPECT_EQ(turned.pixel(999, 0), qRgb(10, 20, 30));
}

// Bitmaps just below, at and above the huge-page size sit at the alignment their block
// was allocated with and are freed with it, also when a copy outlives the bitmap it was
// taken from (the sanitizer build reports a free with another alignment).
TEST(LargeBlock, BitmapsAreFreedAsTheirBlocksWereAllocated) {
    constexpr int kWidth = 1024;  // bytes per row of an 8-bit bitmap
    const int rows = static_cast<int>(kHugePageBytes / kWidth);
    for (const int height : {rows - 1, rows, rows + 1}) {
        SCOPED_TRACE(testing::Message() << "rows " << height);
        const std::size_t size = std::size_t{kWidth} * static_cast<std::size_t>(height);
        QImage copy;
        {
            QImage bitmap = AllocateLargeBitmap(kWidth, height, QImage::Format_Grayscale8);
            ASSERT_FALSE(bitmap.isNull());
            const auto alignment = static_cast<std::uintptr_t>(LargeBlockAlignment(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap.constBits()) % alignment, 0u);
            bitmap.fill(7);
            bitmap.scanLine(height - 1)[kWidth - 1] = 9;
            copy = bitmap;
        }
        EXPECT_EQ(copy.constScanLine(0)[0], 7);
        EXPECT_EQ(copy.constScanLine(height - 1)[kWidth - 1], 9);
    }
}

// A turned bitmap has the pixels, size, format and colour table the toolkit's rotation
// gives, in every pixel size, whichever way it is turned.
TEST(LargeBlock, TurnedBitmapsMatchTheToolkitsRotation) {
    const QImage::Format formats[] = {QImage::Format_RGB32,   QImage::Format_ARGB32, QImage::Format_Grayscale8,
                                      QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_RGB16,
                                      QImage::Format_RGBA64,  QImage::Format_RGBA32FPx4, QImage::Format_Mono};
    std::mt19937 rng(5);
    for (QImage::Format format : formats) {
        QImage source(67, 45, format);
        if (format == QImage::Format_Indexed8) {
            QList<QRgb> table;
            for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, 255 - i, i / 2));
            source.setColorTable(table);
        } else if (format == QImage::Format_Mono) {
            source.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        }
        for (int y = 0; y < source.height(); ++y)
            for (qsizetype i = 0; i < source.bytesPerLine(); ++i) source.scanLine(y)[i] = static_cast<uchar>(rng());
        source.setDotsPerMeterX(3000);
        source.setDotsPerMeterY(4000);
        for (int turns : {1, 2, 3, -1, 5}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", turns " << turns);
            const QImage expected = source.transformed(QTransform().rotate(90.0 * (((turns % 4) + 4) % 4)));
            const QImage turned = TurnedLargeBitmap(source, turns);
            EXPECT_EQ(turned.format(), expected.format());
            EXPECT_EQ(turned.colorTable(), expected.colorTable());
            EXPECT_EQ(turned.dotsPerMeterX(), expected.dotsPerMeterX());
            EXPECT_EQ(turned, expected);
        }
        EXPECT_EQ(TurnedLargeBitmap(source, 4), source);
    }
}

// A picture placed band by band into its turned frame, as a decoder gives its rows, has
// the pixels of the whole bitmap turned, whatever the band height and however the last
// band falls short.
TEST(LargeBlock, TurnedBandsMakeTheTurnedBitmap) {
    std::mt19937 rng(11);
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        QImage source(131, 70, format);
        for (int y = 0; y < source.height(); ++y)
            for (qsizetype i = 0; i < source.bytesPerLine(); ++i) source.scanLine(y)[i] = static_cast<uchar>(rng());
        for (int turns : {0, 1, 2, 3, -1}) {
            const QImage expected = TurnedLargeBitmap(source, turns);
            for (int bandRows : {1, 7, 16, 70}) {
                SCOPED_TRACE(testing::Message() << "format " << format << ", turns " << turns << ", band " << bandRows);
                QImage turned(expected.size(), format);
                turned.fill(0);
                for (int first = 0; first < source.height(); first += bandRows) {
                    const int rows = std::min(bandRows, source.height() - first);
                    const QRect area = TurnedRowsRect(first, rows, source.width(), source.height(), turns);
                    EXPECT_EQ(area.width() * area.height(), rows * source.width());
                    PlaceTurnedRows(StoredRows{source.constScanLine(first), source.bytesPerLine(), source.depth() / 8,
                                               source.width(), first, rows, source.height()},
                                    turned, turns);
                }
                EXPECT_EQ(turned, expected);
            }
        }
    }
}
