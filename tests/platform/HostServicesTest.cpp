/*
 * Pins down the two hosts that tests can run against: the quiet one, in place when no other is
 * set, and FakeHost, which records calls and replays prepared answers. Code reaches either through
 * Host(), so a FakeHost takes over by being constructed and steps down by being destroyed. The
 * tests therefore depend on object lifetime, and the recorded calls have to be read while the fake
 * is alive.
 */
#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "platform/host/HostServices.h"

namespace {

TEST(HostServices, QuietHostAnswersEveryQuestionNegativelyAndChoosesNoFile) {
    SetHost(nullptr);
    HostServices& host = Host();
    // The answer is the most negative one the buttons offer: Cancel where there is one, otherwise
    // No, and Ok when nothing else can be pressed.
    EXPECT_EQ(host.MessageBox("text", "ZKV", MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(host.MessageBox("text", "ZKV", MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(host.MessageBox("text", "ZKV", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(host.MessageBox("text", "ZKV", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_FALSE(host.ChooseOpenFile("*.zkv|*.zkv||", "zkv", {}, "Укажите файл"));
    EXPECT_FALSE(host.ChooseSaveFile("*.zkv|*.zkv||", "zkv", {}));
    EXPECT_FALSE(host.ShellOpen("/etc/hostname"));
}

TEST(FakeHost, RecordsCallsAndAnswersFromItsQueuesInOrder) {
    FakeHost fake;
    // Construction alone installs the fake; no SetHost call is needed.
    EXPECT_EQ(&Host(), &fake);
    // Each call takes the next answer from the front, whatever buttons it shows, so the queue must
    // follow the order of the calls below.
    fake.messageAnswers = {MsgAnswer::Yes, MsgAnswer::No};
    fake.saveAnswers = {std::filesystem::path("/tmp/a.zkv")};

    EXPECT_EQ(Host().MessageBox("Сохранить изменения?", "ZKV", MsgButtons::YesNoCancel, MsgIcon::Question),
              MsgAnswer::Yes);
    EXPECT_EQ(Host().MessageBox("второй", "ZKV", MsgButtons::YesNo), MsgAnswer::No);
    // Once the queue is empty the answers are the negative ones.
    EXPECT_EQ(Host().MessageBox("третий", "ZKV", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_EQ(Host().ChooseSaveFile("*.zkv|*.zkv||", "zkv", "old.zkv", "Сохранение файла"),
              std::filesystem::path("/tmp/a.zkv"));
    // Only one save answer was queued and the call before used it up, so this one reports that no
    // file was chosen.
    EXPECT_FALSE(Host().ChooseSaveFile("*.zkv|*.zkv||", "zkv", {}, "Сохранение файла"));
    EXPECT_FALSE(Host().ChooseOpenFile("*.zkv|*.zkv||", "zkv", {}, "Укажите файл"));

    Host().ProgressBegin("Загрузка", 3);
    for (int i = 1; i <= 3; ++i) Host().ProgressStep(i);
    Host().ProgressEnd();
    Host().RequestRedraw(RedrawLeft);
    Host().RequestRedraw(RedrawPlan);
    Host().PumpMessages();
    Host().ShowHelp("::/begin.htm");

    EXPECT_EQ(fake.Messages(), (std::vector<std::string>{"Сохранить изменения?", "второй", "третий"}));
    EXPECT_EQ(fake.LastMessage(), "третий");
    const auto first = fake.CallsOf(FakeHost::CallKind::MessageBox).front();
    EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    const auto saves = fake.CallsOf(FakeHost::CallKind::ChooseSaveFile);
    // Calls that got no answer are recorded too, hence two entries; the assertion also guards the
    // indexing below.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].text, "*.zkv|*.zkv||");
    EXPECT_EQ(saves[0].caption, "Сохранение файла");
    EXPECT_EQ(saves[0].defaultExt, "zkv");
    EXPECT_EQ(saves[0].startName, std::filesystem::path("old.zkv"));
    EXPECT_EQ(fake.CallsOf(FakeHost::CallKind::ProgressBegin).front().number, 3);
    EXPECT_EQ(fake.progressSteps, 3);
    EXPECT_EQ(fake.redrawCount, 2);
    // The targets of separate requests are gathered as bits in one mask, while redrawCount tells
    // how many requests there were.
    EXPECT_EQ(fake.redrawTargets, unsigned(RedrawLeft | RedrawPlan));
    EXPECT_EQ(fake.pumpCount, 1);
    EXPECT_EQ(fake.CallsOf(FakeHost::CallKind::ShowHelp).front().text, "::/begin.htm");

    fake.Clear();
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(fake.redrawCount, 0);
}

TEST(FakeHost, PutsTheQuietHostBackWhenItGoes) {
    // Kept only to compare addresses: the object it points to is gone after the block, so it must
    // not be dereferenced there.
    HostServices* during = nullptr;
    {
        FakeHost fake;
        during = &Host();
    }
    EXPECT_NE(&Host(), during);
    EXPECT_EQ(Host().MessageBox("x", "ZKV", MsgButtons::YesNo), MsgAnswer::No);
}

}  // namespace
