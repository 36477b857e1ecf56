/*
 * Start passes the component's own game object to DontDestroyOnLoad.
 */
#include "core/components/DontDestroyCS.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(DontDestroyCS);

void DontDestroyCS::Start() { DontDestroyOnLoad(gameObject()); }
