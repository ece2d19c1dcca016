#pragma once
// The publish-and-subscribe hub: listeners file member functions for one message class under
// a sender object, and a send under that sender calls them at once, inside the send.
#include "Engine/Core/Base.h"
#include "Engine/Core/Singleton.h"

#include <cstring>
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
        auto s = mSenders.find(sender);
        if (s == mSenders.end())
            return;
        auto list = s->second.find(MessageTypeName(typeid(M)));
        if (list == s->second.end())
            return;
        auto& handlers = list->second;
        for (size_t i = 0; i < handlers.size();) {
            auto* typed = dynamic_cast<MemberFunctionHandler<L, M>*>(handlers[i]);
            if (typed && typed->mHandler == handler) {
                Release(handlers[i]);
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    // Calls every handler filed under the sender for the message's own (most derived) class, in
    // filing order; a null sender reaches nobody. Handlers removed during the send are not called
    // after their removal; handlers added during it are first called by the next send.
    void SendMessage(const void* sender, ZELMessage* message);
    // Drops every handler filed under the sender.
    void RemoveSender(const void* sender);
    void Clear();

private:
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return std::strncmp(a.c_str(), b.c_str(), 300) < 0;
        }
    };
    using HandlerList = std::vector<ZELHandlerFunction*>;
    using ByMessage = std::map<std::string, HandlerList, NameLess>;

    // Deletes a handler now, or after the outermost send when a send is running.
    void Release(ZELHandlerFunction* handler);

    std::map<const void*, ByMessage> mSenders;
    int mSendDepth = 0;
    std::vector<ZELHandlerFunction*> mReleased;
    std::vector<HandlerList> mSnapshots;
};

// The dispatcher of the registry; shorthand for the common calls.
inline ZELMessageDispatcher* Dispatcher() {
    return GetSingleton<ZELMessageDispatcher>();
}

} // namespace ZEL
