#include "project/ProjectOpenStreams.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "model/xml/StgFile.h"
#include "platform/Err.h"

namespace {

constexpr long long kHighestPhotoStream = 1000000;

// The number N of a stream named "xml"N (letter case ignored), 0 for any other name.
int PhotoStreamNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 12) return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != "xml"[i]) return 0;
    if (name[3] == '0') return 0;
    long long n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n > kHighestPhotoStream ? 0 : static_cast<int>(n);
}

// "1, 2, 3": the first `listed` numbers, then how many more there are.
std::string NumberList(const std::vector<int>& numbers, std::size_t listed) {
    std::string text;
    const std::size_t shown = std::min(numbers.size(), listed);
    for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > shown) text += " и ещё " + std::to_string(numbers.size() - shown);
    return text;
}

// " Не прочитаны метки снимка 2 (12), парные с непрочитанными снимками.": the first
// `listed` photographs with their counts, then how many more photographs there are.
std::string DroppedMarksText(const std::vector<std::pair<int, std::size_t>>& dropped, std::size_t listed) {
    std::string text = dropped.size() == 1 ? " Не прочитаны метки снимка " : " Не прочитаны метки снимков ";
    const std::size_t shown = std::min(dropped.size(), listed);
    for (std::size_t i = 0; i < shown; ++i)
        text += (i ? ", " : "") + std::to_string(dropped[i].first) + " (" + std::to_string(dropped[i].second) + ")";
    if (dropped.size() > shown) text += " и ещё " + std::to_string(dropped.size() - shown);
    return text + ", парные с непрочитанными снимками.";
}

}  // namespace

bool OpenLosses::Any() const {
    return settingsUnread || countUnread || countBelowStreams >= 0 || !skipped.empty() || !partlyRead.empty() ||
           planPicturesPartlyRead || planPicturesWithoutMemory > 0 || plans != PlanRead::Whole || unreadPlanObjects > 0 ||
           !unreadValues.empty() ||
           notesUnread || !droppedMarks.empty() || !objectsCutShort.empty();
}

void OpenLosses::AddUnreadValues(const std::vector<std::string>& names, const std::string& where) {
    for (const std::string& name : names) unreadValues.push_back(name + " (" + where + ")");
}

std::string OpenLosses::Message() const {
    std::string text = "Файл прочитан не полностью.";
    if (settingsUnread) text += " Не прочитаны настройки проекта.";
    if (countUnread) text += " Не прочитано число снимков.";
    if (countBelowStreams >= 0)
        text += " Число снимков в настройках проекта (" + std::to_string(countBelowStreams) +
                ") меньше, чем записано в файле (" + std::to_string(highestStream) + ").";
    // The photographs not read for lack of memory or for a picture beyond the size limit
    // are named apart, each with its reason.
    std::vector<int> namedApart;
    std::set_union(noMemory.begin(), noMemory.end(), tooLarge.begin(), tooLarge.end(), std::back_inserter(namedApart));
    std::vector<int> damaged;
    std::set_difference(skipped.begin(), skipped.end(), namedApart.begin(), namedApart.end(),
                        std::back_inserter(damaged));
    if (!damaged.empty()) text += " Не прочитаны снимки: " + NumberList(damaged, kListedNumbers) + ".";
    if (tooLarge.size() == 1)
        text += " Не прочитан снимок " + std::to_string(tooLarge.front()) +
                ": рисунок слишком велик (более 200 мегапикселей).";
    else if (!tooLarge.empty())
        text += " Не прочитаны снимки " + NumberList(tooLarge, kListedNumbers) +
                ": рисунки слишком велики (более 200 мегапикселей).";
    if (noMemory.size() == 1)
        text += " Не хватает памяти, чтобы прочитать снимок " + std::to_string(noMemory.front()) + ".";
    else if (!noMemory.empty())
        text += " Не хватает памяти, чтобы прочитать снимки: " + NumberList(noMemory, kListedNumbers) + ".";
    if (planPicturesWithoutMemory > 0) text += " Не хватает памяти, чтобы прочитать рисунки плана.";
    if (!noMemory.empty() || planPicturesWithoutMemory > 0) text += " Закройте другие программы и откройте файл снова.";
    if (!droppedMarks.empty()) text += DroppedMarksText(droppedMarks, kListedNumbers);
    if (objectsCutShort.size() == 1)
        text += " Объекты снимка " + std::to_string(objectsCutShort.front()) + " прочитаны не полностью.";
    else if (!objectsCutShort.empty())
        text += " Объекты снимков прочитаны не полностью: " + NumberList(objectsCutShort, kListedNumbers) + ".";
    if (partlyRead.size() == 1)
        text += " Снимок " + std::to_string(partlyRead.front()) + " прочитан не полностью.";
    else if (!partlyRead.empty())
        text += " Снимки прочитаны не полностью: " + NumberList(partlyRead, kListedNumbers) + ".";
    if (planPicturesPartlyRead) text += " Рисунки плана прочитаны не полностью.";
    if (plans == PlanRead::None) text += " Не прочитан план.";
    if (plans == PlanRead::Partly) text += " План прочитан не полностью.";
    if (unreadPlanObjects > 0) text += " Не прочитано объектов плана: " + std::to_string(unreadPlanObjects) + ".";
    if (!unreadValues.empty()) {
        text += " Не прочитаны числа: ";
        const std::size_t shown = std::min(unreadValues.size(), kListedNumbers);
        for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + unreadValues[i];
        if (unreadValues.size() > shown) text += " и ещё " + std::to_string(unreadValues.size() - shown);
        text += ".";
    }
    if (notesUnread) text += " Заметки не прочитаны.";
    return text;
}

std::string OpeningMessage(const OpenLosses& losses, const std::vector<std::string>& gathered) {
    std::string text = losses.Any() ? losses.Message() : std::string();
    for (const std::string& line : gathered) text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::vector<int> PhotoStreamNumbers(const StgFile& stg) {
    std::vector<int> numbers;
    for (const auto& names : {stg.StreamNames(), stg.StorageNames()})
        for (const std::string& name : names)
            if (const int n = PhotoStreamNumber(name)) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

SettingsSummary ReadSettingsStream(const StgFile& stg, const std::vector<int>& present, OpenLosses& losses,
                                   const std::function<SettingsSummary(const std::string&)>& read) {
    SettingsSummary settings;
    try {
        settings = read(stg.ReadStream("commonData"));
    } catch (const Err&) {
        if (present.empty()) throw;
        losses.settingsUnread = true;
        return settings;
    }
    losses.highestStream = present.empty() ? 0 : present.back();
    losses.AddUnreadValues(settings.unreadableValues, "настройки");
    if (!settings.found) {
        losses.settingsUnread = true;
    } else if (settings.count != SettingsSummary::Count::Usable) {
        losses.countUnread = true;
    } else if (settings.countValue < losses.highestStream) {
        // The program counts every photograph, also one without a picture (which gets no
        // stream), so a count above the streams is no damage; one below them is.
        losses.countBelowStreams = settings.countValue;
    }
    return settings;
}

std::vector<int> UnreadPhotoNumbers(const std::vector<int>& present, const std::vector<int>& failed) {
    std::vector<int> unread;
    auto nextPresent = present.begin();
    auto nextFailed = failed.begin();
    const int highest = present.empty() ? 0 : present.back();
    for (int n = 1; n <= highest; ++n) {
        if (nextPresent != present.end() && *nextPresent == n) {
            ++nextPresent;
            if (nextFailed != failed.end() && *nextFailed == n) {
                ++nextFailed;
                unread.push_back(n);
            }
        } else {
            unread.push_back(n);
        }
    }
    return unread;
}

std::vector<std::pair<int, std::size_t>> DroppedMarksByNumber(
    const std::vector<std::pair<const Manag*, std::size_t>>& dropped, const std::vector<const Manag*>& read,
    const std::vector<int>& present, const std::vector<int>& failed) {
    std::vector<int> readNumbers;
    std::set_difference(present.begin(), present.end(), failed.begin(), failed.end(), std::back_inserter(readNumbers));
    std::vector<std::pair<int, std::size_t>> byNumber;
    for (const auto& [photo, count] : dropped) {
        const auto at = std::find(read.begin(), read.end(), photo);
        const auto index = static_cast<std::size_t>(at - read.begin());
        if (at != read.end() && index < readNumbers.size()) byNumber.emplace_back(readNumbers[index], count);
    }
    std::sort(byNumber.begin(), byNumber.end());
    return byNumber;
}

std::vector<int> PhotoNumbersOf(const std::vector<const Manag*>& photos, const std::vector<const Manag*>& read,
                                const std::vector<int>& present, const std::vector<int>& failed) {
    std::vector<std::pair<const Manag*, std::size_t>> each;
    for (const Manag* photo : photos) each.emplace_back(photo, 0);
    std::vector<int> numbers;
    for (const auto& [number, none] : DroppedMarksByNumber(each, read, present, failed)) numbers.push_back(number);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
