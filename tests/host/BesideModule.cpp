// A plug-in that imports a DLL of its own, which lies beside it and nowhere else.
extern "C" __declspec(dllimport) int SightlinesBesideAnswer();

extern "C" __declspec(dllexport) int SightlinesBesideCall()
{
    return SightlinesBesideAnswer();
}
