// What an open or a merge takes from a project file before its photographs: the settings
// stream, the "xml"N streams the file holds and what the stored count says against them,
// and the one message that names whatever could not be read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/settings/SettingsSummary.h"
#include "project/GatheredMessages.h"
#include "project/PlanXml.h"

class Err;
class Manag;
class StgFile;

// How much of the "Plan" stream an open could read.
enum class PlanRead { Whole, Partly, None };

// What an open or merge could not read; named in one message at the end.
struct OpenLosses {
    // "commonData" missing, unreadable or without "Xml3Data".
    bool settingsUnread = false;
    // "commonData" read, but cut short or damaged: values after the damage may be lost.
    bool settingsPartly = false;
    // "ManagCount" missing or no count.
    bool countUnread = false;
    // The stored count when it is not the highest photograph stream number (-1 when it
    // is), and that number.
    int countDisagreeing = -1;
    int highestStream = 0;
    // The photograph numbers not read, ascending: streams missing below the highest one
    // there is, and streams whose photograph, header or picture could not be read.
    std::vector<int> skipped;
    // Of `skipped`, the photographs whose picture found no memory to be decoded in.
    std::vector<int> noMemory;
    // Of `skipped`, the photographs whose picture claims more than the picture size limit.
    std::vector<int> tooLarge;
    // Of `skipped`, the photographs whose picture would take more memory than a decode may.
    std::vector<int> tooMuchMemory;
    // Of `skipped`, the photographs whose picture is of a kind the program does not read.
    std::vector<int> notSupported;
    // The photographs read whose pictures could be read only partly, ascending.
    std::vector<int> partlyRead;
    // Pictures on the plans read only partly.
    bool planPicturesPartlyRead = false;
    // Plan objects (picture fragments, vehicles) not read because their pictures found no
    // memory to be decoded in; not among `unreadPlanObjects`.
    std::size_t planPicturesWithoutMemory = 0;
    PlanRead plans = PlanRead::Whole;
    // Plan objects of the kinds the plans read that no plan took: unreadable, or bound to
    // nodes of photographs the open could not read.
    std::size_t unreadPlanObjects = 0;
    // Plan objects kept in place, untied, where a node they were stored on is not there.
    std::size_t untiedPlanObjects = 0;
    // Stored values that held no finite number, each as its name and where it stood
    // ("dABi (настройки)", "x (снимок 2)", "x (план)"): the object holding it was dropped
    // or the value's default kept.
    std::vector<std::string> unreadValues;
    // Notes the unreadable values of one document under `where`.
    void AddUnreadValues(const std::vector<std::string>& names, const std::string& where);
    // Elements of a stream no reader took (unknown ones, repeated values, list entries
    // beyond those read), each name once with how many, and where it stood
    // ("foo (настройки)", "currVert (9998, настройки)").
    std::vector<std::string> unreadElements;
    // Notes the elements of one document no reader took (XmlDoc::UnreadElements), under `where`.
    void AddUnreadElements(const std::vector<std::string>& names, const std::string& where);
    // The streams and sub-storages of the file no reading asked for (StgFile::UnaskedEntries).
    std::vector<std::string> unreadStreams;
    // The "info" stream is there but cannot be read: the notes stay empty.
    bool notesUnread = false;
    // Photographs read (stream number N) whose stereo marks were dropped because the
    // photograph they pair with was not read, with how many each lost; ascending by N.
    std::vector<std::pair<int, std::size_t>> droppedMarks;
    // Photographs read (stream numbers, ascending) whose objects an error stopped reading,
    // or whose stream was cut short or damaged: the objects before it were kept, the rest
    // may be dropped.
    std::vector<int> objectsCutShort;
    // Photographs read (stream number N) with stored objects that did not become part of
    // the project (of no kind the program reads, or not buildable from what is stored),
    // with how many each; ascending by N.
    std::vector<std::pair<int, std::size_t>> unbuiltObjects;

    bool Any() const;
    // "Файл прочитан не полностью." and each loss; at most kListedNumbers photograph
    // numbers are listed, the rest counted ("и ещё K").
    std::string Message() const;
    static constexpr std::size_t kListedNumbers = 20;
};

// The one message of an open: the losses (when there are any), then the texts its readers
// and fits would have shown on their own, one per line. Empty when there is nothing to say.
std::string OpeningMessage(const OpenLosses& losses, const std::vector<std::string>& gathered);

// The one message of an open or a merge. While it lives, the plain messages its readers and
// fits would show one by one are gathered instead; Show then names the losses and those
// texts in one message box. Ended without Show (an exception), the gathered texts go.
class OpeningReport {
public:
    OpeningReport();
    ~OpeningReport();
    OpeningReport(const OpeningReport&) = delete;
    OpeningReport& operator=(const OpeningReport&) = delete;

    OpenLosses losses;

    // Ends the gathering and shows the one message, when there is anything to say.
    void Show();
    // A reading that failed: ends the gathering, drops what it held and shows the error alone.
    void ShowFailure(const Err& error);

private:
    std::unique_ptr<GatheredMessages> gathered_;
};

// The numbers N of the "xml"N streams the file holds (letter case ignored, N from 1 to
// 1,000,000 without leading zeros), ascending, each once. A sub-storage of such a name
// counts too: it stands where the photograph's stream should, which then cannot be read.
std::vector<int> PhotoStreamNumbers(const StgFile& stg);

// The settings stream read through `read` (which applies it or only summarises it). A
// stream that is missing or unreadable is named in `losses` when the file holds
// photograph streams (`present`), and its Err is thrown on otherwise: such a file holds
// nothing of a project. A stream without "Xml3Data" and a count that is missing, no count
// or below the streams present are named in `losses`.
SettingsSummary ReadSettingsStream(const StgFile& stg, const std::vector<int>& present, OpenLosses& losses,
                                   const std::function<SettingsSummary(const std::string&)>& read);

// A photograph an open or merge read whole, with the number N of its "xml"N stream.
struct NumberedPhoto {
    const Manag* photo = nullptr;
    int number = 0;
};

// The stereo marks (or objects) the photographs read left out, as the passes give them, under
// each photograph's stream number as `read` holds it, ascending; the counts of a photograph
// named more than once are added up.
std::vector<std::pair<int, std::size_t>> DroppedMarksByNumber(
    const std::vector<std::pair<const Manag*, std::size_t>>& dropped, const std::vector<NumberedPhoto>& read);

// What the node and line passes over the photographs read left out, as they give it.
struct PhotoPassLosses {
    std::vector<std::pair<const Manag*, std::size_t>> droppedMarks;
    std::vector<std::pair<const Manag*, std::size_t>> unbuilt;
    std::vector<const Manag*> cutShort;
};

// Names in `losses`, under the stream numbers `read` holds, what the passes left out, and
// the photographs whose stream was cut short or damaged (XmlDoc::Whole) as cut short.
void NotePhotoPassLosses(OpenLosses& losses, const PhotoPassLosses& passes, const std::vector<NumberedPhoto>& read);

// The stream numbers of `photos` as `read` holds them, ascending, each once.
std::vector<int> PhotoNumbersOf(const std::vector<const Manag*>& photos, const std::vector<NumberedPhoto>& read);

// The numbers up to the highest of `present` (ascending) that it lacks, merged with
// `failed` (ascending, each in `present`): ascending, each once.
std::vector<int> UnreadPhotoNumbers(const std::vector<int>& present, const std::vector<int>& failed);

// The text of the "info" stream. None when the file holds no "info" entry (nothing to
// name) or when the entry is there but cannot be read, which is named in `losses`.
std::optional<std::string> ReadNotesStream(const StgFile& stg, OpenLosses& losses);

// The "Plan" stream read into `document` (left empty when the stream cannot be read), and
// how much of it is a plans document: None when the stream is missing or unreadable, holds
// nothing (the program always writes the root) or does not open with the root "name";
// Partly when it does not close it.
PlanRead ReadPlanStream(const StgFile& stg, std::optional<PlanDocument>& document);

// Names in `losses` the streams of the file no reading asked for, unless a stream the
// reading needed was lost (photographs, settings, plans or notes not read, a photograph
// count that disagrees with the streams): a stream under
// a damaged name, or the picture of a photograph not read, is then named by that loss.
void NoteUnaskedStreams(OpenLosses& losses, const StgFile& stg);

// Names in `losses` the objects of the plans document that no plan took, and those whose
// pictures found no memory; nothing when the stream held no plans document.
void NoteUntakenPlanObjects(OpenLosses& losses, const std::optional<PlanDocument>& document);
