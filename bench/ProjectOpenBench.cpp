// Opening a project of 20 photographs of 6000 x 4000 pixels (made here), against decoding
// the same pictures alone. threads 1: the open decoding every picture in its turn on this
// thread, against the same decodes one after the other; goal open/decodes <= 1.1.
// threads 0: the open as the program runs it (all cores the process may use), against the
// decode pool's own time for the same pictures; goal open/decodes <= 1.2. The references
// keep their bitmaps until all are decoded, as the open keeps its photographs. Every
// iteration times the reference and the open back to back, each first in turn, so load on
// the machine weighs on both alike, and the ratio is of the fastest run of each (the ones
// the machine disturbed least; the kernel zeroing the pages each one faults in is a fifth
// of either's time and varies most); `within_goal` is 1 when it meets the goal. Run it under
// `taskset -c 0,1` for two cores. turned 1: every photograph is stored turned a quarter turn
// (a camera held upright), so the open decodes it into its turned frame; the reference
// decodes the same bytes as stored, and the ratio shows what the turn adds (no goal).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "common/TestPictures.h"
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

// Processor time of the process so far: user and system.
struct CpuUse {
    double user = 0, system = 0;
    static CpuUse Now() {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {seconds(use.ru_utime), seconds(use.ru_stime)};
    }
    double Total() const { return user + system; }
};

// Wall and processor seconds of one timed run.
struct RunTime {
    double wall = 0, cpu = 0, system = 0;
};

// Runs `work`, timing it on the wall and in the process's processor time.
RunTime Timed(const std::function<void()>& work) {
    const CpuUse before = CpuUse::Now();
    RunTime run;
    run.wall = Seconds(work);
    const CpuUse after = CpuUse::Now();
    run.cpu = after.Total() - before.Total();
    run.system = after.system - before.system;
    return run;
}

std::string EncodeJpeg(unsigned seed) { return EncodedPicture(PhotoPicture(kWidth, kHeight, seed), "JPEG", 90); }

std::string PhotoXml(const std::string& key, int n, int rotCount) {
    return kHeader + "<name>\n<BmpRect>\n<name>" + key + "</name>\n<filePath>/photos/IMG_" + std::to_string(n) +
           ".JPG</filePath>\n<titleName>IMG_" + std::to_string(n) +
           ".JPG</titleName>\n<bOrientChange>0</bOrientChange>\n<orientNumber>1</orientNumber>\n"
           "<rotCount>" + std::to_string(rotCount) + "</rotCount>\n</BmpRect>\n</name>\n";
}

// The project files, written once: settings, empty plan and notes, and per photograph its
// header stream and its picture stream; in `turnedFile` every photograph is stored turned.
struct Project {
    Project() : dir(std::filesystem::temp_directory_path() / ("zkv-open-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        std::vector<std::future<std::string>> encoding;
        for (int i = 0; i < kPhotos; ++i) encoding.push_back(std::async(std::launch::async, EncodeJpeg, 100u + i));
        for (auto& e : encoding) pictures.push_back(e.get());
        for (const std::string& p : pictures) streamBytes += p.size();
        file = dir / "bench.zkv";
        turnedFile = dir / "bench-turned.zkv";
        Write(file, 0);
        Write(turnedFile, 1);
    }
    ~Project() { std::filesystem::remove_all(dir); }

    void Write(const std::filesystem::path& path, int rotCount) const {
        StgFile stg;
        stg.Create(path);
        stg.WriteStream(kHeader + "<name>\n<Xml3Data>\n<ManagCount>" + std::to_string(kPhotos) +
                            "</ManagCount>\n</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream(kHeader + "<name>\n</name>\n", "Plan");  // plans without drawings
        stg.WriteTextStream("", "info");
        for (int n = 1; n <= kPhotos; ++n) {
            const std::string key = "IMG_" + std::to_string(n) + ".JPG*1700000000";
            stg.WriteStream(PhotoXml(key, n, rotCount), "xml" + std::to_string(n));
            stg.WriteStream(pictures[n - 1], key);
        }
        stg.Commit();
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
    // Opens the file into a photo set of its own; true when every photograph was read.
    // The open alone is timed: the photo set is made before and freed after it.
    bool Open(int threads, bool turned, RunTime& run) const {
        CommonData data;
        ManagList photos;
        ProjectScene scene(data, photos);
        scene.decodeThreads = threads;
        bool ok = false;
        run = Timed([&] { ok = OpenProject(scene, (turned ? turnedFile : file).string()); });
        return ok && data.countRead == kPhotos;
    }

    std::filesystem::path dir, file, turnedFile;
    std::vector<std::string> pictures;
    std::size_t streamBytes = 0;
};

const Project& TheProject() {
    static const Project project;
    return project;
}

// The bytes of every picture, held as the open holds a stream's.
std::vector<PictureBytes> HeldPictures(const Project& project) {
    std::vector<PictureBytes> held;
    for (const std::string& bytes : project.pictures) held.push_back(CopyPictureBytes(bytes));
    return held;
}

// Decodes every picture on a pool of `threads` (1: one after the other on this thread),
// keeping the results until all are there; the time that took.
RunTime DecodeAll(const std::vector<PictureBytes>& held, int threads) {
    std::vector<DecodedPicture> decoded;
    decoded.reserve(held.size());
    const RunTime run = Timed([&] {
        PictureDecodePool pool(threads);
        std::vector<std::future<DecodedPicture>> decodes;
        for (const PictureBytes& bytes : held)
            decodes.push_back(pool.Start([bytes] { return DecodeTurnedPicture(bytes, 0); }));
        for (auto& d : decodes) decoded.push_back(d.get());
    });
    for (const DecodedPicture& d : decoded) benchmark::DoNotOptimize(d.bitmap.constBits());
    return run;
}

// threads 1: every decode of the open in its turn; 0: the open as the program runs it.
// turned 1: the photographs stored turned, against decodes of the pictures as stored.
// Besides the goal's ratio of wall times, `cpu_ratio` gives that of processor times (the
// fastest of each), which load on a shared machine disturbs less.
void BM_ProjectOpen(benchmark::State& state) {
    const Project& project = TheProject();
    const int threads = static_cast<int>(state.range(0));
    const bool turned = state.range(1) != 0;
    const std::vector<PictureBytes> held = HeldPictures(project);
    constexpr double kNone = std::numeric_limits<double>::infinity();
    RunTime fastestDecodes{kNone, kNone, 0}, fastestOpen{kNone, kNone, 0};
    double openCpu = 0, openSystem = 0, decodesCpu = 0, decodesSystem = 0;
    bool openFirst = false;
    for (auto _ : state) {
        RunTime decodes, open;
        auto openIt = [&] { return project.Open(threads, turned, open); };
        const bool whole = openFirst ? openIt() : true;
        decodes = DecodeAll(held, threads);
        if (!(openFirst ? whole : openIt())) state.SkipWithError("the project did not open whole");
        openFirst = !openFirst;
        fastestDecodes.wall = std::min(fastestDecodes.wall, decodes.wall);
        fastestDecodes.cpu = std::min(fastestDecodes.cpu, decodes.cpu);
        fastestOpen.wall = std::min(fastestOpen.wall, open.wall);
        fastestOpen.cpu = std::min(fastestOpen.cpu, open.cpu);
        openCpu += open.cpu;
        openSystem += open.system;
        decodesCpu += decodes.cpu;
        decodesSystem += decodes.system;
    }
    const double goal = threads == 1 ? 1.1 : 1.2;
    const double ratio = fastestOpen.wall / fastestDecodes.wall;
    state.counters["cores"] = threads == 1 ? 1 : DecodeThreadCount();
    state.counters["decodes_s"] = fastestDecodes.wall;
    state.counters["open_s"] = fastestOpen.wall;
    state.counters["open/decodes"] = ratio;
    if (!turned) {  // the goals are for photographs opened as they were stored
        state.counters["goal"] = goal;
        state.counters["within_goal"] = ratio <= goal ? 1 : 0;
    }
    state.counters["cpu_ratio"] = fastestOpen.cpu / fastestDecodes.cpu;
    state.counters["open_system/cpu"] = openSystem / openCpu;
    state.counters["decodes_system/cpu"] = decodesSystem / decodesCpu;
    state.counters["read_streams_s"] = project.ReadStreams();
    state.counters["MB"] = static_cast<double>(project.streamBytes) / 1e6;
}
BENCHMARK(BM_ProjectOpen)->ArgNames({"threads", "turned"})->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What the machine gives at the moment: the same 20 decodes on the pool, with nothing else
// around them (no file, no photo set).
void BM_DecodesAlone(benchmark::State& state) {
    const std::vector<PictureBytes> held = HeldPictures(TheProject());
    RunTime all;
    for (auto _ : state) {
        const RunTime run = DecodeAll(held, 0);
        all.wall += run.wall;
        all.cpu += run.cpu;
    }
    state.counters["cores"] = DecodeThreadCount();
    state.counters["cpu/wall"] = all.cpu / all.wall;
}
BENCHMARK(BM_DecodesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
