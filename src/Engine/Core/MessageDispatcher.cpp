#include "Engine/Core/MessageDispatcher.h"

#include <exception>
#include <typeindex>
#include <unordered_map>

namespace ZEL {

const std::string& MessageTypeName(const std::type_info& info) {
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(info);
    if (it == names.end())
        it = names.emplace(info, ReadableTypeName(info)).first;
    return it->second;
}

ZELMessageDispatcher::~ZELMessageDispatcher() {
    Clear();
}

void ZELMessageDispatcher::Release(ZELHandlerFunction* handler) {
    if (mSendDepth > 0) {
        handler->mRemoved = true;
        mReleased.push_back(handler);
    } else {
        delete handler;
    }
}

void ZELMessageDispatcher::SendMessage(const void* sender, ZELMessage* message) {
    // A null sender stands for "nobody": a listener that filed under a sibling it never found
    // must not hear every other sender that is missing one.
    if (!message || !sender)
        return;
    auto s = mSenders.find(sender);
    if (s == mSenders.end())
        return;
    auto list = s->second.find(MessageTypeName(typeid(*message)));
    if (list == s->second.end() || list->second.empty())
        return;
    ++mDeliveries;

    // Handlers may subscribe, unsubscribe or drop the whole sender while they run: the send walks
    // a copy of the list, skips what was removed meanwhile, and frees removed handlers once the
    // outermost send is over. The copies are pooled per depth so a send allocates nothing.
    const size_t depth = static_cast<size_t>(mSendDepth);
    if (mSnapshots.size() <= depth)
        mSnapshots.resize(depth + 1);
    HandlerList snapshot = std::move(mSnapshots[depth]);
    snapshot.assign(list->second.begin(), list->second.end());

    // Undoes the depth even when a handler throws, so later sends still free what they release.
    struct DepthScope {
        ZELMessageDispatcher& self;
        HandlerList& snapshot;
        size_t depth;
        ~DepthScope() {
            --self.mSendDepth;
            snapshot.clear();
            self.mSnapshots[depth] = std::move(snapshot);
            if (self.mSendDepth == 0 && !self.mReleased.empty()) {
                std::vector<ZELHandlerFunction*> released;
                released.swap(self.mReleased);
                for (ZELHandlerFunction* handler : released)
                    delete handler;
            }
            // Not while a handler's exception unwinds: the queued calls wait for the next send.
            if (self.mSendDepth == 0 && std::uncaught_exceptions() == 0)
                self.RunAfterSends();
        }
    };
    ++mSendDepth;
    DepthScope scope{*this, snapshot, depth};
    for (ZELHandlerFunction* handler : snapshot) {
        if (!handler->mRemoved)
            handler->Handle(message);
    }
}

void ZELMessageDispatcher::AfterSends(const void* owner, std::function<void()> call) {
    if (!call)
        return;
    if (mSendDepth == 0 && !mRunningAfterSends) {
        call();
        return;
    }
    mAfterSends.push_back({owner, std::move(call)});
}

void ZELMessageDispatcher::CancelAfterSends(const void* owner) {
    std::erase_if(mAfterSends, [owner](const QueuedCall& queued) { return queued.mOwner == owner; });
}

void ZELMessageDispatcher::RunAfterSends() {
    // A call that sends ends a send of its own; the pass already running takes what it queues.
    if (mRunningAfterSends)
        return;
    mRunningAfterSends = true;
    while (!mAfterSends.empty()) {
        QueuedCall next = std::move(mAfterSends.front());
        mAfterSends.erase(mAfterSends.begin());
        next.mCall();
    }
    mRunningAfterSends = false;
}

void ZELMessageDispatcher::RemoveSender(const void* sender) {
    auto s = mSenders.find(sender);
    if (s == mSenders.end())
        return;
    ByMessage lists = std::move(s->second);
    mSenders.erase(s);
    for (auto& [name, handlers] : lists)
        for (ZELHandlerFunction* handler : handlers)
            Release(handler);
}

void ZELMessageDispatcher::Clear() {
    mAfterSends.clear();
    auto senders = std::move(mSenders);
    mSenders.clear();
    for (auto& [sender, lists] : senders)
        for (auto& [name, handlers] : lists)
            for (ZELHandlerFunction* handler : handlers)
                Release(handler);
}

} // namespace ZEL
