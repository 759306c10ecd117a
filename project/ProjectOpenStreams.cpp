#include "project/ProjectOpenStreams.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "model/manag/Manag.h"
#include "model/picture/PictureLimit.h"
#include "model/xml/StgFile.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/HostServices.h"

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

// "a, b, c": the first `listed` items, each as `text` gives it, then how many more there
// are ("и ещё K"). Every list of the opening message goes through it, so none grows long.
template <class Item, class Text>
std::string ListedFirst(const std::vector<Item>& items, const Text& text) {
    std::string list;
    const std::size_t shown = std::min(items.size(), OpenLosses::kListedNumbers);
    for (std::size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + text(items[i]);
    if (items.size() > shown) list += " и ещё " + std::to_string(items.size() - shown);
    return list;
}

std::string NumberList(const std::vector<int>& numbers) {
    return ListedFirst(numbers, [](int n) { return std::to_string(n); });
}

// " Не прочитаны метки снимка 2 (12), парные с непрочитанными снимками.": the photographs
// with how many marks each lost.
std::string DroppedMarksText(const std::vector<std::pair<int, std::size_t>>& dropped) {
    const std::string list = ListedFirst(dropped, [](const std::pair<int, std::size_t>& photo) {
        return std::to_string(photo.first) + " (" + std::to_string(photo.second) + ")";
    });
    return (dropped.size() == 1 ? " Не прочитаны метки снимка " : " Не прочитаны метки снимков ") + list +
           ", парные с непрочитанными снимками.";
}

// " Не прочитано объектов снимка 2: 3.": the photographs with how many objects each lost.
std::string UnbuiltObjectsText(const std::vector<std::pair<int, std::size_t>>& unbuilt) {
    if (unbuilt.size() == 1)
        return " Не прочитано объектов снимка " + std::to_string(unbuilt.front().first) + ": " +
               std::to_string(unbuilt.front().second) + ".";
    return " Не прочитано объектов снимков: " + ListedFirst(unbuilt, [](const std::pair<int, std::size_t>& photo) {
               return std::to_string(photo.first) + " (" + std::to_string(photo.second) + ")";
           }) + ".";
}

// The photographs whose pictures were refused for one cause, with it: `one` the reason for
// a single picture, `several` for more.
std::string RefusedPicturesText(const std::vector<int>& photos, const std::string& one, const std::string& several) {
    if (photos.size() == 1) return " Не прочитан снимок " + std::to_string(photos.front()) + ": " + one + ".";
    if (photos.empty()) return {};
    return " Не прочитаны снимки " + NumberList(photos) + ": " + several + ".";
}

// What the photographs lost: damaged or missing ones, those without memory, their marks,
// objects and pictures.
std::string PhotoLossesText(const OpenLosses& losses) {
    std::string text;
    // The photographs not read for lack of memory, for a picture beyond the size or memory
    // limit or of a kind not read are named apart, each with its reason.
    std::vector<int> namedApart = losses.noMemory;
    for (const std::vector<int>* apart : {&losses.tooLarge, &losses.tooMuchMemory, &losses.notSupported})
        namedApart.insert(namedApart.end(), apart->begin(), apart->end());
    std::sort(namedApart.begin(), namedApart.end());
    std::vector<int> damaged;
    std::set_difference(losses.skipped.begin(), losses.skipped.end(), namedApart.begin(), namedApart.end(),
                        std::back_inserter(damaged));
    if (!damaged.empty()) text += " Не прочитаны снимки: " + NumberList(damaged) + ".";
    text += RefusedPicturesText(losses.tooLarge, "рисунок слишком велик (" + PictureLimitWords() + ")",
                                "рисунки слишком велики (" + PictureLimitWords() + ")");
    const std::string memory = "больше памяти, чем можно занять (" + DecodeMemoryLimitWords() + ")";
    text += RefusedPicturesText(losses.tooMuchMemory, "рисунку нужно " + memory, "рисункам нужно " + memory);
    text += RefusedPicturesText(losses.notSupported, "программа не читает рисунки этого вида",
                                "программа не читает рисунки этого вида");
    if (losses.noMemory.size() == 1)
        text += " Не хватает памяти, чтобы прочитать снимок " + std::to_string(losses.noMemory.front()) + ".";
    else if (!losses.noMemory.empty())
        text += " Не хватает памяти, чтобы прочитать снимки: " + NumberList(losses.noMemory) + ".";
    if (losses.planPicturesWithoutMemory > 0) text += " Не хватает памяти, чтобы прочитать рисунки плана.";
    if (!losses.noMemory.empty() || losses.planPicturesWithoutMemory > 0)
        text += " Закройте другие программы и откройте файл снова.";
    if (!losses.droppedMarks.empty()) text += DroppedMarksText(losses.droppedMarks);
    if (!losses.unbuiltObjects.empty()) text += UnbuiltObjectsText(losses.unbuiltObjects);
    if (losses.objectsCutShort.size() == 1)
        text += " Объекты снимка " + std::to_string(losses.objectsCutShort.front()) + " прочитаны не полностью.";
    else if (!losses.objectsCutShort.empty())
        text += " Объекты снимков прочитаны не полностью: " + NumberList(losses.objectsCutShort) + ".";
    if (losses.partlyRead.size() == 1)
        text += " Снимок " + std::to_string(losses.partlyRead.front()) + " прочитан не полностью.";
    else if (!losses.partlyRead.empty())
        text += " Снимки прочитаны не полностью: " + NumberList(losses.partlyRead) + ".";
    return text;
}

// What the plans lost.
std::string PlanLossesText(const OpenLosses& losses) {
    std::string text;
    if (losses.planPicturesPartlyRead) text += " Рисунки плана прочитаны не полностью.";
    if (losses.plans == PlanRead::None) text += " Не прочитан план.";
    if (losses.plans == PlanRead::Partly) text += " План прочитан не полностью.";
    if (losses.unreadPlanObjects > 0)
        text += " Не прочитано объектов плана: " + std::to_string(losses.unreadPlanObjects) + ".";
    if (losses.untiedPlanObjects > 0)
        text += " Объектов плана без своих узлов (оставлены на месте): " + std::to_string(losses.untiedPlanObjects) + ".";
    return text;
}

// A plans document is the root "name" from its first line to its last; a text that does
// not open with it holds no plan, one that does not close it was cut short.
PlanRead PlanTextShape(const PlanDocument& document) {
    if (document.Empty()) return PlanRead::None;
    const std::vector<XmlDoc::ReadLine>& lines = document.Doc().ReadLines();
    if (lines.empty() || lines.front().text != "<name>") return PlanRead::None;
    if (lines.size() < 2 || lines.back().text != "</name>" || lines.back().depth != 0) return PlanRead::Partly;
    // Damage inside (a tag that does not close, one cut short, text after the end) may
    // have hidden objects from the readers.
    return document.Doc().Whole() ? PlanRead::Whole : PlanRead::Partly;
}

}  // namespace

bool OpenLosses::Any() const {
    return settingsUnread || settingsPartly || countUnread || countDisagreeing >= 0 || !skipped.empty() || !partlyRead.empty() ||
           planPicturesPartlyRead || planPicturesWithoutMemory > 0 || plans != PlanRead::Whole || unreadPlanObjects > 0 || untiedPlanObjects > 0 ||
           !unreadValues.empty() || !unreadElements.empty() || !unreadStreams.empty() ||
           notesUnread || !droppedMarks.empty() || !objectsCutShort.empty() || !unbuiltObjects.empty();
}

void OpenLosses::AddUnreadValues(const std::vector<std::string>& names, const std::string& where) {
    for (const std::string& name : names) unreadValues.push_back(name + " (" + where + ")");
}

void OpenLosses::AddUnreadElements(const std::vector<std::string>& names, const std::string& where) {
    // Each name once, in the order first met, with how many times it stood.
    std::vector<std::pair<std::string, std::size_t>> counted;
    for (const std::string& name : names) {
        const auto at = std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == name; });
        if (at == counted.end()) counted.emplace_back(name, 1);
        else ++at->second;
    }
    for (const auto& [name, count] : counted)
        unreadElements.push_back(name + " (" + (count > 1 ? std::to_string(count) + ", " : "") + where + ")");
}

std::string OpenLosses::Message() const {
    std::string text = "Файл прочитан не полностью.";
    if (settingsUnread) text += " Не прочитаны настройки проекта.";
    if (settingsPartly) text += " Настройки проекта прочитаны не полностью.";
    if (countUnread) text += " Не прочитано число снимков.";
    if (countDisagreeing >= 0)
        text += " Число снимков в настройках проекта (" + std::to_string(countDisagreeing) +
                (countDisagreeing < highestStream ? ") меньше" : ") больше") + ", чем записано в файле (" +
                std::to_string(highestStream) + ").";
    text += PhotoLossesText(*this) + PlanLossesText(*this);
    if (!unreadValues.empty())
        text += " Не прочитаны числа: " + ListedFirst(unreadValues, [](const std::string& v) { return v; }) + ".";
    if (!unreadElements.empty())
        text += " Не прочитаны элементы: " + ListedFirst(unreadElements, [](const std::string& v) { return v; }) + ".";
    if (!unreadStreams.empty())
        text += " Не прочитаны потоки: " + ListedFirst(unreadStreams, [](const std::string& v) { return v; }) + ".";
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
    losses.AddUnreadElements(settings.unreadElements, "настройки");
    if (!settings.found) {
        losses.settingsUnread = true;
        return settings;
    }
    losses.settingsPartly = !settings.whole;
    if (settings.count != SettingsSummary::Count::Usable) {
        losses.countUnread = true;
    } else if (settings.countValue != losses.highestStream) {
        // The program counts the photographs it stores, one stream each: a count above the
        // streams names photographs the file lost, one below them streams it did not count.
        losses.countDisagreeing = settings.countValue;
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

namespace {

// The stream number of `photo` among the photographs read; 0 for one not read.
int NumberOf(const Manag* photo, const std::vector<NumberedPhoto>& read) {
    const auto at =
        std::find_if(read.begin(), read.end(), [photo](const NumberedPhoto& p) { return p.photo == photo; });
    return at == read.end() ? 0 : at->number;
}

}  // namespace

std::vector<std::pair<int, std::size_t>> DroppedMarksByNumber(
    const std::vector<std::pair<const Manag*, std::size_t>>& dropped, const std::vector<NumberedPhoto>& read) {
    std::vector<std::pair<int, std::size_t>> byNumber;
    for (const auto& [photo, count] : dropped)
        if (const int n = NumberOf(photo, read)) byNumber.emplace_back(n, count);
    std::sort(byNumber.begin(), byNumber.end());
    // One entry per photograph, its counts added up.
    std::vector<std::pair<int, std::size_t>> summed;
    for (const auto& [n, count] : byNumber) {
        if (!summed.empty() && summed.back().first == n) summed.back().second += count;
        else summed.emplace_back(n, count);
    }
    return summed;
}

std::vector<int> PhotoNumbersOf(const std::vector<const Manag*>& photos, const std::vector<NumberedPhoto>& read) {
    std::vector<int> numbers;
    for (const Manag* photo : photos)
        if (const int n = NumberOf(photo, read)) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void NotePhotoPassLosses(OpenLosses& losses, const PhotoPassLosses& passes, const std::vector<NumberedPhoto>& read) {
    losses.droppedMarks = DroppedMarksByNumber(passes.droppedMarks, read);
    losses.unbuiltObjects = DroppedMarksByNumber(passes.unbuilt, read);
    std::vector<const Manag*> cutShort = passes.cutShort;
    for (const NumberedPhoto& photo : read)
        if (!photo.photo->xml.Whole()) cutShort.push_back(photo.photo);
    losses.objectsCutShort = PhotoNumbersOf(cutShort, read);
}

std::optional<std::string> ReadNotesStream(const StgFile& stg, OpenLosses& losses) {
    const std::vector<std::string> storages = stg.StorageNames();
    if (!stg.HasStream("info") && std::find(storages.begin(), storages.end(), "info") == storages.end())
        return std::nullopt;
    try {
        return stg.ReadTextStream("info");
    } catch (const Err&) {
        losses.notesUnread = true;
        return std::nullopt;
    }
}

PlanRead ReadPlanStream(const StgFile& stg, std::optional<PlanDocument>& document) {
    document.reset();
    try {
        document.emplace(stg.ReadStream("Plan"));
    } catch (const Err&) {
        return PlanRead::None;
    }
    return PlanTextShape(*document);
}

void NoteUnaskedStreams(OpenLosses& losses, const StgFile& stg) {
    if (!losses.skipped.empty() || losses.countDisagreeing >= 0 || losses.settingsUnread ||
        losses.plans == PlanRead::None || losses.notesUnread)
        return;
    losses.unreadStreams = stg.UnaskedEntries();
}

void NoteUntakenPlanObjects(OpenLosses& losses, const std::optional<PlanDocument>& document) {
    if (!document || losses.plans == PlanRead::None) return;
    losses.unreadPlanObjects = document->UntakenObjects();
    losses.planPicturesWithoutMemory = document->UntakenForLackOfMemory();
}

OpeningReport::OpeningReport() : gathered_(std::make_unique<GatheredMessages>()) {}

OpeningReport::~OpeningReport() = default;

void OpeningReport::Show() {
    const std::vector<std::string> told = gathered_ ? gathered_->Texts() : std::vector<std::string>{};
    gathered_.reset();
    if (const std::string message = OpeningMessage(losses, told); !message.empty())
        Host().MessageBox(message, "ZKV", MsgButtons::Ok);
}

void OpeningReport::ShowFailure(const Err& error) {
    gathered_.reset();
    Host().MessageBox(LogDetailAndGetMessage(error), "ZKV", MsgButtons::Ok);
}
