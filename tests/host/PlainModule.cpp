// A plug-in module that exports its entry points under their plain names only, as one built as C
// would: a host that calls the decorated names would not find them.
extern "C" __attribute__((visibility("default"))) void OnLoad() {}
