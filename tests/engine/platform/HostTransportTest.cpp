/*
 * Checks how host messages go out through a replaceable transport and come in through a queue.
 * Outgoing text goes straight to whatever HostTransport::current() returns, while deliver() only
 * queues incoming text until MainThreadQueue::drain() hands it to the receiver. The transport, the
 * receiver and the queue are process-wide, so the fixture resets them around each test, and the
 * receiver tests depend on the order in which they set, deliver and drain.
 */
#include "engine/platform/HostTransport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/LoggingTransport.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/RecordingTransport.h"

using eng::HostTransport;
using eng::MainThreadQueue;
using eng::RecordingTransport;
using eng::SentHostMessage;

namespace {
struct HostTransportTest : ::testing::Test {
    void SetUp() override { MainThreadQueue::drain(); }
    void TearDown() override {
        // The receiver goes before the drain: test receivers capture locals by reference that are
        // gone by now, so a message still queued must be dropped, not handed to them.
        HostTransport::setReceiver(nullptr);
        HostTransport::setCurrent(nullptr);
        MainThreadQueue::drain();
    }
};
}  // namespace

TEST_F(HostTransportTest, TheRecorderKeepsEverySentMessageInOrder) {
    RecordingTransport& recorder = RecordingTransport::install();
    EXPECT_EQ(&HostTransport::current(), &recorder);
    HostTransport::current().send("privacy", "");
    HostTransport::current().send("ad_revive", "");
    HostTransport::current().send("privacy", "again");
    EXPECT_EQ(recorder.sent(), (std::vector<SentHostMessage>{{"privacy", ""}, {"ad_revive", ""}, {"privacy", "again"}}));
    recorder.clear();
    EXPECT_TRUE(recorder.sent().empty());
}

TEST_F(HostTransportTest, TheDefaultTransportLogsWhatItSends) {
    HostTransport::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<eng::LoggingTransport*>(&HostTransport::current()), nullptr);
    platform_test::LogCapture log;
    HostTransport::current().send("show_adicon", "");
    HostTransport::current().send("moregame", "page 2");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    EXPECT_NE(log.lines()[0].text.find("show_adicon"), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("moregame"), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("page 2"), std::string::npos);
}

TEST_F(HostTransportTest, DeliveredMessagesReachTheReceiverOnlyAtTheDrain) {
    std::vector<std::string> received;
    HostTransport::setReceiver([&](const std::string& m) { received.push_back(m); });
    // Messages are neither merged nor tidied: two equal texts arrive twice, and the capitals and
    // trailing space of the third survive.
    HostTransport::deliver("ad_getall");
    HostTransport::deliver("ad_getall");
    HostTransport::deliver("AD_GETALL ");
    EXPECT_TRUE(received.empty());
    MainThreadQueue::drain();
    EXPECT_EQ(received, (std::vector<std::string>{"ad_getall", "ad_getall", "AD_GETALL "}));
}

TEST_F(HostTransportTest, MessagesFromOtherThreadsRunOnTheDrainingThread) {
    std::vector<std::thread::id> where;
    HostTransport::setReceiver([&](const std::string&) { where.push_back(std::this_thread::get_id()); });
    std::thread host([] {
        for (int i = 0; i < 10; ++i) HostTransport::deliver("ad_divine");
    });
    // Joining first puts all ten messages in the queue before the single drain; the vector needs
    // no lock because only the draining thread appends to it.
    host.join();
    MainThreadQueue::drain();
    ASSERT_EQ(where.size(), 10u);
    for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HostTransportTest, TheReceiverInPlaceAtTheDrainGetsTheMessage) {
    std::vector<std::string> first, second;
    HostTransport::setReceiver([&](const std::string& m) { first.push_back(m); });
    // The message is queued while the first receiver is set but finds its receiver only at the
    // drain, so replacing the receiver in between redirects it.
    HostTransport::deliver("ad_change");
    HostTransport::setReceiver([&](const std::string& m) { second.push_back(m); });
    MainThreadQueue::drain();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"ad_change"});

    // No receiver: the message is dropped, and a later receiver does not get it.
    HostTransport::setReceiver(nullptr);
    HostTransport::deliver("ad_anther");
    MainThreadQueue::drain();
    HostTransport::setReceiver([&](const std::string& m) { second.push_back(m); });
    MainThreadQueue::drain();
    EXPECT_EQ(second, std::vector<std::string>{"ad_change"});
}

TEST_F(HostTransportTest, AReceiverMayReplaceItselfWhileRunning) {
    int calls = 0;
    HostTransport::setReceiver([&](const std::string&) {
        ++calls;
        HostTransport::setReceiver(nullptr);  // destroys the stored function mid-call
    });
    // Both messages are queued before the drain. The first raises calls to 1 and clears the
    // receiver, so the second finds none and is dropped, leaving calls at 1.
    HostTransport::deliver("a");
    HostTransport::deliver("b");
    MainThreadQueue::drain();
    EXPECT_EQ(calls, 1);
}
