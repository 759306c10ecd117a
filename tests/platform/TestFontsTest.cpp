// The fonts every test program draws with: those of the install script's font packages and
// no other, whatever else the machine holds, and the families the program asks for resolve
// as on a stock Debian (tests/fontconfig/fonts.conf, which the test main hands fontconfig).
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QStringList>

TEST(TestFonts, OnlyTheInstalledFontsUnderTheirUsualNames) {
    const QSet<QString> installed = {"DejaVu Sans",     "DejaVu Sans Mono",       "DejaVu Serif",    "Liberation Mono",
                                     "Liberation Sans", "Liberation Sans Narrow", "Liberation Serif"};
    const QSet<QString> generic = {"Sans Serif", "Serif", "Monospace"};  // Qt's names for fontconfig's aliases
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        EXPECT_TRUE(installed.contains(family) || generic.contains(family))
            << family.toStdString() << " is not a font of the install script";
    for (const QString& family : installed)
        EXPECT_TRUE(families.contains(family)) << family.toStdString() << " is missing: run scripts/install-deps.sh";

    const struct {
        const char* asked;
        const char* drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Tohama", "DejaVu Sans"},       {"Sans Serif", "DejaVu Sans"},           {"serif", "DejaVu Serif"},
        {"monospace", "DejaVu Sans Mono"},
    };
    for (const auto& c : cases) EXPECT_EQ(QFontInfo(QFont(c.asked)).family().toStdString(), c.drawn) << c.asked;
}
