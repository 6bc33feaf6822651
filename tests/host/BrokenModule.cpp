// A plug-in module that lacks most entry points, for the host's refusal to load it.
class CMapStringToString;

#ifdef _WIN32
// Exported by BrokenModule.def.
void OnLoad() {}
#else
__attribute__((visibility("default"))) void OnLoad() {}
extern "C" __attribute__((visibility("default"))) void PlainOnLoad() __asm__("OnLoad") __attribute__((alias("_Z6OnLoadv")));
#endif
