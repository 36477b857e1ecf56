#pragma once
// Native phone helpers; this build has none.
class AndroidNativeUtils {};
