// PictureProbe: loads one picture file the way the program does, in a process of its own,
// so a test can measure the memory that loading takes (its peak resident size).
//   picture_probe photo <file>      loading a photograph into the photo set
//   picture_probe fragment <file>   a picture chosen for a fragment
//   picture_probe project <file>    opening a project file
// Prints "loaded" or "refused", then every message the program showed, one a line, then
// "peak " and the peak resident size of this program in kB (the kernel's VmHWM, which
// counts this program's own memory only, not the memory of the process that started it).
#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/FakeHost.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "model/manag/ManagList.h"
#include "model/settings/CommonData.h"
#include "project/ProjectOpen.h"

namespace {

bool Load(const std::string& route, const std::string& file) {
    if (route == "photo") {
        ManagList photos;
        return photos.LoadChosenPhoto(file) != ManagList::PhotoLoad::Unreadable;
    }
    if (route == "fragment") {
        BmpRectFrag fragment;
        return fragment.LoadPictureFile(file);
    }
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    return OpenProject(scene, file) && photos.LeftManag()->picture->IsLoaded();
}

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_probe photo|fragment|project <file>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FakeHost host;
    const bool loaded = Load(argv[1], argv[2]);
    std::printf("%s\n", loaded ? "loaded" : "refused");
    for (const std::string& message : host.Messages()) std::printf("%s\n", message.c_str());
    std::printf("peak %ld\n", PeakResidentKb());
    return 0;
}
