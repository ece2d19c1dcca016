#pragma once
// The publish-and-subscribe hub: listeners file member functions for one message class under
// a sender object, and a send under that sender calls them at once, inside the send.
#include "Engine/Core/Base.h"
#include "Engine/Core/Singleton.h"

#include <cstring>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace ZEL {

// The base of every message; messages are built by their sender and passed by pointer.
class ZELMessage : public IBase {};

class ZELHandlerFunction {
public:
    virtual ~ZELHandlerFunction() = default;
    virtual void Call(ZELMessage* message) = 0;
    virtual void Handle(ZELMessage* message) { Call(message); }

    // Set once the handler is taken out of its list during a send; it is then never called again.
    bool mRemoved = false;
};

template <class L, class M>
class MemberFunctionHandler : public ZELHandlerFunction {
public:
    using Function = void (L::*)(M*);

    MemberFunctionHandler(L* listener, Function handler) : mListener(listener), mHandler(handler) {}

    void Call(ZELMessage*) override {}
    void Handle(ZELMessage* message) override { (mListener->*mHandler)(static_cast<M*>(message)); }

    L* mListener;
    Function mHandler;
};

// The full readable name of a message class, as subscriptions and sends file it.
const std::string& MessageTypeName(const std::type_info& info);

class ZELMessageDispatcher : public IBase {
public:
    ZEL_TYPE(ZELMessageDispatcher, IBase)
    ~ZELMessageDispatcher() override;

    template <class L, class M>
    void Subscribe(const void* sender, L* listener, void (L::*handler)(M*)) {
        mSenders[sender][MessageTypeName(typeid(M))].push_back(new MemberFunctionHandler<L, M>(listener, handler));
    }

    // Removes every handler of that member function for M under the sender, whatever its listener.
    template <class L, class M>
    void Unsubscribe(const void* sender, void (L::*handler)(M*)) {
        RemoveHandlers<L, M>(sender, [handler](const MemberFunctionHandler<L, M>& typed) {
            return typed.mHandler == handler;
        });
    }

    // Removes only this listener's handlers of that member function for M under the sender, so
    // that one of many listeners of a class filed under a shared sender (a space) can leave alone.
    template <class L, class M>
    void Unsubscribe(const void* sender, L* listener, void (L::*handler)(M*)) {
        RemoveHandlers<L, M>(sender, [listener, handler](const MemberFunctionHandler<L, M>& typed) {
            return typed.mListener == listener && typed.mHandler == handler;
        });
    }

    // Calls every handler filed under the sender for the message's own (most derived) class, in
    // filing order; a null sender reaches nobody. Handlers removed during the send are not called
    // after their removal; handlers added during it are first called by the next send.
    void SendMessage(const void* sender, ZELMessage* message);
    // How many sends have reached at least one handler: a caller that sees it unchanged across
    // its sends knows that no handler ran (nor any call queued after the sends).
    uint64_t mDeliveries = 0;
    // Drops every handler filed under the sender.
    void RemoveSender(const void* sender);
    void Clear();

    // Runs the call once no send is running: at once outside sends, otherwise right after the
    // outermost send returns, in the order queued. For work that must not happen under a handler
    // still on the stack, such as deleting the component that sent. The owner names the queued
    // call for CancelAfterSends.
    void AfterSends(const void* owner, std::function<void()> call);
    // Drops the queued calls of that owner (one being destroyed).
    void CancelAfterSends(const void* owner);

private:
    template <class L, class M, class Match>
    void RemoveHandlers(const void* sender, Match match) {
        auto s = mSenders.find(sender);
        if (s == mSenders.end())
            return;
        auto list = s->second.find(MessageTypeName(typeid(M)));
        if (list == s->second.end())
            return;
        auto& handlers = list->second;
        for (size_t i = 0; i < handlers.size();) {
            auto* typed = dynamic_cast<MemberFunctionHandler<L, M>*>(handlers[i]);
            if (typed && match(*typed)) {
                Release(handlers[i]);
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return std::strncmp(a.c_str(), b.c_str(), 300) < 0;
        }
    };
    using HandlerList = std::vector<ZELHandlerFunction*>;
    using ByMessage = std::map<std::string, HandlerList, NameLess>;

    // Deletes a handler now, or after the outermost send when a send is running.
    void Release(ZELHandlerFunction* handler);
    // The queued calls, until none is left; calls queued meanwhile run in the same pass.
    void RunAfterSends();

    struct QueuedCall {
        const void* mOwner = nullptr;
        std::function<void()> mCall;
    };

    std::map<const void*, ByMessage> mSenders;
    int mSendDepth = 0;
    std::vector<ZELHandlerFunction*> mReleased;
    std::vector<HandlerList> mSnapshots;
    std::vector<QueuedCall> mAfterSends;
    bool mRunningAfterSends = false;
};

// The dispatcher of the registry; shorthand for the common calls.
inline ZELMessageDispatcher* Dispatcher() {
    return GetSingleton<ZELMessageDispatcher>();
}

} // namespace ZEL
