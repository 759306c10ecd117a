// Opening a project whose eight photographs all name one stored picture stream of 200
// megapixels (20000 x 10000, made here row by row so making it takes little memory). The
// goal: the open's peak memory stays below 1.5 GB, as one decoded picture (800 MB) and
// the stream take; eight decodes of their own would take 6.4 GB. The counters give the
// growth of the process's peak resident size over the open and the stream's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/LibjpegWriter.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "project/ProjectOpen.h"

namespace {

constexpr int kPhotos = 8;
constexpr int kWidth = 20000;
constexpr int kHeight = 10000;
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
const std::string kKey = "BIG.JPG*1700000000";

// A detailed picture encoded one row at a time.
std::string EncodeLargeJpeg() {
    PhotoRows rows(kWidth, kHeight);
    return LibjpegWritten(kWidth, kHeight, 3, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_set_quality(&c, 85, TRUE); },
                          [&](int y) { return rows.Row(y); });
}

std::string PhotoXml(int n) {
    return kHeader + "<name>\n<BmpRect>\n<name>" + kKey + "</name>\n<filePath>/photos/BIG.JPG</filePath>\n"
           "<titleName>BIG " + std::to_string(n) + "</titleName>\n<bOrientChange>0</bOrientChange>\n"
           "<orientNumber>1</orientNumber>\n<rotCount>0</rotCount>\n</BmpRect>\n</name>\n";
}

long PeakKb() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

struct Project {
    Project() : dir(std::filesystem::temp_directory_path() / ("zkv-share-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        const std::string picture = EncodeLargeJpeg();
        streamBytes = picture.size();
        file = dir / "bench.zkv";
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(kHeader + "<name>\n<Xml3Data>\n<ManagCount>" + std::to_string(kPhotos) +
                            "</ManagCount>\n</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream(kHeader + "<name>\n</name>\n", "Plan");  // plans without drawings
        stg.WriteTextStream("", "info");
        for (int n = 1; n <= kPhotos; ++n) stg.WriteStream(PhotoXml(n), "xml" + std::to_string(n));
        stg.WriteStream(picture, kKey);
        stg.Commit();
    }
    ~Project() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir, file;
    std::size_t streamBytes = 0;
};

void BM_OpenEightPhotographsOfOneStream(benchmark::State& state) {
    const Project project;
    const long before = PeakKb();
    for (auto _ : state) {
        CommonData data;
        ManagList photos;
        ProjectScene scene(data, photos);
        if (!OpenProject(scene, project.file.string()) || data.countRead != kPhotos)
            state.SkipWithError("the project did not open whole");
    }
    state.counters["peak_growth_MB"] = static_cast<double>(PeakKb() - before) / 1024.0;
    state.counters["stream_MB"] = static_cast<double>(project.streamBytes) / 1e6;
}
BENCHMARK(BM_OpenEightPhotographsOfOneStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
