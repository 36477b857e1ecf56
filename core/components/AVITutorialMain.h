#pragma once
// The video tutorial's scene manager; it does nothing in this build.
#include "core/MonoSingleton.h"

class AVITutorialMain : public MonoSingleton<AVITutorialMain> {};
