#include "Engine/Core/MessageDispatcher.h"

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
    if (!message)
        return;
    auto s = mSenders.find(sender);
    if (s == mSenders.end())
        return;
    auto list = s->second.find(MessageTypeName(typeid(*message)));
    if (list == s->second.end() || list->second.empty())
        return;

    // Handlers may subscribe, unsubscribe or drop the whole sender while they run: the send walks
    // a copy of the list, skips what was removed meanwhile, and frees removed handlers at the end.
    if (mSnapshots.size() <= static_cast<size_t>(mSendDepth))
        mSnapshots.resize(static_cast<size_t>(mSendDepth) + 1);
    HandlerList snapshot = std::move(mSnapshots[static_cast<size_t>(mSendDepth)]);
    snapshot.assign(list->second.begin(), list->second.end());
    ++mSendDepth;
    for (ZELHandlerFunction* handler : snapshot) {
        if (!handler->mRemoved)
            handler->Handle(message);
    }
    --mSendDepth;
    snapshot.clear();
    mSnapshots[static_cast<size_t>(mSendDepth)] = std::move(snapshot);
    if (mSendDepth == 0 && !mReleased.empty()) {
        std::vector<ZELHandlerFunction*> released;
        released.swap(mReleased);
        for (ZELHandlerFunction* handler : released)
            delete handler;
    }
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
    auto senders = std::move(mSenders);
    mSenders.clear();
    for (auto& [sender, lists] : senders)
        for (auto& [name, handlers] : lists)
            for (ZELHandlerFunction* handler : handlers)
                Release(handler);
}

} // namespace ZEL
