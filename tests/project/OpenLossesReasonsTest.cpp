// The opening message names each photograph that was not read once, with the reason it is
// known for: damaged, beyond the picture size limit, needing more memory than a decode may
// take, of a kind the program does not read, or without memory to be decoded in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/ProjectOpenStreams.h"

TEST(OpenLossesReasons, EachUnreadPhotographIsNamedOnceWithItsReason) {
    const struct {
        const char* name;
        std::vector<int> skipped, noMemory, tooLarge, tooMuchMemory, notSupported;
        std::string told;
    } cases[] = {
        {"damaged only", {1, 3}, {}, {}, {}, {}, "Файл прочитан не полностью. Не прочитаны снимки: 1, 3."},
        {"one too large",
         {2},
         {},
         {2},
         {},
         {},
         "Файл прочитан не полностью. Не прочитан снимок 2: рисунок слишком велик (более 200 мегапикселей)."},
        {"one needing too much memory",
         {2},
         {},
         {},
         {2},
         {},
         "Файл прочитан не полностью. Не прочитан снимок 2: рисунку нужно больше памяти, чем можно занять "
         "(более 867 МБ)."},
        {"one of a kind not read",
         {2},
         {},
         {},
         {},
         {2},
         "Файл прочитан не полностью. Не прочитан снимок 2: программа не читает рисунки этого вида."},
        {"each reason",
         {1, 2, 3, 4, 5, 6, 7, 8},
         {2},
         {3, 5},
         {6, 7},
         {8},
         "Файл прочитан не полностью. Не прочитаны снимки: 1, 4. Не прочитаны снимки 3, 5: рисунки слишком велики "
         "(более 200 мегапикселей). Не прочитаны снимки 6, 7: рисункам нужно больше памяти, чем можно занять "
         "(более 867 МБ). Не прочитан снимок 8: программа не читает рисунки этого вида. Не хватает памяти, чтобы "
         "прочитать снимок 2. Закройте другие программы и откройте файл снова."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLosses losses;
        losses.skipped = c.skipped;
        losses.noMemory = c.noMemory;
        losses.tooLarge = c.tooLarge;
        losses.tooMuchMemory = c.tooMuchMemory;
        losses.notSupported = c.notSupported;
        ASSERT_TRUE(losses.Any());
        EXPECT_EQ(losses.Message(), c.told);
    }
}
