// ProjectOpenFuzz: opens arbitrary bytes as a project file. Input that starts with the
// compound-file signature is written as it stands; any other input is cut at each "\n--\n"
// into the streams "commonData", "Plan", "info", "xml1", "p.jpg*1", "xml2", "xml3", which
// are stored in a valid compound file first, so the readers behind the container get
// exercised too. Every photograph counts as a 4000 x 3000 picture, so measuring objects
// get fitted and the node, line and plan readers run behind the fit; plan nodes go to the
// plan of their photograph. The open must end, with or without a message, and never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <array>
#include <memory>

#include "StreamInput.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/picture/PictureDecodePool.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/OrientSolver.h"
#include "project/ProjectOpen.h"

namespace {

// The same name on every run (a name that changed would change what the run explores):
// one run at a time in a temporary folder, which scripts/fuzz.sh gives each target of its own.
std::filesystem::path InputFile() { return std::filesystem::temp_directory_path() / "zkv-open-fuzz.zkv"; }

// Plan nodes and stations go to the plan of the photograph's measuring object.
class FuzzFrame : public FrameState {
public:
    FuzzFrame() {
        for (int i = 0; i < 7; ++i) plans[i] = std::make_unique<ManagPlan>(i);
    }
    Manag* PlanOf(int n) override { return n >= 0 && n < 7 ? plans[n].get() : nullptr; }
    Manag* ViewManag(ViewSide view) override { return view == ViewSide::Plan ? plans[1].get() : nullptr; }
    void UpdateStationOfPhoto(Manag* m) override {
        Plan(*m).UpdateCameraPoints(*m, m->solution.camera, m->photoNumber, Data().zAngRot);
    }
    void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) override {
        Plan(*m).UpdateMapNode(dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
    }
    void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) override {
        Plan(*m).UpdateMapNodeMono(dynamic_cast<MapNodeMono*>(mark), p);
    }
    bool HasNodeOfPhoto(Manag* m, Shape* mark) override {
        auto* node = dynamic_cast<MapNode*>(mark);
        return node && Plan(*m).HasNodeOf(node);
    }
    void AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                        const Point3& p) override {
        Plan(*m).AddMapNode(number, photoA, photoB, dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
    }
    void AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p) override {
        if (auto* mono = dynamic_cast<MapNodeMono*>(mark)) Plan(*m).AddMapNodeMono(photoNumber, mono, p);
    }
    ManagPlan& Plan(const Manag& m) { return *plans[m.orientNumber >= 1 && m.orientNumber <= 6 ? m.orientNumber : 1]; }

    std::array<std::unique_ptr<ManagPlan>, 7> plans;
};

}  // namespace

// The photographs are decoded on the calling thread: with workers, the order in which they
// run would change what each run explores.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDecodeThreadCount(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = InputFile();
    if (!fuzz::WriteInput(file, bytes, {"commonData", "Plan", "info", "xml1", "p.jpg*1", "xml2", "xml3"})) return 0;
    {
        FuzzFrame frame;
        SetFrame(&frame);
        ManagList photos;
        OrientSolver solver;
        solver.AttachPhotoSet(&photos);
        solver.jitterCallLimit = 2;
        solver.radialDistortion = 0.0;  // the seeds' marks are projected without distortion
        solver.hooks.pictureSize = [](const Manag&) { return std::make_optional(std::make_pair(4000.0, 3000.0)); };
        ProjectScene scene{frame.Data(), photos};
        for (int i = 0; i < 7; ++i) scene.plans[i] = frame.plans[i].get();
        scene.solver = &solver;
        scene.dataFolder = file.parent_path();
        OpenProject(scene, file.string());
        // The plans go before the photographs whose nodes they point to.
        for (auto& plan : frame.plans) plan.reset();
        SetFrame(nullptr);
    }
    std::filesystem::remove(file);
    return 0;
}
