// A plug-in module that calls a function none of its libraries has.
void MissingFromTheFramework();

__attribute__((visibility("default"))) void OnLoad()
{
    MissingFromTheFramework();
}
