// Every list of the opening message names at most 20 items and counts the rest, and the
// photographs it names carry the stream numbers they were read under.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/manag/ManagList.h"
#include "project/ProjectOpenStreams.h"

namespace {

std::vector<int> Numbers(int from, int count) {
    std::vector<int> numbers;
    for (int n = from; n < from + count; ++n) numbers.push_back(n);
    return numbers;
}

// "from, from+1, ..., from+listed-1": what a list shows of `count` numbers from `from`.
std::string Shown(int from, int count, const std::function<std::string(int)>& text) {
    std::string list;
    const int shown = std::min(count, static_cast<int>(OpenLosses::kListedNumbers));
    for (int i = 0; i < shown; ++i) list += (i ? ", " : "") + text(from + i);
    if (count > shown) list += " и ещё " + std::to_string(count - shown);
    return list;
}

std::string Plain(int n) { return std::to_string(n); }

}  // namespace

TEST(OpeningMessageLists, EachListNamesTwentyAndCountsTheRest) {
    const std::string head = "Файл прочитан не полностью.";
    for (const int count : {20, 21, 45}) {
        SCOPED_TRACE(count);
        const struct {
            const char* what;
            std::function<void(OpenLosses&)> fill;
            std::string sentence;
        } cases[] = {
            {"damaged", [&](OpenLosses& l) { l.skipped = Numbers(3, count); },
             " Не прочитаны снимки: " + Shown(3, count, Plain) + "."},
            {"no memory",
             [&](OpenLosses& l) { l.skipped = l.noMemory = Numbers(2, count); },
             " Не хватает памяти, чтобы прочитать снимки: " + Shown(2, count, Plain) +
                 ". Закройте другие программы и откройте файл снова."},
            {"marks",
             [&](OpenLosses& l) {
                 for (const int n : Numbers(1, count)) l.droppedMarks.emplace_back(n, 2 * n);
             },
             " Не прочитаны метки снимков " +
                 Shown(1, count, [](int n) { return std::to_string(n) + " (" + std::to_string(2 * n) + ")"; }) +
                 ", парные с непрочитанными снимками."},
            {"objects", [&](OpenLosses& l) { l.objectsCutShort = Numbers(5, count); },
             " Объекты снимков прочитаны не полностью: " + Shown(5, count, Plain) + "."},
            {"partly", [&](OpenLosses& l) { l.partlyRead = Numbers(1, count); },
             " Снимки прочитаны не полностью: " + Shown(1, count, Plain) + "."},
            {"values",
             [&](OpenLosses& l) {
                 for (const int n : Numbers(1, count)) l.unreadValues.push_back("x (снимок " + std::to_string(n) + ")");
             },
             " Не прочитаны числа: " + Shown(1, count, [](int n) { return "x (снимок " + std::to_string(n) + ")"; }) +
                 "."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            OpenLosses losses;
            c.fill(losses);
            EXPECT_EQ(losses.Message(), head + c.sentence);
            EXPECT_EQ(losses.Message().find("и ещё") != std::string::npos, count > 20);
        }
    }
}

// The numbers come from the photographs as they were read, not from their place in the
// set: a photograph not read whole is passed over, each number is named once, ascending.
TEST(OpeningMessageLists, PhotographsAreNamedByTheirStreamNumbers) {
    ManagList photos;
    const Manag* first = photos.At(0);
    const Manag* second = photos.At(1);
    const Manag* notRead = photos.ManagForSlot(3);
    const std::vector<NumberedPhoto> read = {{second, 7}, {first, 3}};
    EXPECT_EQ(PhotoNumbersOf({second, notRead, first, second}, read), (std::vector<int>{3, 7}));
    EXPECT_EQ(DroppedMarksByNumber({{second, 4}, {notRead, 9}, {first, 1}}, read),
              (std::vector<std::pair<int, std::size_t>>{{3, 1}, {7, 4}}));
    EXPECT_TRUE(PhotoNumbersOf({notRead}, read).empty());
}
