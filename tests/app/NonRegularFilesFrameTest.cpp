// Files that are not regular, through the main window: a FIFO, or a link to /dev/zero,
// chosen in "Открыть" or in the photograph loading dialog is refused at once with the
// program's can't-open message and the reason, and the project stays empty. A watchdog
// releases a reader blocked on the FIFO, so a regression fails the test instead of hanging it.
// A link loop is named as such by both.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ProgramRig.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "project/ProjectOpen.h"

namespace {

namespace fs = std::filesystem;

// Opens the FIFO for writing once `limit` has passed, which ends any blocked open or
// read of it; Fired() tells whether it had to.
class FifoWatchdog {
public:
    FifoWatchdog(fs::path fifo, std::chrono::seconds limit)
        : fifo_(std::move(fifo)), thread_([this, limit] { Watch(limit); }) {}
    ~FifoWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool Fired() const {
        const std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    void Watch(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return stopped_; })) return;
        fired_ = true;
        lock.unlock();
        // A writer that opens and closes gives a blocked reader its end of file.
        for (int i = 0; i < 50; ++i) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    fs::path fifo_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// "Открыть" and the photograph loading dialog, each given `target`, refuse it with their
// can't-open message and `reason`; the project stays unnamed and no photograph loads.
void ExpectBothRoutesRefuse(ProgramRig& rig, FakeHost& host, const fs::path& target, const std::string& reason) {
    CMainFrame& frame = *rig.frame;
    host.Clear();
    rig.prompts->openChoice = target;
    frame.RunCommand(CmdFileOpen);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{OpenFailedMessage(reason)});
    EXPECT_EQ(frame.Caption().toStdString(), "Без Имени.zkv");

    host.Clear();
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    host.openFilesAnswers.push_back({target});
    loading->LoadPhotos();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{ManagList::kUnreadableMessage + target.string() + "\n" + reason});
    frame.RunCommand(CmdLoadPhotos);
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        EXPECT_FALSE(frame.Photos().At(i)->picture->IsLoaded()) << i;
}

}  // namespace

TEST(NonRegularFilesFrame, OpenAndPhotoLoadingRefuseAFifoAndADevice) {
    TempFolder dir("zkv-nonregular");
    HomeFolder home(dir.Path());
    const fs::path fifo = dir / "fifo.zkv";
    const fs::path zero = dir / "zero.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    FakeHost host;
    ProgramRig rig;
    for (const fs::path& target : {fifo, zero}) {
        SCOPED_TRACE(target);
        const FifoWatchdog guard(fifo, std::chrono::seconds(20));
        ExpectBothRoutesRefuse(rig, host, target,
                               "«" + target.string() +
                                   "» — не обычный файл (папка, устройство или канал), открыть его нельзя.");
        EXPECT_FALSE(guard.Fired()) << "the open waited on the FIFO";
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// A path whose symbolic links run in a loop: "Открыть" and the photograph loading dialog
// both name the loop as the reason.
TEST(NonRegularFilesFrame, OpenAndPhotoLoadingNameALinkLoop) {
    TempFolder dir("zkv-link-loop");
    HomeFolder home(dir.Path());
    FakeHost host;
    ProgramRig rig;
    for (const char* name : {"loop.zkv", "loop.jpg"}) {
        const fs::path target = dir / name;
        const fs::path other = dir / (std::string("other-") + name);
        SCOPED_TRACE(target);
        fs::create_symlink(other, target);
        fs::create_symlink(target, other);
        ExpectBothRoutesRefuse(rig, host, target,
                               "Символические ссылки пути «" + target.string() + "» замыкаются в круг.");
    }
}
