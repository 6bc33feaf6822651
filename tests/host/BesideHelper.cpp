// A DLL a plug-in brings along, which the host knows nothing of.
extern "C" __declspec(dllexport) int SightlinesBesideAnswer()
{
    return 42;
}
