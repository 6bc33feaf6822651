// A plug-in module whose plain and decorated names of an entry point lead to two functions: built
// wrong, it would run one code for one host and another for another.
__attribute__((visibility("default"))) void OnLoad() {}

extern "C" __attribute__((visibility("default"))) void PlainOnLoad() __asm__("OnLoad");
extern "C" void PlainOnLoad() {}
