#pragma once
// Sending a message by method name: every component of the object whose class registered a
// method of that name without arguments (TypeRegistry's method table) has it called, in
// component order. A call that throws is logged and the others still run. With
// RequireReceiver an object where nothing took the message logs one error line.
#include <string_view>

namespace engine {

class GameObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// The number of components that took the message.
int SendMessage(GameObject* target, std::string_view methodName,
                SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine
