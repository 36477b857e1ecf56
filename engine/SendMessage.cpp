/*
 * Calls a method by name on one object in two passes: the first looks up each component's type and
 * keeps those whose method takes no argument, the second calls them in the same order through
 * SafeCall.
 */
#include "engine/SendMessage.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SafeCall.h"
#include "engine/TypeRegistry.h"

namespace engine {

int SendMessage(GameObject* target, std::string_view methodName, SendMessageOptions options) {
    if (!target) return 0;
    // The receivers are taken first: a method may add or destroy components.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    for (const auto& c : target->components()) {
        if (!c) continue;
        const TypeInfo* type = TypeRegistry::FindFor(*c);
        const MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
        if (method && method->arity == 0) receivers.emplace_back(Ref<Component>(c.get()), method);
    }
    int taken = 0;
    const std::string what = "SendMessage '" + std::string(methodName) + "' to '" + target->name() + "'";
    for (auto& [ref, method] : receivers) {
        // A call made earlier in this loop may have destroyed the component; it is then skipped
        // and not counted.
        Component* c = ref.Get();
        if (!c) continue;
        // Counted before the call, so a method that throws still counts as taken.
        ++taken;
        SafeCall(what, [&] { method->call(*c, nullptr); });
    }
    if (taken == 0 && options == SendMessageOptions::RequireReceiver)
        Log::Error(what + ": no component has that method");
    return taken;
}

}  // namespace engine
