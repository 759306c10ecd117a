// Opening a project of 20 photographs of 6000 x 4000 pixels (made here), with the
// pictures decoded on all cores the process may use, beside the same open decoding them
// one after the other. The goal: open <= 1.5 x (sum of single decodes / cores) + the time
// to read the streams; the counters give that sum, the cores, the stream reading and the
// ratio of the open to the goal (at most 1 meets it). Run it under `taskset -c 0,1` for
// two cores.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "BenchPhoto.h"
#include "model/manag/ManagList.h"
#include "model/picture/PictureDecodeJobs.h"
#include "model/picture/PictureDecodePool.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "project/ProjectOpen.h"

namespace {

constexpr int kPhotos = 20;
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

std::string EncodeJpeg(unsigned seed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    MakeTestPhoto(kWidth, kHeight, seed).save(&buffer, "JPEG", 90);
    return bytes.toStdString();
}

std::string PhotoXml(const std::string& key, int n) {
    return kHeader + "<name>\n<BmpRect>\n<name>" + key + "</name>\n<filePath>/photos/IMG_" + std::to_string(n) +
           ".JPG</filePath>\n<titleName>IMG_" + std::to_string(n) +
           ".JPG</titleName>\n<bOrientChange>0</bOrientChange>\n<orientNumber>1</orientNumber>\n"
           "<rotCount>0</rotCount>\n</BmpRect>\n</name>\n";
}

// The project file, written once: settings, empty plan and notes, and per photograph its
// header stream and its picture stream.
struct Project {
    Project() : dir(std::filesystem::temp_directory_path() / ("zkv-open-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        std::vector<std::future<std::string>> encoding;
        for (int i = 0; i < kPhotos; ++i) encoding.push_back(std::async(std::launch::async, EncodeJpeg, 100u + i));
        for (auto& e : encoding) pictures.push_back(e.get());
        file = dir / "bench.zkv";
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(kHeader + "<name>\n<Xml3Data>\n<ManagCount>" + std::to_string(kPhotos) +
                            "</ManagCount>\n</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream("", "Plan");
        stg.WriteTextStream("", "info");
        for (int n = 1; n <= kPhotos; ++n) {
            const std::string key = "IMG_" + std::to_string(n) + ".JPG*1700000000";
            stg.WriteStream(PhotoXml(key, n), "xml" + std::to_string(n));
            stg.WriteStream(pictures[n - 1], key);
            streamBytes += pictures[n - 1].size();
        }
        stg.Commit();
    }
    ~Project() { std::filesystem::remove_all(dir); }

    // Every picture decoded once, one after the other on this thread.
    double SerialDecodeSum() const {
        double sum = 0;
        for (const std::string& bytes : pictures) {
            const PictureBytes held = CopyPictureBytes(bytes);
            sum += Seconds([&] { benchmark::DoNotOptimize(DecodeTurnedPicture(held, 0).bitmap.constBits()); });
        }
        return sum;
    }
    // Reading every stream the open reads, without decoding.
    double ReadStreams() const {
        return Seconds([&] {
            StgFile stg;
            stg.Open(file);
            benchmark::DoNotOptimize(stg.ReadStream("commonData"));
            for (int n = 1; n <= kPhotos; ++n) {
                benchmark::DoNotOptimize(stg.ReadStream("xml" + std::to_string(n)));
                benchmark::DoNotOptimize(stg.OpenStream("IMG_" + std::to_string(n) + ".JPG*1700000000").data());
            }
        });
    }
    // The open alone is timed (wall and processor time): the photo set is made before and
    // freed after it.
    bool Open(int threads, double& seconds, double& cpu) const {
        CommonData data;
        ManagList photos;
        ProjectScene scene(data, photos);
        scene.decodeThreads = threads;
        bool ok = false;
        const double cpuStart = CpuSeconds();
        seconds += Seconds([&] { ok = OpenProject(scene, file.string()); });
        cpu += CpuSeconds() - cpuStart;
        return ok && data.countRead == kPhotos;
    }

    std::filesystem::path dir, file;
    std::vector<std::string> pictures;
    std::size_t streamBytes = 0;
};

const Project& TheProject() {
    static const Project project;
    return project;
}

// threads 0: the open as the program runs it (all cores); 1: every decode in its turn.
void BM_ProjectOpen(benchmark::State& state) {
    const Project& project = TheProject();
    const int threads = static_cast<int>(state.range(0));
    const int cores = threads == 1 ? 1 : DecodeThreadCount();
    // The references are measured in the same run as the opens, so load on the machine
    // weighs on both alike.
    const double decodeSum = project.SerialDecodeSum();
    const double read = project.ReadStreams();
    double open = 0, cpu = 0;
    for (auto _ : state) {
        if (!project.Open(threads, open, cpu)) state.SkipWithError("the project did not open whole");
    }
    const double iterations = static_cast<double>(state.iterations());
    const double goal = 1.5 * decodeSum / cores + read;
    state.counters["cores"] = cores;
    state.counters["decode_sum_s"] = decodeSum;
    state.counters["read_streams_s"] = read;
    state.counters["open_s"] = open / iterations;
    state.counters["cpu/wall"] = cpu / open;
    state.counters["open/decode_sum"] = open / iterations / decodeSum;
    state.counters["open/goal"] = open / iterations / goal;
    state.counters["MB"] = static_cast<double>(project.streamBytes) / 1e6;
}
BENCHMARK(BM_ProjectOpen)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference for what the machine gives at the moment: the same 20 decodes on the
// same pool with nothing else around them (no file, no photo set).
void BM_DecodesAlone(benchmark::State& state) {
    const Project& project = TheProject();
    std::vector<PictureBytes> held;
    for (const std::string& bytes : project.pictures) held.push_back(CopyPictureBytes(bytes));
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        wall += Seconds([&] {
            PictureDecodePool pool;
            std::vector<std::future<DecodedPicture>> decodes;
            for (const PictureBytes& bytes : held)
                decodes.push_back(pool.Start([bytes] { return DecodeTurnedPicture(bytes, 0); }));
            for (auto& d : decodes) benchmark::DoNotOptimize(d.get().bitmap.constBits());
        });
        cpu += CpuSeconds() - cpuStart;
    }
    state.counters["cores"] = DecodeThreadCount();
    state.counters["cpu/wall"] = cpu / wall;
}
BENCHMARK(BM_DecodesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
