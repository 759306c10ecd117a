// A FIFO, or a link to /dev/zero, named as a photograph, a fragment file or a project is
// refused at once with the can't-open message of that road. Each read runs in a child
// process under a time guard, so a regression fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/ChildRun.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/settings/CommonData.h"
#include "project/ManagS.h"
#include "project/ProjectOpen.h"

namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += text + "|";
    return all;
}

// What each road made of the file: its messages, then what it kept.
const ChildBody kPhotoRoad("NonRegularFiles.Photo", [](const std::string& target) {
    FakeHost host;
    ManagList photos;
    const bool refused = photos.LoadChosenPhoto(target) == ManagList::PhotoLoad::Unreadable;
    return Joined(host.Messages()) + (refused ? "refused" : "loaded");
});
const ChildBody kFragmentRoad("NonRegularFiles.Fragment", [](const std::string& target) {
    FakeHost host;
    ManagS fragment;
    fragment.ReadXml(target);
    return Joined(host.Messages()) + std::to_string(fragment.list1.Size());
});
const ChildBody kProjectRoad("NonRegularFiles.Project", [](const std::string& target) {
    FakeHost host;
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    const bool opened = OpenProject(scene, target);
    return Joined(host.Messages()) + (opened ? "opened" : "refused");
});

std::string Guarded(const ChildBody& road, const fs::path& target) {
    return RunInChild(road, target.string(), std::chrono::seconds(10)).value_or("did not end");
}

}  // namespace

TEST(NonRegularFiles, PhotographsFragmentsAndProjectsRefuseThemAtOnce) {
    TempFolder dir("zkv-nonregular");
    const fs::path fifo = dir / "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.frag");
    for (const fs::path& target : {fifo, dir / "zero.frag"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Guarded(kPhotoRoad, target), ManagList::kUnreadableMessage + target.string() + "|refused");
        EXPECT_EQ(Guarded(kFragmentRoad, target),
                  "«" + target.string() +
                      "» — не обычный файл (папка, устройство или канал), открыть его нельзя.|0");
        EXPECT_EQ(Guarded(kProjectRoad, target),
                  OpenFailedMessage("«" + target.string() +
                                    "» — не обычный файл (папка, устройство или канал), открыть его нельзя.") +
                      "|refused");
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}
