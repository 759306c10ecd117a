// Recording stand-ins for the frame's project, tools and prompts, and a frame fixture
// that wires them, so that the shell's commands run without a model behind them.
#pragma once

#include <QApplication>
#include <QDialog>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/FramePrompts.h"
#include "app/frame/MainFrame.h"
#include "platform/Err.h"

// One log is shared by the fakes of a rig, so the order of its lines is the order of calls across
// project, tools and prompts. Has and Count compare whole lines: after "save a.zkv" is logged,
// asking for "save" finds nothing.
struct ShellLog {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

// A save can fail in two ways that callers handle separately: a false result, or an Err thrown out
// of the call.
enum class SaveOutcome { Ok, ReturnsFalse, Throws };

// A project without content: tests set the public fields to choose what the frame is told, then
// read the log and the same fields to see what it did.
class FakeProject final : public ProjectDocument {
public:
    explicit FakeProject(ShellLog& log) : log_(log) {}

    bool hasPhotos = false;
    std::filesystem::path path;
    SaveOutcome saveOutcome = SaveOutcome::Ok;
    bool openSucceeds = true;
    int subPlans = 0;
    // When set, thrown by the open, the merge or the save in place of their work.
    std::exception_ptr openThrows, mergeThrows, saveThrows;

    bool HasPhotos() const override { return hasPhotos; }
    // Tied to hasPhotos, so a test cannot have work without photographs or the reverse.
    bool HoldsWork() const override { return hasPhotos; }
    std::filesystem::path FilePath() const override { return path; }
    void SetFilePath(const std::filesystem::path& p) override { path = p; }
    bool TextsMayBeSaved() override { return true; }
    // The new path stays even when the save fails. saveThrows is looked at before saveOutcome, so
    // a set exception wins over any outcome.
    bool SaveProject(const std::filesystem::path& p) override {
        log_.Add("save " + p.string());
        path = p;  // named before anything is written, as the project writer does
        if (saveThrows) std::rethrow_exception(saveThrows);
        if (saveOutcome == SaveOutcome::Throws) throw Err("disk full");
        // Only a successful save ends the partly read state; after a false result or an exception
        // the flag keeps its value.
        if (saveOutcome == SaveOutcome::Ok) openedPartly = false;
        return saveOutcome == SaveOutcome::Ok;
    }
    bool OpenProject(const std::filesystem::path& p) override {
        log_.Add("open " + p.string());
        // A failed open, by exception or by false, leaves hasPhotos true but the path unchanged,
        // so a test can check that the frame clears up after it. openThrows wins over
        // openSucceeds.
        if (openThrows) {
            hasPhotos = true;  // a half-read project
            std::rethrow_exception(openThrows);
        }
        if (!openSucceeds) {
            hasPhotos = true;  // a half-read project
            return false;
        }
        // Success does not touch openedPartly; a test that wants a partly read project sets the
        // flag itself.
        path = p;
        hasPhotos = true;
        return true;
    }
    // Clears the project's state only. The settings for later calls, such as saveOutcome,
    // openSucceeds, subPlans and the exceptions, survive a reset.
    void Reset() override {
        log_.Add("reset");
        path.clear();
        openedPartly = false;
        hasPhotos = false;
    }
    std::filesystem::path LastPhotoFolder() const override { return "/photos"; }
    int SubPlanCount() const override { return subPlans; }
    // Exactly this one path counts as already loaded; a test of merging a file twice has to use
    // it.
    bool IsLoaded(const std::filesystem::path& p) const override { return p == "/merged/a.zkv"; }
    // Logs the attempt before it may throw, and changes no field either way.
    void MergeProject(const std::filesystem::path& p) override {
        log_.Add("merge " + p.string());
        if (mergeThrows) std::rethrow_exception(mergeThrows);
    }
    void UpdatePhotoNavButtons() override { log_.Add("nav buttons"); }
    bool OpenedPartly() const override { return openedPartly; }
    // Set by the test; cleared by Reset and by a successful save.
    bool openedPartly = false;

private:
    // Held by reference, so the log must outlive the fake.
    ShellLog& log_;
};

// Commands leave a line in the log and queries answer from the public fields. The two marker
// setters store their value without logging, and ForgetMovingText and RemoveAllStitchLines leave
// no trace, so a test cannot detect those two calls here.
class FakeTools final : public ToolModel {
public:
    explicit FakeTools(ShellLog& log) : log_(log) {}

    bool bothShown = false;
    bool leftHasObject = true, rightHasObject = true;
    int leftNumber = 1, rightNumber = 2;
    int objectCount = 2;
    int pairedNodes = 0;
    int lineKind = 4;
    bool fragmentScalable = false;
    bool textWritten = false;
    float radius = 200.0f, aspect = 1.0f;

    void ResetToolAll() override { log_.Add("ResetToolAll"); }
    void EndPlanTool() override { log_.Add("EndPlanTool"); }
    void EndPhotoTools() override { log_.Add("EndPhotoTools"); }
    // The tool code is logged as its number from ToolNumber, so expected lines carry the number,
    // not the enumerator's name.
    void StartNewShapeAll(ToolCode code) override { log_.Add("StartNewShapeAll " + std::to_string(ToolNumber(code))); }
    void StartPlanShape(ToolCode code) override { log_.Add("StartPlanShape " + std::to_string(ToolNumber(code))); }
    void StartPhotoShape(Side side, ToolCode code) override {
        // Starting tool number 4 on the left photograph logs "StartPhotoShape left 4".
        log_.Add(std::string("StartPhotoShape ") + (side == Side::Left ? "left " : "right ") +
                 std::to_string(ToolNumber(code)));
    }
    void StartDeleteToolAll() override { log_.Add("StartDeleteToolAll"); }
    void SetPlanEditTool() override { log_.Add("SetPlanEditTool"); }
    void SetPhotoEditTools() override { log_.Add("SetPhotoEditTools"); }
    void StartTextTool() override { log_.Add("StartTextTool"); }
    void ForgetMovingText() override {}
    bool IsMovingText() const override { return false; }
    bool PlanTextBeingWritten() const override { return textWritten; }
    void StepTextSize(bool up) override { log_.Add(up ? "text up" : "text down"); }
    bool FragmentScalable() const override { return fragmentScalable; }
    void ScaleFragment(bool up) override { log_.Add(up ? "fragment up" : "fragment down"); }
    float MarkerRadius() const override { return radius; }
    void SetMarkerRadius(float r) override { radius = r; }
    float MarkerAspect() const override { return aspect; }
    void SetMarkerAspect(float a) override { aspect = a; }
    int LineToolKind() const override { return lineKind; }
    bool BothPhotosShown() const override { return bothShown; }
    bool HasMeasuringObject(Side side) const override { return side == Side::Left ? leftHasObject : rightHasObject; }
    int OrientNumber(Side side) const override { return side == Side::Left ? leftNumber : rightNumber; }
    int MeasuringObjectCount() const override { return objectCount; }
    bool GeneralPlanShown() const override { return false; }
    void SelectPlan(int number) override { log_.Add("SelectPlan " + std::to_string(number)); }
    int PairedNodeCount() const override { return pairedNodes; }
    bool AnyOrientLine() const override { return false; }
    void RemoveAllStitchLines() override {}
    void UndoPlan() override { log_.Add("UndoPlan"); }
    void RedoPlan() override { log_.Add("RedoPlan"); }
    void DeleteSelected() override { log_.Add("DeleteSelected"); }

private:
    ShellLog& log_;
};

// Answers the frame's questions without opening a window, so commands that would wait for the user
// run straight through. Each question is logged before it is answered.
class FakePrompts final : public FramePrompts {
public:
    explicit FakePrompts(ShellLog& log) : log_(log) {}

    // Each question takes one answer from the front, so queue them in the order the questions will
    // come.
    std::deque<MsgAnswer> answers;                  // for the save question
    // Empty means the dialog returns no file. Unlike the queued answers a choice is not used up:
    // it serves every later dialog until the test changes it.
    std::optional<std::filesystem::path> saveChoice; // what the save dialog returns
    std::optional<std::filesystem::path> openChoice;

    MsgAnswer AskSaveChanges() override {
        log_.Add("ask");
        return NextAnswer(answers);
    }
    // Answers to the question before a save over a file the open could not read whole.
    std::deque<MsgAnswer> partlyReadAnswers;
    MsgAnswer AskSaveOverPartlyRead() override {
        log_.Add("ask partly read");
        return NextAnswer(partlyReadAnswers);
    }
    void Message(const std::string& text) override { log_.Add("message " + text); }
    // Answered No whatever the text, so the Yes branch of such a question cannot be reached with
    // this fake.
    MsgAnswer AskYesNo(const std::string& text) override {
        log_.Add("yesno " + text);
        return MsgAnswer::No;
    }
    std::optional<std::filesystem::path> ChooseProjectToSave(const std::string& title,
                                                             const std::filesystem::path&) override {
        // Only the title is logged; the path passed in is ignored, so the log cannot show what the
        // frame proposed.
        log_.Add("save dialog " + title);
        return saveChoice;
    }
    std::optional<std::filesystem::path> ChooseProjectToOpen(const std::string& title,
                                                             const std::filesystem::path&) override {
        log_.Add("open dialog " + title);
        return openChoice;
    }

private:
    // The next queued answer; Cancel when none is left.
    static MsgAnswer NextAnswer(std::deque<MsgAnswer>& queue) {
        // A queue holding one No answers No first and Cancel from then on, so an unexpected extra
        // question shows up as a cancelled command rather than a hang.
        if (queue.empty()) return MsgAnswer::Cancel;
        const MsgAnswer a = queue.front();
        queue.pop_front();
        return a;
    }

    ShellLog& log_;
};

// A frame on the fakes; the fakes stay reachable through the fixture.
struct FrameRig {
    // Declared before the frame because members are destroyed in reverse order: the frame and the
    // fakes it owns go first, while the log they refer to still exists.
    ShellLog log;
    // This pointer and the next two do not own; they are valid only as long as the frame keeps its
    // parts.
    FakeProject* project = nullptr;
    FakeTools* tools = nullptr;
    FakePrompts* prompts = nullptr;
    std::unique_ptr<CMainFrame> frame;

    // `extra` may add parts (the tool panels) before the frame is built.
    explicit FrameRig(const std::function<void(FrameParts&)>& extra = {}) {
        FrameParts parts;
        auto p = std::make_unique<FakeProject>(log);
        auto t = std::make_unique<FakeTools>(log);
        auto q = std::make_unique<FakePrompts>(log);
        // Taken before the moves below, which leave the unique pointers empty.
        project = p.get();
        tools = t.get();
        prompts = q.get();
        parts.project = std::move(p);
        parts.tools = std::move(t);
        parts.prompts = std::move(q);
        // Runs after the raw pointers are taken, so it must not replace the project, tools or
        // prompts: the fixture would then point at a destroyed fake.
        if (extra) extra(parts);
        frame = std::make_unique<CMainFrame>(std::move(parts));
    }

    // Every tool dialog as a plain dialog whose closing step is logged.
    void RegisterAllDialogs(const std::function<void(ToolDlg, QWidget&)>& extraStep = {}) {
        // Walks the dialogs by number, taking ToolDlg values to run from 0 to kToolDlgCount - 1.
        for (int i = 0; i < kToolDlgCount; ++i) {
            const auto dlg = static_cast<ToolDlg>(i);
            ToolDialogKind kind;
            kind.create = [](QWidget* parent) { return new QDialog(parent); };
            // The step runs long after this function has returned, so extraStep is captured by
            // copy. The captured this ties the step to the rig's address: the rig must stay in
            // place while the frame lives.
            kind.closingStep = [this, i, dlg, extraStep](QWidget& w) {
                // Gives "close 3 visible" or "close 3 hidden", which tells whether the step ran
                // while the dialog was still on screen.
                log.Add("close " + std::to_string(i) + (w.isVisible() ? " visible" : " hidden"));
                if (extraStep) extraStep(dlg, w);
            };
            frame->RegisterToolDialog(dlg, std::move(kind));
        }
    }

    // Counts a dialog as open when the frame returns a pointer for it, whether or not it is
    // visible.
    bool AnyDialogOpen() const {
        for (int i = 0; i < kToolDlgCount; ++i)
            if (frame->ToolDialog(static_cast<ToolDlg>(i))) return true;
        return false;
    }

    // Carries out pending deleteLater calls for all objects at once. Processing ordinary events
    // does not necessarily do so, so call this before checking that a closed dialog is gone.
    static void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
