// sightlines-host: runs the Sightlines plug-in on game data, as its host would.
#include "CodePage.h"
#include "Demo.h"
#include "GameData.h"
#include "HostPlugin.h"
#include "LineReader.h"
#include "Session.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The first is for a session that ran but had a failing command, the second for a command line
// that does not parse or an exception that reached main.
const int EXIT_COMMAND_FAILED = 1;
const int EXIT_CANNOT_START = 2;

class CStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The link names the running executable, so the module is looked for beside the program, wherever
// it was started from.
std::string DefaultPlugin()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return ((error ? fs::path(".") : exe.parent_path()) / "Sightlines.so").string();
}

// An empty variable counts as unset. With only HOME set, to /home/u, the result is
// /home/u/.local/share/sightlines-host.
std::string DefaultHome()
{
    if (const char* pszData = std::getenv("XDG_DATA_HOME"); pszData && *pszData)
        return (fs::path(pszData) / "sightlines-host").string();
    const char* pszHome = std::getenv("HOME");
    if (!pszHome || !*pszHome)
        throw CStartError("no home folder: give --home DIR");
    return (fs::path(pszHome) / ".local" / "share" / "sightlines-host").string();
}

// The home becomes the current directory: the plug-in keeps its race file under it.
void EnterHome(const std::string& strHome)
{
    // The second call overwrites the code of the first, so what counts is whether the folder can
    // be entered. A folder that could not be made shows up as one that cannot be entered.
    std::error_code error;
    fs::create_directories(strHome, error);
    fs::current_path(strHome, error);
    if (error)
        throw CStartError("cannot use " + strHome + " as home: " + error.message());
}

// Runs the lines one by one; scripts echo each command. False when any command failed.
bool RunLines(CSession& session, CLineReader& reader, bool bEcho, bool bNarrate)
{
    bool bAllSucceeded = true;
    bool bTelling = false;
    std::string strLine;
    // Finished is asked first, so that after a quit no further line is read or waited for.
    while (!session.Finished() && reader.ReadLine(strLine)) {
        // Neighbouring "##" lines make one paragraph, with a blank line before the first only. The
        // text starts after the mark and one space: "## Next turn" prints "Next turn", and a bare
        // "##" prints an empty line.
        if (bNarrate && strLine.rfind("##", 0) == 0) {
            std::cout << (bTelling ? "" : "\n") << (strLine.size() > 3 ? strLine.substr(3) : "") << "\n";
            bTelling = true;
            continue;
        }
        bTelling = false;
        if (bEcho && !strLine.empty() && strLine[0] != '#')
            std::cout << "> " << strLine << "\n";
        // Execute stands before the &&, so an earlier failure does not keep later commands from
        // running.
        bAllSucceeded = session.Execute(strLine) && bAllSucceeded;
    }
    session.Quit();
    return bAllSucceeded;
}

// Prints a file indented under its name; one that does not open shows the name alone.
void ShowFile(const fs::path& path, bool bCp1251)
{
    std::ifstream file(path, std::ios::binary);
    std::cout << path.filename().string() << ":\n";
    std::string strLine;
    while (std::getline(file, strLine)) {
        // getline cuts at the line feed and leaves the carriage return of a Windows line ending.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::cout << "  | " << (bCp1251 ? ToUtf8(strLine) : strLine) << "\n";
    }
}

int Demo(const std::string& strPlugin, bool bTrace)
{
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    // mkdtemp replaces the six X's in place and makes the folder, so it needs a buffer it may
    // write to.
    std::string strTemplate = (fs::temp_directory_path() / "sightlines-demo-XXXXXX").string();
    if (!::mkdtemp(&strTemplate[0]))
        throw CStartError("cannot make a temporary home");
    fs::path home = strTemplate;
    std::cout << "A short session on the sample game, in a fresh home: " << home.string() << "\n";
    EnterHome(home.string());
    bool bOk;
    {
        // The session is destroyed at the end of this block, before its files are shown and its
        // home is removed.
        CSession session(data, strPlugin, bTrace, std::cout);
        std::istringstream script(DemoScript());
        CLineReader reader(script, false);
        bOk = RunLines(session, reader, true, true);
    }
    std::cout << "\nWhat the session left behind: the race file (Windows-1251, shown in UTF-8) and the host's settings.\n";
    ShowFile(home / "PLUGINS" / "Sightlines.ini", true);
    ShowFile(home / "settings.json", false);
    std::error_code error;
    // The home is still the current directory, so it is left before it is removed. The error codes
    // are not looked at: a failed clean-up does not change the demo's result.
    fs::current_path(fs::temp_directory_path(), error);
    fs::remove_all(home, error);
    return bOk ? EXIT_SUCCESS : EXIT_COMMAND_FAILED;
}

int Play(const std::vector<std::string>& files, const std::string& strScript, const std::string& strHome,
         const std::string& strPlugin, bool bTrace)
{
    // Everything is read before anything is written.
    SGameData data = LoadGameFiles(files);
    // Opened before the home is entered, so a script that cannot be read stops the program before
    // a folder is made. It is declared out here because the reader draws on it until the end.
    std::ifstream script;
    if (!strScript.empty()) {
        script.open(strScript);
        if (!script)
            throw CStartError(strScript + ": cannot be read");
    }
    EnterHome(strHome.empty() ? DefaultHome() : strHome);
    CSession session(data, strPlugin, bTrace, std::cout);
    CLineReader reader(strScript.empty() ? std::cin : script, strScript.empty());
    if (reader.Interactive())
        std::cout << "Type help for the commands, quit to leave.\n";
    // Commands are echoed unless the reader is interactive, when the user has already seen them
    // typed.
    return RunLines(session, reader, !reader.Interactive(), false) ? EXIT_SUCCESS : EXIT_COMMAND_FAILED;
}

// An empty path means the option was not given and has to stay empty. Started in /data, "a.json"
// becomes "/data/a.json".
std::string Absolute(const std::string& strPath)
{
    return strPath.empty() ? strPath : fs::absolute(strPath).string();
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Runs the Sightlines plug-in on game data, as its host would."};
    app.name("sightlines-host");
    std::string strHome, strPlugin, strScript;
    bool bTrace = false;
    std::vector<std::string> files;
    app.add_option("--home", strHome, "the host's home folder, where the race file and settings go");
    app.add_option("--plugin", strPlugin, "the plug-in module (default: Sightlines.so beside this program)");
    app.add_flag("--trace", bTrace, "show every request and answer from the start");
    CLI::App* pDemo = app.add_subcommand("demo", "a short scripted session on the sample game, in a fresh home");
    CLI::App* pPlay = app.add_subcommand("play", "play games from JSON game files");
    pPlay->add_option("GAMEFILE", files, "game files")->required();
    pPlay->add_option("--script", strScript, "commands from this file instead of standard input");
    // Lets the options of the program itself follow the subcommand too, as in "play a.json
    // --trace".
    pDemo->fallthrough();
    pPlay->fallthrough();
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp is itself a kind of ParseError, so it has to be caught first; otherwise
        // --help would be reported as a mistake.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "sightlines-host: " << error.what() << " (--help tells the usage)\n";
        return EXIT_CANNOT_START;
    }

    try {
        std::string strModule = strPlugin.empty() ? DefaultPlugin() : Absolute(strPlugin);
        // Paths are fixed before Demo or Play changes the current directory, after which relative
        // ones would point under the home.
        for (std::string& strFile : files)
            strFile = Absolute(strFile);
        strHome = Absolute(strHome);
        strScript = Absolute(strScript);
        if (pDemo->parsed())
            return Demo(strModule, bTrace);
        // The parser demands exactly one subcommand, so whatever is not the demo is play.
        return Play(files, strScript, strHome, strModule, bTrace);
    } catch (const CGameDataError& error) {
        std::cerr << "sightlines-host: " << error.what() << "\n";
    } catch (const CPluginLoadError& error) {
        std::cerr << "sightlines-host: " << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "sightlines-host: " << error.what() << "\n";
    }
    // Only the handlers lead here, since both subcommands return from within the try.
    return EXIT_CANNOT_START;
}
