// Saving and reopening a project of four photographs of about 8 MB each, side by side
// with copying the same bytes as plain files; the counters give the ratios to the copy.
// A save is flushed to the disk, so it is set against a copy flushed too (cp, then sync
// of the copy); the goal is a save/copy ratio of at most 1.5.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "project/ProjectFile.h"

namespace {

constexpr int kPhotos = 4;
constexpr std::size_t kPhotoBytes = std::size_t(8) << 20;

std::filesystem::path BenchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("zkv-project-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A small JPEG padded after its end marker to the photograph size; decoders stop at the end.
void WritePhoto(const std::filesystem::path& file, int seed) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(seed * 40, 100, 200));
    SavePicture(image, file, "JPEG");
    std::ofstream out(file, std::ios::binary | std::ios::app);
    const std::string padding(kPhotoBytes, char(seed));
    out.write(padding.data(), std::streamsize(padding.size()));
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Scene {
    Scene() : dir(BenchFolder()) {
        for (int i = 3; i <= kPhotos; ++i) photos.ManagForSlot(i);
        for (int i = 0; i < kPhotos; ++i) {
            const auto file = dir / ("photo" + std::to_string(i) + ".jpg");
            WritePhoto(file, i + 1);
            photos.At(i)->picture->LoadPhotoBitmap(file.string());
            sources.push_back(file);
        }
        content.photos = &photos;
        content.plansXml = [] { return std::string(20000, 'p'); };
    }
    ~Scene() { std::filesystem::remove_all(dir); }
    // Copying the photographs' bytes as plain files: what the save is compared with.
    void CopyPhotos() const {
        for (std::size_t i = 0; i < sources.size(); ++i)
            std::filesystem::copy_file(sources[i], dir / ("copy" + std::to_string(i)),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The same copy made as durable as a save: each copy and the folder flushed to the disk
    // (what `cp` followed by `sync` of the copy does).
    void CopyPhotosAndSync() const {
        CopyPhotos();
        for (std::size_t i = 0; i < sources.size(); ++i) SyncPath(dir / ("copy" + std::to_string(i)), O_RDONLY);
        SyncPath(dir, O_RDONLY | O_DIRECTORY);
    }
    static void SyncPath(const std::filesystem::path& path, int flags) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::path dir;
    ManagList photos;
    CommonData data;
    ProjectContent content;
    std::vector<std::filesystem::path> sources;
};

void BM_SaveProjectAgainstCopy(benchmark::State& state) {
    Scene scene;
    const std::string file = (scene.dir / "bench.zkv").string();
    double save = 0, copy = 0;
    for (auto _ : state) {
        save += Seconds([&] { SaveProject(scene.data, scene.content, file); });
        copy += Seconds([&] { scene.CopyPhotosAndSync(); });
    }
    state.counters["save/copy"] = save / copy;
}
BENCHMARK(BM_SaveProjectAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading every stream of the saved file into memory (the pictures are not decoded).
void BM_OpenProjectAgainstCopy(benchmark::State& state) {
    Scene scene;
    const std::string file = (scene.dir / "bench.zkv").string();
    SaveProject(scene.data, scene.content, file);
    double open = 0, copy = 0;
    for (auto _ : state) {
        open += Seconds([&] {
            StgFile stg;
            stg.Open(file);
            for (const std::string& name : stg.StreamNames()) benchmark::DoNotOptimize(stg.ReadStream(name));
        });
        copy += Seconds([&] { scene.CopyPhotos(); });
    }
    state.counters["open/copy"] = open / copy;
}
BENCHMARK(BM_OpenProjectAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
