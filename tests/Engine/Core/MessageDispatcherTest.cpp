/*
 * Checks which handlers the message dispatcher calls for a sender and message type, in what order,
 * and what happens when a handler interferes with the send it runs in. Handlers append characters
 * to a log string, so one comparison covers both who was called and when. Simple cases use a
 * listener with a mark of its own, a table of re-entrant actions drives three handlers under a
 * real GameObject, and the last tests cover work postponed until sends are over. The dispatcher is
 * a singleton, deleted after each test or table case so that no subscription carries over.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"

#include <gtest/gtest.h>

#include <string>

namespace ZEL {
namespace {

class Ping : public ZELMessage {
public:
    ZEL_TYPE(Ping, ZELMessage)
};

// Converts to Ping, yet a handler subscribed for Ping is not called with it: subscriptions match
// the message's exact type.
class LoudPing : public Ping {
public:
    ZEL_TYPE(LoudPing, Ping)
};

class Pong : public ZELMessage {
public:
    ZEL_TYPE(Pong, ZELMessage)
};

// Appends its mark to a shared log for every message it is handed.
struct Listener {
    char mMark;
    std::string* mLog;
    void OnPing(Ping*) { *mLog += mMark; }
    // The mark in upper case, so 'a' logs "a" for a Ping and "A" for a Pong.
    void OnPong(Pong*) { *mLog += static_cast<char>(mMark - 'a' + 'A'); }
};

class DispatcherTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }

    // Fetched anew for each test, because googletest builds a new fixture every time and TearDown
    // has deleted the previous dispatcher.
    ZELMessageDispatcher* mDispatcher = Dispatcher();
    std::string mLog;
    // Senders are told apart by address alone, so plain ints will do and their values are never
    // read.
    int mSenderA = 0;
    int mSenderB = 0;
};

TEST_F(DispatcherTest, SendWithoutMatchingSubscriptionCallsNothing) {
    Listener a{'a', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    Ping ping;
    Pong pong;
    // Two near misses: the right message from another sender, then the right sender with another
    // message type.
    mDispatcher->SendMessage(&mSenderB, &ping);
    mDispatcher->SendMessage(&mSenderA, &pong);
    EXPECT_EQ(mLog, "");
}

TEST_F(DispatcherTest, HandlersRunInSubscriptionOrderAndTwiceWhenFiledTwice) {
    Listener a{'a', &mLog}, b{'b', &mLog};
    // The second listener is filed first, so the expected "bab" can only come from subscription
    // order.
    mDispatcher->Subscribe(&mSenderA, &b, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &b, &Listener::OnPing);
    Ping ping;
    mDispatcher->SendMessage(&mSenderA, &ping);
    EXPECT_EQ(mLog, "bab");
}

TEST_F(DispatcherTest, UnsubscribeRemovesEveryHandlerOfThatFunctionWhateverTheListener) {
    Listener a{'a', &mLog}, b{'b', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &b, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPong);
    // Without a listener argument the function alone decides, so the OnPing entries of both
    // listeners go and only the OnPong entry is left to log "A".
    mDispatcher->Unsubscribe(&mSenderA, &Listener::OnPing);
    Ping ping;
    Pong pong;
    mDispatcher->SendMessage(&mSenderA, &ping);
    mDispatcher->SendMessage(&mSenderA, &pong);
    EXPECT_EQ(mLog, "A");
}

TEST_F(DispatcherTest, UnsubscribingOneListenerLeavesTheOthersOfItsClassFiled) {
    Listener a{'a', &mLog}, b{'b', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &b, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPong);
    // Listener and function must both match. One call removes both of a's OnPing entries, while
    // b's OnPing and a's OnPong stay and log "bA".
    mDispatcher->Unsubscribe(&mSenderA, &a, &Listener::OnPing);
    Ping ping;
    Pong pong;
    mDispatcher->SendMessage(&mSenderA, &ping);
    mDispatcher->SendMessage(&mSenderA, &pong);
    EXPECT_EQ(mLog, "bA");
}

TEST_F(DispatcherTest, DerivedMessageDoesNotReachHandlersOfItsBase) {
    Listener a{'a', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    LoudPing loud;
    mDispatcher->SendMessage(&mSenderA, &loud);
    EXPECT_EQ(mLog, "");
}

TEST_F(DispatcherTest, RemovedSenderReachesNobodyAndStartsAfresh) {
    Listener a{'a', &mLog}, b{'b', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->RemoveSender(&mSenderA);
    Ping ping;
    mDispatcher->SendMessage(&mSenderA, &ping);
    // Subscribing again under a removed address works, and the earlier entry for a does not come
    // back.
    mDispatcher->Subscribe(&mSenderA, &b, &Listener::OnPing);
    mDispatcher->SendMessage(&mSenderA, &ping);
    EXPECT_EQ(mLog, "b");
}

TEST_F(DispatcherTest, SendersAreIndependent) {
    Listener a{'a', &mLog};
    mDispatcher->Subscribe(&mSenderA, &a, &Listener::OnPing);
    mDispatcher->Subscribe(&mSenderB, &a, &Listener::OnPing);
    // The same listener and function are filed under both senders; removing them from one leaves
    // the other, hence a single "a".
    mDispatcher->Unsubscribe(&mSenderA, &Listener::OnPing);
    Ping ping;
    mDispatcher->SendMessage(&mSenderA, &ping);
    mDispatcher->SendMessage(&mSenderB, &ping);
    EXPECT_EQ(mLog, "a");
}

TEST_F(DispatcherTest, NullSenderReachesNobody) {
    Listener a{'a', &mLog};
    // Subscribing and sending with a null sender are both allowed, but the handler is not called.
    mDispatcher->Subscribe(static_cast<const void*>(nullptr), &a, &Listener::OnPing);
    Ping ping;
    mDispatcher->SendMessage(nullptr, &ping);
    EXPECT_EQ(mLog, "");
}

// What the second of three handlers does, once, while the first send is running.
enum class Reentry {
    Nothing,
    UnsubscribesItself,
    UnsubscribesALaterHandler,
    UnsubscribesAnEarlierHandler,
    SubscribesANewHandler,
    ResubscribesItself,
    RemovesTheSender,
    ShutsTheSenderObjectDown,
    DeletesTheSenderObject,
    ClearsEverything,
    SendsAgainUnderTheSameSender,
};

// Three handlers that log their position, the middle one also carrying out the chosen action.
// mSender is both the subscription key and the object that some actions shut down or delete.
struct Trio {
    Reentry mAction = Reentry::Nothing;
    GameObject* mSender = nullptr;
    std::string mLog;

    void OnFirst(Ping*) { mLog += '1'; }
    void OnSecond(Ping*) {
        mLog += '2';
        Reentry action = mAction;
        // Cleared before acting, so that a nested send, which calls this handler again, does not
        // start another one without end, and the second send runs with no action.
        mAction = Reentry::Nothing;
        ZELMessageDispatcher* dispatcher = Dispatcher();
        switch (action) {
        case Reentry::Nothing:
            break;
        case Reentry::UnsubscribesItself:
            dispatcher->Unsubscribe(mSender, &Trio::OnSecond);
            break;
        case Reentry::UnsubscribesALaterHandler:
            dispatcher->Unsubscribe(mSender, &Trio::OnThird);
            break;
        case Reentry::UnsubscribesAnEarlierHandler:
            dispatcher->Unsubscribe(mSender, &Trio::OnFirst);
            break;
        case Reentry::SubscribesANewHandler:
            dispatcher->Subscribe(mSender, this, &Trio::OnFourth);
            break;
        case Reentry::ResubscribesItself:
            // Dropping and filing again moves the handler to the end. The running send does not
            // call the new entry, so it logs "123" and the next one "132".
            dispatcher->Unsubscribe(mSender, &Trio::OnSecond);
            dispatcher->Subscribe(mSender, this, &Trio::OnSecond);
            break;
        case Reentry::RemovesTheSender:
            dispatcher->RemoveSender(mSender);
            break;
        case Reentry::ShutsTheSenderObjectDown:
            mSender->Shutdown();
            break;
        case Reentry::DeletesTheSenderObject:
            delete mSender;
            // The test deletes mSender at the end of every case; null makes that second delete do
            // nothing.
            mSender = nullptr;
            break;
        case Reentry::ClearsEverything:
            dispatcher->Clear();
            break;
        case Reentry::SendsAgainUnderTheSameSender: {
            // The nested send runs to its end inside this call, so a local message lives long
            // enough. All three handlers run within the outer "12", then the outer send goes on
            // with its third: "12" + "123" + "3".
            Ping nested;
            dispatcher->SendMessage(mSender, &nested);
            break;
        }
        }
    }
    void OnThird(Ping*) { mLog += '3'; }
    void OnFourth(Ping*) { mLog += '4'; }
};

struct ReentryCase {
    const char* what;
    Reentry action;
    // firstSend is the log of the send during which the action happens, secondSend that of a plain
    // send afterwards.
    const char* firstSend;
    const char* secondSend;
};

// Run under the sanitizer, these also show that no handler is used after it is freed.
TEST(DispatcherReentry, HandlersMayChangeTheSubscriptionsOfTheSendTheyRunIn) {
    // Removals count at once for handlers not yet reached, while additions wait for the next send.
    // Unsubscribing the third handler gives "12" straight away; adding a fourth gives "123" and
    // only then "1234".
    const ReentryCase cases[] = {
        {"nothing", Reentry::Nothing, "123", "123"},
        {"unsubscribes itself", Reentry::UnsubscribesItself, "123", "13"},
        {"unsubscribes a later handler", Reentry::UnsubscribesALaterHandler, "12", "12"},
        {"unsubscribes an earlier handler", Reentry::UnsubscribesAnEarlierHandler, "123", "23"},
        {"subscribes a new handler", Reentry::SubscribesANewHandler, "123", "1234"},
        {"resubscribes itself", Reentry::ResubscribesItself, "123", "132"},
        {"removes the sender", Reentry::RemovesTheSender, "12", ""},
        {"shuts the sender object down", Reentry::ShutsTheSenderObjectDown, "12", ""},
        {"deletes the sender object", Reentry::DeletesTheSenderObject, "12", ""},
        {"clears everything", Reentry::ClearsEverything, "12", ""},
        {"sends again under the same sender", Reentry::SendsAgainUnderTheSameSender, "121233", "123"},
    };
    for (const ReentryCase& c : cases) {
        Trio trio;
        trio.mAction = c.action;
        trio.mSender = new GameObject();
        // Kept apart from trio.mSender, which the deleting case sets to null. The second send
        // needs only the address as a key and must then reach nobody.
        const void* sender = trio.mSender;
        // Has to be fetched inside the loop, because each case ends by deleting the singletons.
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe(sender, &trio, &Trio::OnFirst);
        dispatcher->Subscribe(sender, &trio, &Trio::OnSecond);
        dispatcher->Subscribe(sender, &trio, &Trio::OnThird);

        Ping ping;
        dispatcher->SendMessage(sender, &ping);
        EXPECT_EQ(trio.mLog, c.firstSend) << c.what;
        trio.mLog.clear();
        dispatcher->SendMessage(sender, &ping);
        EXPECT_EQ(trio.mLog, c.secondSend) << c.what;

        // Deleted while the dispatcher still exists, since the end of a sender object also ends
        // its subscriptions.
        delete trio.mSender;
        DeleteSingletons();
    }
}

// Work queued to run after the sends: at once outside them, after the outermost send within them.
struct Deferring {
    ZELMessageDispatcher* mDispatcher;
    std::string* mLog;
    const void* mInner = nullptr;
    void OnPing(Ping*) {
        *mLog += "<";
        mDispatcher->AfterSends(this, [this] { *mLog += "1"; });
        Pong pong;
        // Returning from this inner send must not run the queue, because the outer one is still
        // under way. That is why ">" is logged before "1".
        mDispatcher->SendMessage(mInner, &pong);
        *mLog += ">";
    }
    void OnPong(Pong*) {
        *mLog += "p";
        // Queued behind the "1" of OnPing, as calls run in the order they were filed, even across
        // nested sends.
        mDispatcher->AfterSends(this, [this] {
            *mLog += "2";
            // Queued while the queue runs: it runs in the same pass, after the others.
            mDispatcher->AfterSends(this, [this] { *mLog += "3"; });
            Pong again;
            // Nobody subscribes under the address of the mLog member, so this logs nothing; it
            // makes a send begin and end while the queue is being run.
            mDispatcher->SendMessage(&mLog, &again);
        });
    }
};

TEST_F(DispatcherTest, CallsAfterTheSendsRunOnceTheOutermostSendHasReturned) {
    // The last value becomes mInner, so OnPing sends its Pong under the second sender, where
    // OnPong is filed.
    Deferring d{mDispatcher, &mLog, &mSenderB};
    mDispatcher->Subscribe(&mSenderA, &d, &Deferring::OnPing);
    mDispatcher->Subscribe(&mSenderB, &d, &Deferring::OnPong);
    Ping ping;
    mDispatcher->SendMessage(&mSenderA, &ping);
    EXPECT_EQ(mLog, "<p>123");

    mLog.clear();
    mDispatcher->AfterSends(&d, [&] { mLog += "now"; });
    EXPECT_EQ(mLog, "now") << "outside a send it runs at once";
}

TEST_F(DispatcherTest, CancelledCallsNeverRun) {
    struct Cancelling {
        ZELMessageDispatcher* mDispatcher;
        std::string* mLog;
        // Only its address is used, as a second owner for queued calls.
        int mOther = 0;
        void OnPing(Ping*) {
            mDispatcher->AfterSends(this, [this] { *mLog += "mine"; });
            // Filed under another owner, so it survives the cancel below even though its lambda
            // captures the same object: the first argument decides, not the capture.
            mDispatcher->AfterSends(&mOther, [this] { *mLog += "other"; });
            mDispatcher->CancelAfterSends(this);
        }
    } c{mDispatcher, &mLog};
    mDispatcher->Subscribe(&mSenderA, &c, &Cancelling::OnPing);
    Ping ping;
    mDispatcher->SendMessage(&mSenderA, &ping);
    EXPECT_EQ(mLog, "other");
}

} // namespace
} // namespace ZEL
