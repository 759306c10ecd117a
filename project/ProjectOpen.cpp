#include "project/ProjectOpen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodePool.h"
#include "model/picture/PictureDecodeShare.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/PlanJoining.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/HostServices.h"
#include "project/PlanXml.h"
#include "project/ProjectOpenStreams.h"

namespace {

constexpr int kMaxMeasuringObjects = 6;
constexpr int kMaxQuarterTurns = 3;
constexpr const char* kNoPictureNamed = "No picture named";

// A header value the writer always stores: missing, it is named.
bool ReadIntField(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, int& out) {
    double v = 0.0;
    if (doc.FindNeededNumber(r, key, v) != XmlDoc::NumberFound::Read) return false;
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    out = static_cast<int>(std::trunc(v));
    return true;
}

// The measuring object of an "Object" element, when all three vertices are complete; what
// a vertex lacks is named.
void ReadOrientir(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::array<PointD, 3> points;
    const char* names[3] = {"A", "B", "C"};
    if (!Orientir::ReadVertexPoints(doc, object, points)) return;
    // The photograph's own number stands; the stored one is checked, so damage is named.
    double stored = 0.0;
    doc.FindNeededNumber(object, "orientNumber", stored);
    auto orientir = std::make_unique<Orientir>();
    for (int i = 0; i < 3; ++i) orientir->AddVertex(std::make_unique<MapNodeOrient>(names[i], points[i]));
    photo.list1.Append(std::move(orientir));
}

// Copies the placement records of the photograph's measuring object into it (the last
// matching record stays).
void ApplyMultiObjectRecords(const CommonData& data, Manag& m) {
    if (data.iMultiOrient < 1) return;
    for (const MultiObjectRecord& rec : data.multiObjectRecords) {
        if (rec.number != m.orientNumber) continue;
        m.initPoint = {rec.initPointx, rec.initPointy};
        m.rotPoint = {rec.rotPointx, rec.rotPointy};
        m.endPoint = {rec.endPointx, rec.endPointy};
        m.rotAngle = rec.rotAngle;
    }
}

// The orientation controller takes over the camera values of the settings stream.
void ApplyCamera(const CameraSettings& camera, OrientSolver& solver) {
    solver.focus = camera.focus;
    solver.baseFocus = camera.baseFocus;
    solver.diag = camera.diag;
    solver.xf = camera.xf;
    solver.yf = camera.yf;
    solver.xm = camera.xm;
    solver.ym = camera.ym;
    solver.radialDistortion = camera.distor;
}

CameraSettings CameraOf(const OrientSolver* solver) {
    CameraSettings camera;
    if (!solver) return camera;
    camera.focus = solver->focus;
    camera.baseFocus = solver->baseFocus.value_or(solver->focus);
    camera.diag = solver->diag;
    camera.xf = solver->xf;
    camera.yf = solver->yf;
    camera.xm = solver->xm;
    camera.ym = solver->ym;
    camera.distor = solver->radialDistortion;
    return camera;
}

// The photographs' nodes and lines after the fit, then the plans' triangles and a
// recompute without refit; what the passes left out comes back.
PhotoPassLosses ReadPhotoObjects(ProjectScene& scene, const std::vector<int>& skipped) {
    ManagList& photos = scene.photos;
    PhotoPassLosses passes;
    passes.droppedMarks = photos.ReadNodesAll(skipped, &passes.cutShort, &passes.unbuilt);
    photos.ComputeMonoAll();
    photos.ReadLinesAll(&passes.cutShort, &passes.unbuilt);
    for (int n = 1; n < static_cast<int>(scene.plans.size()); ++n)
        if (ManagPlan* plan = scene.plans[n]) plan->EnsureOrientir(photos, photos.fittedSides, scene.data.zAngRot, scene.data.xAngRot,
                                                                scene.data.yAngRot);
    if (scene.solver) scene.solver->Recompute(false);
    photos.UpdatePhotoNavButtons();
    if (scene.data.bDeltaNode) {
        photos.LeftManag()->ShowNodeDeltas(true);
        photos.RightManag()->ShowNodeDeltas(true);
    }
    return passes;
}

// The photographs of the set that were not read whole.
std::vector<const Manag*> UnreadPhotos(const ManagList& photos, const std::vector<NumberedPhoto>& read) {
    std::vector<const Manag*> unread;
    for (const auto& m : photos.photos)
        if (std::none_of(read.begin(), read.end(), [&](const NumberedPhoto& p) { return p.photo == m.get(); }))
            unread.push_back(m.get());
    return unread;
}

// The settings, then every photograph stream the file holds, whatever the stored count
// says, each photograph with its placement from the settings. The numbers not read go
// into `losses`; the photographs read whole come back with their numbers.
std::vector<NumberedPhoto> ReadSettingsAndPhotos(ProjectScene& scene, StgFile& stg, OpenLosses& losses) {
    CommonData& data = scene.data;
    const std::vector<int> present = PhotoStreamNumbers(stg);
    ReadSettingsStream(stg, present, losses, [&](const std::string& text) {
        CameraSettings camera = CameraOf(scene.solver);
        const SettingsSummary settings = data.ReadXml(text, scene.photos.enteredSides, scene.photos.fittedSides,
                                                      camera, scene.cameraBase, scene.dataFolder);
        if (scene.solver) ApplyCamera(camera, *scene.solver);
        return settings;
    });
    std::vector<NumberedPhoto> read;
    const std::vector<int> failed = ReadStoredPhotos(stg, scene.photos, present, [&](Manag& m, int number) {
        ApplyMultiObjectRecords(data, m);
        read.push_back({&m, number});
    }, scene.decodeThreads, &losses);
    losses.skipped = UnreadPhotoNumbers(present, failed);
    data.countRead = static_cast<int>(read.size());
    return read;
}

// The fit of the photographs read, then their nodes and lines; the marks and objects they
// lost go into `losses`.
void FitAndReadPhotoObjects(ProjectScene& scene, const std::vector<NumberedPhoto>& read, OpenLosses& losses) {
    if (const std::vector<int>& chosen = scene.data.chosenCandidates; !chosen.empty()) {
        // Entries beyond the photographs with a measuring object have none to go to.
        const std::size_t used = scene.photos.ApplyChosenCandidates(chosen);
        losses.AddUnreadElements(std::vector<std::string>(chosen.size() - used, "currVert"), "настройки");
    }
    if (scene.solver) scene.solver->FitAll(UnreadPhotos(scene.photos, read));
    NotePhotoPassLosses(losses, ReadPhotoObjects(scene, losses.skipped), read);
}

// The plans' drawings; every plan's undo history starts at its loaded drawing. None when
// the stream is missing, unreadable, empty or holds no plans document; Partly when the
// document was cut short or a plan's reading was.
PlanRead ReadPlans(ProjectScene& scene, StgFile& stg, std::optional<PlanDocument>& document) {
    PlanRead read = ReadPlanStream(stg, document);
    try {
        if (document) {
            for (ManagPlan* plan : scene.plans)
                if (plan) plan->RefreshNodes();
            // The general plan's own drawing is tied to the nodes of its copies, which exist
            // only once the plans are placed on it: it is read after the placement.
            PlanSet plans = scene.plans;
            plans[0] = nullptr;
            if (!LoadPlansXml(plans, *document, scene.photos, &stg) && read == PlanRead::Whole) read = PlanRead::Partly;
            if (scene.solver) scene.solver->Recompute(false);
        }
    } catch (const Err&) {
        if (read == PlanRead::Whole) read = PlanRead::Partly;
    }
    for (ManagPlan* plan : scene.plans)
        if (plan) plan->ResetUndoHistory();
    return read;
}

// The general plan's own drawing, read when its copies stand; false when the reading
// was cut short.
bool ReadGeneralPlanDrawing(ProjectScene& scene, std::optional<PlanDocument>& document, const StgFile& stg) {
    ManagPlan* general = scene.plans[0];
    if (!general) return true;
    // Without a readable stream the general plan has no drawing to read, as an empty one.
    const bool complete = !document || ReadPlanXml(*general, *document, false, scene.photos, &stg);
    general->ResetUndoHistory();
    return complete;
}

// What the views show after an open.
void ShowOpenedProject(ProjectScene& scene) {
    std::vector<Manag*> all;
    for (auto& m : scene.photos.photos) all.push_back(m.get());
    ShowStitchedPair(scene.photos, all);
    if (scene.views) ApplyViewMode(scene.data, *scene.views);
    if (ManagPlan* shown = ShownPlan()) {
        shown->SetMarkerSize(static_cast<float>(scene.data.nodeSizeP));
        shown->Recompute();
        shown->RecomputeDims();
    }
    if (scene.viewHooks.fitViews) scene.viewHooks.fitViews();
}

// The plans of further measuring objects go back onto the general plan, then the general
// plan's own drawing is read onto them; false when that reading was cut short.
bool PlaceOnGeneralPlan(ProjectScene& scene, std::optional<PlanDocument>& plans, const StgFile& stg) {
    const CommonData& data = scene.data;
    const bool place = data.iMultiOrient >= 2 && !data.multiObjectRecords.empty();
    if (place)
        if (auto* general = dynamic_cast<ManagPlanSum*>(scene.plans[0])) {
            for (const MultiObjectRecord& rec : data.multiObjectRecords)
                if (rec.number >= 1 && rec.number < static_cast<int>(scene.plans.size()) && scene.plans[rec.number])
                    general->ReplayPlacement(*scene.plans[rec.number], rec);
        }
    const bool complete = ReadGeneralPlanDrawing(scene, plans, stg);
    if (place && scene.viewHooks.selectPlan) scene.viewHooks.selectPlan(0);
    return complete;
}

}  // namespace

std::vector<std::string> ReadHeaderXml(Manag& photo) {
    std::vector<std::string> outOfRange;
    const XmlDoc& doc = photo.xml;
    const XmlDoc::LineRange root = doc.Lines();
    // The header is the first hit: the search also finds every Object of type "BmpRect".
    const auto headers = doc.FindChildren(root, "BmpRect");
    if (!headers.empty()) {
        const XmlDoc::LineRange& h = headers.front();
        int orientNumber = photo.orientNumber;
        ReadIntField(doc, h, "orientNumber", orientNumber);
        if (orientNumber < 1 || orientNumber > kMaxMeasuringObjects) throw Err(kBadOrientNumber);
        // A value the header lacks is empty, never what the manager held before.
        photo.name.clear();
        photo.filePath.clear();
        photo.titleName.clear();
        doc.GetText(h, "name", photo.name);
        doc.GetText(h, "filePath", photo.filePath);
        doc.GetText(h, "titleName", photo.titleName);
        double flag = 0.0;
        if (doc.GetNumber(h, "bOrientChange", flag)) photo.bOrientChange = flag != 0.0;
        photo.orientNumber = orientNumber;
        // The turns are counted -3..3; any other count is no turn the program made.
        if (int turns = 0; ReadIntField(doc, h, "rotCount", turns)) {
            if (turns >= -kMaxQuarterTurns && turns <= kMaxQuarterTurns) photo.rotCount = turns;
            else {
                photo.rotCount = 0;
                outOfRange.emplace_back("rotCount");
            }
        }
    }
    for (const XmlDoc::LineRange& object : doc.FindChildren(root, "Object")) {
        std::string type;
        if (doc.GetAttr(object.begin, "type", type) && type == "Orientir") ReadOrientir(photo, doc, object);
    }
    return outOfRange;
}

namespace {

// A stored photograph between its reading and its picture: the manager of its slot with
// the header read, and the picture stream's bytes (none when the header names no picture).
struct StoredPhoto {
    Manag* photo = nullptr;
    PictureBytes bytes;
    std::vector<std::string> outOfRange;  // header values out of their range
};

// "xml"N into the manager of its slot, the header, then the bytes of the picture stream it
// names. Throws Err when the stream, its header or the picture stream cannot be read (the
// manager keeps what was read).
StoredPhoto ReadStoredPhotoStreams(StgFile& stg, ManagList& photos, int n, PictureDecodeShare& shared) {
    const std::string text = stg.ReadStream("xml" + ToStr<int>(n));
    StoredPhoto stored;
    stored.photo = photos.ManagForSlot(n);
    Manag& m = *stored.photo;
    m.xml.LoadStream(text);
    stored.outOfRange = ReadHeaderXml(m);
    // The program stores a photograph only with its picture: a header naming none was
    // damaged, and the photograph could not be shown or fitted.
    if (m.name.empty()) throw Err(kNoPictureNamed);
    if (!m.name.empty()) stored.bytes = shared.Bytes(m.name, [&] { return stg.OpenStream(m.name); });
    return stored;
}

int StoredTurns(const Manag& m) { return m.rotCount % 4; }

// The manager takes its decoded, turned picture; Err when the bytes held none.
void TakeStoredPicture(StoredPhoto& stored, DecodedPicture decoded) {
    if (!stored.bytes) return;
    Manag& m = *stored.photo;
    m.picture->LoadDecoded(std::move(stored.bytes), std::move(decoded), StoredTurns(m), m.name, m.filePath,
                           m.titleName);
}

}  // namespace

std::vector<int> ReadStoredPhotos(StgFile& stg, ManagList& photos, const std::vector<int>& numbers,
                                  const std::function<void(Manag&, int)>& read, int threads, OpenLosses* losses) {
    // The streams are read here, one photograph after the other; only the decodes run on
    // the pool. The results are taken in the same order, so the managers, the skipped
    // numbers and what `read` does come out as in a serial load.
    struct Pending {
        int n = 0;
        bool failed = false;
        StoredPhoto stored;
        std::shared_future<DecodedPicture> decoded;
    };
    PictureDecodePool pool(threads);
    // Photographs naming one picture stream share its bytes and its decode.
    PictureDecodeShare shared(pool);
    std::vector<Pending> pending;
    for (const int n : numbers) {
        Pending p;
        p.n = n;
        try {
            p.stored = ReadStoredPhotoStreams(stg, photos, n, shared);
            if (p.stored.bytes) p.decoded = shared.Decode(p.stored.bytes, StoredTurns(*p.stored.photo));
        } catch (const Err&) {
            p.failed = true;
        }
        pending.push_back(std::move(p));
    }
    auto take = [&read, losses](Pending& p) {
        if (p.failed) return false;
        PictureRead how = PictureRead::Whole;
        try {
            if (p.stored.bytes) {
                DecodedPicture decoded = AwaitDecode(p.decoded);
                how = decoded.read;
                TakeStoredPicture(p.stored, std::move(decoded));
            }
        } catch (const Err&) {
            if (losses && how == PictureRead::NoMemory) losses->noMemory.push_back(p.n);
            if (losses && how == PictureRead::TooLarge) losses->tooLarge.push_back(p.n);
            if (losses && how == PictureRead::TooMuchMemory) losses->tooMuchMemory.push_back(p.n);
            if (losses && how == PictureRead::NotSupported) losses->notSupported.push_back(p.n);
            return false;
        }
        if (losses && how == PictureRead::Partly) losses->partlyRead.push_back(p.n);
        if (losses) losses->AddUnreadValues(p.stored.outOfRange, "снимок " + std::to_string(p.n));
        if (read) read(*p.stored.photo, p.n);
        return true;
    };
    std::vector<int> skipped;
    for (Pending& p : pending)
        if (!take(p)) skipped.push_back(p.n);
    return skipped;
}

void NoteUnreadValues(OpenLosses& losses, const ManagList& photos, const PlanDocument* plans) {
    int number = 0;
    for (const auto& photo : photos.photos) {
        const std::string where = "снимок " + std::to_string(++number);
        losses.AddUnreadValues(photo->unreadableInXml.Names(), where);
        // A photograph not read is named as such; its objects are counted apart.
        if (photo->picture->IsLoaded()) losses.AddUnreadElements(photo->xml.UnreadElements("Object"), where);
    }
    if (plans) {
        losses.AddUnreadValues(plans->Unreadable().Names(), "план");
        losses.AddUnreadElements(plans->UnreadElements(), "план");
    }
}

std::string OpenFailedMessage(const std::string& reason) {
    return reason.empty() ? std::string(kOpenFailedMessage) : std::string(kOpenFailedMessage) + "\n" + reason;
}

void ShowStitchedPair(ManagList& photos, const std::vector<Manag*>& among) {
    std::vector<Manag*> withLine;
    for (Manag* m : among)
        if (m->FindOrientir() && m->FindOrientLine()) withLine.push_back(m);
    if (withLine.size() < 2) return;
    Manag* left = withLine.front();
    Manag* right = withLine.back();
    if (right->photoNumber < left->photoNumber) std::swap(left, right);
    photos.ShowPhotoPair(photos.IndexOf(left) + 1, photos.IndexOf(right) + 1);
    JoinPlans(photos);
}

bool OpenProjectFile(StgFile& stg, const std::string& path) {
    try {
        stg.Open(path);
    } catch (const Err& e) {
        Host().MessageBox(OpenFailedMessage(LogDetailAndGetMessage(e)), "ZKV", MsgButtons::Ok);
        return false;
    }
    return true;
}

bool OpenProject(ProjectScene& scene, const std::string& path) {
    scene.photos.LeftManag()->ClearShapes();
    scene.photos.RightManag()->ClearShapes();
    StgFile stg;
    if (!OpenProjectFile(stg, path)) return false;
    OpeningReport report;
    OpenLosses& losses = report.losses;
    std::optional<PlanDocument> planDocument;
    try {
        const std::vector<NumberedPhoto> read = ReadSettingsAndPhotos(scene, stg, losses);
        FitAndReadPhotoObjects(scene, read, losses);
        if (std::optional<std::string> notes = ReadNotesStream(stg, losses)) scene.data.notes = std::move(*notes);
        losses.plans = ReadPlans(scene, stg, planDocument);
        losses.planPicturesPartlyRead = AnyPartlyReadPicture(scene.plans);
        ShowOpenedProject(scene);
    } catch (const Err& e) {
        report.ShowFailure(e);
        return false;
    }
    scene.data.filePath = path;
    scene.data.defaultNodeSizeDone = true;
    if (!PlaceOnGeneralPlan(scene, planDocument, stg) && losses.plans == PlanRead::Whole) losses.plans = PlanRead::Partly;
    for (ManagPlan* plan : scene.plans)
        if (plan) losses.untiedPlanObjects += plan->UntieMissingNodes();
    NoteUntakenPlanObjects(losses, planDocument);
    NoteUnreadValues(losses, scene.photos, planDocument ? &*planDocument : nullptr);
    NoteUnaskedStreams(losses, stg);
    stg.Close();
    scene.data.loadedFiles.push_back(path);
    scene.data.openedPartly = losses.Any();
    report.Show();
    return true;
}
