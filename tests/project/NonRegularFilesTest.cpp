// A FIFO, a link to /dev/zero, a socket or a folder named as a photograph, a fragment file
// or a project is refused at once with the can't-open message of that road and the reason. Each read runs in a child
// process under a time guard, so a regression fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// A listening UNIX socket bound at `path`, closed at the end of the scope.
class SocketFile {
public:
    explicit SocketFile(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = path.string();
        if (fd_ < 0 || name.size() >= sizeof(address.sun_path)) return;
        name.copy(address.sun_path, name.size());
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) ::listen(fd_, 1);
    }
    ~SocketFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    int fd_;
};

std::string Guarded(const ChildBody& road, const fs::path& target) {
    return RunInChild(road, target.string(), std::chrono::seconds(10)).value_or("did not end");
}

}  // namespace

TEST(NonRegularFiles, PhotographsFragmentsAndProjectsRefuseThemAtOnce) {
    TempFolder dir("zkv-nonregular");
    const fs::path fifo = dir / "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.frag");
    const fs::path socket = dir / "socket.jpg";
    const SocketFile listening(socket);
    ASSERT_EQ(fs::status(socket).type(), fs::file_type::socket);
    const fs::path folder = dir / "folder.jpg";
    fs::create_directory(folder);
    for (const fs::path& target : {fifo, dir / "zero.frag", socket, folder}) {
        SCOPED_TRACE(target);
        const std::string reason =
            "«" + target.string() + "» — не обычный файл (папка, устройство или канал), открыть его нельзя.";
        // The photograph road names the file and then, as the other roads, the reason.
        EXPECT_EQ(Guarded(kPhotoRoad, target),
                  ManagList::kUnreadableMessage + target.string() + "\n" + reason + "|refused");
        EXPECT_EQ(Guarded(kFragmentRoad, target), reason + "|0");
        EXPECT_EQ(Guarded(kProjectRoad, target), OpenFailedMessage(reason) + "|refused");
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST(NonRegularFiles, APhotographThatCannotBeReadForAnotherReasonIsNamedAsBefore) {
    TempFolder dir("zkv-nonregular-other");
    const fs::path missing = dir / "missing.jpg";
    EXPECT_EQ(Guarded(kPhotoRoad, missing), ManagList::kUnreadableMessage + missing.string() + "|refused");
}
