// Placing a stereo mark without its twin: the guide line traced column by column (and,
// for an upright guide, row by row) on a 4000 x 3000 photograph, all inside the click.
// Goal: one click under 20 ms at -O2 (a Debug build with sanitizers takes about 17 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>

#include "SyntheticScene.h"
#include "geometry/Orientation.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/picture/BmpRect.h"
#include "photogrammetry/NodeMarking.h"

namespace {

// Two fitted photographs shown side by side, a left mark waiting for its twin.
class GuideScene : public FrameState {
public:
    explicit GuideScene(double rightRoll) {
        const SceneTriangle tri = Scalene();
        Fit(left_, tri, {-1.3, -4.1, 1.6}, 0.0);
        Fit(right_, tri, {4.2, -3.6, 1.5}, rightRoll);
        SetFrame(this);
        auto mark = std::make_unique<MapNode>();
        const std::optional<PointD> at = ProjectPoint(leftCamera_, Point3(1.2, 0.8, 0.3));
        mark->SetPosition(at->x, at->y);
        mark->number = 1;
        mark->pairList = &right_.list1;
        left_.list1.Append(mark.release());
    }
    ~GuideScene() override { SetFrame(nullptr); }
    GuideScene(const GuideScene&) = delete;
    GuideScene& operator=(const GuideScene&) = delete;

    Manag* ViewManag(ViewSide view) override {
        return view == ViewSide::Left ? &left_ : view == ViewSide::Right ? &right_ : nullptr;
    }
    Manag& Right() { return right_; }

private:
    void Fit(Manag& m, const SceneTriangle& tri, const Point3& position, double roll) {
        SceneCamera camera;
        camera.position = position;
        camera.target = tri.Centroid();
        camera.roll = roll;
        if (&m == &left_) leftCamera_ = camera;
        m.cam = MakePhotoCam(camera, tri);
        m.solution = FitTriangle(m.cam, 0, 0, 0, 0, FitOptions());
        m.picture->SetPictureSize(camera.width, camera.height);
    }

    Manag left_, right_;
    SceneCamera leftCamera_;
};

void BM_PlaceMarkWithGuide(benchmark::State& state) {
    GuideScene scene(state.range(0) == 0 ? 0.0 : std::numbers::pi / 2.0);
    for (auto _ : state) {
        PlaceNodeStereo(1);
        state.PauseTiming();
        scene.Right().RemoveLineViews();
        state.ResumeTiming();
    }
}
// 0: guide across the picture (by columns), 1: upright guide (by rows).
BENCHMARK(BM_PlaceMarkWithGuide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
