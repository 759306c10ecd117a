// Paint of a photograph view holding a 6000 x 4000 photograph, at fit zoom and at 1:1,
// in a 1600 x 900 view. Goal: a median of at most 16 ms per paint for each.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "app/views/Bmp1View.h"
#include "common/TestPictures.h"
#include "model/manag/Manag.h"
#include "model/picture/BmpRect.h"

namespace {

struct Scene {
    Manag manag;
    std::unique_ptr<Bmp1View> view;
};

Scene* g_scene = nullptr;

void PaintLoop(benchmark::State& state) {
    Bmp1View& view = *g_scene->view;
    for (auto _ : state) {
        view.repaint();
        benchmark::ClobberMemory();
    }
}

void BM_PaintAtFitZoom(benchmark::State& state) {
    g_scene->view->FitPhoto();
    g_scene->view->repaint();  // the reduced copies are made on the first paint
    PaintLoop(state);
}

void BM_PaintAtOneToOne(benchmark::State& state) {
    Bmp1View& view = *g_scene->view;
    // Scale 1, the middle of the photograph in the middle of the view.
    view.Port().SetMatrix(Matrix(1, 0, 0, 1, 800 - 3000, 450 - 2000));
    PaintLoop(state);
}

BENCHMARK(BM_PaintAtFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintAtOneToOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Scene scene;
    scene.manag.picture->LoadFromStream(EncodedPicture(PhotoPicture(6000, 4000), "JPEG", 90), "photo", "", "photo.jpg");
    if (!scene.manag.picture->IsLoaded()) {
        std::fprintf(stderr, "could not make the test photograph\n");
        return 1;
    }
    scene.view = std::make_unique<Bmp1View>();
    scene.view->SetManag(&scene.manag);
    scene.view->resize(1600, 900);
    scene.view->show();
    QApplication::processEvents();
    g_scene = &scene;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene = nullptr;
    return 0;
}
